/*
 * Turns judged notes into counts, a combo and a score, and raises an event when the score reaches
 * a further segment of the clear line. Initialize must run before AddScore, since segments and
 * IsClear are measured against the line it derives. The score is computed from the counts on
 * request, so changing a count changes it. LiveScoreGauge is the display and keeps its state only
 * in the sprites of its segments.
 */
#include "live/LiveScore.h"

#include "engine/ui/Graphic.h"

using JudgeLevel = LiveNoteJudge::JudgeLevel;

void LiveScore::Initialize(int initClearLine, int maxScore)
{
    goodCount = perfectCount = badCount = currentCombo = currentGaugeCount = 0;
    // With 200 notes at 70 percent the clear line is 140 and a segment about 23.3, so an
    // initClearLine of 2 gives a head start of about 46.7.
    clearScore = clearPercent * static_cast<float>(maxScore) / 100.0f;
    initClearLineScore = clearScore / 6.0f * static_cast<float>(initClearLine);
}

void LiveScore::AddScore(JudgeLevel level, const Cats::LiveNote& note)
{
    switch (level) {
    case JudgeLevel::Bad:
        badCount += note.Type == Cats::LiveNoteType::Hold && note.Next >= 0 ? 2 : 1;
        // A run is saved here only when a Bad ends it; one still going at the end needs
        // UpdateMaxCombo.
        if (maxCombo < currentCombo) maxCombo = currentCombo;
        currentCombo = 0;
        break;
    case JudgeLevel::Good:
        ++goodCount;
        ++currentCombo;
        break;
    case JudgeLevel::Perfect:
        ++perfectCount;
        ++currentCombo;
        break;
    case JudgeLevel::None:
        break;
    }
    const int n = GetCurrentGaugeCount();
    // One event per call, even across several segments: with 3 notes a segment is 0.35, so a first
    // Perfect goes from 0 straight to 2.
    if (currentGaugeCount <= maxGaugeCount - 1 && n > currentGaugeCount) {
        currentGaugeCount = n;
        UpGaugeCount.Invoke(n, IsClear());
    }
}

void LiveScore::UpdateMaxCombo()
{
    if (maxCombo < currentCombo) maxCombo = currentCombo;
}

float LiveScore::GetScore() const
{
    return initClearLineScore + good * static_cast<float>(goodCount) + perfect * static_cast<float>(perfectCount);
}

int LiveScore::GetCurrentGaugeCount() const
{
    if (!(clearScore > 0)) return 0;  // no notes, no segments
    return static_cast<int>(GetScore() / (clearScore / 6.0f));
}

bool LiveScore::IsClear() const { return clearScore > 0 && clearScore <= GetScore(); }

void LiveScore::FullPerfectSetting(int noteCount)
{
    maxCombo = currentCombo = perfectCount = noteCount;
    goodCount = badCount = 0;
}

void LiveScore::FullBadSetting(int noteCount)
{
    maxCombo = currentCombo = goodCount = perfectCount = 0;
    badCount = noteCount;
}

void LiveScoreGauge::Initialize(int scoreGaugeCount)
{
    for (size_t i = 0; i < gauges.size(); ++i)
        if (auto* g = gauges[i].Get()) g->SetSprite(static_cast<int>(i) < scoreGaugeCount ? lightOn : lightOff);
}

void LiveScoreGauge::OnGauge(int gaugeIndex)
{
    if (gaugeIndex < 0 || gaugeIndex >= SegmentCount()) return;
    if (auto* g = gauges[static_cast<size_t>(gaugeIndex)].Get()) g->SetSprite(lightOn);
    Lit.Invoke(gaugeIndex + 1);
    if (gaugeIndex + 1 == SegmentCount()) ClearGauge();
}

void LiveScoreGauge::ClearGauge()
{
    for (size_t i = 0; i < gauges.size() && i < rainbows.size(); ++i)
        if (auto* g = gauges[i].Get()) g->SetSprite(rainbows[i]);
}

bool LiveScoreGauge::IsLit(int index) const
{
    if (index < 0 || index >= SegmentCount()) return false;
    auto* g = gauges[static_cast<size_t>(index)].Get();
    // Compared with lightOff, not lightOn, so a segment showing its rainbow sprite still counts as
    // lit.
    return g && g->GetSprite() && g->GetSprite() != lightOff;
}
