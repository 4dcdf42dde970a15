/*
 * Runs the song select: it fetches the song list, turns it into panel data and starts the play
 * scene with the chosen song. StartRoutine passes the records of the request to
 * LiveSelectData::Create before the list and the preview are set up. The play button leads to
 * PlayRoutine, which hands a scene argument to Common and stores the choice in the user data. Part
 * of that argument is a head start, worked out from the experience the player has beyond what the
 * song asks for.
 */
#include "live/LiveSelect.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "frame/TutorialWindow.h"
#include "live/LivePlay.h"
#include "live/LiveSelectPreview.h"
#include "live/LiveSounds.h"
#include "live/Lyrics.h"
#include "live/MusicPanel.h"
#include "master/LiveConditionsMaster.h"
#include "master/StatusLevelTable.h"
#include "savedata/UserData.h"
#include "server/Network.h"
#include "ui/TopScreenLayer.h"
#include "ui/audio/AudioManager.h"

namespace {

// Null without a Common instance, so callers test the result each time they ask for it.
TN::Data::UserData* Data()
{
    auto* hub = Common::Instance();
    return hub ? hub->UserData() : nullptr;
}

// The threshold of a level, the level kept inside the table (logged when it was not).
int64_t ThresholdOf(const StatusLevelTable& table, int level)
{
    // Has to come before the clamp: without rows its upper bound would lie below its lower bound
    // of 1, which std::clamp does not allow.
    if (table.Empty()) return 0;
    const int clamped = std::clamp(level, 1, table.RowCount());
    if (clamped != level) engine::Log::Warning("status level {0} is outside the levels table; level {1} is used", level, clamped);
    return table.Threshold(clamped).value_or(0);
}

}  // namespace

/* CONTROLLER */

void LiveSelect::Start() { Spawn(StartRoutine()); }

void LiveSelect::OnDisable()
{
    if (auto* audio = LiveSounds::Manager()) audio->Stop(AudioManager::AudioSourceName_BgmPreview, 0);
}

engine::Task<void> LiveSelect::StartRoutine()
{
    {
        // Lives until the end of the enclosing block, so it covers loading and fade-in, ends on
        // the early return too, and is gone before the tutorial window opens.
        Common::TouchBlockRegion block;
        auto* audio = LiveSounds::Manager();
        if (audio) audio->MenuFadeOut(0.5f);
        // The 500 matches the 0.5 of the fade above, giving the menu music time to fade before its
        // sources are stopped.
        co_await engine::Delay(500);
        if (audio) {
            audio->StopAll(AudioManager::AudioSourceName_BgmMenu);
            audio->MenuFadeIn(0);
        }
        if (auto* button = playButton.Get()) button->OnClick().Add([this] { OnPlayButtonClicked(); });
        co_await Common::WaitForSceneReady(true, true);
        if (auto* data = Data()) {
            defaultPastLiveId = data->LiveInfo.liveId;
            difficultyLevel = data->LiveInfo.difficultyLevel;
        }
        const auto result = co_await LiveListRequestAsync();
        if (result != TN::Network::SceneResultCode::Success) {
            // Set on failure as well, so that code waiting for it is not held up by a failed
            // request.
            ready_ = true;
            Common::ReturnToTitle();
            co_return;
        }
        // A next song resets the difficulty to Normal, whatever was stored, and is the one
        // previewed. Without one the preview uses the song stored in the user data.
        const bool nextSong = topDrawData.liveId != 0;
        if (nextSong) {
            if (auto* data = Data()) data->LiveInfo.difficultyLevel = TN::Data::LiveDifficulty::Normal;
            difficultyLevel = TN::Data::LiveDifficulty::Normal;
        }
        // Awaited to the end, jackets included, before anything that displays the songs is
        // initialized.
        if (liveSelectData) co_await liveSelectData->Create(pastDrawData, topDrawData);
        if (drawLiveSelect) co_await drawLiveSelect->Initialize();
        if (musicSelectToggle) musicSelectToggle->SetupToggleGroup();
        if (liveSelectPreview) liveSelectPreview->SetPreview(nextSong ? topDrawData.liveId : defaultPastLiveId);
        if (nextSong && nextLive) nextLive->SetTrigger("In");
        // The flag is cleared before a clip is looked for, so the voice is tried once, even if
        // there is no clip or no audio manager.
        if (auto* data = Data(); data && data->StateInfo.IsPlayEnterVoice) {
            data->StateInfo.IsPlayEnterVoice = false;
            if (audio)
                if (auto clip = enterVoiceClips.GetRandomClip()) audio->Play(AudioManager::AudioSourceName_VoiceMenu, clip, -1);
        }
        if (lyrics) lyrics->Initialize();
        if (auto* layer = Common::Instance() ? Common::Instance()->TopScreenLayer() : nullptr; layer && layer->FadeInAndOut())
            co_await layer->FadeInAndOut()->FadeIn();
    }
    ready_ = true;
    if (tutorialTemplate.IsSet())
        co_await TutorialWindowManager::OpenTutorialWindow(tutorialTemplate, TN::Data::TutorialStepType::Live);
}

engine::Task<TN::Network::SceneResultCode> LiveSelect::LiveListRequestAsync()
{
    auto* hub = Common::Instance();
    // No network gives ReturnToTitle and no response gives Failed; StartRoutine treats both alike
    // and goes back to the title.
    if (!hub || !hub->Network()) co_return TN::Network::SceneResultCode::ReturnToTitle;
    auto response = co_await hub->Network()->LiveListRequestAsync();
    if (!response) co_return TN::Network::SceneResultCode::Failed;
    if (response->sceneCode != TN::Network::SceneResultCode::Success) co_return response->sceneCode;
    // Only the histories come from the response. Song and difficulty are carried over from the
    // members, so StartRoutine must read those from the user data before it makes this request.
    if (auto* data = Data()) {
        TN::Data::LiveInfo info;
        info.histories = response->param.pastLives;
        info.liveId = defaultPastLiveId;
        info.difficultyLevel = difficultyLevel;
        data->LiveInfo = std::move(info);
    }
    // A song the songs table does not hold could be neither shown (no name,
    // no jacket) nor played (no chart): it is left out, and logged.
    auto known = [this](int id, const char* what) {
        const auto row = live ? live->GetMatchLiveIdMasterData(id) : LivesMasterData{};
        // Id 0 marks a song that was not found.
        if (row.Id() == 0)
            engine::Log::Warning("the songs table has no song {0} ({1} of the song list); it is left out", id, what);
        return row;
    };
    // Both records are rebuilt from empty, so a repeated request does not add to an earlier one.
    topDrawData = LiveHistory{};
    // An id of 0 means there is no next song; it is tested first so that it is not logged as an
    // unknown one.
    if (const int next = response->param.nextLiveId; next != 0 && known(next, "the next song").Id() != 0)
        topDrawData.liveId = next;
    pastDrawData.clear();
    for (const auto& entry : response->param.pastLives) {
        const auto row = known(entry.id, "a past song");
        if (row.Id() == 0) continue;
        LiveHistory h;
        h.liveId = entry.id;
        h.normalData = GetDataFromHistory(entry.normal);
        h.hardData = GetDataFromHistory(entry.hard);
        h.sortName = row.Sort_name;
        h.releaseOrder = row.ReleaseOrder;
        pastDrawData.push_back(std::move(h));
    }
    co_return TN::Network::SceneResultCode::Success;
}

LiveSelect::LiveData LiveSelect::GetDataFromHistory(const TN::Network::LiveData& r)
{
    LiveData d;
    // With 300 notes, a combo of 300 and 280 Perfect, the record is a full combo but not a full
    // perfect.
    d.fullcombo = r.notesCnt == r.comboCnt;
    d.maxCombo = r.comboCnt;
    d.fullPerfect = r.notesCnt == r.comboCnt && r.notesCnt == r.perfectCnt;
    d.unplayed = r.playCnt == 0;
    return d;
}

void LiveSelect::OnPlayButtonClicked()
{
    // Further clicks are ignored while a start is under way. PlayRoutine clears the flag only when
    // it finds no song; otherwise it stays set, as the scene is being left.
    if (starting_) return;
    starting_ = true;
    Spawn(PlayRoutine());
}

engine::Task<void> LiveSelect::PlayRoutine()
{
    co_await engine::WaitForFixedUpdate();
    if (auto* audio = LiveSounds::Manager()) audio->StopAll(AudioManager::AudioSourceName_BgmMenu);
    LiveSounds::Play(liveSelectCommonSound.startButtonSound);
    const PanelData data = drawLiveSelect ? drawLiveSelect->GetLiveData() : PanelData{};
    const int id = data.liveHistory.liveId;
    if (id <= 0) {
        engine::Log::Warning("the song select has no song to play");
        starting_ = false;
        co_return;
    }
    const auto row = live ? live->GetMatchLiveIdMasterData(id) : LivesMasterData{};
    // A ReleaseOrder of 0 decides which base GetExceededTotalExp measures the experience against.
    const bool isOrignalMusic = row.ReleaseOrder == 0;
    LivePlay::SceneArgument argument;
    argument.liveId = id;
    argument.difficultyLevel = difficultyLevel;
    // The best combo of the chosen difficulty; a difficulty other than these two passes 0.
    argument.comboCnt = difficultyLevel == TN::Data::LiveDifficulty::Normal ? data.liveHistory.normalData.maxCombo
                        : difficultyLevel == TN::Data::LiveDifficulty::Hard ? data.liveHistory.hardData.maxCombo
                                                                            : 0;
    argument.assetAddressName = {row.AssetLyricsName, row.AssetImageName, row.AssetCutinName, row.AssetScoreName,
                                 row.AssetMusicName};
    argument.initClearLine = GetInitClearLine(id, isOrignalMusic, excessValue);
    // Argument and stored choice are both in place before LoadScene is called. StartRoutine reads
    // the stored song and difficulty as its defaults the next time.
    if (auto* hub = Common::Instance()) hub->SetSceneArgument(argument);
    if (auto* d = Data()) {
        d->LiveInfo.liveId = id;
        d->LiveInfo.difficultyLevel = difficultyLevel;
    }
    FadeOut();
    Common::LoadScene("LivePlay", true, true);
}

void LiveSelect::FadeOut()
{
    if (auto* audio = LiveSounds::Manager()) audio->MenuFadeOut(0.5f);
}

// Adds up, over the status values, how far each total lies above its base. The total is the
// threshold of the current level plus the experience gained in it: if level 2 starts at 40 and
// level 3 at 100, level 3 with 25 gives 125, which is 85 above a required level 2. A status below
// its base counts as 0 and takes nothing from the others.
int LiveSelect::GetExceededTotalExp(int liveId, bool isOrignalMusic)
{
    auto* data = Data();
    if (!data) return 0;
    const auto table = StatusLevelTable::FromMaster();
    const auto& values = data->TrainingInfo.statusValues;
    auto total = [&](const TN::Network::StatusValue& v) { return ThresholdOf(table, v.curLv) + v.curExp; };
    int64_t excess = 0;
    if (isOrignalMusic) {
        // Here each status is measured from level 1 and the conditions table is not consulted.
        const int64_t base = ThresholdOf(table, 1);
        for (const auto& v : values) excess += std::max<int64_t>(0, total(v) - base);
    } else if (const auto& rows = LiveConditionsMaster::Instance().Items) {
        for (const auto& row : *rows) {
            // A song without a row in the conditions table ends with an excess of 0 and so gets no
            // head start.
            if (row.live_id != liveId) continue;
            // The status order is vocal, performance, teamwork, mental, intelligence.
            const int required[] = {row.vocal_lv, row.performance_lv, row.teamwork_lv, row.mental_lv, row.intelligence_lv};
            for (size_t j = 0; j < values.size(); ++j) {
                // A status beyond the five listed has no requirement, so its whole total counts.
                const int64_t need = j < std::size(required) ? ThresholdOf(table, required[j]) : 0;
                excess += std::max<int64_t>(0, total(values[j]) - need);
            }
        }
    }
    // Summed in 64 bits and capped, so that the cast to int cannot overflow.
    return static_cast<int>(std::min<int64_t>(excess, INT32_MAX));
}

int LiveSelect::GetInitClearLine(int liveId, bool isOrignalMusic, int excessValue)
{
    const int excess = GetExceededTotalExp(liveId, isOrignalMusic);
    int lines = 0;
    // Counts the multiples of excessValue that the excess strictly passes, up to maxInitClearLine.
    // With an excessValue of 100 and a limit of at least 2, an excess of 250 gives 2 and one of
    // 200 gives 1. Both factors are widened first so that the product cannot overflow.
    for (int k = 1; k <= maxInitClearLine; ++k)
        if (static_cast<int64_t>(excess) - static_cast<int64_t>(k) * excessValue > 0) ++lines;
    return lines;
}

/* RECORDS */

std::shared_ptr<const engine::ui::Sprite> LiveSelectData::Jacket(const std::string& key) const
{
    auto it = jaketDictionary.find(key);
    return it == jaketDictionary.end() ? nullptr : it->second.asset;
}

std::vector<LiveSelect::LiveHistory> LiveSelectData::Ordered(std::vector<LiveSelect::LiveHistory> pastData)
{
    std::stable_sort(pastData.begin(), pastData.end(), [](const auto& a, const auto& b) {
        if (a.sortName != b.sortName) return a.sortName < b.sortName;  // none orders first
        return a.liveId < b.liveId;
    });
    return pastData;
}

engine::Task<void> LiveSelectData::Create(std::vector<LiveSelect::LiveHistory> pastData, LiveSelect::LiveHistory topData)
{
    for (const auto& song : Ordered(std::move(pastData))) {
        // The first record of a song id wins; a duplicate, or a song left from an earlier Create,
        // gets no second panel.
        if (FindPast(song.liveId)) continue;
        const auto row = live ? live->GetMatchLiveIdMasterData(song.liveId) : LivesMasterData{};
        auto panel = co_await PanelDataSettings(row, song);
        pastPanelData.emplace_back(song.liveId, std::move(panel));
    }
    if (topData.liveId != 0) {
        const auto row = live ? live->GetMatchLiveIdMasterData(topData.liveId) : LivesMasterData{};
        topPanelData = co_await PanelDataSettings(row, topData);
    }
}

// Row and history are taken by value, because they must outlast any suspension while the jacket
// loads.
engine::Task<LiveSelect::PanelData> LiveSelectData::PanelDataSettings(LivesMasterData row, LiveSelect::LiveHistory history)
{
    LiveSelect::PanelData data;
    data.liveHistory = std::move(history);
    data.liveIdLinkData.localJaketId = row.AssetImageName;
    // Songs with the same image name share one loaded jacket, which the dictionary keeps until
    // OnDisable. The panel itself stores only the name, to be looked up through Jacket.
    if (!row.AssetImageName.empty() && !jaketDictionary.contains(row.AssetImageName)) {
        LiveLoaded<engine::ui::Sprite> jacket;
        try {
            jacket = co_await Live::AssetLoader<engine::ui::Sprite>::Load(row.AssetImageName);
        } catch (const Live::AssetLoadError& e) {
            engine::Log::Warning("{0}", e.what());  // no jacket; the next song of that name tries again
        }
        if (jacket) jaketDictionary.emplace(row.AssetImageName, std::move(jacket));
    }
    data.liveIdLinkData.musicName = row.Name;
    data.liveIdLinkData.partName = row.Category_Name;
    data.liveIdLinkData.preview = {row.start_at, row.finish_at};
    co_return data;
}

// The pointer leads into pastPanelData, so it must not be kept across a later Create.
const LiveSelect::PanelData* LiveSelectData::FindPast(int liveId) const
{
    for (const auto& [id, data] : pastPanelData)
        if (id == liveId) return &data;
    return nullptr;
}

bool LiveSelectData::GetPanelData(int liveId, LiveSelect::PanelData& data) const
{
    // Tested first, so a song that is both the top song and a past one gives the top panel.
    if (liveId == topPanelData.liveHistory.liveId) {
        data = topPanelData;
        return true;
    }
    if (const auto* past = FindPast(liveId)) {
        data = *past;
        return true;
    }
    // A miss resets the caller's data, so no earlier panel is left in it.
    data = LiveSelect::PanelData{};
    return false;
}

void LiveSelectData::OnDisable()
{
    // One release for each jacket PanelDataSettings stored. The dictionary is then emptied, so
    // that a later Create loads the jackets again instead of finding released ones.
    for (auto& [key, jacket] : jaketDictionary) Live::AssetLoader<engine::ui::Sprite>::Release(jacket);
    jaketDictionary.clear();
}
