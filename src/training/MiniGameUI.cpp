/*
 * Runs the HUD of a mini-game: the countdown and banners, the score meter's set-up, and the
 * buttons that pause, explain, resume or quit the session. A click spawns a routine that changes
 * the session's state, plays a sound and opens or closes a window. Both ways of resuming, from the
 * pause window and from the how-to-play page, end in the same countdown before the manager goes
 * on. Because the game's time scale is 0 while it is paused, animators used then are switched to
 * unscaled time and put back afterwards.
 */
#include "training/MiniGameUI.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/media/ParticleSystem.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "frame/CommonWindowAnimation.h"
#include "savedata/UserData.h"
#include "training/MiniGameManager.h"
#include "training/MiniGameRecords.h"
#include "training/ScoreMeter.h"
#include "training/TrainingLook.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/SoundAssets.h"

namespace {

::AudioManager* Audio()
{
    auto* hub = Common::Instance();
    return hub ? hub->AudioManager() : nullptr;
}

// Waits until the animator leaves the state (exit true) or reaches it (exit false), for at most
// the given bound. Without an animator it returns at once, so a HUD lacking that part still goes
// on.
engine::Task<void> WaitState(engine::Animator* animator, int hash, bool exit, double bound, const char* what)
{
    if (!animator) co_return;
    engine::Ref<engine::Animator> ref(animator);
    if (exit) co_await engine::WaitForStateExit(ref, hash, bound, what);
    else co_await engine::WaitForState(ref, hash, bound, what);
}

}  // namespace

/* ------------------------------------------------------------ banners */

void MiniGameUITelop::Awake()
{
    // The names with "Base Layer." are states to wait for; the bare names are triggers to set.
    noneMotionHash = engine::Animator::StringToHash("Base Layer.NoneMotion");
    lessonStartId = engine::Animator::StringToHash("LessonStart");
    lessonFinishId = engine::Animator::StringToHash("LessonFinish");
    tempoUpId = engine::Animator::StringToHash("TempoUp");
    countDownHash = engine::Animator::StringToHash("Base Layer.Countdown");
    enterId = engine::Animator::StringToHash("Enter");
    isPaused = false;
}

void MiniGameUITelop::Update()
{
    // Only the resume banner sets isPaused. The time scale is still 0 then, so the start particles
    // would stand still unless they were stepped here by the unscaled frame time.
    if (!isPaused) return;
    auto* e = engine::Engine::Current();
    float dt = e ? static_cast<float>(e->GetTime().UnscaledDeltaTime()) : 0.0f;
    for (auto& ref : startParticles)
        if (auto* particles = ref.Get()) particles->Simulate(dt, true, false);
}

void MiniGameUITelop::Play(const SoundInfo& sound, int index)
{
    if (!HasClip(sound)) return;
    if (auto* audio = Audio()) audio->Play(sound, index);
}

// Gives the index of the first "SE_Game" source that holds no clip: with clips on 0 and 1 and none
// on 2, the result is 2. Missing sources are passed over, and -1 means that there is no audio or
// no free source.
int MiniGameUITelop::FirstEmptyGameSource()
{
    auto* audio = Audio();
    if (!audio) return -1;
    auto sources = audio->GetAudioSourceArray(AudioManager::AudioSourceName_SeGame);
    if (!sources) return -1;
    for (size_t i = 0; i < sources->size(); ++i)
        if ((*sources)[i] && !(*sources)[i]->Clip()) return static_cast<int>(i);
    return -1;
}

engine::Task<void> MiniGameUITelop::WaitNoneMotion(const char* what)
{
    co_await WaitState(eventPopUp.Get(), noneMotionHash, false, kStateWaitSeconds, what);
}

engine::Task<void> MiniGameUITelop::StartAnimation()
{
    Common::TouchBlockRegion block;
    engine::Ref<MiniGameUITelop> self(this);
    if (auto* countdown = countdownAnimation.Get()) countdown->SetTrigger(enterId);
    // The count sounds take about three seconds in scaled time; the wait below then covers
    // whatever is left of the countdown state, so the banner does not start over it.
    co_await PlayCountdownSE(3, false);
    if (!self) co_return;
    co_await WaitState(countdownAnimation.Get(), countDownHash, true, kStateWaitSeconds, "カウントダウン");
    if (!self) co_return;
    Play(StartSE);
    if (auto* banner = eventPopUp.Get()) banner->SetTrigger(lessonStartId);
    co_await engine::NextFrame();  // the trigger is taken by the banner's next step
    if (!self) co_return;
    co_await WaitNoneMotion("開始バナー");
}

engine::Task<void> MiniGameUITelop::FinishAnimation()
{
    Common::TouchBlockRegion block;
    engine::Ref<MiniGameUITelop> self(this);
    Play(FinishSE);
    if (auto* banner = eventPopUp.Get()) banner->SetTrigger(lessonFinishId);
    // Until the trigger is taken the banner still idles in NoneMotion, and the wait below would
    // end before the banner had shown.
    co_await engine::NextFrame();
    if (!self) co_return;
    co_await WaitNoneMotion("終了バナー");
}

// Neither waits nor blocks touches, so the game goes on under this banner.
void MiniGameUITelop::TempoUpAnimation()
{
    Play(TempoUpSE);
    if (auto* animator = speedUp.Get()) animator->SetTrigger(tempoUpId);
}

engine::Task<void> MiniGameUITelop::CountdownAnimation()
{
    Common::TouchBlockRegion block;
    engine::Ref<MiniGameUITelop> self(this);
    auto* banner = eventPopUp.Get();
    auto* countdown = countdownAnimation.Get();
    // The update modes are remembered before the switch to unscaled time and restored once the
    // banner is over, so that later banners run in the mode they had before.
    auto bannerMode = banner ? banner->UpdateMode() : engine::AnimatorUpdateMode::Normal;
    auto countdownMode = countdown ? countdown->UpdateMode() : engine::AnimatorUpdateMode::Normal;
    if (banner) banner->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    if (countdown) {
        countdown->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
        countdown->SetTrigger(enterId);
    }
    co_await PlayCountdownSE(3, true);
    if (!self) co_return;
    co_await WaitState(countdownAnimation.Get(), countDownHash, true, kStateWaitSeconds, "再開カウントダウン");
    if (!self) co_return;
    if (HasClip(StartSE)) {
        int index = FirstEmptyGameSource();
        if (index >= 0) Play(StartSE, index);  // every source busy: the start sound is left out
    }
    // From here until the banner is idle again, Update steps the start particles.
    isPaused = true;
    if (auto* b = eventPopUp.Get()) b->SetTrigger(lessonStartId);
    co_await engine::NextFrame();
    if (self) co_await WaitNoneMotion("再開バナー");
    if (!self) co_return;
    isPaused = false;
    if (auto* b = eventPopUp.Get()) b->SetUpdateMode(bannerMode);
    if (auto* c = countdownAnimation.Get()) c->SetUpdateMode(countdownMode);
}

engine::Task<void> MiniGameUITelop::PlayCountdownSE(int countdownSeconds, bool ignoreTimeScale)
{
    if (!HasClip(CountdownSE)) co_return;
    // The source is picked once, so all counts go to the same one. If none is free the index stays
    // -1, which is also Play's default.
    int index = FirstEmptyGameSource();
    SoundInfo sound = CountdownSE;
    for (int i = 0; i < countdownSeconds; ++i) {
        Play(sound, index);
        // With countdownSeconds 3 the sounds come at 0, 1 and 2 seconds and the routine returns at
        // 3, a full second after the last one. The unscaled delay is needed for the resume
        // countdown, as a scaled one would not advance at time scale 0.
        co_await engine::Delay(1000, ignoreTimeScale ? engine::DelayType::Unscaled : engine::DelayType::Scaled);
    }
}

// Shows the banner alone, with no countdown, touch block or wait.
void MiniGameUITelop::DebugStartAnimation()
{
    Play(StartSE);
    if (auto* banner = eventPopUp.Get()) banner->SetTrigger(lessonStartId);
}

void MiniGameUITelop::DebugFinishAnimation()
{
    Play(FinishSE);
    if (auto* banner = eventPopUp.Get()) banner->SetTrigger(lessonFinishId);
}

/* ------------------------------------------------------------ the HUD */

engine::Task<void> MiniGameUI::Initialize(float clearPercent)
{
    if (auto* meter = scoreMeter.Get()) meter->Initialize(clearPercent);
    CreateRainbowObject();
    // The rainbow object needs to exist for one frame to be drawn; the HUD may be gone after that
    // frame, hence the handle.
    engine::Ref<MiniGameUI> self(this);
    co_await engine::NextFrame();
    if (self) DestroyRainbowObject();
}

void MiniGameUI::CreateRainbowObject()
{
    auto* meter = scoreMeter.Get();
    if (!meter || !meter->Owner()) return;
    auto* object = Training::kit.Picture(*meter->Owner(), "Rainbow", "", {.size = {50, 50}}, rainbow)->Owner();
    // As first sibling it comes before the meter's other children in drawing order, so they cover
    // it.
    object->SetAsFirstSibling();
    rainbowObject = engine::Ref<engine::SceneObject>(object);
}

void MiniGameUI::DestroyRainbowObject()
{
    engine::Destroy(rainbowObject.Get());
    rainbowObject = {};
}

/* ------------------------------------------------------------ the buttons */

void MiniGameUIButton::Initialize(bool enableSceneQuitButton)
{
    auto* ui = miniGameUI.Get();
    if (!ui) return;
    engine::Ref<MiniGameUIButton> self(this);
    auto bind = [self](engine::ui::Button* button, void (MiniGameUIButton::*handler)()) {
        if (button) button->OnClick().Add([self, handler] {
            if (auto* b = self.Get()) (b->*handler)();
        });
    };
    bind(ui->pauseButton.Get(), &MiniGameUIButton::Pause);
    if (enableSceneQuitButton) bind(ui->breakButton.Get(), &MiniGameUIButton::GoToTrainingSelect);
    bind(ui->restartButton.Get(), &MiniGameUIButton::UnPause);
    bind(ui->descriptionButton.Get(), &MiniGameUIButton::OpenDescription);
    bind(ui->descriptionCloseButton.Get(), &MiniGameUIButton::CloseDescription);
}

void MiniGameUIButton::PlayButtonSound(const SoundInfo* sound)
{
    if (!sound || !HasClip(*sound)) return;
    if (auto* audio = Audio()) audio->Play(*sound);
}

namespace {
const CommonButtonSounds* ButtonSounds()
{
    auto* hub = Common::Instance();
    return hub ? hub->ButtonSounds() : nullptr;
}
}  // namespace

void MiniGameUIButton::Pause() { Spawn(PauseRoutine()); }

engine::Task<void> MiniGameUIButton::PauseRoutine()
{
    auto* manager = miniGameManger.Get();
    auto* ui = miniGameUI.Get();
    // A session that is already paused is left alone, so a second click neither pauses again nor
    // reopens the window.
    if (!manager || !ui || manager->IsPause()) co_return;
    manager->Pause();
    if (auto* ground = ui->pauseGround.Get()) ground->SetActive(true);
    if (auto* window = ui->pauseWindow.Get()) window->SetActive(true);
    auto* sounds = ButtonSounds();
    PlayButtonSound(sounds ? &sounds->pushButtonSe : nullptr);
    if (auto* animation = ui->pauseWindowAnimation.Get()) {
        // The session is paused by now, so in scaled time the opening animation would not move.
        if (auto* animator = animation->WindowAnimator()) animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
        co_await animation->Open(CommonWindowAnimation::WindowMode::Normal);
    }
}

void MiniGameUIButton::UnPause()
{
    if (resuming_) return;  // one resume at a time
    Spawn(UnPauseRoutine());
}

engine::Task<void> MiniGameUIButton::UnPauseRoutine()
{
    // Set before the first wait, so that further clicks are dropped while the window is still
    // closing.
    resuming_ = true;
    auto* sounds = ButtonSounds();
    PlayButtonSound(sounds ? &sounds->yesButtonSe : nullptr);
    engine::Ref<MiniGameUI> ui = miniGameUI;
    if (auto* animation = ui ? ui->pauseWindowAnimation.Get() : nullptr) {
        co_await animation->Close();
        if (!ui) co_return;
        // The mode goes back only after closing, because the closing animation also plays at time
        // scale 0.
        if (auto* animator = animation->WindowAnimator()) animator->SetUpdateMode(engine::AnimatorUpdateMode::Normal);
    }
    if (ui) {
        if (auto* ground = ui->pauseGround.Get()) ground->SetActive(false);
        if (auto* window = ui->pauseWindow.Get()) window->SetActive(false);
    }
    co_await ResumeAfterCountdown();
}

// Shared end of the pause window and the how-to-play page. It sets resuming_ itself because the
// page gets here without passing through UnPauseRoutine. The manager is resumed only if it is
// still paused when the countdown ends.
engine::Task<void> MiniGameUIButton::ResumeAfterCountdown()
{
    resuming_ = true;
    engine::Ref<MiniGameUI> ui = miniGameUI;
    if (!debugPlayFlag_ && ui)
        if (auto* telop = ui->MiniGameUITelopPart()) co_await telop->CountdownAnimation();
    resuming_ = false;
    if (auto* manager = miniGameManger.Get(); manager && manager->IsPause()) manager->UnPause();
}

void MiniGameUIButton::OpenDescription() { Spawn(OpenDescriptionRoutine()); }

engine::Task<void> MiniGameUIButton::OpenDescriptionRoutine()
{
    auto* ui = miniGameUI.Get();
    if (!ui) co_return;
    // The page stops a running game, so that no note passes unplayed behind it.
    if (auto* manager = miniGameManger.Get();
        manager && manager->GetStatus() == GeneralDefine::MiniGameStatus::Playing && !manager->IsPause() && !resuming_) {
        manager->Pause();
        pausedForDescription_ = true;
    }
    if (auto* page = ui->HowToPlay()) page->SetActive(true);
    auto* sounds = ButtonSounds();
    PlayButtonSound(sounds ? &sounds->pushButtonSe : nullptr);
    if (auto* animation = ui->howToPlayWindowAnimation.Get()) {
        if (auto* animator = animation->WindowAnimator()) animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
        co_await animation->Open(CommonWindowAnimation::WindowMode::Normal);
    }
}

void MiniGameUIButton::CloseDescription() { Spawn(CloseDescriptionRoutine()); }

engine::Task<void> MiniGameUIButton::CloseDescriptionRoutine()
{
    engine::Ref<MiniGameUI> ui = miniGameUI;
    if (!ui) co_return;
    auto* sounds = ButtonSounds();
    PlayButtonSound(sounds ? &sounds->yesButtonSe : nullptr);
    if (auto* animation = ui->howToPlayWindowAnimation.Get()) {
        co_await animation->Close();
        if (!ui) co_return;
        if (auto* animator = animation->WindowAnimator()) animator->SetUpdateMode(engine::AnimatorUpdateMode::Normal);
    }
    if (auto* page = ui->HowToPlay()) page->SetActive(false);
    // The game the page stopped goes on as after the pause window.
    if (pausedForDescription_ && !resuming_) {
        // Cleared before the countdown is awaited, so that closing the page again does not start a
        // second one.
        pausedForDescription_ = false;
        co_await ResumeAfterCountdown();
    }
}

void MiniGameUIButton::GoToTrainingSelect()
{
    // Quitting may happen from a pause, where the time scale is 0; it has to be 1 again or the
    // next scene would stand still.
    if (auto* e = engine::Engine::Current()) e->GetTime().SetTimeScale(1);
    if (auto* manager = miniGameManger.Get()) manager->GameFinished.Invoke();
    auto* sounds = ButtonSounds();
    PlayButtonSound(sounds ? &sounds->noButtonSe : nullptr);
    if (auto* audio = Audio()) audio->StopAll(AudioManager::AudioSourceName_SeGame);
    RefundHearts();
    Common::LoadScene("TrainingSelect", true, true);
}

// Static because the refusal of a level also calls it, without a button component at hand. With 7
// hearts left and 3 spent on the start the balance becomes 10; a second call finds no argument and
// adds nothing. If the user data is missing, it returns before clearing the argument.
void MiniGameUIButton::RefundHearts()
{
    auto* hub = Common::Instance();
    auto* argument = hub ? hub->SceneArgumentAs<MiniGameSceneArgument>() : nullptr;
    if (!argument || !hub->UserData()) return;
    hub->UserData()->Info.currentDokidoki += argument->useDokidoki;
    hub->SetSceneArgument(std::unique_ptr<ISceneArgument>());  // given back once
}
