/*
 * Looks sprites up by category and label and hands the result to the renderer on the resolver's
 * object. The resolver keeps just the two names and searches again on each call, so a changed set
 * or choice needs no notification.
 */
#include "engine/media/SpriteLibrary.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::media {

void SpriteLibraryAsset::AddEntry(std::string category, std::string label, SpritePtr sprite)
{
    // A repeated category and label replaces the earlier sprite.
    entries_[std::move(category)][std::move(label)] = std::move(sprite);
}

SpriteLibraryAsset::SpritePtr SpriteLibraryAsset::GetSprite(std::string_view category, std::string_view label) const
{
    auto c = entries_.find(category);
    if (c == entries_.end()) return nullptr;
    auto l = c->second.find(label);
    return l == c->second.end() ? nullptr : l->second;
}

void SpriteResolver::SetCategoryAndLabel(std::string category, std::string label)
{
    category_ = std::move(category);
    label_ = std::move(label);
}

bool SpriteResolver::ResolveSpriteToSpriteRenderer()
{
    auto* owner = Owner();
    if (!owner) return false;
    auto* library = owner->GetComponentInParent<SpriteLibrary>();
    auto* renderer = owner->GetComponent<render::SpriteRenderer>();
    if (!library || !renderer) return false;
    auto sprite = library->GetSprite(category_, label_);
    // A sprite stored as null ends here too, like a missing entry.
    if (!sprite) return false;
    renderer->sprite = std::move(sprite);
    return true;
}

}  // namespace engine::media
