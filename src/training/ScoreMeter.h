#pragma once
// ScoreMeter: the gauge of good judgements against the clear line, with one
// mark per step. The slider holds good / max (0..1); reaching a step swaps
// the gauge's look, plays the great-success sound at the top step and raises
// OverLine (isClear when the step is the clear line).
//
//   meter->SetCounts(good, max);  // the session core: exact, from the counts
//   meter->ScoreSlider()->SetValue(0.4f);  // the result screen: from a value
//
// A step is reached when good x 100 >= percent x max, decided on the counts
// the core hands over, so that 15 of 25 reaches 60 % and 41 of 41 the top; a
// value set on the slider alone is compared as the value itself (never as a
// width, so a meter without layout still steps correctly).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "ui/audio/SoundInfo.h"

namespace engine::ui {
class Image;
class Slider;
class RectTransform;
}  // namespace engine::ui

class ScoreMeter : public engine::Component {
public:
    struct LineProperty {
        LineProperty() = default;
        LineProperty(float percent_, int gaugeIndex, int lineIndex)
            : percent(percent_), gaugeMaterialIndex(gaugeIndex), lineMaterialIndex(lineIndex) {}
        LineProperty(float percent_, const LineProperty& property)
            : LineProperty(percent_, property.gaugeMaterialIndex, property.lineMaterialIndex) {}
        float percent = 0;           // threshold in percent of the gauge
        int gaugeMaterialIndex = 0;  // into gaugeMaterials
        int lineMaterialIndex = 0;   // into lineMaterials
        bool operator==(const LineProperty&) const = default;
        static const LineProperty None;
    };

    /* EDITOR VALUES */
    bool useUpdateColor = false;  // also poll the slider every frame
    engine::Ref<engine::ui::Slider> scoreSlider;
    engine::Ref<engine::ui::Image> scoreGauge;
    engine::Ref<engine::ui::RectTransform> clearRectTransform;
    engine::Ref<engine::ui::RectTransform> fillStartPoint;
    engine::Ref<engine::ui::RectTransform> fillEndPoint;
    // Looks are colours in this engine: the gauge's before any step, per step.
    engine::Color startGaugeMaterial{0.6f, 0.6f, 0.6f, 1};
    std::string lineObject;  // template key of a step mark (an image)
    std::vector<engine::Color> gaugeMaterials;
    std::vector<engine::Color> lineMaterials;
    std::vector<LineProperty> lineProperties;  // ascending percent

    engine::ui::Slider* ScoreSlider() const;
    const std::vector<LineProperty>& LineProperties() const { return lineProperties; }
    SoundInfo GreatSuccessSound;
    engine::Event<LineProperty, bool> OverLine;

    /* OPERATIONS */
    // Resets the gauge; the first call also builds the marks and places the clear mark.
    void Initialize(float clearPercent);
    void Initialize(float clearPercent, std::vector<LineProperty> properties);
    // Sets the slider to good / max and steps on the exact counts.
    void SetCounts(int good, int max);
    float GetScoreLinePosition(float percent) const { return width * percent / 100.0f; }
    // The highest step reached; None (false) when none is.
    bool GetCurrentProperty(LineProperty& result) const;
    // Reacts to the slider's value.
    void ChangeGaugeColor(float ignored);

    /* STATE */
    float Width() const { return width; }
    float CurrentPercent() const { return currentPercent; }
    float ClearPercent() const { return clearPercent; }
    bool IsInitialized() const { return isInitialized; }
    int MarkCount() const { return static_cast<int>(marks_.size()); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool Reached(const LineProperty& step) const;

    float width = 0;
    float currentPercent = 0;
    float clearPercent = 0;
    float sliderValue = 0;
    bool isInitialized = false;
    std::optional<std::pair<int, int>> counts_;  // the exact good / max behind the slider
    std::vector<engine::Ref<engine::SceneObject>> marks_;
    int sliderListener_ = 0;
};
