/*
 * Switches between SDL's clipboard and a string in memory, asking on each call whether a window is
 * open.
 */
#include "engine/platform/Clipboard.h"

#include <SDL.h>

#include "engine/platform/Log.h"
#include "engine/platform/Window.h"

namespace engine::platform {
namespace {

std::string& Memory()
{
    static std::string text;
    return text;
}

}  // namespace

void Clipboard::SetText(std::string_view text)
{
    // Kept even while a window is open, so GetText can still return it after the last window
    // closes.
    Memory() = std::string(text);
    if (!Window::AnyOpen()) return;
    if (SDL_SetClipboardText(Memory().c_str()) != 0)
        Log::Warning("clipboard: the desktop's clipboard refused the text: {}", SDL_GetError());
}

std::string Clipboard::GetText()
{
    if (!Window::AnyOpen()) return Memory();
    // SDL allocates this text for the caller, so it is copied and then released with SDL_free.
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

void Clipboard::Reset() { Memory().clear(); }

}  // namespace engine::platform
