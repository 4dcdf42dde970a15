#pragma once
// Slider: a value between a minimum and a maximum, set by pressing or
// dragging along the slider's rectangle. The fill rectangle (if any) is
// stretched from the start to the value, the handle (if any) sits at it.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction {
        LeftToRight,
        RightToLeft,
        BottomToTop,
        TopToBottom,
    };

    /* VALUE */
    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    // Keeps the value inside the new range.
    void SetRange(float min, float max);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool value);
    float Value() const { return value_; }
    // Clamped to the range (and rounded for whole numbers); raises
    // OnValueChanged when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range, 0..1.
    float NormalizedValue() const;
    void SetNormalizedValue(float value);
    Event<float>& OnValueChanged() { return onValueChanged_; }

    /* LOOK */
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction d) { direction_ = d; }
    void SetFillRect(RectTransform* fill) { fill_ = Ref<RectTransform>(fill); }
    void SetHandleRect(RectTransform* handle) { handle_ = Ref<RectTransform>(handle); }

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

private:
    void Apply(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vec2 position);

    float min_ = 0;
    float max_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
    Direction direction_ = Direction::LeftToRight;
    Event<float> onValueChanged_;
    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
};

}  // namespace engine::ui
