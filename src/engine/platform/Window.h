#pragma once
// Window: the desktop window the client shows itself in (SDL2). Opening one
// needs a display; without one Open fails and says why, and the caller runs
// headless. Its events are read by input::WindowInput; the renderer draws
// into it (render::Renderer::CreateForWindow).
//
//   std::string error;
//   auto window = engine::platform::Window::Open("tn-client", 540, 960, &error);
//   if (!window) engine::Log::Info("no window: {}", error);
//
// This header stays free of SDL.

#include <memory>
#include <string>

namespace engine::platform {

class Window {
public:
    // A resizable window of `width` × `height` points; nullptr with `error`
    // set when no display can be opened.
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The SDL_Window (for the renderer and the event backend).
    void* NativeHandle() const { return window_; }
    // The drawable size in pixels.
    int PixelWidth() const;
    int PixelHeight() const;
    // Whether a window is open now (the desktop's services, such as its
    // clipboard, are then at hand).
    static bool AnyOpen();

private:
    explicit Window(void* window) : window_(window) {}
    void* window_;
};

}  // namespace engine::platform
