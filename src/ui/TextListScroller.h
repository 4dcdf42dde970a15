#pragma once
// A marquee for labels wider than their mask: after a pause the label and a
// copy of it scroll left in an endless loop.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

class TextListScroller : public engine::Component {
public:
    static constexpr float WaitTime = 2.0f;

    bool playOnAwake = false;
    std::string initText;
    float spacing = 50;

    float ScrollSpeed() const { return scrollSpeed; }
    void SetScrollSpeed(float value) { scrollSpeed = value; }
    std::vector<engine::Ref<engine::ui::Text>>& Texts() { return text; }
    std::vector<engine::Ref<engine::ui::Text>>& ScrollTexts() { return scrollText; }
    bool IsInitialized() const { return initialized; }
    const std::vector<engine::Vec3>& TextInitPos();
    const std::vector<engine::Vec2>& TextInitSize();
    const std::vector<bool>& IsScroll();
    const std::vector<float>& TimeCounter();

    void Initialize();
    bool SetText(const std::string& titleText, int index = 0);
    // On: every label is checked again; off: every label stands still.
    void SetEnabled(bool enabled);
    void SetMask(engine::ui::RectTransform* maskTransform);
    void InitScrollText(int index);
    void CheckScrollText(int index);
    void InitAllScrollText();
    void CheckAllScrollText();
    void ResetScrollPosition(int index);
    void UpdateTextPosition(engine::ui::Text& mainText, engine::ui::Text& subText);
    static bool IsScrollOut(engine::ui::Text& text);

    std::vector<engine::Ref<engine::ui::Text>> text;
    std::vector<engine::Ref<engine::ui::Text>> scrollText;

protected:
    void Awake() override;
    void Update() override;

private:
    float scrollSpeed = 5;
    engine::Ref<engine::ui::RectTransform> mask;
    std::vector<engine::Vec3> textInitPos;
    std::vector<engine::Vec2> textInitSize;
    std::vector<bool> isScroll;
    std::vector<float> timeCounter;
    bool initialized = false;
};
