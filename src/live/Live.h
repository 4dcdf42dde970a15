#pragma once
// Live: the songs table as the rhythm game's screens read it, and
// Live::AssetLoader<T>, the loader of one song asset by its address.
//
//   auto row = live->GetMatchLiveIdMasterData(id);        // all-zero row when absent
//   auto score = co_await Live::AssetLoader<MusicScore>::Load(row.AssetScoreName);
//   if (score) ... score->scores[0] ...
//   Live::AssetLoader<MusicScore>::Release(score);
//
// Load gives an empty result at once for an empty address or one the
// catalogue does not list (a load that has failed as it starts), and for a
// data asset of another type; a load that fails while it runs (a download or
// a damaged file) ends the awaiting task with Live::AssetLoadError. The loader
// keeps nothing: the caller owns what it receives and hands it back through
// Release (which does nothing for an empty result).

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "live/LiveAssets.h"
#include "master/LivesMaster.h"

namespace engine::ui {
class Sprite;
}

class Live : public engine::Component {
public:
    class AssetLoadError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Seconds of real time a single load may take before it counts as failed.
    static constexpr double kLoadTimeoutSeconds = 120;

    // The first row of the table with that Id; a negative or unknown id (or a
    // table not loaded) gives a row whose fields are all zero or empty.
    LivesMasterData GetMatchLiveIdMasterData(int liveId) const;
    std::vector<LivesMasterData> GetMasterData() const;

    template <typename T>
    class AssetLoader {
    public:
        static engine::Task<LiveLoaded<T>> Load(std::string address);
        static void Release(LiveLoaded<T>& asset)
        {
            ReleaseHandles(asset.handles);
            asset = {};
        }
    };

    // Hands the operations back to the store.
    static void ReleaseHandles(std::vector<engine::assets::OperationHandle>& handles);

private:
    template <typename T>
    friend class AssetLoader;
    static engine::Task<LiveLoaded<engine::ui::Sprite>> LoadSprite(std::string address);
    static engine::Task<LiveLoaded<engine::assets::TextAsset>> LoadText(std::string address);
    static engine::Task<LiveLoaded<engine::audio::AudioClip>> LoadClip(std::string address);
    static engine::Task<LiveLoaded<engine::media::VideoClip>> LoadVideo(std::string address);
    static engine::Task<LiveLoaded<LiveDataAsset>> LoadData(std::string address, int depth);
};

template <typename T>
engine::Task<LiveLoaded<T>> Live::AssetLoader<T>::Load(std::string address)
{
    if constexpr (std::is_same_v<T, engine::ui::Sprite>) {
        co_return co_await LoadSprite(std::move(address));
    } else if constexpr (std::is_same_v<T, engine::assets::TextAsset>) {
        co_return co_await LoadText(std::move(address));
    } else if constexpr (std::is_same_v<T, engine::audio::AudioClip>) {
        co_return co_await LoadClip(std::move(address));
    } else if constexpr (std::is_same_v<T, engine::media::VideoClip>) {
        co_return co_await LoadVideo(std::move(address));
    } else {
        static_assert(std::is_base_of_v<LiveDataAsset, T>, "a song asset type");
        auto loaded = co_await LoadData(std::move(address), 0);
        LiveLoaded<T> out;
        if (auto typed = std::dynamic_pointer_cast<const T>(loaded.asset)) {
            out.asset = std::move(typed);
            out.handles = std::move(loaded.handles);
        } else {
            ReleaseHandles(loaded.handles);  // of another type: none
        }
        co_return out;
    }
}
