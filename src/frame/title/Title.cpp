/*
 * Carries the player from the title screen into the game. Title::StartRoutine reads the stored
 * identity, decides between a new and a known player, fades the screen in, runs the logo
 * performance and only then arms the start button. A tap goes through SceneTransitionProcess,
 * which admits one run at a time, to StartRoad, and from there to the registration dialogs or to
 * LoginProcess. `newPlayFlag` links the two halves, so StartRoutine has to set it before the
 * button can be tapped.
 */
#include "frame/title/Title.h"

#include <random>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tasks/WhenAll.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "frame/DialogServices.h"
#include "frame/title/TitleSupportWindow.h"
#include "master/CitiesMaster.h"
#include "master/DownloadMasterFlow.h"
#include "master/DownloadScene.h"
#include "savedata/UserData.h"
#include "server/LoginFlow.h"
#include "server/Network.h"
#include "server/PostLoginFlow.h"
#include "server/UserRegistration.h"
#include "ui/TopScreenLayer.h"
#include "ui/audio/AudioManager.h"

using TN::Data::TutorialStepType;
using TN::Network::SceneResultCode;

namespace {

AudioManager* Audio()
{
    auto* hub = Common::Instance();
    return hub ? hub->AudioManager() : nullptr;
}

TN::Data::UserData* Data()
{
    auto* hub = Common::Instance();
    return hub ? hub->UserData() : nullptr;
}

// The one download screen among the loaded scenes, or nullptr.
DownloadScene* FindDownloadScene()
{
    auto* engine = engine::Engine::Current();
    if (!engine) return nullptr;
    for (auto* scene : engine->GetSceneManager().LoadedScenes())
        if (auto* found = scene->FindComponent<DownloadScene>(true)) return found;
    return nullptr;
}

}  // namespace

/* TITLE START DIRECTING */

TitleStartDirecting::TitleStartDirecting()
    : enterId(engine::Animator::StringToHash("Enter")),
      idleHash(engine::Animator::StringToHash("Base Layer.Idle")),
      skipId(engine::Animator::StringToHash("Skip"))
{
}

// Both the timed path in Directing and the skip path in TitleDirecting call this. An index other
// than -1 marks a call that has been started, so the second caller does nothing. The range check
// also takes in the -1 that stands for an empty list.
void TitleStartDirecting::PlayVoiceOnce(int voiceNum)
{
    if (voiceNum < 0 || voiceNum >= static_cast<int>(titleLogoVoices.size())) return;
    auto& voice = titleLogoVoices[static_cast<size_t>(voiceNum)];
    if (voice.Index() != -1) return;
    if (auto* audio = Audio()) voice.SetIndex(audio->Play(voice, -1));
}

engine::Task<void> TitleStartDirecting::TitleDirecting()
{
    // The component may be destroyed during a wait; the Ref then tests false and the coroutine
    // ends without touching members.
    engine::Ref<TitleStartDirecting> self(this);
    if (auto* animator = titleLogoAnimator.Get()) animator->SetTrigger(enterId);
    if (auto* skip = animationSkipButton.Get()) skip->Owner()->SetActive(true);

    // An empty call list plays no call.
    int voiceNum = -1;
    if (!titleLogoVoices.empty()) {
        // Both ends of the distribution are included, hence size - 1: five calls give 0 to 4. The
        // generator is seeded once a thread.
        static thread_local std::mt19937 random{std::random_device{}()};
        voiceNum = std::uniform_int_distribution<int>(0, static_cast<int>(titleLogoVoices.size()) - 1)(random);
    }

    // WhenAny gives the position of the task that finished first, so the order of adding matters:
    // 0 is the performance, 1 the tap. Without a skip button the list has one entry and the result
    // can only be 0.
    std::vector<engine::Task<void>> waits;
    waits.push_back(Directing(voiceNum));
    if (auto* skip = animationSkipButton.Get()) waits.push_back(skip->WaitForClick());
    auto first = co_await engine::WhenAny(std::move(waits));
    if (!self) co_return;
    if (first == 1) {
        // A tap at 500 ms comes before the call and starts it now; a tap at 2000 ms finds it
        // started and only cuts the animation short.
        PlayVoiceOnce(voiceNum);
        if (auto* animator = titleLogoAnimator.Get()) animator->SetTrigger(skipId);
    }
    if (auto* skip = animationSkipButton.Get()) skip->Owner()->SetActive(false);
}

engine::Task<void> TitleStartDirecting::Directing(int voiceNum)
{
    engine::Ref<TitleStartDirecting> self(this);
    co_await engine::Delay(kVoiceDelayMs);
    if (!self) co_return;
    PlayVoiceOnce(voiceNum);
    auto* scheduler = engine::Scheduler::Current();
    // Taken after the voice delay, so the 10 s bound runs out about 11.2 s after the performance
    // began. Without a scheduler there is no bound.
    const double start = scheduler ? scheduler->Now(engine::DelayType::Realtime) : 0;
    while (self) {
        auto* animator = self->titleLogoAnimator.Get();
        // Polled once a frame. The hash covers layer and state name, so renaming either in the
        // controller would stretch this wait to the full bound.
        if (!animator || animator->GetCurrentAnimatorStateInfo(0).fullPathHash == idleHash) co_return;
        if (scheduler && scheduler->Now(engine::DelayType::Realtime) - start > kIdleBoundSeconds) {
            engine::Log::Warning("title: the logo did not reach \"Base Layer.Idle\" in {} s; going on", kIdleBoundSeconds);
            co_return;
        }
        co_await engine::NextFrame();
    }
}

/* TITLE */

void Title::Awake()
{
    if (auto* t = playerIdText.Get()) t->Owner()->SetActive(false);
    if (auto* t = versionText.Get()) t->SetText("Ver." + engine::Application::Version());
}

void Title::Start() { Spawn(StartRoutine()); }

engine::Task<void> Title::StartRoutine()
{
    engine::Ref<Title> self(this);
    {
        // Touches are blocked until the fade-in has finished. The block has to end before
        // TitleDirecting, whose skip button needs a tap.
        Common::TouchBlockRegion block;
        if (auto* button = supportWindowButton.Get()) {
            button->OnClick().Add([self] {
                auto* title = self.Get();
                auto* support = title ? title->titleSupportWindow.Get() : nullptr;
                if (support) support->Spawn(support->OpenSupportWindow());
            });
        }
        auto identity = LoginFlow::LoadData();
        const bool valid = identity.IsValid();
        auto* hub = Common::Instance();
        if (valid) {
            if (auto* button = homeButton.Get()) button->SetInteractable(true);
            if (auto* data = Data()) data->Info.playerID = identity.loginId;
            if (auto* t = playerIdText.Get()) {
                t->SetText(identity.loginId);
                t->Owner()->SetActive(true);
            }
            if (hub) hub->SetNetwork(std::make_unique<Network>(identity));
        }
        newPlayFlag = !valid;
        if (auto* data = Data()) data->StateInfo.IsNewPlayer = newPlayFlag;

        co_await Common::WaitForSceneReady(false, true);
        if (auto* button = homeButton.Get()) button->Owner()->SetActive(false);
        if (auto* audio = Audio()) co_await audio->PlayBgm(bgm, 0.5f);
        if (auto* layer = hub ? hub->TopScreenLayer() : nullptr; layer && layer->FadeInAndOut())
            co_await layer->FadeInAndOut()->FadeIn();
    }
    if (auto* directing = titleStartDirecting.Get()) co_await directing->TitleDirecting();
    if (auto* button = homeButton.Get()) {
        button->OnClick().Clear();
        button->OnClick().Add([self] {
            if (auto* title = self.Get()) title->OnHomeButtonClicked();
        });
        button->Owner()->SetActive(true);
    }
}

void Title::OnHomeButtonClicked()
{
    if (processingFlag) return;
    Spawn(SceneTransitionProcess());
}

// Checks the flag again because it is public and can be entered without OnHomeButtonClicked. The
// flag is also reset on an exception, or the start button would stay dead after one failed run.
engine::Task<void> Title::SceneTransitionProcess()
{
    if (processingFlag) co_return;
    processingFlag = true;
    try {
        co_await StartRoad();
    } catch (...) {
        processingFlag = false;
        throw;
    }
    processingFlag = false;
}

// The agreements are kept in members, so a player who accepts the terms and then declines the
// policy is asked for the policy alone at the next tap. The early returns leave the title open for
// another try.
engine::Task<void> Title::StartRoad()
{
    DialogServices::PlayButtonSound(DialogServices::ButtonSound::Push);
    if (!newPlayFlag) {
        co_await LoginProcess();
        co_return;
    }
    auto* registration = userRegistration.Get();
    if (!registration) {
        engine::Log::Error("title: no registration dialogs");
        co_return;
    }
    engine::Ref<UserRegistration> dialogs(registration);
    if (!termsOfServiceAgreed) {
        bool agreed = co_await dialogs->OpenTermsOfServiceWindow();
        termsOfServiceAgreed = agreed;
        if (!agreed) co_return;
    }
    if (!privacyPolicyAgreed) {
        if (!dialogs) co_return;
        bool agreed = co_await dialogs->OpenPrivacyPolicyConfirmationWindow();
        privacyPolicyAgreed = agreed;
        if (!agreed) co_return;
    }
    if (!dialogs) co_return;
    auto choice = co_await dialogs->OpenSelectionWindow();
    switch (choice) {
    case UserRegistration::SelectionResult::Registration: {
        // Only the cities table is fetched here; it has to be downloaded and loaded before
        // "UserRegist" opens. If the download fails, the player stays on the title.
        std::vector<std::string> filter;
        filter.push_back(CitiesMaster::fileName);
        DownloadMasterFlow flow;
        auto result = co_await flow.Execute(std::move(filter));
        if (result != SceneResultCode::Success) co_return;
        co_await CitiesMaster::Instance().LoadFromServerCache();
        Common::LoadScene("UserRegist", true, true);
        break;
    }
    case UserRegistration::SelectionResult::Takeover: {
        // Starts as Error so that, with the dialogs gone, neither condition for a return to the
        // title holds.
        auto result = SceneResultCode::Error;
        if (dialogs) result = co_await dialogs->OpenTakeoverWindow();
        if (result == SceneResultCode::Success || result == SceneResultCode::ReturnToTitle) Common::ReturnToTitle();
        break;
    }
    default:
        break;
    }
}

engine::Task<void> Title::LoginProcess()
{
    // The login runs during the tap's wait.
    auto login = LoginServerConnection();
    {
        Common::TouchBlockRegion block;
        if (auto* audio = Audio()) tapSound.SetIndex(audio->Play(tapSound, -1));
        // The wait and the login overlap: after a login of 400 ms the player goes on at 1300 ms,
        // after one of 3000 ms at 3000 ms. Once the wait is over the touch block ends, and
        // `processingFlag` turns further start taps away.
        co_await engine::Delay(kTapWaitMs);
    }
    auto result = co_await login;
    auto* data = Data();
    // The introduction comes first, so a login bonus waits until that story is done. Results other
    // than success and ReturnToTitle load nothing and leave the title up.
    if (result == SceneResultCode::Success && data) {
        if (!TN::Data::HasFlag(data->StateInfo.TutorialStep, TutorialStepType::IntroductionAdv))
            Common::LoadIntroductionAdv();
        else if (data->StateInfo.LoginBonusExists)
            Common::LoadScene("LoginBonus", true, true);
        else
            Common::LoadScene("Home", true, true);
    } else if (result == SceneResultCode::ReturnToTitle) {
        Common::LoadScene("Logo", true, true);
    }
}

engine::Task<SceneResultCode> Title::LoginServerConnection()
{
    auto* hub = Common::Instance();
    auto* network = hub ? hub->Network() : nullptr;
    LoginFlow login(network);
    auto result = co_await login.Execute();
    if (result != SceneResultCode::Success) co_return result;
    PostLoginFlow postLogin(network);
    result = co_await postLogin.Execute();
    if (result != SceneResultCode::Success) co_return result;
    auto* data = Data();
    // The asset check is for players who have the introduction behind them and are not new; others
    // get Success without it.
    if (data && TN::Data::HasFlag(data->StateInfo.TutorialStep, TutorialStepType::IntroductionAdv) &&
        !data->StateInfo.IsNewPlayer) {
        auto* download = FindDownloadScene();
        if (!download) {
            engine::Log::Error("title: the \"Title\" group has no asset download screen");
            co_return SceneResultCode::ReturnToTitle;
        }
        engine::Ref<DownloadScene> screen(download);
        bool present = co_await screen->DownloadSequence(true);
        if (!present) co_return SceneResultCode::ReturnToTitle;
    }
    co_return SceneResultCode::Success;
}
