#pragma once
// Sprite libraries: sprites by category and label, exchanged as a set.
//
//   SpriteLibraryAsset  the set: category → label → sprite
//   SpriteLibrary       the component holding the set an object shows; a new
//                       set takes effect at the next LateUpdate
//   SpriteResolver      a renderer's choice of category and label: each
//                       LateUpdate it puts the library's sprite for them into
//                       the SpriteRenderer of its object (nearest library at
//                       or above the object)
//
//   library->SetSpriteLibraryAsset(mirrored);   // every resolver below switches
//   resolver->SetCategoryAndLabel("Body", "Walk");

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace engine::media {

class SpriteLibraryAsset {
public:
    using SpritePtr = std::shared_ptr<const ui::Sprite>;

    void AddEntry(std::string category, std::string label, SpritePtr sprite);
    // nullptr when the set has no sprite there.
    SpritePtr GetSprite(std::string_view category, std::string_view label) const;

private:
    std::map<std::string, std::map<std::string, SpritePtr, std::less<>>, std::less<>> entries_;
};

class SpriteLibrary : public Component {
public:
    const std::shared_ptr<const SpriteLibraryAsset>& GetSpriteLibraryAsset() const { return asset_; }
    void SetSpriteLibraryAsset(std::shared_ptr<const SpriteLibraryAsset> asset) { asset_ = std::move(asset); }
    SpriteLibraryAsset::SpritePtr GetSprite(std::string_view category, std::string_view label) const
    {
        return asset_ ? asset_->GetSprite(category, label) : nullptr;
    }

private:
    std::shared_ptr<const SpriteLibraryAsset> asset_;
};

class SpriteResolver : public Component {
public:
    const std::string& Category() const { return category_; }
    const std::string& Label() const { return label_; }
    void SetCategoryAndLabel(std::string category, std::string label);
    // Puts the sprite in now (LateUpdate does it every frame). False when
    // there is no library, no such sprite or no renderer: the renderer keeps
    // what it shows.
    bool ResolveSpriteToSpriteRenderer();

protected:
    void LateUpdate() override { ResolveSpriteToSpriteRenderer(); }

private:
    std::string category_;
    std::string label_;
};

}  // namespace engine::media
