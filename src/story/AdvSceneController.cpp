/*
 * Runs one visit to the story scene as a single coroutine. Awake wires the buttons and page
 * events. Start then spawns StartSequence, which resolves the scene argument to a scenario name,
 * boots the engine under a touch block, starts the scenario and waits for its end. ReportAndLeave
 * follows with the server report and picks the next scene, with RunDownloadSequence in between for
 * new players. The member arg ties the halves together: it selects the story at the start and
 * names it in the report at the end.
 */
#include "story/AdvSceneController.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Selectable.h"
#include "engine/vn/AdvEngine.h"
#include "frame/Common.h"
#include "home/Home.h"
#include "master/DownloadScene.h"
#include "master/EventStoriesMaster.h"
#include "master/MainStoriesMaster.h"
#include "master/PresentGradeStoriesMaster.h"
#include "master/PresentItemStoriesMaster.h"
#include "savedata/UserData.h"
#include "server/Network.h"
#include "server/TutorialStepUpdateFlow.h"
#include "story/StoryEngineStarter.h"
#include "story/ViewersCountController.h"
#include "ui/TopScreenLayer.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/SoundAssets.h"

using TN::Data::StoryType;
using TN::Data::TutorialStepType;
using TN::Network::SceneResultCode;

namespace {

// The scenario of a story: nullopt when its table has no single row for the id.
std::optional<std::string> SceneNameOf(StoryType type, int id)
{
    // Must come before the cast: -1 would turn into key 4294967295.
    if (id < 0) return std::nullopt;
    auto key = static_cast<std::uint32_t>(id);
    std::optional<StoryRowData> row;
    switch (type) {
    case StoryType::Main:
        row = MainStoriesMaster::Instance().FindItem(key);
        break;
    case StoryType::Present_Item:
        row = PresentItemStoriesMaster::Instance().FindItem(key);
        break;
    case StoryType::Present_Grade:
        row = PresentGradeStoriesMaster::Instance().FindItem(key);
        break;
    case StoryType::Event:
        row = EventStoriesMaster::Instance().FindItem(key);
        break;
    }
    if (!row) return std::nullopt;
    return row->SceneName;
}

// Values outside 0 to 3 skip the table lookup in StartSequence, so scenarioName stays empty and
// the story is not treated as a missing row.
bool IsStoryType(StoryType type)
{
    int v = static_cast<int>(type);
    return v >= 0 && v <= 3;
}

}  // namespace

void AdvSceneController::CustomFileTypeRootDir(const std::string& fileType, std::string& rootDir)
{
    if (fileType == "Custom") rootDir.clear();
}

void AdvSceneController::PlayButtonSound(bool yes)
{
    auto* hub = Common::Instance();
    auto* audio = hub ? hub->AudioManager() : nullptr;
    auto* sounds = hub ? hub->ButtonSounds() : nullptr;
    if (audio && sounds) audio->Play(yes ? sounds->yesButtonSe : sounds->noButtonSe);
}

// The order matters: automatic advance is switched off and the toggle set to match before the
// toggle's listener is added, so this initial change neither reaches the handler nor plays a
// button sound.
void AdvSceneController::Awake()
{
    auto* adv = advEngine.Get();
    if (adv) {
        rootDirId_ = adv->CustomFileTypeRootDirCallbacks().Add(&AdvSceneController::CustomFileTypeRootDir);
        adv->Config().isAutoPage = false;
    }
    if (auto* toggle = autoToggle.Get()) toggle->SetIsOn(adv && adv->Config().isAutoPage);

    if (auto* toggle = autoToggle.Get())
        toggleId_ = toggle->OnValueChanged().Add([this](bool value) {
            if (auto* e = advEngine.Get()) e->Config().isAutoPage = value;
            PlayButtonSound(value);
        });
    if (auto* skip = skipButton.Get())
        skipId_ = skip->OnClick().Add([this] {
            // Skipping has no route of its own. It ends the scenario, which is what StartSequence
            // waits for, so a skipped story is reported like one read to the end.
            if (auto* e = advEngine.Get()) e->EndScenario();
            auto* hub = Common::Instance();
            if (auto* audio = hub ? hub->AudioManager() : nullptr)
                if (auto* sounds = hub->ButtonSounds()) audio->Play(sounds->pushButtonSe);
        });
    if (auto* page = advPage.Get()) {
        beginTextId_ = page->OnBeginText.Add([this](engine::vn::AdvPage& p) {
            if (auto* viewers = viewersCountController.Get()) viewers->OnPageChanged(p);
        });
        endPageId_ = page->OnEndPage.Add([this](engine::vn::AdvPage&) {
            auto* hub = Common::Instance();
            if (auto* audio = hub ? hub->AudioManager() : nullptr)
                audio->Play(AudioManager::AudioSourceName_SeMenu, beginPageSe, -1);
        });
    }
    starter = engine::Ref<StoryEngineStarter>(GetComponent<StoryEngineStarter>());
}

// The toggle, button and page handlers capture this, so they must be gone before the component is.
// Each Ref is checked again because its target may already have been destroyed.
void AdvSceneController::OnDestroy()
{
    if (auto* adv = advEngine.Get()) adv->CustomFileTypeRootDirCallbacks().Remove(rootDirId_);
    if (auto* toggle = autoToggle.Get()) toggle->OnValueChanged().Remove(toggleId_);
    if (auto* skip = skipButton.Get()) skip->OnClick().Remove(skipId_);
    if (auto* page = advPage.Get()) {
        page->OnBeginText.Remove(beginTextId_);
        page->OnEndPage.Remove(endPageId_);
    }
}

void AdvSceneController::Start() { Spawn(StartSequence()); }

engine::Task<void> AdvSceneController::StartSequence()
{
    // Sets the flag on every way out, early co_return included. As the report is awaited inside
    // this scope, IsSequenceOver turns true only after ReportAndLeave has finished too.
    struct Over {
        bool& flag;
        ~Over() { flag = true; }
    } over{sequenceOver_};
    arg = SceneArgument{StoryType::Main, 0};
    scenarioName.clear();
    // Optional so that the block can be lifted before the coroutine ends: ahead of each scene
    // change here, and before play, when the player has to tap.
    std::optional<Common::TouchBlockRegion> block(std::in_place);
    auto* adv = advEngine.Get();
    try {
        co_await Common::WaitForSceneReady(false, true);
        auto* hub = Common::Instance();
        if (auto* given = hub ? hub->SceneArgumentAs<SceneArgument>() : nullptr) {
            // Copied, because the hub's argument is replaced further down while arg is still
            // needed for the report.
            arg = *given;
            if (IsStoryType(arg.storyType)) {
                auto name = SceneNameOf(arg.storyType, arg.id);
                if (!name) {
                    // Not playable: dropped from the unread stories, so that the
                    // home screen does not hand it here again.
                    engine::Log::Error("Adv: story {} of kind {} has no row; it is dropped", arg.id,
                                       static_cast<int>(arg.storyType));
                    if (auto* data = hub->UserData()) data->StateInfo.RewardStories.Remove(arg.storyType, arg.id);
                    // The same field carries isFanrankUp after a normal report; nothing was
                    // reported here, so it is false.
                    hub->SetSceneArgument(Home::SceneArgument{false});
                    block.reset();
                    Common::LoadScene("Home", true, true);
                    co_return;
                }
                scenarioName = *name;
            }
            // Consumed, so that a later start of this scene does not pick up the same story again.
            hub->SetSceneArgument(nullptr);
        } else {
            engine::Log::Warning("Adv: started without a story; the default scenario plays and is reported as {} {}",
                                 static_cast<int>(arg.storyType), arg.id);
        }

        auto* load = starter.Get();
        // The throws in this block share one exit: the catch logs the reason, lifts the touch
        // block and returns to the title.
        if (!adv || !load) throw std::runtime_error("the scene has no scenario engine or starter");
        if (!co_await load->Load(scenarioName)) throw std::runtime_error("the story's files did not load");
        double start = engine::Now(engine::DelayType::Unscaled);
        // The wait ends on either condition, so the test after it has to tell them apart: still
        // loading means the 180 seconds ran out, while loaded but not booted means the engine has
        // its own BootError. Unscaled time keeps the bound independent of the game's time scale.
        auto booted = engine::WaitUntil([adv, start] { return !adv->IsLoading() || engine::Now(engine::DelayType::Unscaled) - start >= kBootWaitSeconds; });
        co_await booted;
        if (adv->IsLoading() || !adv->IsBooted())
            throw std::runtime_error("the scenario engine did not boot: " +
                                     (adv->IsLoading() ? std::string("no end within the bound") : adv->BootError()));

        // Pages are summed over all labels of the start scenario: labels of 3, 5 and 2 pages give
        // 10. Without scenario data the count stays 0.
        int pageCount = 0;
        if (const auto* data = adv->DataManager().FindScenarioData(adv->StartScenarioLabel()))
            for (const auto& label : data->labels) pageCount += label.PageNum();
        int followers = 0;
        if (scenarioName != tutorialScenarioName)
            if (auto* data = hub ? hub->UserData() : nullptr) followers = data->Info.followers;
        // Has to precede StartGame, since page events feed this counter from the first text on.
        if (auto* viewers = viewersCountController.Get()) viewers->Initialize(pageCount, followers);

        if (auto* top = hub ? hub->TopScreenLayer() : nullptr)
            if (auto* fade = top->fadeInAndOut.Get()) co_await fade->FadeIn();
    } catch (const std::exception& e) {
        engine::Log::Error("Adv: the story cannot play: {}", e.what());
        block.reset();
        Common::ReturnToTitle();
        co_return;
    }
    block.reset();

    adv->StartGame();
    // Unlike the boot wait this one has no bound, as the player reads at their own pace.
    auto ended = engine::WaitUntil([adv] { return adv->IsEndScenario(); });
    co_await ended;
    co_await ReportAndLeave();
}

// Works in a fixed order: report the story, record the introduction step if it is open, and only
// then change the local player data. A failure in either request leads to the title with the story
// still among the unread ones.
engine::Task<void> AdvSceneController::ReportAndLeave()
{
    if (auto* load = starter.Get()) load->Clear();
    auto* hub = Common::Instance();
    auto* data = hub ? hub->UserData() : nullptr;
    if (!hub || !data) {
        Common::ReturnToTitle();
        co_return;
    }
    // Sampled before the requests, because the choice of the next scene needs to know whether the
    // step was open on arrival, not whether it is by then.
    isUnreadTutorial = !TN::Data::HasFlag(data->StateInfo.TutorialStep, TutorialStepType::IntroductionAdv);

    if (storyDoneRequest) {
        response = co_await storyDoneRequest(arg.id, static_cast<int>(arg.storyType));
    } else if (auto* network = hub->Network()) {
        response = co_await network->StoryDoneRequestAsync(arg.id, static_cast<int>(arg.storyType));
    } else {
        engine::Log::Error("Adv: no server client to report the story to");
        response.reset();
    }
    if (!response || response->sceneCode != SceneResultCode::Success) {
        Common::ReturnToTitle();
        co_return;
    }
    // Depends on the flag alone, not on which story was read.
    if (!TN::Data::HasFlag(data->StateInfo.TutorialStep, TutorialStepType::IntroductionAdv)) {
        auto result = tutorialStepUpdate ? co_await tutorialStepUpdate(TutorialStepType::IntroductionAdv)
                                         : co_await TutorialStepUpdateFlow::ExecuteAsync(TutorialStepType::IntroductionAdv);
        if (result != SceneResultCode::Success) {
            Common::ReturnToTitle();
            co_return;
        }
    }
    hub->UpdateUserDataFromResponse(response->param);
    hub->SetSceneArgument(Home::SceneArgument{response->param.isFanrankUp});
    data->StateInfo.RewardStories.Remove(arg.storyType, arg.id);

    // A reference to the live data, so the tests below see what the response has just changed.
    const auto& state = data->StateInfo;
    std::string next;
    // This case wins even if the introduction was recorded earlier. Otherwise a recorded
    // introduction goes straight home without a download, and a fresh one downloads first: with
    // IsNewPlayer false and LoginBonusExists true it ends in "LoginBonus".
    if (state.IsNewPlayer && state.LoginBonusExists && !state.HomeVisited) {
        if (!co_await RunDownloadSequence()) {
            Common::ReturnToTitle();
            co_return;
        }
        next = "LoginBonus";
    } else if (!isUnreadTutorial) {
        next = "Home";
    } else {
        if (!co_await RunDownloadSequence()) {
            Common::ReturnToTitle();
            co_return;
        }
        next = state.LoginBonusExists ? "LoginBonus" : "Home";
    }
    Common::LoadScene(next, true, true);
}

// Returns false when the download fails or no screen for it is found; both callers then go to the
// title.
engine::Task<bool> AdvSceneController::RunDownloadSequence()
{
    // The story is read: its last page would stand over the download's bar.
    if (auto* screen = storyScreen.Get()) screen->SetActive(false);
    if (downloadSequence) co_return co_await downloadSequence(true);
    DownloadScene* download = nullptr;
    // Stops at the first loaded scene that has a download screen.
    if (auto* e = engine::Engine::Current())
        for (auto* scene : e->GetSceneManager().LoadedScenes())
            if ((download = scene->FindComponent<DownloadScene>(true))) break;
    if (!download) {
        engine::Log::Error("Adv: no download screen in the loaded scenes");
        co_return false;
    }
    co_return co_await download->DownloadSequence(true);
}
