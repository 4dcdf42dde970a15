#pragma once
// Placeholder sounds: tones and clicks of exact length, written as WAV
// (16-bit PCM) or Ogg Vorbis by the file's extension.
//
//   auto samples = tn_tools::MakeTone({.frequency = 440, .seconds = 2});
//   auto error = tn_tools::WriteSound("a.ogg", samples, 44100, 1);

#include <filesystem>
#include <string>
#include <vector>

namespace tn_tools {

struct SoundRecipe {
    double frequency = 440;   // Hz of the tone, or of each click
    double seconds = 1;
    int sampleRate = 44100;
    int channels = 1;
    double clickInterval = 0; // 0: a steady tone; else a click every so many seconds
    float amplitude = 0.5f;
};

// Interleaved samples: round(seconds × sampleRate) frames, each channel alike.
std::vector<float> MakeTone(const SoundRecipe& recipe);
// Short decaying bursts of the tone, one every clickInterval seconds.
std::vector<float> MakeClicks(const SoundRecipe& recipe);
std::vector<float> MakeSound(const SoundRecipe& recipe);

// A song's placeholder tune, mono: a click on every beat (a higher one at
// each bar's start) over a soft melody that changes on every beat, so that
// the beat a player hears is the chart's. Each tempo holds from its start
// to the next one's; beat 0 is at the first tempo's start.
struct TuneTempo {
    double start = 2;  // seconds from the beginning of the clip
    double bpm = 120;
};
struct TuneRecipe {
    std::vector<TuneTempo> tempos{TuneTempo{}};
    double seconds = 60;
    int sampleRate = 22050;
    int beatsPerBar = 4;
    float amplitude = 0.4f;
};
std::vector<float> MakeBeatTune(const TuneRecipe& recipe);

// Writes the samples; ".wav" or ".ogg". Returns an error text, empty on success.
std::string WriteSound(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate,
                       int channels);

struct PlaceholderFile {
    std::string name;  // file name with extension
    SoundRecipe recipe;
};
// The app's placeholder set: the button and window sounds, the home music
// and the rhythm game's common sounds and voices.
const std::vector<PlaceholderFile>& PlaceholderSet();
// The clips the songs' sound sets share (judgement sounds, calls, the cats'
// start voices): asset bundles, not shipped files.
const std::vector<PlaceholderFile>& SongSoundSet();
// Writes the set into `dir` (made when missing). Returns an error text.
std::string WritePlaceholderSet(const std::filesystem::path& dir);

}  // namespace tn_tools
