/*
 * Plays the mix on a sound device through SDL. Open starts the audio subsystem, then a device, and
 * unpauses it last; from then on SDL calls back for each buffer and the callback forwards the
 * request to the stored render function. Close undoes whichever of these steps were reached, so it
 * serves reopening, a failed Open and destruction alike.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <fmt/format.h>

namespace engine::audio {
namespace {

class SdlAudioBackend final : public AudioBackend {
public:
    ~SdlAudioBackend() override { Close(); }

    std::string_view Name() const override { return "sdl"; }

    bool Open(const AudioConfiguration& wanted, RenderFunction render, AudioConfiguration& obtained,
              std::string& error) override
    {
        Close();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = fmt::format("SDL audio: {0}", SDL_GetError());
            return false;
        }
        // Tracked apart from device_, because the subsystem can be up while the device fails to
        // open, and Close must then still quit it.
        initialized_ = true;
        render_ = std::move(render);

        SDL_AudioSpec want{};
        want.freq = wanted.sampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = static_cast<Uint8>(wanted.Channels());
        want.samples = static_cast<Uint16>(wanted.dspBufferSize);
        want.callback = &SdlAudioBackend::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to what the device takes, so the
        // mix always runs at the wanted rate, channel count and buffer size.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            // The message is fetched before Close, whose own SDL calls could replace it.
            error = fmt::format("SDL audio device: {0}", SDL_GetError());
            Close();
            return false;
        }
        channels_ = have.channels;
        obtained = wanted;
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    void Close() override
    {
        // The device closes before render_ is cleared; otherwise a callback still running could
        // call an empty function.
        if (device_ != 0) {
            SDL_CloseAudioDevice(device_);  // waits for a running callback
            device_ = 0;
        }
        if (initialized_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            initialized_ = false;
        }
        render_ = nullptr;
    }

private:
    static void Callback(void* user, Uint8* stream, int length)
    {
        auto* self = static_cast<SdlAudioBackend*>(user);
        // SDL gives the length in bytes: 2048 bytes of stereo float are 2048 / (4 * 2) = 256
        // frames.
        int frames = length / static_cast<int>(sizeof(float) * self->channels_);
        self->render_(reinterpret_cast<float*>(stream), frames);
    }

    RenderFunction render_;
    SDL_AudioDeviceID device_ = 0;
    int channels_ = 2;
    bool initialized_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeSdlAudioBackend() { return std::make_unique<SdlAudioBackend>(); }

}  // namespace engine::audio
