#pragma once
// Clipboard: the system clipboard for text. While a desktop window is open
// (platform::Window) it is the desktop's clipboard (SDL's); without one, as
// in a headless run and its tests, it is a clipboard in memory that lives for
// the run.
//
//   engine::platform::Clipboard::SetText(playerId);
//   auto copied = engine::platform::Clipboard::GetText();
//
// This header stays free of SDL.

#include <string>
#include <string_view>

namespace engine::platform {

class Clipboard {
public:
    // Puts the text on the clipboard unchanged (an empty text empties it).
    static void SetText(std::string_view text);
    // What the clipboard holds now; empty when it holds no text.
    static std::string GetText();
    // Empties the in-memory clipboard (tests).
    static void Reset();
};

}  // namespace engine::platform
