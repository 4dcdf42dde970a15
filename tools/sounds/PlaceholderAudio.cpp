/*
 * Synthesises sine tones, decaying clicks and beat-marked tunes as float samples in memory, and
 * encodes them to disk through libsndfile. A recipe fixes length, pitch and channels; MakeSound
 * turns it into interleaved samples, and WriteSound must then be given the same rate and channel
 * count, since the buffer carries neither. WritePlaceholderSet runs this path for each entry of
 * the PlaceholderSet table, while SongSoundSet and MakeBeatTune only hand their results to the
 * caller. Errors travel as text, with an empty string for success.
 */
#include "sounds/PlaceholderAudio.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <system_error>

namespace tn_tools {
namespace {

// Rounds instead of truncating, so 0.15 s at 44100 Hz gives 6615 frames even if the product comes
// out a hair below that.
int64_t FrameCount(const SoundRecipe& recipe) { return std::llround(recipe.seconds * recipe.sampleRate); }

// Frame f starts at index f * channels, so in stereo frame 10 fills samples 20 and 21. The frame
// must lie inside the buffer, as nothing here checks it.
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
        // Time comes from the frame index, not from adding up steps, so rounding errors do not
        // build up over a long clip.
        double t = static_cast<double>(i) / recipe.sampleRate;
        Fill(out, i, recipe.channels,
             recipe.amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * recipe.frequency * t)));
    }
    return out;
}

// Needs clickInterval above 0: fmod by zero yields NaN, which would pass the silence test and end
// up in the samples. MakeSound comes here only with a positive interval.
std::vector<float> MakeClicks(const SoundRecipe& recipe)
{
    constexpr double kClickSeconds = 0.03;
    int64_t frames = FrameCount(recipe);
    std::vector<float> out(static_cast<size_t>(frames * recipe.channels));
    for (int64_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / recipe.sampleRate;
        // Time since the latest click. The sine below runs on it as well, so each click starts at
        // phase zero. With an interval of 0.5, t = 1.01 gives since = 0.01 and an envelope of
        // about 0.67. An interval under 0.03 cuts each burst short with the next one.
        double since = std::fmod(t, recipe.clickInterval);
        // The frame stays silent because the vector was created full of zeros.
        if (since >= kClickSeconds) continue;
        double envelope = 1.0 - since / kClickSeconds;
        Fill(out, i, recipe.channels,
             recipe.amplitude * static_cast<float>(envelope * std::sin(2 * std::numbers::pi * recipe.frequency * since)));
    }
    return out;
}

// A negative interval counts as none and gives the steady tone.
std::vector<float> MakeSound(const SoundRecipe& recipe)
{
    return recipe.clickInterval > 0 ? MakeClicks(recipe) : MakeTone(recipe);
}

// Goes through the frames once and moves forward through the tempos as time reaches them, so these
// must be sorted by start. Each bpm must be positive and beatsPerBar must not be zero, as both are
// divided by.
std::vector<float> MakeBeatTune(const TuneRecipe& recipe)
{
    // A pentatonic walk, one note a beat; a decaying click marks each beat.
    static constexpr double kScale[] = {523.25, 587.33, 659.25, 783.99, 880.0, 783.99, 659.25, 587.33};
    constexpr double kClickSeconds = 0.04;
    const int64_t frames = std::llround(recipe.seconds * recipe.sampleRate);
    std::vector<float> out(static_cast<size_t>(frames));
    // Without tempos the clip is silence of the full length.
    if (recipe.tempos.empty()) return out;
    size_t tempo = 0;
    int64_t beatsBefore = 0;  // beats of the tempos before the current one
    for (int64_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / recipe.sampleRate;
        // A loop, not an if, so that several tempos starting within one frame are all passed and
        // their beats counted.
        while (tempo + 1 < recipe.tempos.size() && t >= recipe.tempos[tempo + 1].start) {
            const auto& c = recipe.tempos[tempo];
            // Carries the beat count over, so bars and melody run on across the change: 120 bpm
            // from 2 s to 10 s is 8 * 120 / 60 = 16 beats, and the new tempo opens with beat 16, a
            // bar start at four beats a bar. Rounding absorbs a change placed slightly off the
            // beat.
            beatsBefore += std::llround((recipe.tempos[tempo + 1].start - c.start) * c.bpm / 60.0);
            ++tempo;
        }
        const auto& c = recipe.tempos[tempo];
        double value = 0;
        // False only before the first tempo's start, since a later tempo becomes current once t
        // has reached it. That lead-in stays silent.
        if (t >= c.start) {
            // With start 2 and 120 bpm a beat lasts 0.5 s. At t = 3.6, sinceStart is 1.6, inTempo
            // 3 and since 0.1, so the click is over and kScale[3], 783.99 Hz, sounds alone.
            const double beat = 60.0 / c.bpm;
            const double sinceStart = t - c.start;
            const auto inTempo = static_cast<int64_t>(std::floor(sinceStart / beat));
            const int64_t beatIndex = beatsBefore + inTempo;
            const double since = sinceStart - static_cast<double>(inTempo) * beat;
            const bool barStart = beatIndex % recipe.beatsPerBar == 0;
            if (since < kClickSeconds) {
                const double hz = barStart ? 1760.0 : 1320.0;
                value += (1.0 - since / kClickSeconds) * std::sin(2 * std::numbers::pi * hz * since);
            }
            const double melody = kScale[static_cast<size_t>(beatIndex % 8)];
            // Rises over the first 10 ms of the beat and falls over its last 20 ms. The melody's
            // sine runs on t, not on since, so a note may begin or end mid-wave; the fade is zero
            // there and hides the jump.
            const double fade = std::min(1.0, since / 0.01) * std::min(1.0, (beat - since) / 0.02);
            value += 0.35 * fade * std::sin(2 * std::numbers::pi * melody * t);
        }
        // Click and melody together stay within 1.35, so the default amplitude of 0.4 peaks at
        // 0.54 or less. An amplitude above about 0.74 could pass full scale.
        out[static_cast<size_t>(i)] = recipe.amplitude * static_cast<float>(value);
    }
    return out;
}

std::string WriteSound(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate,
                       int channels)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    // The match is case-sensitive, so ".WAV" is refused. This happens before sf_open, so a wrong
    // extension creates no file.
    auto ext = path.extension().string();
    if (ext == ".wav") {
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    } else if (ext == ".ogg") {
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    } else {
        return "unknown sound format '" + ext + "' (use .wav or .ogg)";
    }
    // Testing channels first keeps the modulo from dividing by zero. The samples must make up
    // whole frames.
    if (channels < 1 || samples.size() % static_cast<size_t>(channels) != 0) return "bad channel count";
    SNDFILE* sf = sf_open(path.string().c_str(), SFM_WRITE, &info);
    // There is no handle to ask, so null fetches the error of the failed open.
    if (!sf) return path.string() + ": " + sf_strerror(nullptr);
    if (ext == ".ogg") {
        // On libsndfile's scale of 0 to 1. It has to be set before the first samples are written.
        double quality = 0.4;
        sf_command(sf, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    }
    auto frames = static_cast<sf_count_t>(samples.size() / static_cast<size_t>(channels));
    // In blocks: the Vorbis encoder does not take a long clip in one write.
    constexpr sf_count_t kBlock = 4096;
    sf_count_t written = 0;
    // 10000 frames go out as 4096, 4096 and 1808. The calls count frames, so the sample pointer
    // advances by written * channels.
    while (written < frames) {
        const sf_count_t n = std::min(kBlock, frames - written);
        const sf_count_t done = sf_writef_float(sf, samples.data() + written * channels, n);
        written += done;
        // Stopping on a short write avoids looping without progress, and leaves written below
        // frames, which yields the error text below.
        if (done != n) break;
    }
    // The text is fetched before sf_close, which frees the handle it comes from.
    std::string error = written == frames ? std::string() : path.string() + ": " + sf_strerror(sf);
    sf_close(sf);
    return error;
}

namespace {

// The training screens: their music, the voice a cat greets with, and the
// result's sounds: a jingle and a voice per cat for each band, the gauge's
// running sound per score band (faster ticks for a better score), level-up,
// all goals reached, skip.
std::vector<PlaceholderFile> WithTrainingScreenSounds(std::vector<PlaceholderFile> files)
{
    // These initialisers are positional and depend on the field order of SoundRecipe. The fifth
    // value is the click interval: 0 makes effects and voices steady tones, while the music gets
    // clicks.
    auto se = [](double hz, double seconds) { return SoundRecipe{hz, seconds, 44100, 1, 0, 0.4f}; };
    auto bgm = [](double hz, double interval) { return SoundRecipe{hz, 8.0, 44100, 2, interval, 0.3f}; };
    auto voice = [](double hz) { return SoundRecipe{hz, 0.9, 44100, 1, 0, 0.45f}; };
    const std::vector<PlaceholderFile> screens{
        {"bgm_training_select.ogg", bgm(698.46, 0.5)},
        {"bgm_training_result.ogg", bgm(783.99, 0.4)},
        {"me_training_great_success.wav", se(1046.5, 1.2)},
        {"me_training_success.wav", se(783.99, 1.0)},
        {"me_training_failure.wav", se(261.63, 1.0)},
        {"se_training_level_up.wav", se(1318.5, 0.4)},
        {"se_training_all_goal.wav", se(1567.98, 0.8)},
        {"se_training_skip.wav", se(700, 0.08)},
    };
    files.insert(files.end(), screens.begin(), screens.end());
    const double cats[] = {392, 440, 493.88, 523.25, 587.33};
    // The index picks a cat for the voices and a score band for the gauge. A cat's voices are
    // scaled from its own pitch: cat 0 greets at 392 Hz and has 588 for great success, 490 for
    // success and 294 for failure.
    for (int i = 0; i < 5; ++i) {
        const auto n = std::to_string(i);
        files.push_back({"voice_training_enter_" + n + ".wav", voice(cats[i])});
        files.push_back({"voice_training_great_success_" + n + ".wav", voice(cats[i] * 1.5)});
        files.push_back({"voice_training_success_" + n + ".wav", voice(cats[i] * 1.25)});
        files.push_back({"voice_training_failure_" + n + ".wav", voice(cats[i] * 0.75)});
        // The interval grows from 0.06 s to 0.18 s, so in 0.6 s index 0 ticks ten times and index
        // 4 four times.
        files.push_back({"se_training_gauge_" + n + ".wav", SoundRecipe{880, 0.6, 44100, 1, 0.06 + 0.03 * i, 0.35f}});
    }
    return files;
}

}  // namespace

// The table is built on the first call and kept for the rest of the program, so the reference
// stays valid. Names should be unique, as the entries are written into one folder and a repeated
// name would replace the earlier file.
const std::vector<PlaceholderFile>& PlaceholderSet()
{
    auto se = [](double hz, double seconds) { return SoundRecipe{hz, seconds, 44100, 1, 0, 0.4f}; };
    auto bgm = [](double hz, double interval) { return SoundRecipe{hz, 8.0, 44100, 2, interval, 0.3f}; };
    auto voice = [](double hz) { return SoundRecipe{hz, 0.9, 44100, 1, 0, 0.45f}; };
    static const std::vector<PlaceholderFile> set = WithTrainingScreenSounds({
        {"se_yes.wav", se(880, 0.15)},
        {"se_no.wav", se(440, 0.15)},
        {"se_push.wav", se(660, 0.08)},
        {"se_tab.wav", se(990, 0.08)},
        {"se_window_open.wav", se(523.25, 0.2)},
        {"se_window_close.wav", se(392, 0.2)},
        {"se_window_error.wav", se(220, 0.35)},
        {"se_get_frp.wav", se(1174.66, 0.25)},
        // The shop and the rewards: the present box, the missions, the pack box, the login bonus.
        {"se_box_done.wav", se(1046.5, 0.2)},
        {"se_mission_done.wav", se(987.77, 0.2)},
        {"se_gauge_up.wav", se(740, 0.3)},
        {"se_gauge_max.wav", se(1479.98, 0.4)},
        {"se_pack_start.wav", se(523.25, 0.3)},
        {"se_pack_open.wav", se(1567.98, 0.35)},
        // The login bonus: one typing sound a cat, each at its own pitch.
        {"se_login_message_0.wav", se(1567.98, 0.04)},
        {"se_login_message_1.wav", se(1661.22, 0.04)},
        {"se_login_message_2.wav", se(1760, 0.04)},
        {"se_login_message_3.wav", se(1864.66, 0.04)},
        {"se_login_message_4.wav", se(1975.53, 0.04)},
        {"se_login_text_change.wav", se(880, 0.15)},
        {"se_login_reward_change.wav", se(1318.51, 0.12)},
        {"bgm_shop.ogg", bgm(698.46, 0.45)},
        {"bgm_login_bonus.ogg", bgm(880, 0.35)},
        {"voice_shop_enter_0.wav", voice(415.3)},
        {"voice_shop_enter_1.wav", voice(466.16)},
        {"voice_shop_enter_2.wav", voice(554.37)},
        // The home screen: its music by the time of day and a greeting a cat.
        {"voice_home_enter_0.wav", voice(440)},
        {"voice_home_enter_1.wav", voice(493.88)},
        {"voice_home_enter_2.wav", voice(554.37)},
        {"voice_home_enter_3.wav", voice(587.33)},
        {"voice_home_enter_4.wav", voice(659.25)},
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
        // The profile's confirmation: each cat speaks on opening, on OK and on cancel.
        {"voice_profile_confirm_0.wav", voice(392)},
        {"voice_profile_confirm_1.wav", voice(440)},
        {"voice_profile_confirm_2.wav", voice(493.88)},
        {"voice_profile_confirm_3.wav", voice(523.25)},
        {"voice_profile_confirm_4.wav", voice(587.33)},
        {"voice_profile_yes_0.wav", voice(523.25)},
        {"voice_profile_yes_1.wav", voice(587.33)},
        {"voice_profile_yes_2.wav", voice(659.25)},
        {"voice_profile_yes_3.wav", voice(698.46)},
        {"voice_profile_yes_4.wav", voice(783.99)},
        {"voice_profile_no_0.wav", voice(293.66)},
        {"voice_profile_no_1.wav", voice(329.63)},
        {"voice_profile_no_2.wav", voice(369.99)},
        {"voice_profile_no_3.wav", voice(392)},
        {"voice_profile_no_4.wav", voice(440)},
        // The settings: heard after a sound-effect or voice volume change.
        {"se_volume_check.wav", se(1046.5, 0.15)},
        {"voice_volume_check.wav", voice(466.16)},
        // The rhythm game: play and result sounds common to every song.
        {"live_start.wav", se(698.46, 0.4)},
        {"live_finish.wav", se(1046.5, 0.6)},
        {"live_tap.wav", se(1200, 0.05)},
        {"live_hold_start.wav", se(600, 1.0)},
        {"live_hold_end.wav", se(900, 0.08)},
        {"live_special_tap.wav", se(1568, 0.2)},
        {"live_cutin.wav", se(783.99, 0.5)},
        {"live_cutin_voice.wav", se(349.23, 0.6)},
        {"live_achieve.wav", se(1318.5, 0.5)},
        {"live_countdown.wav", se(1000, 0.12)},
        {"live_result_bgm.ogg", bgm(587.33, 0.5)},
        {"live_success.wav", se(1046.5, 0.7)},
        {"live_failure.wav", se(261.63, 0.7)},
        {"live_combo_step.wav", se(1500, 0.03)},
        {"live_combo_end.wav", se(1760, 0.15)},
        {"live_full_combo.wav", se(1396.9, 0.5)},
        {"live_full_perfect.wav", se(1661.2, 0.5)},
        {"live_skip.wav", se(700, 0.08)},
        {"live_voice_success.wav", se(392, 0.5)},
        {"live_voice_failure.wav", se(196, 0.5)},
        // The song select: the list settling on a panel, the play button, the greetings.
        {"live_select_panel.wav", se(880, 0.06)},
        {"live_select_start.wav", se(1174.66, 0.4)},
        {"live_select_voice_0.wav", voice(466.16)},
        {"live_select_voice_1.wav", voice(554.37)},
    });
    return set;
}

// Built once and kept, like PlaceholderSet, but at 22050 Hz, so a clip has half the frames: one
// second is 22050. WritePlaceholderSet does not write these.
const std::vector<PlaceholderFile>& SongSoundSet()
{
    auto se = [](double hz, double seconds) { return SoundRecipe{hz, seconds, 22050, 1, 0, 0.4f}; };
    static const std::vector<PlaceholderFile> set{
        {"live_tap_perfect.wav", se(1400, 0.05)},
        {"live_hold_perfect.wav", se(700, 1.0)},
        {"live_end_hold_perfect.wav", se(1050, 0.1)},
        {"live_start_hold_perfect.wav", se(800, 0.1)},
        {"live_call_1.wav", se(330, 0.3)},
        {"live_call_2.wav", se(370, 0.3)},
        {"live_call_3.wav", se(415, 0.3)},
        {"live_voice_tove.wav", se(440, 0.4)},
        {"live_voice_orla.wav", se(494, 0.4)},
        {"live_voice_nanse.wav", se(523, 0.4)},
        {"live_voice_pell.wav", se(587, 0.4)},
        {"live_voice_kelda.wav", se(659, 0.4)},
    };
    return set;
}

// Stops at the first failure and returns its text; files written before it stay in the folder.
std::string WritePlaceholderSet(const std::filesystem::path& dir)
{
    std::error_code ec;
    // The error_code form reports failure without throwing, and a folder that already exists is no
    // error.
    std::filesystem::create_directories(dir, ec);
    if (ec) return dir.string() + ": " + ec.message();
    for (auto& file : PlaceholderSet()) {
        auto error = WriteSound(dir / file.name, MakeSound(file.recipe), file.recipe.sampleRate, file.recipe.channels);
        if (!error.empty()) return error;
    }
    return {};
}

}  // namespace tn_tools
