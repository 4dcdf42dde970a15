#pragma once
// Dropdown: a choice of one option from a list. A tap opens the list above
// everything else, with a full-screen blocker beneath it; a tap on an option
// chooses it and closes the list, a tap on the blocker only closes it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

class Text;
class Image;
class Sprite;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    static constexpr int kListSortingOrder = 30000;  // above every ordinary canvas

    struct OptionData {
        std::string text;
        std::shared_ptr<const Sprite> image;
    };

    /* OPTIONS */
    const std::vector<OptionData>& Options() const { return options_; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();

    /* VALUE (the index of the chosen option) */
    int Value() const { return value_; }
    // Clamped to the options; raises OnValueChanged when it changes.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    Event<int>& OnValueChanged() { return onValueChanged_; }

    /* LIST */
    bool IsExpanded() const { return static_cast<bool>(list_); }
    void Show();
    void Hide();
    // The height of one option in the open list (default: the dropdown's own).
    void SetItemHeight(float height) { itemHeight_ = height; }
    // The open list's option buttons' objects, in order (empty when closed).
    std::vector<SceneObject*> ListItems() const;

    /* PARTS */
    void SetCaptionText(Text* text);
    void SetCaptionImage(Image* image);

    void OnPointerClick(const PointerEventData& data) override;

protected:
    void OnDisable() override;
    void OnDestroy() override { Hide(); }

private:
    void Apply(int value, bool notify);
    void RefreshShownValue();

    std::vector<OptionData> options_;
    int value_ = 0;
    Event<int> onValueChanged_;
    float itemHeight_ = 0;
    Ref<Text> caption_;
    Ref<Image> captionImage_;
    Ref<SceneObject> list_;
    Ref<SceneObject> blocker_;
    std::vector<Ref<SceneObject>> items_;
};

}  // namespace engine::ui
