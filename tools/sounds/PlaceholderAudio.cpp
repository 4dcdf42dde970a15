#include "sounds/PlaceholderAudio.h"

#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <system_error>

namespace tn_tools {
namespace {

int64_t FrameCount(const SoundRecipe& recipe) { return std::llround(recipe.seconds * recipe.sampleRate); }

void Fill(std::vector<float>& out, int64_t frame, int channels, float value)
{
    for (int c = 0; c < channels; ++c) out[static_cast<size_t>(frame * channels + c)] = value;
}

}  // namespace

std::vector<float> MakeTone(const SoundRecipe& recipe)
{
    int64_t frames = FrameCount(recipe);
    std::vector<float> out(static_cast<size_t>(frames * recipe.channels));
    for (int64_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / recipe.sampleRate;
        Fill(out, i, recipe.channels,
             recipe.amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * recipe.frequency * t)));
    }
    return out;
}

std::vector<float> MakeClicks(const SoundRecipe& recipe)
{
    constexpr double kClickSeconds = 0.03;
    int64_t frames = FrameCount(recipe);
    std::vector<float> out(static_cast<size_t>(frames * recipe.channels));
    for (int64_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / recipe.sampleRate;
        double since = std::fmod(t, recipe.clickInterval);
        if (since >= kClickSeconds) continue;
        double envelope = 1.0 - since / kClickSeconds;
        Fill(out, i, recipe.channels,
             recipe.amplitude * static_cast<float>(envelope * std::sin(2 * std::numbers::pi * recipe.frequency * since)));
    }
    return out;
}

std::vector<float> MakeSound(const SoundRecipe& recipe)
{
    return recipe.clickInterval > 0 ? MakeClicks(recipe) : MakeTone(recipe);
}

std::string WriteSound(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate,
                       int channels)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    auto ext = path.extension().string();
    if (ext == ".wav") {
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    } else if (ext == ".ogg") {
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    } else {
        return "unknown sound format '" + ext + "' (use .wav or .ogg)";
    }
    if (channels < 1 || samples.size() % static_cast<size_t>(channels) != 0) return "bad channel count";
    SNDFILE* sf = sf_open(path.string().c_str(), SFM_WRITE, &info);
    if (!sf) return path.string() + ": " + sf_strerror(nullptr);
    if (ext == ".ogg") {
        double quality = 0.4;
        sf_command(sf, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    }
    auto frames = static_cast<sf_count_t>(samples.size() / static_cast<size_t>(channels));
    sf_count_t written = frames > 0 ? sf_writef_float(sf, samples.data(), frames) : 0;
    std::string error = written == frames ? std::string() : path.string() + ": " + sf_strerror(sf);
    sf_close(sf);
    return error;
}

const std::vector<PlaceholderFile>& PlaceholderSet()
{
    auto se = [](double hz, double seconds) { return SoundRecipe{hz, seconds, 44100, 1, 0, 0.4f}; };
    auto bgm = [](double hz, double interval) { return SoundRecipe{hz, 8.0, 44100, 2, interval, 0.3f}; };
    auto voice = [](double hz) { return SoundRecipe{hz, 0.9, 44100, 1, 0, 0.45f}; };
    static const std::vector<PlaceholderFile> set{
        {"se_yes.wav", se(880, 0.15)},
        {"se_no.wav", se(440, 0.15)},
        {"se_push.wav", se(660, 0.08)},
        {"se_tab.wav", se(990, 0.08)},
        {"se_window_open.wav", se(523.25, 0.2)},
        {"se_window_close.wav", se(392, 0.2)},
        {"se_window_error.wav", se(220, 0.35)},
        {"se_get_frp.wav", se(1174.66, 0.25)},
        {"bgm_home_morning.ogg", bgm(784, 0.5)},
        {"bgm_home_afternoon.ogg", bgm(659.25, 0.6)},
        {"bgm_home_night.ogg", bgm(523.25, 0.75)},
        {"bgm_title.ogg", bgm(587.33, 0.4)},
        {"se_title_tap.wav", se(1318.51, 0.3)},
        // The title calls: one voice a cat, each at its own pitch.
        {"voice_title_call_0.wav", voice(392)},
        {"voice_title_call_1.wav", voice(440)},
        {"voice_title_call_2.wav", voice(493.88)},
        {"voice_title_call_3.wav", voice(523.25)},
        {"voice_title_call_4.wav", voice(587.33)},
    };
    return set;
}

std::string WritePlaceholderSet(const std::filesystem::path& dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return dir.string() + ": " + ec.message();
    for (auto& file : PlaceholderSet()) {
        auto error = WriteSound(dir / file.name, MakeSound(file.recipe), file.recipe.sampleRate, file.recipe.channels);
        if (!error.empty()) return error;
    }
    return {};
}

}  // namespace tn_tools
