#pragma once
// LiveScore: the judgement counts, the running and maximum combo, the score
// and the clear line of one play; LiveScoreGauge: the six-segment clear gauge.
//
// Score = head start + 0.5 per Good + 1 per Perfect (float, as the clear
// line's boundaries depend on it). The clear line is 70 % of the note count;
// one gauge segment is a sixth of it. A chart without notes has no clear
// line: its gauge stays at 0 and it is never cleared.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "live/LevelData.h"
#include "live/LiveNoteJudge.h"

namespace engine::ui {
class Image;
class Sprite;
}  // namespace engine::ui

class LiveScore : public engine::Component {
public:
    static constexpr int maxGaugeCount = 6;

    // Starts a play: counts and combo 0 (maxCombo keeps its value), the clear
    // line from the note count, the head start of initClearLine segments.
    void Initialize(int initClearLine, int maxScore);
    void AddScore(LiveNoteJudge::JudgeLevel level, const Cats::LiveNote& note);
    // The running combo counts toward the maximum (the song's end).
    void UpdateMaxCombo();
    float GetScore() const;
    int GetCurrentGaugeCount() const;
    bool IsClear() const;
    // Forced results of the debug tools.
    void FullPerfectSetting(int noteCount);
    void FullBadSetting(int noteCount);

    /* SETTINGS (constructor values) */
    float clearPercent = 70;
    float good = 0.5f;
    float perfect = 1.0f;

    /* STATE */
    engine::Event<int, bool> UpGaugeCount;  // (segments reached, cleared)
    int goodCount = 0;
    int perfectCount = 0;
    int badCount = 0;  // a Bad hold start counts twice (with its end)
    int maxCombo = 0;
    int currentCombo = 0;
    int currentGaugeCount = 0;
    float ClearScore() const { return clearScore; }
    float InitClearLineScore() const { return initClearLineScore; }

private:
    float clearScore = 0;
    float initClearLineScore = 0;
};

class LiveScoreGauge : public engine::Component {
public:
    /* SCENE DATA */
    std::vector<engine::Ref<engine::ui::Image>> gauges;  // one per segment
    std::shared_ptr<const engine::ui::Sprite> lightOn;
    std::shared_ptr<const engine::ui::Sprite> lightOff;
    std::vector<std::shared_ptr<const engine::ui::Sprite>> rainbows;  // the cleared look, one per segment

    // The 1-based number of the segment just lit.
    engine::Event<int> Lit;

    // All dark, then segments 0..scoreGaugeCount-1 lit.
    void Initialize(int scoreGaugeCount);
    // Lights a segment (nothing past the last) and raises Lit; the last one
    // also gives the gauge its cleared look.
    void OnGauge(int gaugeIndex);
    void ClearGauge();
    int SegmentCount() const { return static_cast<int>(gauges.size()); }
    bool IsLit(int index) const;
};
