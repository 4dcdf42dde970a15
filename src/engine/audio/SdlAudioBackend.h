#pragma once
// The sound card through SDL2: SDL's audio thread calls the render function
// for each buffer it needs (float samples, the configuration's rate, channel
// count and buffer size). With SDL_AUDIODRIVER=dummy it opens without a
// sound card, which is how CI tests it.

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine::audio {

std::unique_ptr<AudioBackend> MakeSdlAudioBackend();

}  // namespace engine::audio
