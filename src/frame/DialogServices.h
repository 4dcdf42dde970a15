#pragma once
// DialogServices: what the dialog machinery needs from outside itself — the
// full-screen touch block, the window and button sounds, and the menu root
// with the dialog stacks — behind one small set of hooks.
//
// The hub connects the hooks when it wakes (Install); until then, and in
// tests that install nothing, the defaults work alone: the touch block is a
// counter of its own scopes, sounds are silent, and there is no menu root.
//
//   {
//       auto block = DialogServices::OpenTouchBlock();   // held until the scope ends
//       co_await something;
//   }
//   DialogServices::PlayWindowSound(DialogServices::WindowSound::Error);

#include <functional>
#include <memory>

class MenuRoot;
class SoundInfo;

namespace DialogServices {

enum class WindowSound {
    Open,   // openWindowSe
    Close,  // closeWindowSe
    Error,  // errorWindowSe
};

enum class ButtonSound {
    Yes,   // yesButtonSe
    No,    // noButtonSe
    Push,  // pushButtonSe
    Tab,   // tab
};

// One open touch-block region; closed by Dispose or the destructor, once.
class TouchBlockScope {
public:
    TouchBlockScope() = default;
    explicit TouchBlockScope(std::shared_ptr<void> region) : region_(std::move(region)) {}
    TouchBlockScope(TouchBlockScope&&) noexcept = default;
    TouchBlockScope& operator=(TouchBlockScope&&) noexcept = default;
    TouchBlockScope(const TouchBlockScope&) = delete;
    TouchBlockScope& operator=(const TouchBlockScope&) = delete;
    ~TouchBlockScope() = default;

    bool IsOpen() const { return static_cast<bool>(region_); }
    void Dispose() { region_.reset(); }

private:
    std::shared_ptr<void> region_;
};

struct Hooks {
    // Opens one touch-block region; the region closes when the returned
    // object is released (the hub: a shared Common::TouchBlockRegion).
    std::function<std::shared_ptr<void>()> openTouchBlock;
    // Whether any touch-block region is open anywhere.
    std::function<bool()> isEnableTouchBlock;
    std::function<void(WindowSound)> playWindowSound;
    std::function<void(ButtonSound)> playButtonSound;
    // Plays a sound of a window's own (AudioManager::Play with index -1).
    std::function<void(SoundInfo&)> playSound;
    // The menu root that holds the dialog stacks; nullptr when there is none.
    std::function<MenuRoot*()> menuLayerRoot;
};

/* CONNECTING */
// Replaces the hooks that are set in `hooks`; the others stay as they are.
void Install(Hooks hooks);
// Back to the defaults (tests call it between cases).
void Reset();

/* USING */
TouchBlockScope OpenTouchBlock();
bool IsEnableTouchBlock();
void PlayWindowSound(WindowSound sound);
void PlayButtonSound(ButtonSound sound);
void PlaySound(SoundInfo& sound);
MenuRoot* MenuLayerRoot();

}  // namespace DialogServices
