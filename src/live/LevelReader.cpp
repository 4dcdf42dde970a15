/*
 * Decodes the bytes of a level file into headers and arrays of records, field by field, so that
 * neither the host's byte order nor its struct layout matters. Both Load overloads go through
 * LoadLevel, which reads the two headers, checks the total size their counts ask for, and then
 * reads notes, tempo records and zones in file order. Read and ReadArray check the bounds with
 * Fits before a Decode overload touches a byte. RecordBytes itself checks nothing, so a new caller
 * must do the same.
 */
#include "live/LevelReader.h"

#include <bit>
#include <climits>

#include <fmt/format.h>

namespace {

// Little-endian field access into one record's bytes; the caller has checked
// that the record lies inside the buffer.
class RecordBytes {
public:
    explicit RecordBytes(const std::byte* at) : at_(at) {}
    uint8_t U8(int offset) const { return static_cast<uint8_t>(at_[offset]); }
    int32_t I32(int offset) const { return static_cast<int32_t>(U32(offset)); }
    bool Bool(int offset) const { return U32(offset) != 0; }
    double F64(int offset) const
    {
        uint64_t bits = 0;
        for (int i = 7; i >= 0; --i) bits = (bits << 8) | U8(offset + i);
        return std::bit_cast<double>(bits);
    }

private:
    uint32_t U32(int offset) const
    {
        // Each byte is widened to unsigned before the shift; as a plain int, a byte of 0x80 or
        // more shifted by 24 would reach the sign bit. Bytes 10 27 00 00 give 0x2710, which is
        // 10000.
        return static_cast<uint32_t>(U8(offset)) | (static_cast<uint32_t>(U8(offset + 1)) << 8) |
               (static_cast<uint32_t>(U8(offset + 2)) << 16) | (static_cast<uint32_t>(U8(offset + 3)) << 24);
    }
    const std::byte* at_;
};

void Decode(Cats::CommonHeader& r, const RecordBytes& b)
{
    r.MusicType = static_cast<Cats::MusicType>(b.U8(0));
    r.GameType = b.I32(4);
    r.VersionMajor = b.I32(8);
    r.VersionMinor = b.I32(12);
    r.Reserve1 = b.I32(16);
    r.Reserve2 = b.I32(20);
}

void Decode(Cats::GameHeader& r, const RecordBytes& b)
{
    r.NoteCount = b.I32(0);
    r.BpmCount = b.I32(4);
    r.ZoneCount = b.I32(8);
}

// `flags` is the offset of the first flag: eight 4-byte flags, then eight 4-byte parameters 32
// bytes on. For a LiveNote it is 20, so the flags take 20 to 51, the parameters 52 to 83, and
// SoundID follows at 84.
template <typename Note>
void DecodeFlagsAndParams(Note& r, const RecordBytes& b, int flags)
{
    bool* flag[] = {&r.Flag1, &r.Flag2, &r.Flag3, &r.Flag4, &r.Flag5, &r.Flag6, &r.Flag7, &r.Flag8};
    int32_t* param[] = {&r.Param1, &r.Param2, &r.Param3, &r.Param4, &r.Param5, &r.Param6, &r.Param7, &r.Param8};
    for (int i = 0; i < 8; ++i) *flag[i] = b.Bool(flags + 4 * i);
    for (int i = 0; i < 8; ++i) *param[i] = b.I32(flags + 32 + 4 * i);
}

void Decode(Cats::LiveNote& r, const RecordBytes& b)
{
    r.Type = static_cast<Cats::LiveNoteType>(b.U8(0));
    r.Time = b.I32(4);
    r.Lane = b.I32(8);
    r.Prev = b.I32(12);
    r.Next = b.I32(16);
    DecodeFlagsAndParams(r, b, 20);
    r.SoundID = b.I32(84);
}

void Decode(Cats::MiniGameNote& r, const RecordBytes& b)
{
    r.Type = static_cast<Cats::MiniGameNoteType>(b.U8(0));
    r.Time = b.I32(4);
    r.Lane = b.I32(8);
    r.Angle = b.I32(12);
    r.Prev = b.I32(16);
    r.Next = b.I32(20);
    DecodeFlagsAndParams(r, b, 24);
    r.SoundID = b.I32(88);
}

void Decode(Cats::Bpm& r, const RecordBytes& b)
{
    r.Time = b.I32(0);
    // Starts at 8, not 4: the double is aligned to eight bytes, and bytes 4 to 7 are skipped.
    r.BpmValue = b.F64(8);
    r.BeatValue = b.I32(16);
    r.DenomValue = b.I32(20);
}

void Decode(Cats::Zone& r, const RecordBytes& b)
{
    r.Time1 = b.I32(0);
    r.Time2 = b.I32(4);
    r.Parameter = b.F64(8);
    r.Type = b.I32(16);
}

// Whether `count` records of `size` bytes fit at `start`; in 64 bits, so no
// count can overflow the sum.
bool Fits(size_t total, int start, int64_t count, int size)
{
    // Must come before the subtraction below: with `start` beyond `total` the unsigned difference
    // would wrap to a huge number.
    if (start < 0 || count < 0 || static_cast<size_t>(start) > total) return false;
    // Offsets are ints: the records must also end below INT32_MAX.
    const int64_t bytes = count * size;
    return bytes <= static_cast<int64_t>(total - static_cast<size_t>(start)) && int64_t{start} + bytes <= INT32_MAX;
}

template <typename Level>
Cats::LevelLoadResult LoadLevel(Level& level, MiniGameLevelReader::Bytes bytes, const char* variant)
{
    level = Level{};
    auto fail = [&](std::string why) {
        level = Level{};
        return Cats::LevelLoadResult{false, fmt::format("{} level file ({} bytes): {}", variant, bytes.size(), why)};
    };
    using Note = typename decltype(level.notes)::value_type;
    int at = 0;
    int used = MiniGameLevelReader::Read(level.commonHeader, bytes, at);
    if (used < 0) return fail("shorter than the common header");
    at += used;
    used = MiniGameLevelReader::Read(level.gameHeader, bytes, at);
    if (used < 0) return fail("shorter than the game header");
    at += used;
    // A reference into `level`, which `fail` resets; the messages below are formatted before
    // `fail` runs, so they still show the counts read.
    const auto& h = level.gameHeader;
    if (h.NoteCount < 0 || h.BpmCount < 0 || h.ZoneCount < 0)
        return fail(fmt::format("negative count (notes {}, tempo {}, zones {})", h.NoteCount, h.BpmCount, h.ZoneCount));
    // Note::kFileSize is what differs between the variants. A chart with 2 notes, 1 tempo record
    // and 1 zone needs 36 + 176 + 24 + 24 = 260 bytes.
    const int64_t need = int64_t{at} + int64_t{h.NoteCount} * Note::kFileSize + int64_t{h.BpmCount} * Cats::Bpm::kFileSize +
                         int64_t{h.ZoneCount} * Cats::Zone::kFileSize;
    if (need > INT32_MAX) return fail(fmt::format("counts need {} bytes, more than a level file may hold", need));
    if (need > static_cast<int64_t>(bytes.size()))
        return fail(fmt::format("notes {}, tempo {} and zones {} need {} bytes", h.NoteCount, h.BpmCount, h.ZoneCount, need));
    // Each section fits now, and every offset stays below the size.
    at += MiniGameLevelReader::ReadArray(level.notes, bytes, at, h.NoteCount);
    at += MiniGameLevelReader::ReadArray(level.bpm, bytes, at, h.BpmCount);
    MiniGameLevelReader::ReadArray(level.zones, bytes, at, h.ZoneCount);
    return {};
}

}  // namespace

template <typename T>
int MiniGameLevelReader::Read(T& result, Bytes binary, int startIndex)
{
    result = T{};
    if (!Fits(binary.size(), startIndex, 1, T::kFileSize)) return -1;
    // LiveHeader, LiveBpm and the like have no Decode of their own; they bind to the overload for
    // their base.
    Decode(result, RecordBytes(binary.data() + startIndex));
    return T::kFileSize;
}

template <typename T>
int MiniGameLevelReader::ReadArray(std::vector<T>& result, Bytes binary, int startIndex, int arrayLength)
{
    result.clear();
    if (!Fits(binary.size(), startIndex, arrayLength, T::kFileSize)) return -1;
    // Sized only after Fits has agreed, so a count the bytes cannot back allocates nothing.
    result.resize(static_cast<size_t>(arrayLength));
    for (int i = 0; i < arrayLength; ++i)
        Decode(result[static_cast<size_t>(i)], RecordBytes(binary.data() + startIndex + i * T::kFileSize));
    return arrayLength * T::kFileSize;
}

// The template bodies live in this source file, so other files can link only to the types
// instantiated here. A new record type needs a line below and a Decode overload.
#define TN_LEVEL_RECORD(T)                                                                  \
    template int MiniGameLevelReader::Read<T>(T&, Bytes, int);                              \
    template int MiniGameLevelReader::ReadArray<T>(std::vector<T>&, Bytes, int, int);
TN_LEVEL_RECORD(Cats::CommonHeader)
TN_LEVEL_RECORD(Cats::LiveHeader)
TN_LEVEL_RECORD(Cats::MiniGameHeader)
TN_LEVEL_RECORD(Cats::LiveNote)
TN_LEVEL_RECORD(Cats::MiniGameNote)
TN_LEVEL_RECORD(Cats::LiveBpm)
TN_LEVEL_RECORD(Cats::MiniGameBpm)
TN_LEVEL_RECORD(Cats::LiveZone)
TN_LEVEL_RECORD(Cats::MiniGameZone)
#undef TN_LEVEL_RECORD

Cats::LevelLoadResult MiniGameLevelReader::Load(LiveLevelData& loadedData, Bytes byteArray)
{
    return LoadLevel(loadedData, byteArray, "Live");
}

Cats::LevelLoadResult MiniGameLevelReader::Load(MiniGameLevelData& loadedData, Bytes byteArray)
{
    return LoadLevel(loadedData, byteArray, "mini-game");
}
