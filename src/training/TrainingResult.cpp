/*
 * Runs the result scene of a training: reports the score to the server, plays the verdict, then
 * drains the score gauge while the status gauge fills. TrainingResult::StartRoutine sets the
 * order. It keeps the old status values, applies the answer, and hands the numbers to
 * TrainingResultDisplay, which starts up TrainingResultGaugeMove. The parts read values back from
 * each other through scene references, so each value must be set before the next part is called.
 * Two flags are shared: gagueMoveStartFlag lets the gauges step and ends the wait when lowered,
 * and directingSkipFlag cuts the waits short.
 */
#include "training/TrainingResult.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "master/CharacterStatusLevelsMaster.h"
#include "master/TrainingsMaster.h"
#include "savedata/UserData.h"
#include "server/Network.h"
#include "training/MiniGameRandom.h"
#include "training/NextQuotaJudgment.h"
#include "training/ScoreMeter.h"
#include "ui/TopScreenLayer.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/SoundAssets.h"

namespace {

constexpr double kPresentationBound = 15.0;  // seconds (unscaled) any one presentation step may take

::AudioManager* Audio()
{
    auto* hub = Common::Instance();
    return hub ? hub->AudioManager() : nullptr;
}

// Returns the index the audio manager gives for the sound, or -1 when there is no clip or no
// manager. PlayResultSound skips its wait on a negative index.
int Play(const SoundInfo& sound)
{
    if (!HasClip(sound)) return -1;
    auto* audio = Audio();
    return audio ? audio->Play(sound) : -1;
}

// Waits until the predicate holds, or `bound` seconds of unscaled time pass (logged).
engine::Task<void> WaitBounded(std::function<bool()> done, double bound, const char* what)
{
    auto wait = engine::WaitUntil(std::move(done), engine::WaitBound{bound, engine::DelayType::Unscaled, what});
    co_await wait;
}

// The status type is used as the index into the list, and a type outside it gives null. The
// pointer leads into the caller's vector, so it must not be kept once that vector is reassigned.
const TN::Network::StatusValue* ValueOf(const std::vector<TN::Network::StatusValue>& values, int statusType)
{
    return statusType >= 0 && statusType < static_cast<int>(values.size()) ? &values[static_cast<size_t>(statusType)]
                                                                          : nullptr;
}

}  // namespace

// Each limit belongs to the band above it: 90 is GreatSuccess, 89.9 and 60 are Success, 59.9 is
// Failure.
ResultBand BandOf(float scorePercentage)
{
    if (scorePercentage >= 90.0f) return ResultBand::GreatSuccess;
    if (scorePercentage >= 60.0f) return ResultBand::Success;
    return ResultBand::Failure;
}

/* ------------------------------------------------------------ the controller */

int TrainingResult::GetStatusType(int id)
{
    // An unknown id or a missing table gives 0, which is also the index of the first status, so a
    // caller cannot tell the two apart.
    const auto& rows = TrainingsMaster::Instance().Items;
    if (rows)
        for (const auto& row : *rows)
            if (static_cast<int64_t>(row.Id()) == id) return row.StatusType;
    return 0;
}

// Adds up the points between two level and exp pairs: the full need of each level passed, less
// what was already held, plus what is held now. From level 3 with 20 to level 5 with 10, where
// levels 3 and 4 need 100 and 150, it is -20 + 100 + 150 + 10 = 240. The sum is kept in 64 bits
// and clamped to the int range at the end.
int TrainingResult::GetExperiencePoint(const TN::Network::StatusValue& o, const TN::Network::StatusValue& n,
                                       const StatusLevelTable& levels)
{
    int64_t gained = -static_cast<int64_t>(o.curExp);
    for (int64_t level = o.curLv; level < n.curLv; ++level) gained += levels.Need(level);
    gained += n.curExp;
    return static_cast<int>(std::clamp<int64_t>(gained, INT32_MIN, INT32_MAX));
}

void TrainingResult::Start() { Spawn(StartRoutine()); }

engine::Task<void> TrainingResult::StartRoutine()
{
    engine::Ref<TrainingResult> self(this);
    auto code = TN::Network::SceneResultCode::Failed;
    {
        // Both tables must be there first: levels_ is built once from the level table just below,
        // and GetStatusType searches the trainings table.
        auto loaded = engine::WaitUntil([] {
            return TrainingsMaster::Instance().Items != nullptr && CharacterStatusLevelsMaster::Instance().Items != nullptr;
        });
        co_await loaded;
    }
    levels_ = StatusLevelTable::FromMaster();
    auto* hub = Common::Instance();
    // Only the result argument leads into a report; anything else is a start without one.
    if (auto* argument = hub ? hub->SceneArgumentAs<TrainingResultSceneArgument>() : nullptr) {
        TrainingResultSceneArgument copy = *argument;
        // The old values must be copied before UpdateUserDataFromResponse runs. Afterwards the
        // user data holds the new levels, and the gain could no longer be worked out.
        if (hub->UserData()) originalStatusValues = hub->UserData()->TrainingInfo.statusValues;
        TN::Network::TrainingResultRequestBody body;
        body.trainingId = copy.id;
        body.useDokidoki = copy.useDokidoki;
        // The server gets the rate with its fraction cut off, 89.9 as 89, while the screen keeps
        // the float for its own band and gauges.
        body.successRate = static_cast<int>(copy.scorePercentage);
        std::optional<TN::Network::TrainingResultResponseBody> answer;
        if (auto* network = hub->Network()) answer = co_await network->TrainingResultRequestAsync(body);
        // The hub is fetched again because the request suspended this routine, and the pointer
        // from before may no longer hold.
        hub = Common::Instance();
        if (answer && answer->sceneCode == TN::Network::SceneResultCode::Success && hub) {
            hub->UpdateUserDataFromResponse(answer->param);
            storyLiveDecision = Common::DecisionMainStoryAndLive(answer->param.isFanrankUp, answer->param.newLiveId,
                                                                 answer->param.newStoryId);
        }
        // No answer at all, which includes having no network object, is handled as an order to
        // return to the title.
        code = answer ? answer->sceneCode : TN::Network::SceneResultCode::ReturnToTitle;
        id = copy.id;
        useDokidoki = copy.useDokidoki;
        scorePercentage = copy.scorePercentage;
    }
    {
        Common::TouchBlockRegion block;
        // The click handler may be called long after this routine, so it holds a Ref and looks the
        // component up on each click.
        if (auto* ok = okButton.Get())
            ok->OnClick().Add([self] {
                if (auto* r = self.Get()) r->OnOkButtonClicked();
            });
        co_await Common::WaitForSceneReady(false, true);
    }
    if (code == TN::Network::SceneResultCode::ReturnToTitle) {
        Common::ReturnToTitle();
        finished_ = true;
        co_return;
    }
    auto* display = trainingResultDisplay.Get();
    {
        Common::TouchBlockRegion block;
        if (auto* meter = scoreMeter.Get()) meter->Initialize(60);
        int status = GetStatusType(id);
        hub = Common::Instance();
        std::vector<TN::Network::StatusValue> now;
        if (hub && hub->UserData()) now = hub->UserData()->TrainingInfo.statusValues;
        const auto* before = ValueOf(originalStatusValues, status);
        const auto* after = ValueOf(now, status);
        // At the highest level there is no further level to measure against, so the points already
        // held are shown instead of a gain.
        if (before && levels_.IsHighestLevel(before->curLv)) experiencePoint = before->curExp;
        else if (before && after) experiencePoint = GetExperiencePoint(*before, *after, levels_);
        // The quota levels have to be stored before SetResultValue below, because the display
        // reads them back from this object for its goal text.
        if (auto* quota = nextQuotaJudgment.Get()) {
            mainStoryConditionsIndex = quota->Judgment();
            quotaLevels = quota->QuotaLevels();
        }
        if (display) display->SetResultValue(id, scorePercentage, experiencePoint, useDokidoki);
        if (auto* skip = skipButton.Get()) skip->Owner()->SetActive(true);
        if (auto* layer = hub ? hub->TopScreenLayer() : nullptr)
            if (auto* fade = layer->FadeInAndOut()) co_await fade->FadeIn();
    }
    if (display) co_await display->ResultDisplay();
    if (auto* audio = Audio(); audio && bgm) co_await audio->PlayBgm(bgm, 0.5f);
    display = trainingResultDisplay.Get();
    // The common ending of a zero score, a skipped presentation and a finished gauge run. Setting
    // finished_ here is what makes OnOkButtonClicked accept a press.
    auto finish = [this, display] {
        if (display) display->SetNextGoalText();
        if (auto* skip = skipButton.Get()) skip->Owner()->SetActive(false);
        if (auto* anim = display ? display->ResultWindowAnim() : nullptr) anim->SetTrigger("Ok");
        if (auto* ok = okButton.Get()) ok->Owner()->SetActive(true);
        finished_ = true;
    };
    // With a score of zero nothing moves. TrainingResultGaugeMove::Initialize has already put the
    // status gauge at its result, and Update returns early for this score.
    if (scorePercentage == 0.0f) {
        gagueMoveStartFlag = false;
        finish();
        co_return;
    }
    if (display && display->DirectingSkipFlag()) {
        finish();
        co_return;
    }
    // Start times and speeds are set before the flag goes up, since Update steps the gauges only
    // while the flag is raised.
    if (auto* gauges = trainingResultGaugeMove.Get()) gauges->SetGagueMoveTime();
    gagueMoveStartFlag = true;
    engine::Ref<TrainingResultDisplay> shown(display);
    // Normally ends when a gauge step reaches moveTime and lowers the flag. A skip leaves the flag
    // alone and ends the wait through DirectingSkipFlag, and the time bound covers gauges that
    // never finish.
    co_await WaitBounded([self, shown] { return !self || !self->gagueMoveStartFlag || (shown && shown->DirectingSkipFlag()); },
                         kPresentationBound, "ゲージ");
    finish();
}

void TrainingResult::OnOkButtonClicked()
{
    // Presses before the presentation is over are dropped, and okPressed_ keeps a second press
    // from loading a scene twice.
    if (okPressed_ || !finished_) return;
    okPressed_ = true;
    Spawn(OkRoutine());
}

engine::Task<void> TrainingResult::OkRoutine()
{
    co_await engine::EndOfFrame();
    auto* hub = Common::Instance();
    // A story or live unlocked by the answer names the next scene and may bring its argument.
    // Without a name the player goes back to TrainingSelect, and only that way plays the yes
    // sound.
    const auto& name = storyLiveDecision.NextSceneName();
    if (!name || name->empty()) {
        if (auto* sounds = hub ? hub->ButtonSounds() : nullptr) Play(sounds->yesButtonSe);
        Common::LoadScene("TrainingSelect", true, true);
        co_return;
    }
    if (hub && storyLiveDecision.SceneArgument()) hub->SetSceneArgument(*storyLiveDecision.SceneArgument());
    Common::LoadScene(*name, true, true);
}

/* ------------------------------------------------------------ the display */

void TrainingResultDisplay::Start()
{
    // ResultDisplay compares the first two with fullPathHash, so the layer name must be part of
    // the string. The other three are trigger names and carry no layer.
    result2Hash = engine::Animator::StringToHash("Base Layer.result2");
    idleHash = engine::Animator::StringToHash("Base Layer.idle");
    enterId = engine::Animator::StringToHash("Enter");
    skipId = engine::Animator::StringToHash("Skip");
    okId = engine::Animator::StringToHash("Ok");
}

// Each heart adds one exclamation mark, so two hearts on a Success give the name followed by UP!!.
// A Failure shows no marks whatever the count, and a negative count is taken as zero.
std::string TrainingResultDisplay::UpStatusText(const std::string& name, ResultBand band, int hearts)
{
    std::string marks(static_cast<size_t>(std::max(0, hearts)), '!');
    switch (band) {
    case ResultBand::Failure: return name + " <color=#99E9FF>UP</color>";
    case ResultBand::Success: return name + " UP" + marks;
    case ResultBand::GreatSuccess: return name + " <b><color=#f85d8b>UP" + marks + "</color></b>";
    }
    return name;
}

void TrainingResultDisplay::SetResultValue(int id, float percentage, int up, int hearts)
{
    scorePercentage = percentage;
    upStatus = up;
    useDokidoki = hearts;
    // Cleared first so that an id missing from the table leaves status 0 and an empty game name,
    // not those of an earlier call.
    statusType = 0;
    gameName.clear();
    const auto& rows = TrainingsMaster::Instance().Items;
    if (rows)
        for (const auto& row : *rows)
            if (static_cast<int64_t>(row.Id()) == id) {
                statusType = row.StatusType;
                gameName = row.TrainingName;
                break;
            }
    statusName = StatusNames().Of(statusType);
    auto* result = trainingResult.Get();
    const auto* original = result ? ValueOf(result->OriginalStatusValues(), statusType) : nullptr;
    originalStatusLevel = original ? original->curLv : 0;
    // The quota array has five entries, so the index is clamped to 0 to 4 whatever the master row
    // holds.
    int quota = result ? result->QuotaLevels()[static_cast<size_t>(std::clamp(statusType, 0, 4))] : 0;
    if (auto* text = nextGoalText.Get())
        text->SetText(statusName + (originalStatusLevel < quota ? "の目標達成まで あと…" : "の目標達成まであと-"));
    // Must come after the fields above are set: Initialize reads the status type, the gain and the
    // score back from this display.
    if (auto* gauges = trainingResultGaugeMove.Get()) gauges->Initialize();
    for (int k = 0; k < 5; ++k) {
        if (auto* group = gaugeCanvasGroups[static_cast<size_t>(k)].Get()) group->SetAlpha(k == statusType ? 1.0f : 0.4f);
        if (auto* gauges = trainingResultGaugeMove.Get(); gauges && k < static_cast<int>(gauges->statusGaugeInfos.size())) {
            auto& info = gauges->statusGaugeInfos[static_cast<size_t>(k)];
            if (auto* off = info.nameImageOff.Get()) off->Owner()->SetActive(true);
            if (auto* on = info.nameImageOn.Get()) on->Owner()->SetActive(k == statusType);
        }
    }
    if (auto* text = miniGameNameText.Get()) text->SetText(gameName);
    if (auto* text = upStatusText.Get()) text->SetText(UpStatusText(statusName, BandOf(scorePercentage), useDokidoki));
}

engine::Task<void> TrainingResultDisplay::ResultDisplay()
{
    engine::Ref<TrainingResultDisplay> self(this);
    engine::Ref<engine::Animator> anim = resultWindowAnim;
    auto band = BandOf(scorePercentage);
    if (anim) {
        anim->SetBool(band == ResultBand::Failure ? "Failed" : band == ResultBand::Success ? "Success" : "GreatSuccess", true);
        anim->SetTrigger(enterId);
    }
    int r2 = result2Hash;
    // The window's animation leads the sounds: the jingle waits for the result2 state. A skip, a
    // missing animator or the time bound also ends the wait, so a wrong state name delays the
    // scene but cannot hang it.
    co_await WaitBounded([self, anim, r2] {
        return !self || self->directingSkipFlag || !anim || anim->GetCurrentAnimatorStateInfo(0).fullPathHash == r2;
    }, kPresentationBound, "結果の演出");
    if (!self) co_return;
    // evaluationSounds runs from best to worst, 0 for GreatSuccess and 2 for Failure. After a skip
    // this still runs: the jingle starts and the voice follows without waiting.
    switch (band) {
    case ResultBand::Failure: co_await PlayResultSound(evaluationSounds[2], failureVoices); break;
    case ResultBand::Success: co_await PlayResultSound(evaluationSounds[1], successVoices); break;
    case ResultBand::GreatSuccess: co_await PlayResultSound(evaluationSounds[0], greatSuccessVoices); break;
    }
    if (!self) co_return;
    int idle = idleHash;
    co_await WaitBounded([self, anim, idle] {
        return !self || self->directingSkipFlag || !anim || anim->GetCurrentAnimatorStateInfo(0).fullPathHash == idle;
    }, kPresentationBound, "結果の演出");
}

// Plays the jingle, waits for its source to fall silent, then plays one of the five voices at
// random. Sound and voices are taken by value so that they stay valid in the coroutine while it is
// suspended.
engine::Task<void> TrainingResultDisplay::PlayResultSound(SoundInfo soundInfo, std::array<SoundInfo, 5> voiceInfos)
{
    engine::Ref<TrainingResultDisplay> self(this);
    int index = Play(soundInfo);
    // The index is stored in the sound, and together with the pool name it finds the very source
    // that is playing the jingle.
    soundInfo.SetIndex(index);
    if (index >= 0) {
        auto* audio = Audio();
        std::string pool = soundInfo.TypeName();
        engine::Ref<engine::audio::AudioSource> source(audio ? audio->GetAudioSource(pool, index) : nullptr);
        co_await WaitBounded([self, source] { return !self || self->directingSkipFlag || !source || !source->IsPlaying(); },
                             kPresentationBound, "結果のジングル");
    }
    if (!self) co_return;
    Play(voiceInfos[static_cast<size_t>(MiniGameRandom::Range(static_cast<int>(voiceInfos.size())))]);
}

// Uses the levels after the training. With level 4 and a quota of 6 it shows 2 levels to go. The
// reached text appears only if this training crossed the quota; if the old level had already met
// it, the text from SetResultValue stays.
void TrainingResultDisplay::SetNextGoalText()
{
    auto* result = trainingResult.Get();
    auto* hub = Common::Instance();
    if (!result || !hub || !hub->UserData()) return;
    statusValues = hub->UserData()->TrainingInfo.statusValues;
    const auto* now = ValueOf(statusValues, statusType);
    int n = now ? now->curLv : 0;
    int q = result->QuotaLevels()[static_cast<size_t>(std::clamp(statusType, 0, 4))];
    auto* text = nextGoalText.Get();
    if (!text) return;
    if (n < q)
        text->SetText(statusName + "の目標達成まで あと <size=51><color=#f85d8b>" + std::to_string(q - n) +
                      "</color></size> Lv");
    else if (originalStatusLevel < q)
        text->SetText(statusName + "の目標達成！");
}

// Works once per display. The flag is polled by the waits in ResultDisplay, PlayResultSound and
// StartRoutine, so one press ends whichever is running, while the goal text and gauges jump to
// their end values here.
void TrainingResultDisplay::DirectingSkipButton()
{
    if (directingSkipFlag) return;
    directingSkipFlag = true;
    if (auto* anim = resultWindowAnim.Get()) {
        anim->SetTrigger(skipId);
        anim->SetTrigger(okId);
    }
    SetNextGoalText();
    if (auto* gauges = trainingResultGaugeMove.Get()) gauges->OnClickSkipButton();
}

/* ------------------------------------------------------------ the gauges */

double TrainingResultGaugeMove::Now() const { return engine::Now(engine::DelayType::Unscaled); }

// Gives 0 when the result object is gone. Callers treat a need of 0 or less as a level that cannot
// be measured and never divide by it.
int64_t TrainingResultGaugeMove::Need(int level) const
{
    auto* result = trainingResult.Get();
    return result ? result->Levels().Need(level) : 0;
}

// Reads the gauge's own copy of the old values, whose level StepStatusGauge raises as the bar
// fills, so this is the level on screen and not the saved one.
int TrainingResultGaugeMove::ShownLevel() const
{
    const auto* value = ValueOf(originalStatusValues, statusType);
    return value ? value->curLv : 0;
}

// Rounds the score up to the next of judgmentSplit equal steps and gives that share of maxTime.
// With maxTime 5 and 10 steps, a score of 42 falls in the step ending at 50 and runs 2.5 seconds.
// A score above the last step keeps the present moveTime.
float TrainingResultGaugeMove::MoveTimeFor(float percentage) const
{
    if (judgmentSplit <= 0) return moveTime;
    if (percentage <= 0) return 0.0f;
    for (int k = 0; k <= judgmentSplit; ++k)
        if (percentage <= (100.0f / static_cast<float>(judgmentSplit)) * static_cast<float>(k))
            return maxTime / static_cast<float>(judgmentSplit) * static_cast<float>(k);
    return moveTime;
}

void TrainingResultGaugeMove::Initialize()
{
    auto* hub = Common::Instance();
    auto* result = trainingResult.Get();
    auto* display = trainingResultDisplay.Get();
    // statusValues holds the state after the training and originalStatusValues the state before
    // it. The second is a private copy, which the animation changes as levels go by.
    statusValues = hub && hub->UserData() ? hub->UserData()->TrainingInfo.statusValues : std::vector<TN::Network::StatusValue>{};
    originalStatusValues = result ? result->OriginalStatusValues() : std::vector<TN::Network::StatusValue>{};
    if (display) {
        statusType = display->StatusType();
        upStatus = display->UpStatus();
        scorePercentage = display->ScorePercentage();
    }
    moveTimes.assign(static_cast<size_t>(std::max(0, judgmentSplit) + 1), 0.0f);
    for (size_t i = 0; i < moveTimes.size(); ++i)
        moveTimes[i] = maxTime / static_cast<float>(std::max(1, judgmentSplit)) * static_cast<float>(i);
    if (auto* slider = scoreSlider.Get()) slider->SetValue(scorePercentage / 100.0f);
    const auto* before = ValueOf(originalStatusValues, statusType);
    const StatusLevelTable levels = result ? result->Levels() : StatusLevelTable();
    atTop_ = before && levels.IsHighestLevel(before->curLv);
    if (before && !atTop_) {
        achievementLevel = before->curLv;
        remainingPoints = static_cast<float>(upStatus + before->curExp);
        // Pours the held and gained points through the levels. Level 3 with 20 held and 240 gained
        // has 260: less 100 it reaches level 4, less 150 level 5, with 10 remaining.
        for (int level = before->curLv; level < levels.RowCount(); ++level) {
            if (remainingPoints < static_cast<float>(levels.Need(level))) break;
            ++achievementLevel;
            remainingPoints -= static_cast<float>(levels.Need(level));
        }
        if (achievementLevel >= levels.HighestLevel()) {
            // Points beyond the highest level are taken off the gain, so the moving gauge stops at
            // the top level. If 10 remained there, a gain of 240 becomes 230.
            upStatus -= static_cast<int>(remainingPoints);
            remainingPoints = 0;
        }
        moveTime = MoveTimeFor(scorePercentage);
    }
    for (size_t k = 0; k < statusGaugeInfos.size(); ++k) {
        const auto* value = ValueOf(originalStatusValues, static_cast<int>(k));
        if (!value) continue;
        auto& info = statusGaugeInfos[k];
        if (auto* text = info.lvValueText.Get()) text->SetText(std::to_string(value->curLv));
        if (auto* main = info.mainGauge.Get()) main->SetValue(value->curExp == 0 ? 0.0f : GaugeShare(value->curExp, value->nextExp));
        if (static_cast<int>(k) == statusType)
            if (auto* sub = info.subGauge.Get()) {
                // The sub gauge previews where the gain will end. With 20 held, 30 gained and 100
                // needed it stands at 0.5; a gain that passes the level, or a nextExp of 0, fills
                // it.
                int x = upStatus + value->curExp;
                sub->SetValue(value->nextExp > 0 && x < value->nextExp ? static_cast<float>(x) / value->nextExp : sub->MaxValue());
            }
    }
    // A better score picks a lower index into statusIncreaseSounds: 80 gives 1, and 90 or more
    // gives 0.
    if (scorePercentage < 30) statusIncreaseSoundNum = 4;
    else if (scorePercentage < 60) statusIncreaseSoundNum = 3;
    else if (scorePercentage < 75) statusIncreaseSoundNum = 2;
    else if (scorePercentage < 90) statusIncreaseSoundNum = 1;
    else statusIncreaseSoundNum = 0;
    experiencePointCount = 0;
    if (atTop_ && before && static_cast<size_t>(statusType) < statusGaugeInfos.size()) {
        auto& info = statusGaugeInfos[static_cast<size_t>(statusType)];
        if (auto* main = info.mainGauge.Get()) {
            // At the highest level the gauge shows raw points, so its range becomes 0 to nextExp,
            // with at least 1 to keep the range from being empty.
            main->SetRange(0, static_cast<float>(std::max(1, before->nextExp)));
            main->SetValue(static_cast<float>(before->curExp));
        }
        if (auto* sub = info.subGauge.Get()) sub->SetValue(0);
    } else if (scorePercentage == 0.0f) {
        // No gauge run follows a zero score, so the state after the training is shown at once,
        // replacing the preview set above.
        if (const auto* after = ValueOf(statusValues, statusType))
            SetResultStatusGauge(after->curLv, static_cast<float>(after->curExp), static_cast<float>(std::max(1, after->nextExp)));
    }
}

// Range and value are passed together because callers use two scales: raw points with nextExp as
// the maximum, or a share of the level with 1. A negative statusType becomes a huge size_t and is
// turned away by the first check.
void TrainingResultGaugeMove::SetResultStatusGauge(int lv, float mainGauge, float mainGaugeMaxValue)
{
    if (static_cast<size_t>(statusType) >= statusGaugeInfos.size()) return;
    auto& info = statusGaugeInfos[static_cast<size_t>(statusType)];
    if (auto* text = info.lvValueText.Get()) text->SetText(std::to_string(lv));
    if (auto* main = info.mainGauge.Get()) {
        main->SetRange(0, mainGaugeMaxValue > 0 ? mainGaugeMaxValue : 1.0f);
        main->SetValue(mainGauge);
    }
    if (auto* sub = info.subGauge.Get()) sub->SetValue(0);
}

void TrainingResultGaugeMove::SetGagueMoveTime()
{
    double now = Now();
    // Speeds are amounts per second, so a score of 80 over 4 seconds drains 20 each second. Both
    // gauges get the same start time and moveTime and so end together. A moveTime of 0 avoids the
    // division and finishes on the first step.
    gameGaugeProgress = moveTime > 0 ? scorePercentage / moveTime : scorePercentage;
    gameGaugeStartTime = now;
    gameGaugeMoveFlag = true;
    if (!atTop_) {
        statusGaugeProgress = moveTime > 0 ? static_cast<float>(upStatus) / moveTime : static_cast<float>(upStatus);
        statusGaugeStartTime = now;
        statusGaugeMoveFlag = true;
    }
}

void TrainingResultGaugeMove::Update()
{
    auto* result = trainingResult.Get();
    // The flag is tested once, before both steps. When StepScoreGauge lowers it at the end of the
    // run, StepStatusGauge is still called with the same time and can write its final values.
    if (scorePercentage == 0.0f || !result || !result->GagueMoveStartFlag()) return;
    double now = Now();
    if (gameGaugeMoveFlag) StepScoreGauge(now);
    if (statusGaugeMoveFlag) StepStatusGauge(now);
}

void TrainingResultGaugeMove::StepScoreGauge(double now)
{
    double t = now - gameGaugeStartTime;
    // Counts down from the score to zero: a score of 80 at 20 per second stands at 60 after one
    // second, which is 0.6 on the slider.
    if (auto* slider = scoreSlider.Get()) slider->SetValue(static_cast<float>((scorePercentage - t * gameGaugeProgress) / 100.0));
    if (t >= moveTime) {
        gameGaugeMoveFlag = false;
        if (auto* slider = scoreSlider.Get()) slider->SetValue(0);
        if (auto* result = trainingResult.Get()) result->SetGagueMoveStartFlag(false);
    }
}

void TrainingResultGaugeMove::StepStatusGauge(double now)
{
    const auto* before = ValueOf(originalStatusValues, statusType);
    const auto* after = ValueOf(statusValues, statusType);
    auto* result = trainingResult.Get();
    if (!before || !after || !result || static_cast<size_t>(statusType) >= statusGaugeInfos.size()) {
        statusGaugeMoveFlag = false;
        return;
    }
    auto& info = statusGaugeInfos[static_cast<size_t>(statusType)];
    auto& shown = originalStatusValues[static_cast<size_t>(statusType)];
    // Taken from the result object's untouched values: the points held at the start stay the base
    // of the whole run, however many levels have passed.
    const int prevExp = result->OriginalStatusValues()[static_cast<size_t>(statusType)].curExp;
    int level = shown.curLv;
    if (auto* audio = Audio(); audio && HasClip(statusIncreaseSounds[static_cast<size_t>(statusIncreaseSoundNum)]))
        statusIncreaseSounds[static_cast<size_t>(statusIncreaseSoundNum)].SetIndex(
            audio->PlayOnce(statusIncreaseSounds[static_cast<size_t>(statusIncreaseSoundNum)]));
    double t = now - statusGaugeStartTime;
    // Ends the status run on the server's figures, so rounding in the animation never shows in the
    // result. The highest level, or one without a usable need, is shown in raw points, others as a
    // share of the need.
    auto finalValues = [&] {
        statusGaugeMoveFlag = false;
        int64_t need = Need(after->curLv);
        if (result->Levels().IsHighestLevel(after->curLv) || need <= 0)
            SetResultStatusGauge(after->curLv, static_cast<float>(after->curExp), static_cast<float>(std::max(1, after->nextExp)));
        else
            SetResultStatusGauge(after->curLv, static_cast<float>(after->curExp) / static_cast<float>(need), 1);
    };
    int64_t need = Need(level);
    if (need <= 0) {  // a level the table cannot measure: show where the server says it is
        finalValues();
        return;
    }
    // Points poured so far, less those used up by passed levels, plus those held at the start.
    // With 20 held, a need of 100 and 60 points per second, one second gives 0.8. At 1.5 seconds
    // it is 1.1: the level rises, 100 is counted as used, and 10 points of the next need remain.
    double main = (t * statusGaugeProgress - experiencePointCount + prevExp) / static_cast<double>(need);
    if (main >= 1.0) {
        experiencePointCount += static_cast<int>(need);
        ++level;
        // Written back before LevelUpSound, which reads the level on screen through ShownLevel and
        // compares it with the quotas. At most one level is gained per call; later calls go on
        // from here.
        shown.curLv = level;
        if (auto* text = info.lvValueText.Get()) text->SetText(std::to_string(level));
        LevelUpSound();
        if (result->Levels().IsHighestLevel(level)) {
            finalValues();
            return;
        }
        need = Need(level);
        if (need <= 0) {
            finalValues();
            return;
        }
        main = (t * statusGaugeProgress - experiencePointCount + prevExp) / static_cast<double>(need);
        if (auto* sub = info.subGauge.Get()) {
            // The preview for the new level. Of 260 points in total with 100 used, 160 are left,
            // which fills a need of 150; after the next level only 10 are left and the bar shows
            // just those.
            double x = prevExp + upStatus - experiencePointCount;
            sub->SetValue(x >= 0 && x < need ? static_cast<float>(x / need) : sub->MaxValue());
        }
    }
    if (auto* gauge = info.mainGauge.Get()) gauge->SetValue(static_cast<float>(main));
    if (t >= moveTime) {
        finalValues();
        result->SetGagueMoveStartFlag(false);
    }
}

void TrainingResultGaugeMove::LevelUpSound()
{
    auto* result = trainingResult.Get();
    if (!result) return;
    const auto& quota = result->QuotaLevels();
    int shownLevel = ShownLevel();
    bool first = !levelUpFlag;
    levelUpFlag = true;
    // shownLevel has already been raised, so one less is the level before the first rise. If that
    // had met the quota, the goal was not reached by this training, and setting the flag keeps the
    // goal sound from playing later in the run.
    if (first && shownLevel - 1 >= quota[static_cast<size_t>(std::clamp(statusType, 0, 4))]) {
        allGoalAchievementSoundFlag = true;
        ++levelUps_;
        Play(levelUpSound);
        return;
    }
    bool all = true;
    // The goal sound needs all five statuses at their quota. Levels come from the private copy, so
    // the trained status counts as shown on screen, and a status without a value counts as not
    // met.
    for (int k = 0; k < 5; ++k) {
        const auto* value = ValueOf(originalStatusValues, k);
        if (!value || value->curLv < quota[static_cast<size_t>(k)]) all = false;
    }
    if (all && !allGoalAchievementSoundFlag) {
        allGoalAchievementSoundFlag = true;
        ++allGoals_;
        Play(allGoalAchievementSound);
    } else {
        ++levelUps_;
        Play(levelUpSound);
    }
}

// Stops both gauges and writes the same end values as a full run. The result's start flag is not
// touched here, since StartRoutine also watches the display's skip flag.
void TrainingResultGaugeMove::OnClickSkipButton()
{
    Play(skipSound);
    gameGaugeMoveFlag = false;
    if (auto* slider = scoreSlider.Get()) slider->SetValue(0);
    statusGaugeMoveFlag = false;
    const auto* after = ValueOf(statusValues, statusType);
    auto* result = trainingResult.Get();
    if (!after || !result) return;
    int64_t need = Need(after->curLv);
    if (result->Levels().IsHighestLevel(after->curLv) || need <= 0)
        SetResultStatusGauge(after->curLv, static_cast<float>(after->curExp), static_cast<float>(std::max(1, after->nextExp)));
    else
        SetResultStatusGauge(after->curLv, static_cast<float>(after->curExp) / static_cast<float>(need), 1);
}
