#pragma once
// The assets of a song and the sound sets of the play scene.
//
// A song's master row names five addresses. Two are data assets, JSON
// records with a "type" field that refer to further assets by key:
//   MusicScore  {"type":"MusicScore","scores":[<Normal chart key>,<Hard chart key>]}
//   LiveSound   {"type":"LiveSound","bgm":<clip key>,"se":<LiveSE key>,
//                "call":<LiveCall key>,"voice":<LiveVoice key>}
//   LiveSE      {"type":"LiveSE","tapPerfectSound":<sound>, "holdPerfectSound":…,
//                "endHoldPerfectSound":…, "startHoldPerfectSound":…}
//   LiveCall    {"type":"LiveCall","calls":[<sound>,…]}
//   LiveVoice   {"type":"LiveVoice","startVoices":[<sound>,…]}
//   LiveLevel   {"type":"LiveLevel","isInitialized":false,"rows":[<songs table row>,…]} (debug tools)
// where a sound is {"clip":<clip key>,"pool":"SE_Game"}. The others are the
// jacket (a sprite), the cut-in video (a video descriptor, VideoPlayer.h)
// and the lyrics (a text).
//
// Every key resolves through the asset catalogue; none is ever a file path.
// LiveLoaded<T> is what a load hands out: the asset with the store operations
// it holds, handed back through Live::AssetLoader<T>::Release.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/media/VideoPlayer.h"
#include "master/LivesMaster.h"
#include "ui/audio/SoundInfo.h"

// The base of the song's data assets.
class LiveDataAsset {
public:
    virtual ~LiveDataAsset() = default;
    std::string name;  // the address it was loaded from
};

class MusicScore : public LiveDataAsset {
public:
    // [0] the Normal chart, [1] the Hard chart (level files); an entry that
    // failed to load is empty.
    std::vector<std::shared_ptr<const engine::assets::TextAsset>> scores;
};

class LiveSE : public LiveDataAsset {
public:
    SoundInfo tapPerfectSound;
    SoundInfo holdPerfectSound;
    SoundInfo endHoldPerfectSound;
    SoundInfo startHoldPerfectSound;
};

class LiveVoice : public LiveDataAsset {
public:
    std::vector<SoundInfo> startVoices = std::vector<SoundInfo>(5);  // one per cat
};

class LiveCall : public LiveDataAsset {
public:
    std::vector<SoundInfo> calls;  // call number s plays calls[s - 1]
};

class LiveSound : public LiveDataAsset {
public:
    engine::audio::AudioClipPtr bgm;
    std::shared_ptr<const LiveDataAsset> se;
    std::shared_ptr<const LiveDataAsset> call;
    std::shared_ptr<const LiveDataAsset> voice;
    // Each none when missing or of another type.
    std::shared_ptr<const ::LiveSE> SE() const { return std::dynamic_pointer_cast<const ::LiveSE>(se); }
    std::shared_ptr<const ::LiveCall> Call() const { return std::dynamic_pointer_cast<const ::LiveCall>(call); }
    std::shared_ptr<const ::LiveVoice> Voice() const { return std::dynamic_pointer_cast<const ::LiveVoice>(voice); }
};

// The debug song select's list of songs: rows of the songs table as an
// editor wrote them ({"type":"LiveLevel","rows":[<mst_lives rows>]}).
class LiveLevel : public LiveDataAsset {
public:
    // The rows; the first call numbers them by position (1, 2, 3 ...).
    const std::vector<LivesMasterData>& GetData() const
    {
        if (!isInitialized)
            for (size_t i = 0; i < rows.size(); ++i) rows[i].SetId(static_cast<std::uint32_t>(i + 1));
        isInitialized = true;
        return rows;
    }

    mutable std::vector<LivesMasterData> rows;
    mutable bool isInitialized = false;
};

// Sounds common to every song, set on the session manager by the scene.
struct LivePlayCommonSound {
    SoundInfo startSound;
    SoundInfo finishSound;
    SoundInfo tapSound;
    SoundInfo holdStartSound;
    SoundInfo holdEndSound;
    SoundInfo specialNotesTapSound;
    SoundInfo mvCutInSound;
    SoundInfo achieveSuccessSound;
    SoundInfo countdownSound;
    std::vector<SoundInfo> mvCutInVoices;
};

// The sounds of the result panel.
struct LiveResultCommonSound {
    engine::audio::AudioClipPtr liveResultBgm;
    SoundInfo liveSuccessSound;
    SoundInfo liveFailureSound;
    SoundInfo comboCountUpSound;
    SoundInfo comboCountUpEndSound;
    SoundInfo fullComboDisplaySound;
    SoundInfo fullPerfectDisplaySound;
    SoundInfo skipSound;
    std::vector<SoundInfo> characterSuccessVoices;
    std::vector<SoundInfo> characterFailureVoices;
};

// The song select's sounds.
struct LiveSelectCommonSound {
    SoundInfo panelScrollSound;  // the list settled on a panel
    SoundInfo startButtonSound;  // the play button
};

// A loaded asset and the store operations that hold it.
template <typename T>
struct LiveLoaded {
    std::shared_ptr<const T> asset;
    std::vector<engine::assets::OperationHandle> handles;

    explicit operator bool() const { return asset != nullptr; }
    const T* operator->() const { return asset.get(); }
    const T* get() const { return asset.get(); }
};

// A sound record's "pool" name as a SoundInfo source type; nullopt for a
// name that is not one of the pools a SoundInfo can name.
std::optional<SoundInfo::AudioSourceType> SoundSourceTypeOf(std::string_view poolName);
