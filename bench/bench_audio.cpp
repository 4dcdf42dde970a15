// The cost of mixing: N sources playing at once into one output buffer of
// 256 frames at 48 kHz stereo (5.33 ms of sound). "pct_of_buffer" is the
// time a mix takes in per cent of the time the buffer lasts.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

using namespace engine::audio;

namespace {

constexpr int kFrames = 256;
constexpr int kRate = 48000;

// Builds a sine wave with the same sample in every channel. Samples are interleaved: in stereo,
// frame 3 fills elements 6 and 7. Ten seconds of stereo at 44100 Hz make 441,000 frames, or
// 882,000 floats.
AudioClipPtr Tone(int rate, int channels, double seconds, double hz)
{
    auto frames = static_cast<size_t>(seconds * rate);
    std::vector<float> data(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            data[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                0.1f * static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return AudioClip::Create("tone", rate, channels, std::move(data));
}

// args: sources, clip rate, clip channels
void BM_MixSources(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    const auto clipRate = static_cast<int>(state.range(1));
    const auto clipChannels = static_cast<int>(state.range(2));

    AudioConfiguration config;
    config.sampleRate = kRate;
    config.dspBufferSize = kFrames;
    AudioSystem audio(std::make_unique<SilentAudioBackend>(SilentAudioBackend::ClockMode::Manual), config);
    AudioMixerDescription d;
    d.name = "Bench";
    d.groups = {"Master/SE_Group/SE_MENU"};
    d.parameters = {{"SeGroupVolume", "Master/SE_Group"}};
    auto mixer = audio.CreateMixer(d);
    // The parameter belongs to SE_Group, the parent of the SE_MENU group the sources play into, so
    // the mix includes a volume set higher up the group path.
    mixer->SetFloat("SeGroupVolume", -6);
    auto group = mixer->FindMatchingGroups("SE_MENU").front();

    std::vector<std::unique_ptr<AudioSource>> sources;
    for (int i = 0; i < count; ++i) {
        auto source = std::make_unique<AudioSource>();
        // Each source gets a clip and a pitch of its own: source 0 plays 220 Hz, source 15 plays
        // 520 Hz and source 70 plays 1620 Hz.
        source->SetClip(Tone(clipRate, clipChannels, 10.0, 220.0 + 20 * i));
        source->SetOutputAudioMixerGroup(group);
        // Ten seconds are used up after 1,875 buffers of 256 frames at 48 kHz. Without looping,
        // longer runs would go on to time sources that have ended.
        source->SetLoop(true);
        source->SetVolume(0.8f);
        source->Play();
        sources.push_back(std::move(source));
    }

    // Allocated once, outside the loop, so that only the mixing is timed.
    std::vector<float> out(static_cast<size_t>(kFrames * config.Channels()));
    double spent = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        audio.Render(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
        // Makes the compiler treat the samples as written before the clock is read again.
        benchmark::ClobberMemory();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // UseManualTime below makes the benchmark report this figure, so each iteration has to set
        // it.
        state.SetIterationTime(seconds);
        spent += seconds;
    }
    const double bufferSeconds = static_cast<double>(kFrames) / kRate;
    // The mean time of a mix over the buffer's length: a mean of 53.3 µs against 5,333 µs gives 1
    // per cent.
    state.counters["pct_of_buffer"] = 100.0 * spent / (static_cast<double>(state.iterations()) * bufferSeconds);
}

}  // namespace

// The first row has clips at the output rate, the second at another rate, and the third makes
// those mono. The last differs from the second only in its number of sources, which shows how the
// cost grows with them.
BENCHMARK(BM_MixSources)
    ->ArgNames({"sources", "clip_rate", "clip_channels"})
    ->Args({16, 48000, 2})
    ->Args({16, 44100, 2})
    ->Args({16, 44100, 1})
    ->Args({71, 44100, 2})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
