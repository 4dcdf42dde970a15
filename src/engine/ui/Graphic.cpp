/*
 * Backs graphics with the values other UI code reads: whether one counts as drawn, and how large
 * its picture or text wants to be.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

bool Graphic::IsDrawn() const
{
    if (!IsActiveAndEnabled()) return false;
    if (!DrawingCanvas(Owner())) return false;
    return GroupAlpha(Owner()) > 0;
}

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize()
{
    if (!sprite_) return;
    if (auto* r = GetRectTransform()) r->SetSizeDelta(sprite_->Size());
}

// Walks the UTF-8 text by lead byte and adds a full or half font size per character. At size 14,
// "a" followed by one kanji gives 7 + 14 = 21.
float Text::PreferredWidth() const
{
    float width = 0;
    auto half = static_cast<float>(fontSize_) * 0.5f;
    for (size_t i = 0; i < text_.size();) {
        auto c = static_cast<unsigned char>(text_[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        // Only three-byte sequences are decoded, because the half-width range tested below lies
        // within them. Otherwise cp stays the lead byte, too small to match.
        char32_t cp = c;
        if (n == 3 && i + 2 < text_.size())
            cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(text_[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(text_[i + 2]) & 0x3Fu);
        bool narrow = n == 1 || (cp >= 0xFF61 && cp <= 0xFF9F);  // ASCII, half-width katakana
        width += narrow ? half : static_cast<float>(fontSize_);
        i += n;
    }
    return width;
}

}  // namespace engine::ui
