#pragma once
// NoteImageMove: moves its object to the left at `speed` world units a second
// of game time and hides it once `span` seconds have passed; it stands still
// while the game is paused (time scale 0).

#include "engine/core/Component.h"

class NoteImageMove : public engine::Component {
public:
    float speed = 0;  // world units a second
    float span = 8;   // seconds until the object hides

    float CurrentCount() const { return currentCount; }
    void Deactivate();

protected:
    void Update() override;

private:
    float currentCount = 0;
};
