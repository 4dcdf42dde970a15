#pragma once
// AudioClip: decoded sound data (interleaved float samples) with its
// frequency, channel count and length. A clip never changes once made, so the
// mixing thread may read it while the main thread holds it; clips are shared
// through AudioClipPtr and compared by reference.
//
//   auto loaded = engine::audio::AudioClip::LoadFile("content/sounds/se_push.wav");
//   if (!loaded) engine::Log::Error("{0}", loaded.error);
//   source->SetClip(loaded.clip);
//
//   // a clip made in code (tests, tones)
//   auto clip = engine::audio::AudioClip::CreateSilent("ten seconds", 8000, 1, 80000);
//
// Decoding goes through libsndfile: WAV and Ogg Vorbis (and the other formats
// it reads). A missing, damaged or truncated file gives an error text, never a
// half-filled clip.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine::audio {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

struct AudioClipLoad {
    AudioClipPtr clip;  // nullptr on failure
    std::string error;  // why it failed; empty on success
    explicit operator bool() const { return clip != nullptr; }
};

class AudioClip {
public:
    // Decoded data above this many samples (all channels) is refused as damaged.
    static constexpr int64_t kMaxSamples = int64_t{1} << 27;  // 512 MiB of floats
    static constexpr int kMaxChannels = 8;

    /* MAKING */
    // `samples` is interleaved, `channels` values per frame. Returns nullptr
    // when the frequency or channel count is out of range or the sample count
    // is not a whole number of frames.
    static AudioClipPtr Create(std::string name, int frequency, int channels, std::vector<float> samples);
    // A clip of `frames` frames of silence.
    static AudioClipPtr CreateSilent(std::string name, int frequency, int channels, int64_t frames);
    // Decodes an encoded file held in memory (WAV, Ogg Vorbis, ...). `name`
    // names the clip and appears in errors.
    static AudioClipLoad Decode(std::span<const std::byte> bytes, std::string name);
    // Reads and decodes a file; the clip is named after the file's stem.
    static AudioClipLoad LoadFile(const std::filesystem::path& path);

    /* FACTS */
    const std::string& Name() const { return name_; }
    int Frequency() const { return frequency_; }
    int Channels() const { return channels_; }
    // Frames (one sample per channel each).
    int64_t Samples() const { return frames_; }
    // Seconds: Samples() / Frequency().
    double Length() const { return static_cast<double>(frames_) / frequency_; }

    /* DATA */
    // Interleaved samples, Samples() × Channels() values in -1..1.
    const std::vector<float>& Data() const { return data_; }

private:
    AudioClip(std::string name, int frequency, int channels, std::vector<float> data);

    std::string name_;
    int frequency_;
    int channels_;
    int64_t frames_;
    std::vector<float> data_;
};

}  // namespace engine::audio
