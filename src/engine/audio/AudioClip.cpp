/*
 * Turns encoded sound data into clips of interleaved float samples, using libsndfile over a block
 * of memory. LoadFile reads a whole file and passes it to Decode, which rejects empty and cut
 * data, checks the header's figures, reads the samples and hands them to Create. Create is the
 * gate to the constructor, which relies on its range checks. Failures in loading come back as a
 * null clip with an error text, while Create and CreateSilent give only nullptr.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include <fmt/format.h>

namespace engine::audio {
namespace {

constexpr int kMinFrequency = 1000;
constexpr int kMaxFrequency = 384000;

// libsndfile's virtual I/O over a byte span.
struct MemoryFile {
    // A view, not a copy: the caller's bytes must stay alive until the sound is closed.
    std::span<const std::byte> bytes;
    sf_count_t position = 0;
};

sf_count_t GetLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }

// Moves the read position for libsndfile. A target equal to the size is allowed, as that is the
// end of the data; one outside the range returns -1 and leaves the position as it was.
sf_count_t Seek(sf_count_t offset, int whence, void* user)
{
    auto* file = static_cast<MemoryFile*>(user);
    sf_count_t size = static_cast<sf_count_t>(file->bytes.size());
    sf_count_t target = 0;
    switch (whence) {
    case SEEK_SET: target = offset; break;
    case SEEK_CUR: target = file->position + offset; break;
    case SEEK_END: target = size + offset; break;
    default: return -1;
    }
    if (target < 0 || target > size) return -1;
    file->position = target;
    return target;
}

sf_count_t Read(void* out, sf_count_t count, void* user)
{
    auto* file = static_cast<MemoryFile*>(user);
    sf_count_t size = static_cast<sf_count_t>(file->bytes.size());
    // Limits the read to what is left: with 10 bytes remaining, a request for 64 copies 10, and at
    // the end the result is 0. A negative count is treated as 0.
    sf_count_t n = std::clamp<sf_count_t>(size - file->position, 0, std::max<sf_count_t>(count, 0));
    if (n > 0) std::memcpy(out, file->bytes.data() + file->position, static_cast<size_t>(n));
    file->position += n;
    return n;
}

// The sound is opened for reading only; this fills the write slot of the callback table and
// reports nothing written.
sf_count_t Write(const void*, sf_count_t, void*) { return 0; }

sf_count_t Tell(void* user) { return static_cast<MemoryFile*>(user)->position; }

AudioClipLoad Failure(std::string error) { return AudioClipLoad{nullptr, std::move(error)}; }

// Puts the first byte lowest whatever the machine's byte order: 10 02 00 00 in hexadecimal gives
// 0x210, or 528. The caller must make sure four bytes are present at the offset.
uint32_t ReadLe32(std::span<const std::byte> bytes, size_t at)
{
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return v;
}

// libsndfile reads a cut WAV file as a shorter sound without complaint, so
// the data chunk's declared size is checked against the bytes present.
// Streaming writers that leave the size unknown (0 or all ones) pass.
bool IsCutWav(std::span<const std::byte> bytes)
{
    auto tag = [&](size_t at, const char* id) {
        return at + 4 <= bytes.size() && std::memcmp(bytes.data() + at, id, 4) == 0;
    };
    // Other formats, and data too short to hold both tags, count as not cut and are left to
    // libsndfile to judge.
    if (!tag(0, "RIFF") || !tag(8, "WAVE")) return false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        uint32_t size = ReadLe32(bytes, at + 4);
        if (tag(at, "data")) {
            if (size == 0 || size == 0xFFFFFFFFu) return false;
            // With the data chunk at offset 36 of a 544-byte file, 500 bytes follow its header, so
            // a declared size of 1000 means the file is cut.
            return size > bytes.size() - (at + 8);
        }
        // RIFF chunks are padded to an even length: a chunk of size 5 advances by 8 + 5 + 1 = 14
        // bytes. Without the pad byte the next tag would be missed.
        at += 8 + static_cast<size_t>(size) + (size & 1u);
    }
    return true;  // no data chunk within the bytes
}

}  // namespace

// Expects arguments Create has checked, since it divides by the channel count. The frame count is
// taken from the vector's size, so it must be initialised before the samples are moved out;
// members initialise in the order the class declares them.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> data)
    : name_(std::move(name)),
      frequency_(frequency),
      channels_(channels),
      frames_(static_cast<int64_t>(data.size()) / channels),
      data_(std::move(data))
{
}

AudioClipPtr AudioClip::Create(std::string name, int frequency, int channels, std::vector<float> samples)
{
    if (frequency < kMinFrequency || frequency > kMaxFrequency) return nullptr;
    if (channels < 1 || channels > kMaxChannels) return nullptr;
    // A partial last frame is refused: 7 samples cannot be stereo. The channel check above keeps
    // this from dividing by zero.
    if (samples.size() % static_cast<size_t>(channels) != 0) return nullptr;
    if (static_cast<int64_t>(samples.size()) > kMaxSamples) return nullptr;
    return AudioClipPtr(new AudioClip(std::move(name), frequency, channels, std::move(samples)));
}

AudioClipPtr AudioClip::CreateSilent(std::string name, int frequency, int channels, int64_t frames)
{
    if (frames < 0 || channels < 1 || channels > kMaxChannels || frames * channels > kMaxSamples) return nullptr;
    // The vector starts zeroed, which is silence; 48000 stereo frames make 96000 samples. Create
    // checks the frequency.
    return Create(std::move(name), frequency, channels, std::vector<float>(static_cast<size_t>(frames * channels)));
}

AudioClipLoad AudioClip::Decode(std::span<const std::byte> bytes, std::string name)
{
    if (bytes.empty()) return Failure(fmt::format("sound '{0}': the data is empty", name));

    if (IsCutWav(bytes)) return Failure(fmt::format("sound '{0}': damaged or truncated data (WAV cut short)", name));

    MemoryFile file{bytes};
    SF_VIRTUAL_IO io{GetLength, Seek, Read, Write, Tell};
    SF_INFO info{};
    SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &file);
    // There is no handle after a failed open, so the reason is asked for with a null one.
    if (!sf) return Failure(fmt::format("sound '{0}': not a readable sound file ({1})", name, sf_strerror(nullptr)));

    // Closes the sound on each return below. The I/O table and memory file are declared earlier
    // and so outlive it.
    struct Closer {
        SNDFILE* sf;
        ~Closer() { sf_close(sf); }
    } closer{sf};

    if (info.samplerate < kMinFrequency || info.samplerate > kMaxFrequency)
        return Failure(fmt::format("sound '{0}': unsupported sample rate {1}", name, info.samplerate));
    if (info.channels < 1 || info.channels > kMaxChannels)
        return Failure(fmt::format("sound '{0}': unsupported channel count {1}", name, info.channels));
    // Dividing the limit avoids multiplying an unchecked frame count, which could overflow; it
    // also bounds the allocation below.
    if (info.frames < 0 || info.frames > kMaxSamples / info.channels)
        return Failure(fmt::format("sound '{0}': damaged header (frame count {1})", name, info.frames));

    std::vector<float> data(static_cast<size_t>(info.frames * info.channels));
    // Counts frames, not samples, so the result compares directly with the header's frame count. A
    // sound with no frames skips the read and yields an empty clip.
    sf_count_t read = data.empty() ? 0 : sf_readf_float(sf, data.data(), info.frames);
    if (sf_error(sf) != SF_ERR_NO_ERROR)
        return Failure(fmt::format("sound '{0}': damaged data ({1})", name, sf_strerror(sf)));
    if (read != info.frames)
        return Failure(fmt::format("sound '{0}': damaged or truncated data ({1} of {2} frames)", name, read,
                                   info.frames));

    auto clip = Create(std::move(name), info.samplerate, info.channels, std::move(data));
    if (!clip) return Failure("sound: decoded data out of range");
    return AudioClipLoad{std::move(clip), {}};
}

AudioClipLoad AudioClip::LoadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return Failure(fmt::format("sound file '{0}' cannot be opened", path.string()));
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Failure(fmt::format("sound file '{0}' cannot be read", path.string()));
    // The clip is named after the file without its extension: "hit.wav" becomes "hit".
    auto result = Decode(std::as_bytes(std::span(raw)), path.stem().string());
    if (!result) result.error = fmt::format("{0} (file '{1}')", result.error, path.string());
    return result;
}

}  // namespace engine::audio
