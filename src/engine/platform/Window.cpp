/*
 * Creates and destroys SDL windows and counts the open ones, which is how AnyOpen answers.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

namespace engine::platform {
namespace {

// Raised once a window exists and lowered in its destructor, so a failed Open leaves it unchanged.
int openWindows = 0;

}  // namespace

bool Window::AnyOpen() { return openWindows > 0; }

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, std::string* error)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        // Read before the subsystem is shut down, as later SDL calls may replace the message.
        if (error) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    ++openWindows;
    return std::unique_ptr<Window>(new Window(window));
}

Window::~Window()
{
    --openWindows;
    SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    // SDL counts the video starts, so with two windows open, closing one leaves video running for
    // the other.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::PixelWidth() const
{
    int w = 0, h = 0;
    // On a high-density display this exceeds the size in points: 540 points at scale 2 are 1080
    // pixels.
    SDL_GetWindowSizeInPixels(static_cast<SDL_Window*>(window_), &w, &h);
    return w;
}

int Window::PixelHeight() const
{
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(static_cast<SDL_Window*>(window_), &w, &h);
    return h;
}

}  // namespace engine::platform
