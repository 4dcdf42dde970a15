#pragma once
// TrainingNextQuota: the status window's view of a main-story quota row: the
// five level labels ("-" for a level already reached) while a level is still
// missing, else the "all met" object. Fan rank, followers and the song of the
// row are not shown.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

class TrainingNextQuota : public engine::Component {
public:
    /* PARTS (set by the scene) */
    engine::Ref<engine::SceneObject> nextStatusObj;   // shown while a level is missing
    engine::Ref<engine::SceneObject> achievementObj;  // shown when all five are met
    std::array<engine::Ref<engine::ui::Text>, 5> levelTexts;  // indexed by TN::Data::StatusType

    // Shows the quota of row `masterNum` against the player's current status
    // levels. A row outside the table counts as met (nothing left to show).
    void SetLevelText(int masterNum);
    // Label `statusNum` = "-" when that status has reached `targetLv`, else
    // the level in decimal.
    void LevelText(int targetLv, int statusNum);
};
