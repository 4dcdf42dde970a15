/*
 * Checks that clips load from sound files with the right shape, that bad files give a telling
 * error, and that clips built in memory are validated. Good files come from the placeholder sound
 * tool; damaged ones are made by reading a good file's bytes, cutting or altering them and writing
 * them back. A load yields a clip or an error text, and the tests look at both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "sounds/PlaceholderAudio.h"
#include "support/TempDir.h"

using engine::audio::AudioClip;

namespace {

// Reads the bytes unchanged in binary mode. A file that cannot be opened gives an empty vector,
// not an error.
std::vector<char> ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream closes on return, so the file is complete before a clip is loaded from it.
void WriteAll(const std::filesystem::path& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(AudioClip, FilesMadeByTheToolLoadWithTheirLengthAndSampleCount)
{
    struct Case {
        std::string file;
        tn_tools::SoundRecipe recipe;
    };
    const Case cases[] = {
        {"tone.wav", {440, 1.5, 44100, 1, 0, 0.5f}},
        {"clicks.ogg", {660, 2.0, 48000, 2, 0.25, 0.5f}},
        {"short.ogg", {880, 0.1, 22050, 1, 0, 0.5f}},
    };
    tn_test::TempDir dir;
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto samples = tn_tools::MakeSound(c.recipe);
        ASSERT_EQ(tn_tools::WriteSound(dir / c.file, samples, c.recipe.sampleRate, c.recipe.channels), "");

        auto loaded = AudioClip::LoadFile(dir / c.file);
        ASSERT_TRUE(loaded) << loaded.error;
        auto& clip = *loaded.clip;
        // Rounded, because a product such as 0.1 × 22050 may land just beside 2205 in floating
        // point, and truncation could then lose a frame.
        int64_t frames = std::llround(c.recipe.seconds * c.recipe.sampleRate);
        EXPECT_EQ(clip.Name(), std::filesystem::path(c.file).stem().string());
        EXPECT_EQ(clip.Frequency(), c.recipe.sampleRate);
        EXPECT_EQ(clip.Channels(), c.recipe.channels);
        EXPECT_EQ(clip.Samples(), frames);
        EXPECT_NEAR(clip.Length(), c.recipe.seconds, 1e-9);
        // Samples() counts frames, while the data holds one value per channel: the stereo case has
        // 96000 frames and 192000 values.
        ASSERT_EQ(clip.Data().size(), static_cast<size_t>(frames * c.recipe.channels));
        // The sound survives the trip: the peak is the tone's amplitude.
        float peak = 0;
        for (float v : clip.Data()) peak = std::max(peak, std::fabs(v));
        // The tolerance leaves room for what encoding changes in the waveform.
        EXPECT_NEAR(peak, c.recipe.amplitude, 0.05f);
    }
}

TEST(AudioClip, MissingDamagedAndTruncatedFilesGiveAClearError)
{
    tn_test::TempDir dir;
    tn_tools::SoundRecipe recipe{440, 1.0, 44100, 1, 0, 0.5f};
    // These must be hard assertions: the slices below index into the bytes and would run past the
    // end of an empty file.
    ASSERT_EQ(tn_tools::WriteSound(dir / "good.wav", tn_tools::MakeSound(recipe), 44100, 1), "");
    ASSERT_EQ(tn_tools::WriteSound(dir / "good.ogg", tn_tools::MakeSound(recipe), 44100, 1), "");
    auto wav = ReadAll(dir / "good.wav");
    auto ogg = ReadAll(dir / "good.ogg");

    WriteAll(dir / "empty.wav", {});
    WriteAll(dir / "noise.wav", std::vector<char>(4000, '\x5a'));
    // 44 bytes is the usual length of a plain WAV header, so this file announces samples and holds
    // none.
    WriteAll(dir / "header-only.wav", std::vector<char>(wav.begin(), wav.begin() + 44));
    WriteAll(dir / "cut.wav", std::vector<char>(wav.begin(), wav.begin() + static_cast<ptrdiff_t>(wav.size() / 2)));
    WriteAll(dir / "cut.ogg", std::vector<char>(ogg.begin(), ogg.begin() + static_cast<ptrdiff_t>(ogg.size() / 2)));
    auto garbled = ogg;
    // Leaves the first 200 bytes alone, so the file still begins like a good one, then changes
    // bytes 200, 207, 214 and so on. XOR with a non-zero value is sure to change a byte.
    for (size_t i = 200; i < garbled.size(); i += 7) garbled[i] = static_cast<char>(garbled[i] ^ 0x5a);
    WriteAll(dir / "garbled.ogg", garbled);

    struct Case {
        std::string file;
        std::string expected;  // part of the error
    };
    const Case cases[] = {
        {"missing.wav", "cannot be opened"},
        {"empty.wav", "empty"},
        {"noise.wav", "not a readable sound file"},
        {"header-only.wav", "truncated"},
        {"cut.wav", "truncated"},
        {"cut.ogg", "not a readable sound file"},
        {"garbled.ogg", "not a readable sound file"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto loaded = AudioClip::LoadFile(dir / c.file);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(loaded.clip, nullptr);
        EXPECT_NE(loaded.error.find(c.expected), std::string::npos) << loaded.error;
        // The message must also name the file, so that a log line is enough to find it.
        EXPECT_NE(loaded.error.find(c.file), std::string::npos) << loaded.error;
    }
}

TEST(AudioClip, MadeInCodeChecksItsShape)
{
    // Three values cannot be shared out evenly over two channels.
    EXPECT_EQ(AudioClip::Create("odd", 44100, 2, std::vector<float>(3)), nullptr);
    EXPECT_EQ(AudioClip::Create("rate", 10, 1, std::vector<float>(3)), nullptr);
    EXPECT_EQ(AudioClip::Create("channels", 44100, 0, {}), nullptr);
    // The length is given in frames, not values: 80000 / 8000 Hz is 10 seconds, whatever the
    // channel count.
    auto clip = AudioClip::CreateSilent("ten", 8000, 2, 80000);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Samples(), 80000);
    EXPECT_DOUBLE_EQ(clip->Length(), 10.0);
}
