/*
 * Keeps a number inside a range and shows it through the anchors of a fill and a handle. A press
 * or drag becomes a fraction of the slider's rectangle, then a value, and ends in Apply, as the
 * value, range and rounding setters do. The direction and the two rectangles are only stored when
 * set; the next Apply places them.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Slider::SetRange(float min, float max)
{
    min_ = min;
    // (5, 2) becomes 5..5, since std::clamp in Apply needs a maximum that is not below the
    // minimum.
    max_ = std::max(min, max);
    Apply(value_, true);
}

void Slider::SetWholeNumbers(bool value)
{
    wholeNumbers_ = value;
    Apply(value_, true);
}

void Slider::SetValue(float value) { Apply(value, true); }
void Slider::SetValueWithoutNotify(float value) { Apply(value, false); }

// An empty range gives 0 instead of dividing by zero.
float Slider::NormalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0; }

void Slider::SetNormalizedValue(float value) { SetValue(min_ + (max_ - min_) * Clamp01(value)); }

void Slider::Apply(float value, bool notify)
{
    float v = std::clamp(value, min_, max_);
    if (wholeNumbers_) v = std::round(v);
    // Compared after clamping and rounding: with whole numbers, a drag from 2.9 to 3.2 stays at 3
    // and raises nothing.
    bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged_.Invoke(v);
}

void Slider::UpdateVisuals()
{
    float t = NormalizedValue();
    bool reverse = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    bool vertical = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    auto axisPair = [&](float from, float to) {
        Vec2 a{0, 0}, b{1, 1};
        if (vertical) {
            a.y = from;
            b.y = to;
        } else {
            a.x = from;
            b.x = to;
        }
        return std::pair{a, b};
    };
    if (auto* fill = fill_.Get()) {
        // At 0.3, LeftToRight fills 0..0.3 and RightToLeft 0.7..1.
        auto [a, b] = reverse ? axisPair(1 - t, 1) : axisPair(0, t);
        fill->SetAnchors(a, b);
    }
    if (auto* handle = handle_.Get()) {
        float at = reverse ? 1 - t : t;
        auto [a, b] = axisPair(at, at);
        handle->SetAnchors(a, b);
    }
}

void Slider::SetFromPointer(Vec2 position)
{
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    Rect r = rect->WorldRect();
    bool vertical = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    float t = vertical ? InverseLerp(r.y, r.YMax(), position.y) : InverseLerp(r.x, r.XMax(), position.x);
    // Matches the mirroring in UpdateVisuals: a press on the right edge of a RightToLeft slider
    // gives the minimum.
    if (direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& data)
{
    Selectable::OnPointerDown(data);
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data)
{
    // Asked on each drag, so a slider switched off mid-drag stops following.
    if (IsInteractable()) SetFromPointer(data.position);
}

}  // namespace engine::ui
