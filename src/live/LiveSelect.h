#pragma once
// The song select screen (scene group "LiveSelect"):
//   LiveSelect             the controller: "live/list", the records, the
//                          preview, the lyrics, the play button
//   LiveSelectData         the panel records and the loaded jackets
//   LiveSelectRecordData   a fixed-size cache of loaded assets, one per song
//   LiveSelectCommonSound  the screen's two sounds
//
// Which songs appear is decided by the server alone: the past songs and the
// next song of the "live/list" reply. The songs table's conditions only give
// the initial clear line, a head start on the clear gauge earned by the
// cats' experience above the song's required levels.
//
// Jackets are kept by their asset name (not by a hash of it), so two names
// never share one picture by accident.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "live/Live.h"
#include "live/LiveAssets.h"
#include "savedata/Enums.h"
#include "server/bodies/CommonResponseBody.h"
#include "server/bodies/SharedRecords.h"
#include "ui/audio/SoundAssets.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Button;
class Canvas;
class Sprite;
}  // namespace engine::ui
class MusicPanelControl;
class MusicSelectToggle;
class LiveSelectPreview;
class Lyrics;
class LiveSelectData;

class LiveSelect : public engine::Component {
public:
    struct LiveData {
        bool fullcombo = false;
        int maxCombo = 0;
        bool fullPerfect = false;
        bool unplayed = false;
        bool operator==(const LiveData&) const = default;
    };
    struct LiveHistory {
        LiveData normalData;
        LiveData hardData;
        int liveId = 0;
        std::optional<std::string> sortName;  // none for the next song
        int releaseOrder = 0;
    };
    struct Preview {
        int startTime = 0;  // ms
        int endTime = 0;
    };
    struct LiveIdLinkData {
        std::string musicName;
        std::string partName;
        Preview preview;
        std::string localJaketId;  // the jacket's key in the jacket dictionary: its asset name
    };
    struct PanelData {
        LiveIdLinkData liveIdLinkData;
        LiveHistory liveHistory;
    };

    static constexpr int maxInitClearLine = 2;

    /* SCENE REFERENCES AND SETTINGS */
    engine::Ref<::Live> live;
    engine::Ref<engine::ui::Button> playButton;
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<MusicPanelControl> drawLiveSelect;
    engine::Ref<MusicSelectToggle> musicSelectToggle;
    engine::Ref<engine::Animator> nextLive;  // trigger "In"
    engine::Ref<LiveSelectPreview> liveSelectPreview;
    engine::Ref<LiveSelectData> liveSelectData;
    engine::Ref<::Lyrics> lyrics;
    int excessValue = 100;
    RandomAudioClips enterVoiceClips;
    LiveSelectCommonSound liveSelectCommonSound;
    engine::assets::TemplateReference tutorialTemplate;

    /* STATE */
    LiveHistory topDrawData;
    std::vector<LiveHistory> pastDrawData;
    int defaultPastLiveId = 1;
    TN::Data::LiveDifficulty difficultyLevel = TN::Data::LiveDifficulty::Normal;
    // The start routine has built the screen (or given up).
    bool IsReady() const { return ready_; }

    /* OPERATIONS */
    engine::Task<TN::Network::SceneResultCode> LiveListRequestAsync();
    static LiveData GetDataFromHistory(const TN::Network::LiveData& record);
    void OnPlayButtonClicked();
    // Experience of the cats above the song's required levels (above level 1 for original music).
    static int GetExceededTotalExp(int liveId, bool isOrignalMusic);
    static int GetInitClearLine(int liveId, bool isOrignalMusic, int excessValue);
    void FadeOut();

protected:
    void Start() override;
    void OnDisable() override;

private:
    engine::Task<void> StartRoutine();
    engine::Task<void> PlayRoutine();
    bool ready_ = false;
    bool starting_ = false;  // the play button was pressed
};

class LiveSelectData : public engine::Component {
public:
    engine::Ref<::Live> live;

    // The past songs' records in list order (a song listed twice keeps its first entry).
    const std::vector<std::pair<int, LiveSelect::PanelData>>& PastPanelData() const { return pastPanelData; }
    const LiveSelect::PanelData& TopPanelData() const { return topPanelData; }
    // The loaded jackets by asset name.
    const std::map<std::string, LiveLoaded<engine::ui::Sprite>>& JaketDictionary() const { return jaketDictionary; }
    std::shared_ptr<const engine::ui::Sprite> Jacket(const std::string& key) const;

    engine::Task<void> Create(std::vector<LiveSelect::LiveHistory> pastData, LiveSelect::LiveHistory topData);
    engine::Task<LiveSelect::PanelData> PanelDataSettings(LivesMasterData row, LiveSelect::LiveHistory history);
    // The top record when the id is the next song's (also id 0 without a
    // next song), else the past record; false and an all-zero record when none.
    bool GetPanelData(int liveId, LiveSelect::PanelData& data) const;
    const LiveSelect::PanelData* FindPast(int liveId) const;

    // The sort of the past songs: by sort name (none first), then id, stable.
    static std::vector<LiveSelect::LiveHistory> Ordered(std::vector<LiveSelect::LiveHistory> pastData);

protected:
    void OnDisable() override;

private:
    std::vector<std::pair<int, LiveSelect::PanelData>> pastPanelData;
    LiveSelect::PanelData topPanelData;
    std::map<std::string, LiveLoaded<engine::ui::Sprite>> jaketDictionary;
};

// A fixed number of slots of loaded assets, one song each, replaced by the
// age of filling (not of use).
template <typename T>
class LiveSelectRecordData {
public:
    struct Record {
        double time = 0;  // real time the slot was filled; 0: empty
        int liveId = 0;
        LiveLoaded<T> loadedData;
    };

    explicit LiveSelectRecordData(int maxRecordNumber) : records(static_cast<size_t>(std::max(1, maxRecordNumber))) {}
    LiveSelectRecordData(const LiveSelectRecordData&) = delete;
    LiveSelectRecordData& operator=(const LiveSelectRecordData&) = delete;
    ~LiveSelectRecordData() { LoadedDataRelease(); }

    // The asset kept for the song (the new one is released), else the new
    // one in the oldest slot (whose asset is released).
    const LiveLoaded<T>& GetLoadedData(int liveId, LiveLoaded<T> data)
    {
        for (auto& r : records)
            if (r.liveId == liveId && r.loadedData) {
                Live::AssetLoader<T>::Release(data);
                return r.loadedData;
            }
        Record& slot = records[static_cast<size_t>(GetOldRecordIndex())];
        Live::AssetLoader<T>::Release(slot.loadedData);
        auto* e = engine::Engine::Current();
        slot.time = e ? std::max(e->GetTime().RealtimeSinceStartup(), 1e-9) : 1e-9;
        slot.liveId = liveId;
        slot.loadedData = std::move(data);
        return slot.loadedData;
    }
    int GetOldRecordIndex() const
    {
        size_t oldest = 0;
        for (size_t i = 1; i < records.size(); ++i)
            if (records[i].time < records[oldest].time) oldest = i;
        return static_cast<int>(oldest);
    }
    void LoadedDataRelease()
    {
        for (auto& r : records) {
            Live::AssetLoader<T>::Release(r.loadedData);
            r = Record{};
        }
    }
    const std::vector<Record>& Records() const { return records; }

private:
    std::vector<Record> records;
};
