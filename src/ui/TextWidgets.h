#pragma once
// Small widgets for text and paged lists on the canvas UI: the page control,
// the letter counter of name fields, width conversion, no-break spaces, the
// item-name fitter and the follower of a named object.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "ui/audio/SoundInfo.h"

namespace engine::ui {
class Button;
class InputField;
}  // namespace engine::ui

// Back, "page/pages" and next of a paged list.
class PageControlUI : public engine::Component {
public:
    using PageChangeEvent = engine::Event<int>;

    engine::Ref<engine::ui::Button> nextPageButton;
    engine::Ref<engine::ui::Button> backPageButton;
    std::optional<SoundInfo> pageChangeSoundInfo;
    engine::Ref<engine::ui::Text> pageNumText;
    std::shared_ptr<const engine::ui::Sprite> disableSprite;
    std::shared_ptr<const engine::ui::Sprite> enableSprite;

    int CurrentPageIndex() const { return currentPageIndex; }
    int MaxPageIndex() const { return maxPageIndex; }
    PageChangeEvent& onPageChanged();

    // Pages of `displayNum` elements (a count below 1 is taken as 1).
    void Initialize(int currentPageIndex, int elementNum, int displayNum);
    void Initialize(int currentPageIndex, int maxPageIndex);
    void RefreshUI();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Turn(int page);

    int currentPageIndex = 0;
    int maxPageIndex = 0;
    std::unique_ptr<PageChangeEvent> m_onPageChanged;
};

// The live letter count (of 10) under a name field: green from 1 to 10.
class ChackLetterCount : public engine::Component {
public:
    static constexpr int MaxLetterCount = 10;
    engine::Ref<engine::ui::InputField> inputField;
    engine::Ref<engine::ui::Text> text;
    std::string Letter;

    static void SetLetterCount(const std::string& letter, engine::ui::Text& label);

protected:
    void Start() override;
    void Update() override;
};

// Half-width and full-width forms of the printable ASCII characters.
struct CharacterConversion {
    static std::string ConvertToFullWidth(std::string_view halfWidthStr);
    static std::string ConvertToHalfWidth(std::string_view fullWidthStr);
};

// Keeps a label's spaces from breaking lines (U+0020 to U+00A0).
class NoBreakSpaceConverter : public engine::Component {
public:
    void SetText();
    static void SetText(engine::ui::Text& label, std::string_view str);
    static std::string Convert(std::string_view str);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::ui::Text> text;
    std::string currentTextString;
};

// Fits an item name into its label: a break at a separator, or automatic sizing.
class AdjustItemName : public engine::Component {
public:
    int maxLetterCount = 10;
    int maxFontSize = 53;
    std::vector<std::string> newlineCharacter;

    std::string OptimizeAndDisplay(const std::string& name, engine::ui::Text& label, bool enableBestFit);
    static std::string DisplayAndReturnValue(engine::ui::Text& label, const std::string& str1,
                                             const std::string& str2);
    static void EnableBestFit(engine::ui::Text& label, int maxFontSize);
};

// Animation-event data: which follower, and the name or path of its new target.
struct TraceTargetAnimationEventData {
    int Index = 0;
    std::string PathName;
};

// Follows an object found by name under a search root, per axis, with an offset.
class TraceTargetTransform : public engine::Component {
public:
    std::string TargetTransformName;
    engine::Ref<engine::SceneObject> findRootTransform;
    bool tracePosX = true;
    bool tracePosY = true;
    bool tracePosZ = true;
    engine::Vec3 offsetPos;

    engine::SceneObject* FindRootTransform() const { return findRootTransform.Get(); }
    engine::SceneObject* TargetTransform() const { return targetTransform.Get(); }
    void SetTargetTransformName(const std::string& name);
    void UpdateTarget();
    void UpdateTrace();

protected:
    void Update() override { UpdateTrace(); }

private:
    engine::Ref<engine::SceneObject> targetTransform;
};

namespace engine::ui {
class RectTransform;
}

// A marquee for labels wider than their mask: after a pause the label and a
// copy of it scroll left in an endless loop.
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
