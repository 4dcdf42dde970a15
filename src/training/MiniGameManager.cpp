/*
 * Runs a mini-game session from loaded assets to the result scene. Level bytes are parsed into
 * leveData, and Initialize hands its times to notesTime and gameBpm; SetBgmAudioSource has to come
 * before that, because the beat and the clock receive bgm_ there. While the status is Playing,
 * Update compares the clock with the chart times and raises tempo and zone events. Judgements feed
 * the score counters, which set isNoteFinish, and Update ends the session once the music has
 * stopped too. Pausing stops the time scale, the audio and the clock together.
 */
#include "training/MiniGameManager.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "frame/CommonWindowAnimation.h"
#include "live/GameTime.h"
#include "live/LevelReader.h"
#include "savedata/UserData.h"
#include "training/GameBpm.h"
#include "training/MiniGameUI.h"
#include "training/ScoreMeter.h"
#include "training/TrainingAssets.h"
#include "ui/TopScreenLayer.h"
#include "ui/TouchEffectCanvas.h"
#include "ui/audio/AudioManager.h"

namespace {

constexpr std::string_view kSeGame = AudioManager::AudioSourceName_SeGame;
constexpr std::string_view kVoiceGame = AudioManager::AudioSourceName_VoiceGame;
constexpr std::string_view kBgmGame = AudioManager::AudioSourceName_BgmGame;

::AudioManager* Audio()
{
    auto* hub = Common::Instance();
    return hub ? hub->AudioManager() : nullptr;
}

template <typename F>
void ForEachSource(std::string_view pool, F f)
{
    // A missing hub or pool and null sources are skipped, so pausing also works in a scene without
    // audio.
    auto* audio = Audio();
    if (!audio) return;
    if (auto sources = audio->GetAudioSourceArray(pool))
        for (auto* source : *sources)
            if (source) f(*source);
}

engine::Time* FrameTime()
{
    // Null when no engine is current; callers test the result before setting the time scale.
    auto* e = engine::Engine::Current();
    return e ? &e->GetTime() : nullptr;
}

}  // namespace

/* ------------------------------------------------------------ scores */

float MiniGameScoreManager::GetPercentScore() const
{
    return maxCount > 0 ? static_cast<float>(static_cast<double>(goodCount) * 100.0 / maxCount) : 0.0f;
}

bool MiniGameScoreManager::IsClear() const
{
    // Multiplied out instead of divided, so a score exactly on the line clears: at 60 percent of
    // 50, 30 good gives 3000 <= 3000 and clears, 29 gives 2900 and does not. A maximum of 0 is
    // never a clear.
    return maxCount > 0 && static_cast<double>(clearScorePercent) * maxCount <= static_cast<double>(goodCount) * 100.0;
}

float MiniGameScoreManager::CastSliderValue() const
{
    // The same share as GetPercentScore on a scale of 0 to 1: 30 of 50 gives 0.6.
    return maxCount > 0 ? static_cast<float>(static_cast<double>(goodCount) / maxCount) : 0.0f;
}

/* ------------------------------------------------------------ lifecycle */

void MiniGameManager::Awake()
{
    // With the flag down, the next Initialize fills the emptied chart times again.
    isInitialized = false;
    notesTime = MusicScoreTime();
}

void MiniGameManager::Start()
{
    // The handler holds a Ref and tests it on each call, because the meter may still raise the
    // event after this component is gone.
    engine::Ref<MiniGameManager> self(this);
    if (auto* ui = miniGameUI.Get())
        if (auto* meter = ui->ScoreMeterPart())
            overLineListener_ = meter->OverLine.Add([self](ScoreMeter::LineProperty, bool isClear) {
                // The meter also reports with isClear false; those reports do not count as
                // clearing the game.
                if (auto* m = self.Get(); m && isClear) m->GameCleared.Invoke();
            });
}

void MiniGameManager::OnEnable()
{
    if (auto* e = engine::Engine::Current()) {
        engine::Ref<MiniGameManager> self(this);
        focusListener_ = e->GetInput().FocusChanged.Add([self](bool focus) {
            auto* m = self.Get();
            // Losing focus pauses, but regaining it does not resume: that is left to the player.
            // The isPause test keeps a paused session from having its button pressed a second
            // time.
            if (m && !focus && m->status == Status::Playing && !m->isPause) m->PressPauseButton();
        });
    }
}

void MiniGameManager::OnDisable()
{
    if (auto* e = engine::Engine::Current(); e && focusListener_) e->GetInput().FocusChanged.Remove(focusListener_);
    // 0 stands for no subscription, so a second disable removes nothing.
    focusListener_ = 0;
    // The touch effects sit in the shared top layer, not in this scene, so what Initialize
    // switched off must be switched on again here.
    SetTouchEffects(true);
}

void MiniGameManager::OnDestroy()
{
    // The HUD may be destroyed before this component, hence the test before unsubscribing.
    if (auto* ui = miniGameUI.Get(); ui && overLineListener_)
        if (auto* meter = ui->ScoreMeterPart()) meter->OverLine.Remove(overLineListener_);
    // The assets are held until here because the telop and the meter keep using the sounds taken
    // from them.
    if (commonSoundAssets_) commonSoundAssets_->assets.Release();
    commonSoundAssets_.reset();
    // A scene left while paused must not leave the game's time standing.
    if (isPause)
        if (auto* time = FrameTime()) time->SetTimeScale(1);
}

void MiniGameManager::OnApplicationPause(bool paused)
{
    if (paused && status == Status::Playing && !isPause) PressPauseButton();
}

void MiniGameManager::SetTouchEffects(bool enable)
{
    auto* hub = Common::Instance();
    auto* layer = hub ? hub->TopScreenLayer() : nullptr;
    auto* canvas = layer ? layer->TouchEffectCanvas() : nullptr;
    // If a link in the chain from the hub to the canvas is missing, the effects stay as they are.
    if (auto* effects = canvas ? canvas->GetComponent<TouchEffectCanvas>() : nullptr) effects->SetEffectEnable(enable);
}

void MiniGameManager::PressPauseButton()
{
    auto* ui = miniGameUI.Get();
    // Invoking the button's click runs the same handlers as a tap by the player. Without a button
    // the session is paused directly.
    if (auto* button = ui ? ui->PauseButton() : nullptr) button->OnClick().Invoke();
    else Pause();
}

/* ------------------------------------------------------------ session */

engine::Task<void> MiniGameManager::SetMiniGameCommonData(const MiniGameCommonData& commonData)
{
    // The component can be destroyed during the load, so it is reached through a Ref afterwards.
    // commonData is a reference read after the await: the caller must keep it alive until the task
    // ends.
    engine::Ref<MiniGameManager> self(this);
    std::string error;
    auto loaded = co_await TrainingAssets::LoadCommonSound(kCommonSoundAddress, &error);
    if (!self) {
        // The assets were not yet stored in the component, so OnDestroy could not release them; it
        // has to be done here.
        if (loaded) loaded->assets.Release();
        co_return;
    }
    // Missing sounds do not stop the session: the rest of the data is still applied and the sound
    // fields below are left alone.
    if (!loaded) engine::Log::Warning("ミニゲームの共通サウンドがありません: {}", error);
    commonSoundAssets_ = loaded;
    if (loaded) miniGameCommonSound = loaded->sound;
    bgmClip = commonData.bgm;
    levelFileData = commonData.levelFileData;
    if (auto* renderer = background.Get()) renderer->sprite = commonData.background;
    auto* ui = miniGameUI.Get();
    if (ui && miniGameCommonSound) {
        if (auto* telop = ui->MiniGameUITelopPart()) {
            telop->StartSE = miniGameCommonSound->startSound;
            telop->FinishSE = miniGameCommonSound->finishSound;
            telop->TempoUpSE = miniGameCommonSound->tempoUpSound;
            telop->CountdownSE = miniGameCommonSound->countdownSound;
        }
        if (auto* meter = ui->ScoreMeterPart()) meter->GreatSuccessSound = miniGameCommonSound->greatSuccessSound;
    }
    // Only the first page is shown. An absent image or an empty text leaves what the scene already
    // displays.
    if (ui && !commonData.howToPlays.empty()) {
        const auto& page = commonData.howToPlays.front();
        if (page.explanatoryImage)
            if (auto* image = ui->explanatoryImage.Get()) image->SetSprite(page.explanatoryImage);
        if (!page.explanatoryText.empty())
            if (auto* text = ui->explanatoryText.Get()) text->SetText(page.explanatoryText);
    }
}

bool MiniGameManager::LoadLevelData(std::string* error)
{
    if (!levelFileData) {
        // The old level is cleared, so a failed load without bytes cannot be played with the
        // previous notes.
        leveData = MiniGameLevelData{};
        if (error) *error = "レベルファイルがありません";
        return false;
    }
    auto result = MiniGameLevelReader::Load(leveData, std::span<const std::byte>(*levelFileData));
    // The reason is written only on failure; on success the caller's string is left untouched.
    if (!result && error) *error = result.error;
    return static_cast<bool>(result);
}

void MiniGameManager::SetBgmAudioSource()
{
    // Both are cleared first, so a repeated call does not collect the sources twice and bgm_ is
    // null when there is no audio hub.
    bgmAudioSources.clear();
    bgm_ = {};
    auto* audio = Audio();
    if (!audio) return;
    if (auto sources = audio->GetAudioSourceArray(kBgmGame)) {
        for (auto* source : *sources) bgmAudioSources.emplace_back(source);
        if (!bgmAudioSources.empty()) bgm_ = bgmAudioSources[bgmAudioSourceNum];
    }
}

GameTime* MiniGameManager::GetGameTime() const { return gameTime.Get(); }

void MiniGameManager::Initialize(int maxCount)
{
    // Counters and flags are reset at every run start, while the chart times further down are
    // built only on the first one.
    if (auto* scores = scoreManager.Get()) scores->Initialize(maxCount);
    isStopUpdate = false;
    isNoteFinish = false;
    leaving_ = false;
    // Record 0 raises no TempoUp: the first event belongs to record 1.
    nextBpmIndex = 1;
    auto* ui = miniGameUI.Get();
    auto* meter = ui ? ui->ScoreMeterPart() : nullptr;
    if (meter) {
        meter->Initialize(scoreManager ? scoreManager->clearScorePercent : 0.0f);
        meter->SetCounts(0, maxCount);
    }
    // Without user data the neutral setting applies, which becomes an offset of 0 steps.
    int liveTiming = defaultTimingAdjustment;
    if (auto* hub = Common::Instance(); hub && hub->UserData()) liveTiming = hub->UserData()->Config.liveTiming;
    int v = CastUseInGameTimingAdjustmentValue(liveTiming);
    // Splits the level into one plain list per kind of time. MusicScoreTime gets the offset along
    // with them, so the lists are passed on unadjusted.
    if (!isInitialized) {
        SetTouchEffects(false);
        std::vector<int> noteTimes, zoneStarts, zoneEnds, bpmTimes;
        for (const auto& n : leveData.notes) noteTimes.push_back(n.Time);
        for (const auto& z : leveData.zones) {
            zoneStarts.push_back(z.Time1);
            zoneEnds.push_back(z.Time2);
        }
        auto records = std::make_shared<std::vector<GameBpm::Bpm>>();
        for (const auto& b : leveData.bpm) {
            bpmTimes.push_back(b.Time);
            records->push_back({b.Time, b.BpmValue, b.BeatValue, b.DenomValue});
        }
        notesTime.Initialize(v, noteTimes, zoneStarts, zoneEnds, bpmTimes);
        timingAdjustmentValue = v;
        if (auto* beat = gameBpm.Get()) beat->Initialize(records, bgm_, bgmClip);
        isInitialized = true;
    }
    // Steps become milliseconds, then seconds: a setting of 54 is 5 steps above neutral, so 40 ms
    // and 0.04 s.
    timingAdjustmentTimeMill = timingAdjustmentValue * timingAdjustmentIncreaseAmount;
    timingAdjustmentTimeSecond = static_cast<float>(timingAdjustmentTimeMill) / 1000.0f;
    if (auto* clock = gameTime.Get()) clock->Initialize(clock->RealtimeNow(), v, bgm_.Get());
    if (auto* beat = gameBpm.Get()) beat->ResetData();
    // Raised last, so handlers find the counters, the clock and the beat already reset.
    Initialized.Invoke();
}

void MiniGameManager::SetStatus(Status value)
{
    // Stored before GameStarted is raised, so a handler asking GetStatus already sees Playing.
    status = value;
    auto* ui = miniGameUI.Get();
    auto* pause = ui ? ui->PauseButton() : nullptr;
    if (value == Status::Finish) {
        if (pause) pause->SetInteractable(false);
    } else if (value == Status::Playing) {
        if (pause) pause->SetInteractable(true);
        // Raised on every call with Playing, even if the status was Playing before.
        GameStarted.Invoke();
    }
}

engine::Task<void> MiniGameManager::DisplayHowToPlay(int numberOfPlays)
{
    auto* ui = miniGameUI.Get();
    // Held as a Ref because the page can be destroyed while the coroutine waits; the wait below
    // ends in that case too.
    engine::Ref<engine::SceneObject> page(ui ? ui->HowToPlay() : nullptr);
    if (!page) co_return;
    // The page is shown only when the count of plays is 0; otherwise it is hidden and the task
    // ends at once.
    if (numberOfPlays != 0) {
        page->SetActive(false);
        co_return;
    }
    page->SetActive(true);
    if (auto* window = ui->howToPlayWindowAnimation.Get()) {
        // Unscaled time lets the window open even while the time scale is 0.
        if (auto* animator = window->WindowAnimator()) animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
        co_await window->Open(CommonWindowAnimation::WindowMode::Normal);
    }
    // The close button hides the page; the player reads as long as they like.
    auto closed = engine::WaitUntil([page] { return !page || !page->IsActiveSelf(); });
    co_await closed;
    if (page) page->SetActive(false);
}

void MiniGameManager::BgmPlay()
{
    // Only a positive offset delays the music: 40 ms starts it 0.04 s late, while -40 ms is raised
    // to 0 and starts it at once.
    int d = timingAdjustmentValue * timingAdjustmentIncreaseAmount;
    if (auto* audio = Audio())
        audio->PlayDelayed(kBgmGame, bgmClip, static_cast<float>(std::max(0, d)) / 1000.0f, bgmAudioSourceNum);
    // The clock is told after the same wait as the music, so the two delays must stay equal.
    Spawn(StartMusicAdjustmentTimeLag(std::max(0, d)));
}

engine::Task<void> MiniGameManager::StartMusicAdjustmentTimeLag(int waitTime)
{
    // Scaled time, so a pause during the lag holds this wait as well.
    co_await engine::Delay(waitTime, engine::DelayType::Scaled);
    if (auto* clock = gameTime.Get()) clock->AdjustmentTimeLag();
}

void MiniGameManager::BgmStop()
{
    if (auto* audio = Audio()) audio->Stop(kBgmGame, bgmAudioSourceNum);
}

/* ------------------------------------------------------------ frames */

void MiniGameManager::Update()
{
    auto* clock = gameTime.Get();
    bool stalled = clock && clock->StoppingUpdate();
    if (status == Status::Playing && stalled && !isPause) {
        // Set before the button is pressed, because Pause reads it to decide whether to work out a
        // restart position.
        isStopUpdate = true;
        PressPauseButton();
    }
    // A stalled frame raises no tempo, zone or finish event.
    if (stalled || status != Status::Playing || isPause || !clock) return;

    auto* music = bgm_.Get();
    // Both conditions are needed: music that ends early waits for the last judgement, and an early
    // last judgement waits for the music. The status can stay Playing during the finish banner, so
    // leaving_ keeps this from running again on the next frame.
    if ((!music || !music->IsPlaying()) && isNoteFinish && !leaving_) {
        leaving_ = true;
        GameFinished.Invoke();
        Spawn(LeaveScene());
    }
    if (status != Status::Playing) return;  // a finish handler ended the session

    double now = clock->GetGameTime();
    int bpmCount = static_cast<int>(leveData.bpm.size());
    // At most one record is raised per frame; a second one already due follows on the next frame.
    // The index is checked first, so no time past the last record is asked for.
    if (nextBpmIndex < bpmCount && now >= notesTime.GetBpmSecond(nextBpmIndex)) {
        Cats::MiniGameBpm record = leveData.bpm[static_cast<size_t>(nextBpmIndex)];
        // The banner appears only if something listens to TempoUp, but the index moves on either
        // way.
        if (!TempoUp.Empty()) {
            if (auto* ui = miniGameUI.Get())
                if (auto* telop = ui->MiniGameUITelopPart()) telop->TempoUpAnimation();
            TempoUp.Invoke(record);
        }
        // Advanced after the event, so a TempoUp handler reading NextBpmIndex gets the index of
        // the record it was given.
        ++nextBpmIndex;
    }
    int zoneCount = static_cast<int>(leveData.zones.size());
    if (nextZoneIndex < zoneCount && now >= notesTime.GetZoneStartTime(nextZoneIndex)) {
        Cats::MiniGameZone zone = leveData.zones[static_cast<size_t>(nextZoneIndex)];
        // Advanced before the event, unlike the tempo index: a ZoneUp handler reading
        // NextZoneIndex gets the zone after the one it was given.
        ++nextZoneIndex;
        ZoneUp.Invoke(zone);
    }
}

void MiniGameManager::AddGoodCount()
{
    // The count has to change first, because CountJudgement reads it for the meter and the end
    // test.
    if (auto* scores = scoreManager.Get()) scores->AddGoodCount();
    CountJudgement();
}

void MiniGameManager::AddBadCount()
{
    if (auto* scores = scoreManager.Get()) scores->AddBadCount();
    CountJudgement();
}

void MiniGameManager::CountJudgement()
{
    auto* scores = scoreManager.Get();
    // Without a score manager nothing is counted, and Judged is not raised.
    if (!scores) return;
    if (auto* ui = miniGameUI.Get())
        if (auto* meter = ui->ScoreMeterPart()) meter->SetCounts(scores->GoodCount(), scores->MaxCount());
    // Good and bad both count towards the end: 30 good and 20 bad complete a maximum of 50. Set
    // before Judged, so handlers can see that this was the last one.
    if (scores->GoodCount() + scores->BadCount() >= scores->MaxCount()) isNoteFinish = true;
    Judged.Invoke();
}

/* ------------------------------------------------------------ pause */

void MiniGameManager::Pause()
{
    isPause = true;
    if (auto* time = FrameTime()) time->SetTimeScale(0);
    if (auto* music = bgm_.Get()) music->Pause();
    ForEachSource(kSeGame, [](auto& s) { s.Pause(); });
    ForEachSource(kVoiceGame, [](auto& s) { s.Pause(); });
    auto* clock = gameTime.Get();
    if (isStopUpdate && clock) {
        // The game time of the last good frame, less the positive offset by
        // which the clock runs ahead of the music: the music resumes where
        // the game stood, and no span of the chart is skipped.
        restartBgmTime = clock->backFrameRealTime - clock->GetTotalTimeOutSideGame() - clock->TimingAdjustmentSecond();
        // A stall near the start can give a negative position: 0.02 s of game time less an offset
        // of 0.04 s is -0.02, which becomes 0.
        restartBgmTime = std::max(0.0, restartBgmTime);
    }
    // Paused only after the restart position has been read from it.
    if (clock) clock->Pause();
    GamePaused.Invoke();
}

void MiniGameManager::UnPause()
{
    if (auto* music = bgm_.Get()) {
        if (isStopUpdate) {
            music->Play();  // from the paused state a play starts at 0: place it after
            music->SetTime(restartBgmTime);
        } else {
            music->UnPause();
        }
    }
    // The flag, time scale, sounds and clock are all restored before GameUnPaused, so its handlers
    // act on a running session.
    isPause = false;
    if (auto* time = FrameTime()) time->SetTimeScale(1);
    ForEachSource(kSeGame, [](auto& s) { s.UnPause(); });
    ForEachSource(kVoiceGame, [](auto& s) { s.UnPause(); });
    if (auto* clock = gameTime.Get()) clock->UnPause();
    GameUnPaused.Invoke();
}

/* ------------------------------------------------------------ leaving */

engine::Task<void> MiniGameManager::LeaveScene()
{
    if (auto* ui = miniGameUI.Get())
        if (auto* telop = ui->MiniGameUITelopPart()) co_await telop->FinishAnimation();
    if (auto* audio = Audio()) {
        // Stopped after the banner, so game sounds and voices may play on while it is shown.
        audio->StopAll(kSeGame);
        audio->StopAll(kVoiceGame);
    }
    // leaveWaitTime is in seconds and the delay in milliseconds: 2 waits 2000.
    co_await engine::Delay(leaveWaitTime * 1000.0, engine::DelayType::Scaled);
    // When this is false the session stays in the game scene until something else calls
    // GoToResult.
    if (leaveSceneOnFinished) GoToResult();
}

void MiniGameManager::GoToResult()
{
    auto* scores = scoreManager.Get();
    int good = scores ? scores->GoodCount() : 0;
    int max = scores ? scores->MaxCount() : 0;
    // From the integers, so a whole share (53 of 100) is exactly 53.
    float percentage = max > 0 ? static_cast<float>(static_cast<double>(good) * 100.0 / max) : 0.0f;
#if TN_DEBUG_TOOLS
    // The designated share replaces both values, and the count is cut to a whole number: 60
    // percent of 53 is 31.8, so 31 good, while the percentage stays 60.
    if (designatedScorePercentage) {
        percentage = std::clamp(*designatedScorePercentage, 0.0f, 100.0f);
        good = static_cast<int>(static_cast<double>(max) * percentage / 100.0);
    }
#endif
    auto* hub = Common::Instance();
    auto* argument = hub ? hub->SceneArgumentAs<MiniGameSceneArgument>() : nullptr;
    if (!argument) return;  // a debug start ends in the game scene
    LoadResultScene(*argument, good, percentage);
}

void MiniGameManager::LoadResultScene(const MiniGameSceneArgument& argument, int score, float scorePercentage)
{
    auto* hub = Common::Instance();
    if (!hub) return;
    TrainingResultSceneArgument result;
    result.id = argument.id;
    result.useDokidoki = argument.useDokidoki;
    result.score = score;
    result.scorePercentage = scorePercentage;
    // Stored before the scene is loaded, so the result scene can find it when it starts.
    hub->SetSceneArgument(result);
    Common::LoadScene("TrainingResult", true, true);
}

/* ------------------------------------------------------------ queries */

Cats::MiniGameNote MiniGameManager::GetGameNote(int noteIndex) const
{
    // An index outside the level gives a default note, which the angle and type queries built on
    // this then read.
    if (noteIndex < 0 || noteIndex >= static_cast<int>(leveData.notes.size())) return {};
    return leveData.notes[static_cast<size_t>(noteIndex)];
}

float MiniGameManager::GetNoteSecond(int index) const { return notesTime.GetNoteTime(index) + firstNoteWaitTime; }

float MiniGameManager::GetRemainingTime(int index) const
{
    auto* clock = gameTime.Get();
    // Negative once the note's time has passed. Without a clock the game time counts as 0, so the
    // result is the note's full time.
    return notesTime.GetNoteTime(index) - static_cast<float>(clock ? clock->GetGameTime() : 0.0);
}

float MiniGameManager::GetTempoUpTiming(int bpmIndex) const
{
    if (bpmIndex < 0 || bpmIndex >= static_cast<int>(leveData.bpm.size())) return 0;
    return CastSecond(leveData.bpm[static_cast<size_t>(bpmIndex)].Time);
}

float MiniGameManager::GetZoneParmeterSecond(int index) const
{
    if (index < 0 || index >= static_cast<int>(leveData.zones.size())) return 0;
    // The parameter is taken as milliseconds and cut to a whole number first: 1500.7 becomes 1500,
    // then 1.5 s.
    return CastSecond(static_cast<int>(leveData.zones[static_cast<size_t>(index)].Parameter));
}

float MiniGameManager::GetBgmTime() const
{
    auto* music = bgm_.Get();
    if (!music || !bgmClip || bgmClip->Samples() <= 0) return 0;
    // The share of samples played times the clip's length: sample 441000 of 882000 in a 20 s clip
    // is 10 s. The test above keeps the divisor from being 0.
    return static_cast<float>(static_cast<double>(music->TimeSamples()) / static_cast<double>(bgmClip->Samples()) *
                              bgmClip->Length());
}

/* ------------------------------------------------------------ level building */

void MiniGameManager::CreateMemory()
{
    // Replaces all notes with default ones, so it comes after SetNoteCount and before the setters
    // below, which write only to notes that exist. A negative count gives an empty list.
    leveData.notes.assign(static_cast<size_t>(std::max(0, leveData.gameHeader.NoteCount)), Cats::MiniGameNote{});
}

void MiniGameManager::SetNoteTime(const std::vector<float>& gaps)
{
    // Summed in double and rounded: three gaps of 0.03 s end at 90 ms, not 89.
    double sum = 0;
    // The shorter list sets the end: surplus gaps are ignored, and notes without a gap keep their
    // time.
    for (size_t i = 0; i < leveData.notes.size() && i < gaps.size(); ++i) {
        // Gaps of zero or less add nothing, so times never run backwards: 0.5, -1 and 0.25 give
        // 500, 500 and 750 ms.
        if (gaps[i] > 0) sum += static_cast<double>(gaps[i]);
        leveData.notes[i].Time = static_cast<int>(std::lround(sum * 1000.0));
    }
}

void MiniGameManager::SetNoteLane(const std::vector<int>& lanes)
{
    for (size_t i = 0; i < leveData.notes.size() && i < lanes.size(); ++i) leveData.notes[i].Lane = lanes[i];
}

void MiniGameManager::SetNoteParam1(const std::vector<int>& param1)
{
    for (size_t i = 0; i < leveData.notes.size() && i < param1.size(); ++i) {
        // Flag1 is set together with Param1, even when the value is 0; notes beyond the list keep
        // both as they were.
        leveData.notes[i].Flag1 = true;
        leveData.notes[i].Param1 = param1[i];
    }
}

void MiniGameManager::SetNoteAngle(const std::vector<int>& angles)
{
    for (size_t i = 0; i < leveData.notes.size() && i < angles.size(); ++i) leveData.notes[i].Angle = angles[i];
}
