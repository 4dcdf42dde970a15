#pragma once
// Display: what tn-client shows and takes in. With a window: the window, its
// events (mouse, touch, text, close) and a frame collected every frame, drawn
// and shown only when it differs from the one shown (or the window was
// uncovered). Headless: frames are drawn off screen only when a screenshot
// is due.
//
// Screenshots: one PNG into the screenshot folder each time a scene-group
// change completes (named after the group), taken once the new screen has
// settled (no fade and no one-shot animation running; at most 10 s later),
// and one at a given frame.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Engine;
namespace platform {
class Window;
}
namespace input {
class WindowInput;
}
namespace render {
class Renderer;
}
}  // namespace engine

class Display {
public:
    struct Settings {
        bool headless = false;
        bool deviceForced = false;  // the Screen keeps its size whatever the window's
        std::optional<std::filesystem::path> screenshotDir;
        std::optional<long long> screenshotAt;
        std::filesystem::path font;
    };

    // Opens the window unless headless; without a display says so on one
    // line and goes on headless.
    explicit Display(Settings settings);
    ~Display();
    // The engine whose frames it shows and whose input the window feeds.
    void Attach(engine::Engine& engine);

    bool HasWindow() const { return window_ != nullptr; }
    // Before a frame: the window's events.
    void BeginFrame();
    // The window was closed.
    bool CloseRequested() const;
    // After frame `frame` (counting from 0): draws, takes the screenshots due, shows.
    void EndFrame(long long frame);
    // A screenshot named `name` once the screen has settled.
    void RequestScreenshot(std::string name);
    bool ScreenshotPending() const { return pending_.has_value(); }

private:
    engine::render::Renderer* Renderer();
    bool Save(const std::string& name);

    engine::Engine* engine_ = nullptr;
    Settings settings_;
    std::unique_ptr<engine::platform::Window> window_;
    std::unique_ptr<engine::input::WindowInput> input_;
    std::unique_ptr<engine::render::Renderer> renderer_;
    bool rendererFailed_ = false;
    std::optional<std::string> pending_;
    int pendingFrames_ = 0;
    int settledFrames_ = 0;
    long long frames_ = 0;
};
