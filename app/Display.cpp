/*
 * Connects the engine to a window, or to an off-screen renderer when there is none, and writes
 * screenshots. Attach comes first, since it creates the input and supplies the scenes that the
 * settle test looks at. Each frame then runs BeginFrame, the engine's step and EndFrame, in that
 * order. RequestScreenshot only stores a name and clears two counters; EndFrame advances them and
 * saves the picture when it is due.
 */
#include "Display.h"

#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/input/WindowInput.h"
#include "engine/platform/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Screen.h"
#include "frame/Common.h"
#include "ui/TopScreenLayer.h"

namespace {

constexpr int kSettleBoundFrames = 600;  // a screenshot waits at most 10 s for its screen to settle

// No fade runs and no animator plays a state that ends by itself.
bool ScreenSettled(engine::Engine& engine)
{
    // A missing link in this chain counts as no fade, so screens without the hub can still settle.
    auto* hub = Common::Instance();
    auto* layer = hub ? hub->TopScreenLayer() : nullptr;
    auto* fade = layer ? layer->FadeInAndOut() : nullptr;
    if (fade && fade->IsFading()) return false;
    for (auto* scene : engine.GetSceneManager().LoadedScenes())
        for (auto* animator : scene->FindComponents<engine::Animator>()) {
            // Animators that are switched off or have no controller are passed over, as a one-shot
            // state in them might never reach its end.
            if (!animator->IsActiveAndEnabled() || !animator->Controller()) continue;
            for (int layerIndex = 0; layerIndex < animator->LayerCount(); ++layerIndex) {
                auto info = animator->GetCurrentAnimatorStateInfo(layerIndex);
                const auto* state = animator->Controller()->layers[static_cast<size_t>(layerIndex)].FindState(info.name);
                // A normalizedTime of 1 is one full play: a one-shot state at 0.4 holds the
                // screenshot back, while a looping one does not. A state the controller does not
                // know is ignored.
                if (state && !state->loop && info.normalizedTime < 1) return false;
            }
        }
    return true;
}

}  // namespace

Display::Display(Settings settings) : settings_(std::move(settings))
{
    if (!settings_.headless) {
        std::string error;
        int w = engine::ui::Screen::Width() / 2, h = engine::ui::Screen::Height() / 2;
        window_ = engine::platform::Window::Open("tn-client", w, h, &error);
        if (window_) renderer_ = engine::render::Renderer::CreateForWindow(*window_, {settings_.font}, &error);
        // Covers both failures, a window that did not open and a renderer that could not be made
        // for it. Dropping the window makes HasWindow() false, and main chooses the clock, the
        // pacing and the sound output by that.
        if (!renderer_) {
            std::printf("tn-client: no display (%s); running headless\n", error.c_str());
            std::fflush(stdout);
            window_.reset();
        }
    }
    // The window may have more or fewer pixels than the size asked for, so the Screen takes the
    // real pixel size unless a device was forced.
    if (window_ && !settings_.deviceForced) engine::ui::Screen::SetSize(window_->PixelWidth(), window_->PixelHeight());
}

void Display::Attach(engine::Engine& engine)
{
    engine_ = &engine;
    if (window_) {
        input_ = std::make_unique<engine::input::WindowInput>(engine.GetInput(), &engine.GetClock());
        input_->Resized.Add([this](int w, int h) {
            if (!settings_.deviceForced) engine::ui::Screen::SetSize(w, h);
            if (renderer_) renderer_->Invalidate();
        });
        input_->Exposed.Add([this] {
            if (renderer_) renderer_->Invalidate();
        });
    }
}

Display::~Display()
{
    if (window_ && renderer_)
        engine::Log::Info("tn-client: {} frames drawn and {} shown of {}", renderer_->FramesDrawn(),
                          renderer_->FramesPresented(), frames_);
}

void Display::BeginFrame()
{
    if (input_) input_->Pump();
}

bool Display::CloseRequested() const { return input_ && input_->CloseRequested(); }

void Display::RequestScreenshot(std::string name)
{
    // Without a folder nothing becomes pending; otherwise main, which waits for a pending
    // screenshot before it exits, would be held up for nothing.
    if (!settings_.screenshotDir) return;
    // A newer request replaces one not yet taken, and both counts start again for it.
    pending_ = std::move(name);
    pendingFrames_ = 0;
    settledFrames_ = 0;
}

engine::render::Renderer* Display::Renderer()
{
    // The off-screen renderer is made on first need. The failure flag keeps a failed attempt from
    // being repeated and logged on later calls.
    if (!renderer_ && !rendererFailed_) {
        std::string error;
        renderer_ = engine::render::Renderer::CreateOffscreen({settings_.font}, &error);
        if (!renderer_) {
            rendererFailed_ = true;
            engine::Log::Error("tn-client: no off-screen renderer: {}", error);
        }
    }
    return renderer_.get();
}

bool Display::Save(const std::string& name)
{
    auto* renderer = Renderer();
    if (!renderer || !settings_.screenshotDir) return false;
    // The error code keeps create_directories from throwing; it is not read, and a folder that
    // cannot be used shows up when SavePng fails.
    std::error_code ec;
    std::filesystem::create_directories(*settings_.screenshotDir, ec);
    std::string error;
    auto file = *settings_.screenshotDir / (name + ".png");
    if (!renderer->SavePng(file, &error)) {
        engine::Log::Error("tn-client: screenshot {} not written: {}", file.string(), error);
        return false;
    }
    return true;
}

void Display::EndFrame(long long frame)
{
    ++frames_;
    bool atFrame = settings_.screenshotAt && *settings_.screenshotAt == frame && settings_.screenshotDir;
    bool pendingDue = false;
    if (pending_) {
        // One unsettled frame sets the run back to 0. With no engine attached it stays at 0, and
        // only the frame bound makes the screenshot due.
        settledFrames_ = engine_ && ScreenSettled(*engine_) ? settledFrames_ + 1 : 0;
        // Settled for two frames: what a settled state switched on has been drawn once.
        pendingDue = settledFrames_ >= 2 || ++pendingFrames_ >= kSettleBoundFrames;
    }
    if (!window_ && !atFrame && !pendingDue) return;
    auto* renderer = Renderer();
    if (!renderer) {
        // The request is dropped because it can never be met; left pending, it would keep main's
        // loop from leaving on its awaited scene.
        pending_.reset();
        return;
    }
    // Draws before either save, so a frame screenshot and a pending one due together show the same
    // picture.
    renderer->Draw();
    if (atFrame) Save("frame-" + std::to_string(frame));
    if (pendingDue) {
        Save(*pending_);
        pending_.reset();
    }
    renderer->Present();
}
