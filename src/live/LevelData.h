#pragma once
// The binary level file of songs (Live variant) and mini-games, and the
// records it is read into. MiniGameLevelReader (LevelReader.h) decodes a file.
//
// Layout, all little-endian, no padding between records:
//   0   CommonHeader (24 bytes)
//   24  LiveHeader / MiniGameHeader (12 bytes: NoteCount, BpmCount, ZoneCount)
//   36  NoteCount notes (88 bytes a LiveNote, 92 a MiniGameNote)
//       BpmCount tempo records (24 bytes each)
//       ZoneCount zones (24 bytes each)
// Bytes behind the last zone are ignored. There is no magic number, length
// field or checksum; the caller picks the variant.

#include <cstdint>
#include <vector>

namespace Cats {

enum class MusicType : uint8_t { Live = 0, MiniGame = 1 };
enum class LiveNoteType : uint8_t { Tap = 0, TapSp = 1, Hold = 2 };
enum class MiniGameNoteType : uint8_t { Tap = 0, Swipe = 1, Hold = 2, Judge = 3, Perform = 4 };

struct CommonHeader {
    static constexpr int kFileSize = 24;
    Cats::MusicType MusicType = Cats::MusicType::Live;  // offset 0, then three bytes of padding
    int32_t GameType = 0;                   // carried, not interpreted
    int32_t VersionMajor = 0;
    int32_t VersionMinor = 0;
    int32_t Reserve1 = 0;
    int32_t Reserve2 = 0;
    bool operator==(const CommonHeader&) const = default;
};

struct GameHeader {
    static constexpr int kFileSize = 12;
    int32_t NoteCount = 0;
    int32_t BpmCount = 0;
    int32_t ZoneCount = 0;
    bool operator==(const GameHeader&) const = default;
};
struct LiveHeader : GameHeader {};
struct MiniGameHeader : GameHeader {};

struct LiveNote {
    static constexpr int kFileSize = 88;
    Cats::LiveNoteType Type = LiveNoteType::Tap;
    int32_t Time = 0;   // ms from the start of the music, before the timing offset
    int32_t Lane = 0;   // 0 left, 1 right, 4 special
    int32_t Prev = -1;  // hold end: index of its start
    int32_t Next = -1;  // hold start: index of its end
    bool Flag1 = false;
    bool Flag2 = false;
    bool Flag3 = false;
    bool Flag4 = false;
    bool Flag5 = false;
    bool Flag6 = false;
    bool Flag7 = false;
    bool Flag8 = false;
    int32_t Param1 = 0;
    int32_t Param2 = 0;
    int32_t Param3 = 0;
    int32_t Param4 = 0;
    int32_t Param5 = 0;
    int32_t Param6 = 0;
    int32_t Param7 = 0;
    int32_t Param8 = 0;
    int32_t SoundID = 0;              // 1-based call sound, 0 or less for none
    bool operator==(const LiveNote&) const = default;
};

struct MiniGameNote {
    static constexpr int kFileSize = 92;
    Cats::MiniGameNoteType Type = MiniGameNoteType::Tap;
    int32_t Time = 0;
    int32_t Lane = 0;
    int32_t Angle = 0;
    int32_t Prev = -1;
    int32_t Next = -1;
    bool Flag1 = false;
    bool Flag2 = false;
    bool Flag3 = false;
    bool Flag4 = false;
    bool Flag5 = false;
    bool Flag6 = false;
    bool Flag7 = false;
    bool Flag8 = false;
    int32_t Param1 = 0;
    int32_t Param2 = 0;
    int32_t Param3 = 0;
    int32_t Param4 = 0;
    int32_t Param5 = 0;
    int32_t Param6 = 0;
    int32_t Param7 = 0;
    int32_t Param8 = 0;
    int32_t SoundID = 0;
    bool operator==(const MiniGameNote&) const = default;
};

struct Bpm {
    static constexpr int kFileSize = 24;
    int32_t Time = 0;        // ms from which this tempo holds
    double BpmValue = 0;     // beats per minute (offset 8)
    int32_t BeatValue = 0;   // beats per bar
    int32_t DenomValue = 0;  // time-signature denominator
    bool operator==(const Bpm&) const = default;
};
struct LiveBpm : Bpm {};
struct MiniGameBpm : Bpm {};

struct Zone {
    static constexpr int kFileSize = 24;
    int32_t Time1 = 0;       // start, ms
    int32_t Time2 = 0;       // end, ms
    double Parameter = 0;    // per game (offset 8)
    int32_t Type = 0;        // per game
    bool operator==(const Zone&) const = default;
};
struct LiveZone : Zone {};
struct MiniGameZone : Zone {};

}  // namespace Cats

// A parsed song chart; array lengths equal the header counts.
struct LiveLevelData {
    Cats::CommonHeader commonHeader;
    Cats::LiveHeader gameHeader;
    std::vector<Cats::LiveNote> notes;
    std::vector<Cats::LiveBpm> bpm;
    std::vector<Cats::LiveZone> zones;
    bool operator==(const LiveLevelData&) const = default;
};

// A parsed mini-game level.
struct MiniGameLevelData {
    Cats::CommonHeader commonHeader;
    Cats::MiniGameHeader gameHeader;
    std::vector<Cats::MiniGameNote> notes;
    std::vector<Cats::MiniGameBpm> bpm;
    std::vector<Cats::MiniGameZone> zones;
    bool operator==(const MiniGameLevelData&) const = default;
};
