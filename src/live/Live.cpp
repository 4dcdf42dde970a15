/*
 * Answers song table lookups and loads song assets as coroutines. Each load runs through
 * LoadStored, which checks the catalogue, starts the store operation, waits in Await and returns
 * the asset with its handle. LoadData builds on this: it reads a JSON text, picks a record type by
 * its "type" field and loads the clips, texts and further data assets the record names. The
 * handles of those parts are gathered into the list of the outer result, so one Release hands back
 * the whole tree.
 */
#include "live/Live.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Graphic.h"

namespace {

using engine::assets::AssetStore;
using engine::assets::OperationHandle;
using engine::assets::OperationStatus;
using Json = nlohmann::json;

// Data assets refer to further data assets at most this deep (a sound set
// names its effect, call and voice sets, which name only clips).
constexpr int kMaxDataDepth = 2;

// Waits for the operation, once per frame, within the load bound. A failure
// while waiting (or the bound passing) throws with the store's reason.
engine::Task<void> Await(OperationHandle handle, std::string address)
{
    // A named awaiter: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto done = engine::WaitUntil([handle] { return handle.IsDone(); },
                                  {Live::kLoadTimeoutSeconds, engine::DelayType::Realtime, "asset " + address});
    if (!co_await done) {
        // The caller has not received the handle yet, so it must be given back here before the
        // throw.
        AssetStore::Shared().Release(handle);
        throw Live::AssetLoadError("asset " + address + ": no answer within the load bound");
    }
    if (handle.Status() != OperationStatus::Succeeded) {
        std::string why = handle.Error();
        AssetStore::Shared().Release(handle);
        throw Live::AssetLoadError("asset " + address + ": " + why);
    }
}

// Whether a load of the address starts at all: an empty address, or one the
// catalogue does not list, fails as it starts.
bool Listed(const std::string& address)
{
    if (address.empty()) return false;
    if (!AssetStore::Shared().Locate(address)) {
        engine::Log::Warning("asset {0} is not in the catalogue", address);
        return false;
    }
    return true;
}

template <typename T>
engine::Task<LiveLoaded<T>> LoadStored(std::string address)
{
    LiveLoaded<T> out;
    // An unlisted address gives an empty result without handles, not an exception; Await can throw
    // only once an operation has been started.
    if (!Listed(address)) co_return out;
    auto handle = AssetStore::Shared().LoadAssetAsync<T>(address);
    co_await Await(handle, address);
    out.asset = handle.Result();
    out.handles.push_back(handle);
    co_return out;
}

// A sub-asset that fails is logged and left empty: the record stays usable.
template <typename T, typename F>
engine::Task<void> LoadPart(std::string key, std::vector<OperationHandle>& handles, F&& store)
{
    // Only AssetLoadError is absorbed here. `handles` and `store` are references held across the
    // wait, so the call has to be awaited where it is made.
    try {
        auto part = co_await LoadStored<T>(key);
        if (part) store(part.asset);
        handles.insert(handles.end(), part.handles.begin(), part.handles.end());
    } catch (const Live::AssetLoadError& e) {
        engine::Log::Warning("{0}", e.what());
    }
}

std::string StringField(const Json& j, const char* key)
{
    auto it = j.find(key);
    // A missing key and a value that is not a string both give an empty string, which Listed turns
    // down without a warning, so optional fields can simply be left out.
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

engine::Task<void> LoadSound(const Json& record, SoundInfo& sound, std::vector<OperationHandle>& handles)
{
    if (!record.is_object()) co_return;
    auto type = SoundSourceTypeOf(StringField(record, "pool"));
    if (!type) {
        engine::Log::Warning("a sound record names no known pool: {0}", record.dump());
        co_return;
    }
    // Set before the clip is loaded, so the sound keeps its pool even when the clip fails.
    sound = SoundInfo(nullptr, *type);
    co_await LoadPart<engine::audio::AudioClip>(StringField(record, "clip"), handles,
                                                [&](auto clip) { sound.clip = std::move(clip); });
}

engine::Task<void> LoadSounds(const Json& j, const char* key, std::vector<SoundInfo>& sounds,
                              std::vector<OperationHandle>& handles)
{
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) co_return;
    // Sized in full first: LoadSound holds a reference to an element across its waits, and a
    // growing vector would move it. An entry that fails to load keeps its place, so the others
    // stay at the index they have in the file.
    sounds.assign(it->size(), SoundInfo{});
    for (size_t i = 0; i < it->size(); ++i) co_await LoadSound((*it)[i], sounds[i], handles);
}

}  // namespace

std::optional<SoundInfo::AudioSourceType> SoundSourceTypeOf(std::string_view poolName)
{
    const auto& names = SoundInfo::AudioSourceTypeNames();
    // The position in the name table is the enum value, so the two must keep the same order.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == poolName) return static_cast<SoundInfo::AudioSourceType>(i);
    return std::nullopt;
}

LivesMasterData Live::GetMatchLiveIdMasterData(int liveId) const
{
    // Tested before the cast to unsigned: -1 would otherwise be compared as 4294967295.
    if (liveId >= 0)
        if (const auto& items = LivesMaster::Instance().Items)
            for (const auto& row : *items)
                if (row.Id() == static_cast<std::uint32_t>(liveId)) return row;
    return LivesMasterData{};
}

std::vector<LivesMasterData> Live::GetMasterData() const
{
    const auto& items = LivesMaster::Instance().Items;
    return items ? *items : std::vector<LivesMasterData>{};
}

void Live::ReleaseHandles(std::vector<OperationHandle>& handles)
{
    for (auto& h : handles) AssetStore::Shared().Release(h);
    handles.clear();
}

engine::Task<LiveLoaded<engine::ui::Sprite>> Live::LoadSprite(std::string address)
{
    co_return co_await LoadStored<engine::ui::Sprite>(std::move(address));
}

engine::Task<LiveLoaded<engine::assets::TextAsset>> Live::LoadText(std::string address)
{
    co_return co_await LoadStored<engine::assets::TextAsset>(std::move(address));
}

engine::Task<LiveLoaded<engine::audio::AudioClip>> Live::LoadClip(std::string address)
{
    co_return co_await LoadStored<engine::audio::AudioClip>(std::move(address));
}

engine::Task<LiveLoaded<engine::media::VideoClip>> Live::LoadVideo(std::string address)
{
    // The stored asset is a text, which VideoClip::Parse turns into the clip; `address` is copied
    // here because the parse needs it again.
    auto text = co_await LoadStored<engine::assets::TextAsset>(address);
    LiveLoaded<engine::media::VideoClip> out;
    if (!text) co_return out;
    std::string error;
    out.asset = engine::media::VideoClip::Parse(text->text, address, &error);
    out.handles = std::move(text.handles);
    if (!out.asset) {
        ReleaseHandles(out.handles);
        throw AssetLoadError(error);
    }
    co_return out;
}

engine::Task<LiveLoaded<LiveDataAsset>> Live::LoadData(std::string address, int depth)
{
    LiveLoaded<LiveDataAsset> out;
    auto text = co_await LoadStored<engine::assets::TextAsset>(address);
    if (!text) co_return out;
    out.handles = std::move(text.handles);
    // With exceptions off, text that is not JSON gives a discarded value; that is no object, so
    // `type` stays empty and the last branch handles it.
    Json j = Json::parse(text->text, nullptr, false);
    const std::string type = j.is_object() ? StringField(j, "type") : std::string();
    std::shared_ptr<LiveDataAsset> asset;
    auto& handles = out.handles;
    if (type == "MusicScore") {
        auto score = std::make_shared<MusicScore>();
        if (auto it = j.find("scores"); it != j.end() && it->is_array()) {
            // One slot for each entry, so an entry that is not a string or fails to load leaves
            // its slot empty and the rest keep their index.
            score->scores.resize(it->size());
            for (size_t i = 0; i < it->size(); ++i)
                if ((*it)[i].is_string())
                    co_await LoadPart<engine::assets::TextAsset>((*it)[i].get<std::string>(), handles,
                                                                 [&](auto t) { score->scores[i] = std::move(t); });
        }
        asset = score;
    } else if (type == "LiveSound") {
        auto sound = std::make_shared<LiveSound>();
        co_await LoadPart<engine::audio::AudioClip>(StringField(j, "bgm"), handles,
                                                    [&](auto clip) { sound->bgm = std::move(clip); });
        // Bounds the recursion. A sound set that names itself as "se" is loaded at depths 0, 1 and
        // 2; at 2 it still loads its "bgm" but follows no further references.
        if (depth < kMaxDataDepth) {
            for (auto [key, slot] : {std::pair{"se", &sound->se}, {"call", &sound->call}, {"voice", &sound->voice}}) {
                auto part = co_await LoadData(StringField(j, key), depth + 1);
                *slot = part.asset;
                handles.insert(handles.end(), part.handles.begin(), part.handles.end());
            }
        }
        asset = sound;
    } else if (type == "LiveSE") {
        auto se = std::make_shared<LiveSE>();
        // Indexing the non-const object adds a null for a missing key, and LoadSound returns at
        // once on it, so that sound keeps its default.
        co_await LoadSound(j["tapPerfectSound"], se->tapPerfectSound, handles);
        co_await LoadSound(j["holdPerfectSound"], se->holdPerfectSound, handles);
        co_await LoadSound(j["endHoldPerfectSound"], se->endHoldPerfectSound, handles);
        co_await LoadSound(j["startHoldPerfectSound"], se->startHoldPerfectSound, handles);
        asset = se;
    } else if (type == "LiveCall") {
        auto call = std::make_shared<LiveCall>();
        co_await LoadSounds(j, "calls", call->calls, handles);
        asset = call;
    } else if (type == "LiveVoice") {
        auto voice = std::make_shared<LiveVoice>();
        co_await LoadSounds(j, "startVoices", voice->startVoices, handles);
        asset = voice;
    } else if (type == "LiveLevel") {
        auto level = std::make_shared<LiveLevel>();
        if (auto it = j.find("rows"); it != j.end() && it->is_array())
            for (const auto& row : *it) {
                std::string error;
                // A row that does not convert is logged and dropped, so positions in `rows` can
                // differ from those in the file.
                if (auto data = engine::json::TryFromJsonText<LivesMasterData::Data>(row.dump(), &error))
                    level->rows.push_back(LivesMasterData::Convert(*data));
                else
                    engine::Log::Warning("a row of {0} is not a song: {1}", address, error);
            }
        level->isInitialized = j.value("isInitialized", false);
        asset = level;
    } else {
        // The result then has no asset but still carries the text's handle; AssetLoader::Load
        // gives it back when its cast fails.
        engine::Log::Warning("asset {0} is not a song data asset", address);
    }
    if (asset) asset->name = address;
    out.asset = std::move(asset);
    co_return out;
}
