#pragma once
// The base of the thumbnail cells of item lists (room items, gift items, shop
// items): a thumbnail loaded by key, an action button and a count label.
// Derived cells override the virtual operations, calling the base first.

#include <string>

#include "engine/core/Component.h"

namespace engine::ui {
class Image;
class Button;
class Text;
}  // namespace engine::ui

class ContentMenuItemBase : public engine::Component {
public:
    /* SET BY THE SCENE */
    engine::Ref<engine::ui::Image> thumbnailImage;
    engine::Ref<engine::ui::Button> actionButton;
    engine::Ref<engine::ui::Text> numText;

    engine::ui::Button* ActionButton() const { return actionButton.Get(); }

    // LoadSprite(path) when updateSprite, then SetRemainItemNum(num).
    virtual void Initialize(const std::string& path, int num, bool updateSprite);
    virtual void Initialize(const std::string& path, bool updateSprite);
    // Loads the thumbnail by asset key; a failed load leaves it as it was.
    virtual void LoadSprite(const std::string& path);
    // The button is usable when num > 0; the count shows when num >= 0.
    virtual void SetRemainItemNum(int num);

protected:
    // Removes every listener of the action button.
    void OnDestroy() override;
};
