/*
 * Carries one play of a song through a chain of coroutines, from loading to the next scene. Start
 * hooks two events and spawns StartRoutine, which has the assets loaded, the screen filled and the
 * chart read before it starts the session; the session's GameFinished event then spawns
 * FinishRoutine, which hands over to SceneTransitionAsync. Music and chart travel indirectly:
 * Settings stores them in the manager and the level data control, and StartRoutine fetches them
 * back from there, so Settings must be awaited before the chart is read.
 */
#include "live/LivePlay.h"

#include <algorithm>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/media/VideoPlayer.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Graphic.h"
#include "frame/Common.h"
#include "live/Live.h"
#include "live/LiveGame.h"
#include "live/LiveGameUI.h"
#include "live/LiveLevelDataControl.h"
#include "live/LiveManager.h"
#include "live/LiveResultPanel.h"
#include "live/LiveScore.h"
#include "live/LiveSounds.h"
#include "live/LiveWaits.h"
#include "savedata/UserData.h"
#include "server/Network.h"
#include "ui/TopScreenLayer.h"
#include "ui/TouchEffectCanvas.h"
#include "ui/audio/SoundAssets.h"

namespace {

// A missing hub, layer, canvas or component makes this a silent no-op, so callers need no checks
// of their own.
void SetTouchEffects(bool enable)
{
    auto* hub = Common::Instance();
    auto* layer = hub ? hub->TopScreenLayer() : nullptr;
    auto* object = layer ? layer->TouchEffectCanvas() : nullptr;
    if (auto* effects = object ? object->GetComponent<TouchEffectCanvas>() : nullptr) effects->SetEffectEnable(enable);
}

// Values other than Hard read as Normal, the same split Settings uses for the chart index and the
// badges.
const char* DifficultyName(TN::Data::LiveDifficulty d)
{
    return d == TN::Data::LiveDifficulty::Hard ? "Hard" : "Normal";
}

}  // namespace

/* CONTROLLER */

void LivePlay::Awake()
{
    if (liveButtonControl) liveButtonControl->DebugPlayFlag = false;
    // Awake overwrites the flag, so code that wants the start held back has to clear it after
    // Awake and before StartRoutine tests it at the end of loading.
    gameStartOnLoaded = true;
    if (liveManager) liveManager->leaveSceneOnFinished = true;
    setupWaiting = false;
    enableSceneQuitButton = true;
}

void LivePlay::Start()
{
    // The handlers capture this, so their ids are kept for OnDisable to remove them. Both are
    // hooked before StartRoutine is spawned, so nothing it starts can raise them unheard.
    if (liveManager) finishedId_ = liveManager->GameFinished.Add([this] { LiveFinished(); });
    if (liveGameUI && liveGameUI->LiveUITelop())
        fadeInId_ = liveGameUI->LiveUITelop()->FadeIn.Add([this] { PlayCatsVoice(); });
    Spawn(StartRoutine());
}

void LivePlay::OnDisable()
{
    // StartRoutine turned the effects off on a canvas reached through the hub, so they are turned
    // on again here, also after a failed start.
    SetTouchEffects(true);
    if (liveManager) liveManager->GameFinished.Remove(finishedId_);
    if (liveGameUI && liveGameUI->LiveUITelop()) liveGameUI->LiveUITelop()->FadeIn.Remove(fadeInId_);
}

engine::Task<void> LivePlay::StartRoutine()
{
    Common::TouchBlockRegion block;
    co_await Common::WaitForSceneReady(false, true);
    auto* hub = Common::Instance();
    bool loaded = true;
    std::string why;
    if (auto* argument = hub ? hub->SceneArgumentAs<SceneArgument>() : nullptr) {
        // Copied because the pointer reaches into the hub and the routine suspends during the load
        // below.
        const SceneArgument copy = *argument;
        const LivesMasterData row = live ? live->GetMatchLiveIdMasterData(copy.liveId) : LivesMasterData{};
        auto registered = RegistertLevelData(copy.assetAddressName, copy.difficultyLevel, row.Name, row.Category_Name);
        // Waiting with WhenReady and then testing IsFaulted keeps a failed load from ending this
        // routine as an exception; its message goes to FailToStart instead.
        co_await registered.WhenReady();
        if (registered.IsFaulted()) {
            try {
                std::rethrow_exception(registered.Exception());
            } catch (const std::exception& e) {
                why = e.what();
            }
            loaded = false;
        } else {
            loaded = registered.Result();
        }
        // Kept for FinishRoutine, which passes the best combo and the difficulty to the result
        // panel.
        comboCount = copy.comboCnt;
        initClearLine = copy.initClearLine;
        difficultyLevel = copy.difficultyLevel;
    } else if (awaitDebugSetup) {
        // The outcome of the wait is not tested: if no song was supplied in time, the chart and
        // music checks below end the start.
        co_await LiveWaits::Until([this] { return setupWaiting; }, kDebugSetupWaitSeconds, "debug song set-up");
    }
    SetTouchEffects(false);
    // Begins as a failure, so a skipped chart load counts as a missing chart.
    Cats::LevelLoadResult chart{false, "no chart"};
    auto* music = liveManager ? liveManager->Bgm() : nullptr;
    if (loaded && liveLevelDataControl)
        chart = liveLevelDataControl->LoadPlayableLevelData(music && music->Clip() ? music->Clip()->Length() : -1);
    if (!loaded || !chart || !music || !music->Clip()) {
        // The first known cause wins: the load's exception message, then the chart's error, then
        // the music. A registration that merely returned false skips the chart load and so reports
        // "no chart".
        if (why.empty()) why = !chart ? chart.error : "no music";
        co_await FailToStart(why);
        co_return;
    }
    if (liveButtonControl) liveButtonControl->Initialize(enableSceneQuitButton);
    // The manager needs no check here: music came from it and was tested above.
    liveManager->Initialize(initClearLine);
    if (auto* layer = hub ? hub->TopScreenLayer() : nullptr; layer && layer->FadeInAndOut())
        co_await layer->FadeInAndOut()->FadeIn();
    // Set before the telop and the session, so IsStarted can already be true while the song has
    // not begun.
    started_ = true;
    if (gameStartOnLoaded) {
        LiveSounds::Play(liveManager->livePlayCommonSound.startSound);
        if (liveGameUI && liveGameUI->LiveUITelop()) co_await liveGameUI->LiveUITelop()->StartAnimation();
        co_await liveManager->PlayLiveGame(startWaitTime);
    }
}

engine::Task<void> LivePlay::FailToStart(std::string why)
{
    // Set before the first wait, so the failure is visible while the error window is still open.
    startFailed_ = true;
    engine::Log::Error("The song cannot be played: {0}", why);
    // The same fade as on a good start, needed here because StartRoutine returns right after this
    // call and never reaches its own.
    if (auto* layer = Common::Instance() ? Common::Instance()->TopScreenLayer() : nullptr; layer && layer->FadeInAndOut())
        co_await layer->FadeInAndOut()->FadeIn();
    co_await Network::OpenErrorWindow(false, kFailedToLoadTitle, kFailedToLoadText);
    Common::ReturnToTitle();
}

engine::Task<bool> LivePlay::RegistertLevelData(AssetAddressName names, TN::Data::LiveDifficulty difficulty,
                                                std::string name, std::string partName)
{
    // A missing component gives false, as does empty data below, while a failed asset load leaves
    // as an exception. StartRoutine treats both as a song that cannot start.
    if (!liveLoadAsset || !liveGameDataSettings || !liveManager) co_return false;
    // The pointer leads into the loader's held set and is good until that set is replaced.
    const LivePlayLoadAssets::LiveLoadData* data = co_await liveLoadAsset->LoadData(std::move(names));
    if (!data) co_return false;
    if (data->liveSound) {
        liveManager->LiveSE = data->liveSound->SE();
        liveVoice = data->liveSound->Voice();
        liveManager->liveCall = data->liveSound->Call();
    }
    co_await liveGameDataSettings->Settings(*data, std::move(name), std::move(partName), difficulty);
    co_return true;
}

void LivePlay::PlayCatsVoice()
{
    // Without a sound set liveVoice stays null, and the telop then appears without a voice.
    if (!liveVoice || liveVoice->startVoices.empty()) return;
    LiveSounds::PlayRandom(liveVoice->startVoices);
}

void LivePlay::LiveFinished() { Spawn(FinishRoutine()); }

engine::Task<void> LivePlay::FinishRoutine()
{
    // With the flag cleared the scene stays as it is after the song, without a result panel or a
    // report.
    if (!liveManager || !liveManager->leaveSceneOnFinished) co_return;
    co_await engine::Delay(resultWaitTime, engine::DelayType::Scaled);
    auto* score = liveManager->LiveScore();
    const bool cleared = score && score->IsClear();
    if (liveGame) co_await liveGame->DrawResult(comboCount, difficultyLevel);
    if (skipFunction) co_await skipFunction->SkipResultDirecting(cleared);
    // The predicate holds its own Ref, so a manager destroyed during the wait ends the wait, and
    // the routine then stops without loading a scene.
    engine::Ref<LiveManager> manager(liveManager.Get());
    co_await engine::WaitUntil([manager] { return !manager || manager->onOkButton; });  // the player's press
    if (!manager) co_return;
    if (auto* hub = Common::Instance(); hub && hub->ButtonSounds()) LiveSounds::Play(hub->ButtonSounds()->yesButtonSe);
    auto* hub = Common::Instance();
    auto* argument = hub ? hub->SceneArgumentAs<SceneArgument>() : nullptr;
    if (!argument || !reportResult) {
        // A debug play or a forced result is never reported.
        engine::Log::Info("The live result is not reported (a debug play)");
#if TN_DEBUG_TOOLS
        // In builds with debug tools a start without a song goes back to the debug menu; a song
        // whose report was switched off goes to the song select.
        if (!argument) {
            Common::LoadScene("DebugMenu", true, true);
            co_return;
        }
#endif
        Common::LoadScene("LiveSelect", true, true);
        co_return;
    }
    co_await SceneTransitionAsync(argument->liveId, argument->difficultyLevel, score ? score->perfectCount : 0,
                                  score ? score->goodCount : 0, score ? score->badCount : 0,
                                  score ? score->maxCombo : 0, cleared);
}

// The good and bad counts are accepted but unnamed, since the request body carries just the
// perfect count and the combo.
engine::Task<void> LivePlay::SceneTransitionAsync(int liveId, TN::Data::LiveDifficulty difficulty, int perfect, int,
                                                  int, int maxCombo, bool cleared)
{
    auto* hub = Common::Instance();
    if (!hub || !hub->Network()) {
        engine::Log::Error("{0}", kNoNetwork);
        Common::ReturnToTitle();
        co_return;
    }
    TN::Network::LiveResultRequestBody body;
    body.liveId = liveId;
    body.difficultyLevel = static_cast<int>(difficulty);
    body.isSuccess = cleared;
    body.combo = maxCombo;
    body.perfect = perfect;
    auto response = co_await hub->Network()->LiveResultRequestAsync(body);
    // Fetched again because the hub may have gone while the request was under way.
    hub = Common::Instance();
    // A rejected or lost result leaves before any user data is touched.
    if (!hub || !response || response->sceneCode != TN::Network::SceneResultCode::Success) {
        Common::ReturnToTitle();
        co_return;
    }
    hub->UpdateUserDataFromResponse(response->param);
    const auto decision =
        Common::DecisionMainStoryAndLive(response->param.isFanrankUp, response->param.newLiveId, response->param.newStoryId);
    // Comes after the response has been applied, so the entry is added to the updated histories.
    CreateLocalDataForLiveInfo(cleared, liveId);
    // No scene name, or an empty one, means the decision has nothing to show, and the player
    // returns to the song select.
    if (!decision.NextSceneName() || decision.NextSceneName()->empty()) {
        Common::LoadScene("LiveSelect", true, true);
    } else {
        // The argument has to be in the hub before the load, for the next scene to find it.
        if (decision.SceneArgument()) hub->SetSceneArgument(*decision.SceneArgument());
        Common::LoadScene(*decision.NextSceneName(), true, true);
    }
}

void LivePlay::CreateLocalDataForLiveInfo(bool cleared, int liveId)
{
    auto* hub = Common::Instance();
    if (!cleared || !hub || !hub->UserData()) return;
    auto& histories = hub->UserData()->LiveInfo.histories;
    // One entry per song: clearing song 7 a second time finds id 7 and adds nothing.
    if (std::any_of(histories.begin(), histories.end(), [liveId](const auto& h) { return h.id == liveId; })) return;
    TN::Network::LiveHistory entry;
    entry.id = liveId;
    // The longer list is built aside and moved in whole, so a failure while copying leaves the
    // histories as they were.
    auto longer = histories;
    longer.push_back(entry);
    histories = std::move(longer);
}

/* ASSETS */

engine::Task<const LivePlayLoadAssets::LiveLoadData*> LivePlayLoadAssets::LoadData(LivePlay::AssetAddressName names)
{
    // Filled locally, so the set held before stays in place until all four loads have succeeded.
    LiveLoadData data;
    try {
        data.jaket = co_await Live::AssetLoader<engine::ui::Sprite>::Load(names.AssetImageName);
        auto& store = engine::assets::AssetStore::Shared();
        const bool compress = store.Compress();
        // The setting belongs to the shared store, so it is off just for the video. WhenReady lets
        // it be restored before Result() raises the exception of a failed load.
        store.SetCompress(false);
        auto cutin = Live::AssetLoader<engine::media::VideoClip>::Load(names.AssetCutinName);
        co_await cutin.WhenReady();
        store.SetCompress(compress);
        data.cutin = cutin.Result();
        data.musicScore = co_await Live::AssetLoader<::MusicScore>::Load(names.AssetScoreName);
        data.liveSound = co_await Live::AssetLoader<::LiveSound>::Load(names.AssetMusicName);
    } catch (...) {
        // What was loaded before the failure goes back to the store.
        Live::AssetLoader<engine::ui::Sprite>::Release(data.jaket);
        Live::AssetLoader<engine::media::VideoClip>::Release(data.cutin);
        Live::AssetLoader<::MusicScore>::Release(data.musicScore);
        Live::AssetLoader<::LiveSound>::Release(data.liveSound);
        throw;
    }
    SetLoadData(std::move(data));
    co_return &held_;
}

void LivePlayLoadAssets::Release()
{
    Live::AssetLoader<engine::ui::Sprite>::Release(held_.jaket);
    Live::AssetLoader<engine::media::VideoClip>::Release(held_.cutin);
    Live::AssetLoader<::MusicScore>::Release(held_.musicScore);
    Live::AssetLoader<::LiveSound>::Release(held_.liveSound);
}

void LivePlayLoadAssets::SetLoadData(LiveLoadData data)
{
    // The old set goes back first; overwriting held_ without this would lose track of its assets.
    Release();
    held_ = std::move(data);
}

/* SETTINGS */

engine::Task<void> LivePlayDataSettings::Settings(const LivePlayLoadAssets::LiveLoadData& data, std::string musicName,
                                                  std::string partName, TN::Data::LiveDifficulty difficulty)
{
    auto& w = gameSettingData;
    auto* manager = w.liveManager.Get();
    // Without a manager nothing is filled in, not even the labels.
    if (!manager) co_return;
    manager->SetBgmAudioSource();
    if (data.liveSound) manager->SetBgmAudioClip(data.liveSound->bgm);
    if (auto* video = w.video.Get()) {
        video->SetClip(data.cutin.asset);
        if (video->HasClip()) {
            video->Prepare();
            // The player may be destroyed during the wait; the Ref notices, ends the wait and is
            // asked again before the step.
            engine::Ref<engine::media::VideoPlayer> ref(video);
            manager->VideoLoadingSuccessful = co_await LiveWaits::Until(
                [ref] { return !ref || ref->IsPrepared(); }, VideoWaitTimeout, "the cut-in video's preparation");
            if (auto* v = ref.Get()) v->StepForward();
        }
    }
    if (auto* t = w.musciName.Get()) t->SetText(musicName);
    if (auto* t = w.partName.Get()) t->SetText(partName);
    if (auto* t = w.liveDifficulty.Get()) t->SetText(DifficultyName(difficulty));
    if (auto* i = w.jaket.Get()) i->SetSprite(data.jaket.asset);
    if (auto* t = w.resultMusicName.Get()) t->SetText(musicName);
    if (auto* t = w.resultPartName.Get()) t->SetText(partName);
    if (auto* i = w.resultJaket.Get()) i->SetSprite(data.jaket.asset);
    manager->SetCountdownSE();
    const bool hard = difficulty == TN::Data::LiveDifficulty::Hard;
    if (auto* o = w.resultNormal.Get()) o->SetActive(!hard);
    if (auto* o = w.resultHard.Get()) o->SetActive(hard);
    // Hard takes the second chart, other difficulties the first. If the set holds one chart, Hard
    // passes nullptr rather than the normal chart.
    const size_t chart = hard ? 1 : 0;
    if (auto* control = liveLevelDataControl.Get())
        control->SetMusicScore(data.musicScore && chart < data.musicScore->scores.size() ? data.musicScore->scores[chart]
                                                                                        : nullptr);
    if (auto* t = w.liveDifficulty.Get()) t->SetColor(hard ? hardColor : normalColor);
}
