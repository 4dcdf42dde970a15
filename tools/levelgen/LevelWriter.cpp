/*
 * Turns a level held in memory into the byte image of a level file: the common header, three array
 * lengths, then the notes, tempos and zones as fixed-size records. Everything is appended to one
 * buffer, so the order of the calls is the file layout and a swapped pair of calls changes the
 * format. Both public overloads go through one template, where overload resolution picks the
 * record writer for each element type.
 */
#include "levelgen/LevelWriter.h"

#include <bit>
#include <cstdint>

namespace levelgen {
namespace {

class Out {
public:
    // The byte takes a four-byte slot, so U8(2) gives 02 00 00 00 and the integers after it stay
    // aligned.
    void U8(uint8_t v)
    {
        bytes.push_back(static_cast<std::byte>(v));
        Pad(3);
    }
    void I32(int32_t v)
    {
        // Shifting the unsigned value writes the low byte first whatever the host's byte order:
        // 258 becomes 02 01 00 00.
        const auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::byte>((u >> (8 * i)) & 0xFF));
    }
    void Bool(bool v) { I32(v ? 1 : 0); }
    void F64(double v)
    {
        const auto u = std::bit_cast<uint64_t>(v);
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::byte>((u >> (8 * i)) & 0xFF));
    }
    void Pad(int n) { bytes.insert(bytes.end(), static_cast<size_t>(n), std::byte{0}); }

    std::vector<std::byte> bytes;
};

void Put(Out& o, const Cats::CommonHeader& h)
{
    o.U8(static_cast<uint8_t>(h.MusicType));
    o.I32(h.GameType);
    o.I32(h.VersionMajor);
    o.I32(h.VersionMinor);
    o.I32(h.Reserve1);
    o.I32(h.Reserve2);
}

template <typename Note>
void PutFlagsAndParams(Out& o, const Note& n)
{
    for (bool f : {n.Flag1, n.Flag2, n.Flag3, n.Flag4, n.Flag5, n.Flag6, n.Flag7, n.Flag8}) o.Bool(f);
    for (int32_t p : {n.Param1, n.Param2, n.Param3, n.Param4, n.Param5, n.Param6, n.Param7, n.Param8}) o.I32(p);
}

void Put(Out& o, const Cats::LiveNote& n)
{
    o.U8(static_cast<uint8_t>(n.Type));
    o.I32(n.Time);
    o.I32(n.Lane);
    o.I32(n.Prev);
    o.I32(n.Next);
    PutFlagsAndParams(o, n);
    o.I32(n.SoundID);
}

void Put(Out& o, const Cats::MiniGameNote& n)
{
    o.U8(static_cast<uint8_t>(n.Type));
    o.I32(n.Time);
    o.I32(n.Lane);
    o.I32(n.Angle);
    o.I32(n.Prev);
    o.I32(n.Next);
    PutFlagsAndParams(o, n);
    o.I32(n.SoundID);
}

void Put(Out& o, const Cats::Bpm& b)
{
    o.I32(b.Time);
    // Brings the double to offset 8 of the 24-byte record.
    o.Pad(4);
    o.F64(b.BpmValue);
    o.I32(b.BeatValue);
    o.I32(b.DenomValue);
}

void Put(Out& o, const Cats::Zone& z)
{
    o.I32(z.Time1);
    o.I32(z.Time2);
    o.F64(z.Parameter);
    o.I32(z.Type);
    // Fills the record up to 24 bytes, so the next zone's double is aligned again.
    o.Pad(4);
}

template <typename Level>
std::vector<std::byte> Write(const Level& level)
{
    Out o;
    Put(o, level.commonHeader);
    o.I32(static_cast<int32_t>(level.notes.size()));
    o.I32(static_cast<int32_t>(level.bpm.size()));
    o.I32(static_cast<int32_t>(level.zones.size()));
    for (const auto& n : level.notes) Put(o, n);
    for (const auto& b : level.bpm) Put(o, b);
    for (const auto& z : level.zones) Put(o, z);
    return std::move(o.bytes);
}

}  // namespace

std::vector<std::byte> WriteLevel(const LiveLevelData& level) { return Write(level); }
std::vector<std::byte> WriteLevel(const MiniGameLevelData& level) { return Write(level); }

}  // namespace levelgen
