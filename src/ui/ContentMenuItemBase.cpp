/*
 * Fills a list cell: the thumbnail arrives through a callback, while the count and the button's
 * state are set at once.
 */
#include "ui/ContentMenuItemBase.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "ui/assets/InteriorAssetLoader.h"

void ContentMenuItemBase::Initialize(const std::string& path, int num, bool updateSprite)
{
    if (updateSprite) LoadSprite(path);
    SetRemainItemNum(num);
}

void ContentMenuItemBase::Initialize(const std::string& path, bool updateSprite)
{
    if (updateSprite) LoadSprite(path);
}

void ContentMenuItemBase::LoadSprite(const std::string& path)
{
    // The callback holds its own references and checks both before use, since the cell or its
    // image may be gone when the sprite arrives.
    engine::Ref<engine::ui::Image> image = thumbnailImage;
    engine::Ref<ContentMenuItemBase> self(this);
    InteriorAssetLoader::Load<engine::ui::Sprite>(
        path,
        [image, self](std::shared_ptr<const engine::ui::Sprite> sprite) {
            if (self && image) image->SetSprite(std::move(sprite));
        },
        nullptr);
}

void ContentMenuItemBase::SetRemainItemNum(int num)
{
    // The two limits differ: 0 shows "0" beside a disabled button, while -1 disables the button
    // and hides the label.
    if (auto* button = actionButton.Get()) button->SetInteractable(num > 0);
    if (auto* text = numText.Get()) {
        text->Owner()->SetActive(num >= 0);
        if (num >= 0) text->SetText(std::to_string(num));
    }
}

void ContentMenuItemBase::OnDestroy()
{
    if (auto* button = actionButton.Get()) button->OnClick().Clear();
}
