#pragma once
// Renderer: draws, each frame, what the loaded scenes of the running engine
// hold, with SDL2's renderer, into a window or into an off-screen picture.
//
// One frame, back to front:
//   1. the picture is cleared to black (not under a first image that covers
//      it whole with opaque pixels);
//   2. the scene through its cameras: base cameras by depth, each followed by
//      the overlay cameras of its stack; the world geometry of
//      WorldGeometry.h projected through the camera and depth-sorted;
//   3. the UI: the drawn graphics of every canvas in the order of
//      ui::CollectDrawOrder() (canvases by sorting order, then tree order):
//      images with their sprite, colour and fill, texts, each times the alpha
//      of its canvas groups and the disabled colour of a control switched off
//      (ui/Selectable.h), clipped by their RectMask2D.
// A sprite without pixels draws as a rectangle in its image's colour.
//
// A frame is first collected as a list of draw commands and drawn only when
// that list differs from the one drawn last (or after Invalidate): an
// unchanged screen costs its collection and nothing else, and Present() then
// shows nothing new. An animation, a fade, a blinking caret, anything that
// moves or changes what is drawn, changes the list.
//
// Off screen (CreateOffscreen) it uses SDL's software renderer on a surface
// the size of the Screen, so it needs no display; a window's renderer
// (CreateForWindow) draws at the Screen's size, or at the window's when the
// window is smaller (what is drawn is scaled down as it is drawn), and SDL
// fits that to the window by Present(). Text is set with SDL2_ttf in the font
// given (one with Japanese glyphs).
//
//   auto renderer = engine::render::Renderer::CreateOffscreen({.font = "content/fonts/ui.ttf"}, &error);
//   renderer->Draw();
//   renderer->SavePng("Title.png", &error);
//
// This header stays free of SDL; the backend lives in Renderer.cpp.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine::platform {
class Window;
}

namespace engine::render {

// A picture read back from the renderer: RGBA, four bytes a pixel, the top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // The pixel at (x, y) from the top-left corner as 0xRRGGBBAA; 0 outside.
    uint32_t At(int x, int y) const;
};

class Renderer {
public:
    struct Options {
        std::filesystem::path font;  // a TrueType font file; without one, texts are not drawn
    };

    // Nullptr, with `error` set, when SDL cannot give a renderer.
    static std::unique_ptr<Renderer> CreateOffscreen(Options options, std::string* error);
    static std::unique_ptr<Renderer> CreateForWindow(platform::Window& window, Options options, std::string* error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /* FRAMES */
    // Collects one frame of the running engine's scenes (nothing without an
    // engine) at the Screen's size and draws it when it differs from the
    // frame drawn last; true when it was drawn.
    bool Draw();
    // With a window: shows the frame drawn last, scaled to fit the window
    // (SDL then maps the window's mouse and touch points onto the Screen),
    // when it was not shown yet; true when a new frame was handed on (off
    // screen there is nothing to show, and the answer is the same).
    bool Present();
    // The next Draw draws whatever it collects (the window lost its picture:
    // it was uncovered, say).
    void Invalidate();
    // Frames drawn and handed on by Present, since the renderer was made.
    long long FramesDrawn() const;
    long long FramesPresented() const;

    /* PICTURES */
    // The last frame drawn (with a window, at the frame's own size).
    Picture ReadPixels() const;
    // Writes the last frame as PNG; false with `error` set on failure.
    bool SavePng(const std::filesystem::path& file, std::string* error) const;
    // Textures and text pictures kept between frames (diagnostics, tests).
    size_t CachedTextureCount() const;

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
