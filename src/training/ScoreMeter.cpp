/*
 * Turns a score into the highest step reached and reports changes of step. SetCounts stores the
 * counts and then moves the slider, whose notification leads to ChangeGaugeColor; that method
 * ignores the value it is given and asks GetCurrentProperty, which tests the steps with Reached.
 * currentPercent remembers the last step reported, so staying on a step raises nothing new.
 * Initialize clears both the counts and that memory.
 */
#include "training/ScoreMeter.h"

#include <cmath>

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "frame/Common.h"
#include "training/MiniGameRecords.h"
#include "ui/audio/AudioManager.h"

const ScoreMeter::LineProperty ScoreMeter::LineProperty::None{};

engine::ui::Slider* ScoreMeter::ScoreSlider() const { return scoreSlider.Get(); }

void ScoreMeter::Awake()
{
    if (auto* slider = scoreSlider.Get()) {
        // The listener holds a Ref and checks it on each call, so a notification after the meter
        // is gone does nothing.
        engine::Ref<ScoreMeter> self(this);
        sliderListener_ = slider->OnValueChanged().Add([self](float value) {
            if (auto* meter = self.Get()) meter->ChangeGaugeColor(value);
        });
    }
}

void ScoreMeter::OnDestroy()
{
    if (auto* slider = scoreSlider.Get(); slider && sliderListener_) slider->OnValueChanged().Remove(sliderListener_);
}

void ScoreMeter::Update()
{
    if (!useUpdateColor) return;
    auto* slider = scoreSlider.Get();
    if (!slider || slider->Value() == sliderValue) return;
    sliderValue = slider->Value();
    ChangeGaugeColor(sliderValue);
}

void ScoreMeter::Initialize(float clear, std::vector<LineProperty> properties)
{
    lineProperties = std::move(properties);
    Initialize(clear);
}

void ScoreMeter::Initialize(float clear)
{
    if (auto* gauge = scoreGauge.Get()) gauge->SetColor(startGaugeMaterial);
    currentPercent = 0;
    // Until SetCounts runs again, Reached goes by the slider's value.
    counts_.reset();
    auto* start = fillStartPoint.Get();
    auto* end = fillEndPoint.Get();
    width = start && end ? (start->AnchoredPosition() - end->AnchoredPosition()).Length() : 0.0f;
    clearPercent = clear;
    // The marks are built and the clear mark is moved once. The clear mark is shifted from its own
    // position, so a second pass would move it again: with width 400 and a clear line of 60 it
    // moves by 240.
    if (isInitialized) return;
    if (!lineObject.empty() && Owner()) {
        engine::Vec2 origin = start ? start->AnchoredPosition() : engine::Vec2{};
        for (const auto& step : lineProperties) {
            auto* mark = engine::assets::ObjectTemplates::Shared().Instantiate(lineObject, *Owner());
            if (!mark) continue;
            if (auto* rect = mark->GetComponent<engine::ui::RectTransform>())
                rect->SetAnchoredPosition({origin.x + step.percent * width / 100.0f, origin.y});
            auto* image = mark->GetComponentInChildren<engine::ui::Image>(true);
            if (image && step.lineMaterialIndex >= 0 && step.lineMaterialIndex < static_cast<int>(lineMaterials.size()))
                image->SetColor(lineMaterials[static_cast<size_t>(step.lineMaterialIndex)]);
            marks_.emplace_back(mark);
        }
    }
    if (auto* clearMark = clearRectTransform.Get()) {
        auto p = clearMark->AnchoredPosition();
        clearMark->SetAnchoredPosition({p.x + width * clearPercent / 100.0f, p.y});
    }
    isInitialized = true;
}

void ScoreMeter::SetCounts(int good, int max)
{
    counts_ = std::make_pair(good, max);
    float value = max > 0 ? static_cast<float>(static_cast<double>(good) / max) : 0.0f;
    auto* slider = scoreSlider.Get();
    if (!slider) {
        ChangeGaugeColor(value);
        return;
    }
    if (slider->Value() == value) ChangeGaugeColor(value);  // a bad count sets the same value again
    else slider->SetValue(value);                           // the value-changed notification steps
}

bool ScoreMeter::Reached(const LineProperty& step) const
{
    if (counts_) {
        auto [good, max] = *counts_;
        return max > 0 && static_cast<double>(good) * 100.0 >= static_cast<double>(step.percent) * max;
    }
    auto* slider = scoreSlider.Get();
    double value = slider ? slider->Value() : 0.0;
    // The tolerance absorbs float rounding: 0.7f times 100 is about 69.999999 and still reaches a
    // step of 70.
    return value * 100.0 >= static_cast<double>(step.percent) - 1e-4;
}

bool ScoreMeter::GetCurrentProperty(LineProperty& result) const
{
    // Searching from the back makes the first hit the highest step, which relies on lineProperties
    // being in ascending order.
    for (auto it = lineProperties.rbegin(); it != lineProperties.rend(); ++it)
        if (Reached(*it)) {
            result = *it;
            return true;
        }
    result = LineProperty::None;
    return false;
}

void ScoreMeter::ChangeGaugeColor(float)
{
    LineProperty step;
    // A jump over several steps reports just the highest. Falling back to a lower step reports
    // that one, and falling below the first step changes nothing.
    if (!GetCurrentProperty(step) || step.percent == currentPercent) return;
    if (auto* gauge = scoreGauge.Get();
        gauge && step.gaugeMaterialIndex >= 0 && step.gaugeMaterialIndex < static_cast<int>(gaugeMaterials.size()))
        gauge->SetColor(gaugeMaterials[static_cast<size_t>(step.gaugeMaterialIndex)]);
    // Stored before the event is raised, so a handler that moves the slider again is compared with
    // the new step.
    currentPercent = step.percent;
    if (!lineProperties.empty() && step.percent >= lineProperties.back().percent && HasClip(GreatSuccessSound))
        if (auto* hub = Common::Instance(); hub && hub->AudioManager()) hub->AudioManager()->Play(GreatSuccessSound);
    // The comparison is exact, so the flag needs a step at the clear line itself: with steps 60
    // and 80 and a clear line of 60 it is true at 60 and false at 80.
    OverLine.Invoke(step, step.percent == clearPercent);
}
