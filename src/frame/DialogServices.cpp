/*
 * Keeps one process-wide set of hooks and forwards each dialog service call to it. The set starts
 * as working defaults, Install overlays the hooks it is given, and Reset restores the defaults.
 * Because empty hooks are never taken over, the forwarding functions can call theirs without
 * testing it. The default touch block counts live DefaultRegion objects, and a generation number
 * ties each region to the counter it was opened on.
 */
#include "frame/DialogServices.h"

namespace DialogServices {
namespace {

// The default touch block: a counter of open regions, never below zero.
int g_defaultBlocks = 0;
int g_generation = 0;  // a region left open across Reset() does not count down the new counter

struct DefaultRegion {
    int generation = g_generation;
    DefaultRegion() { ++g_defaultBlocks; }
    ~DefaultRegion()
    {
        // A region from generation 0 that ends after Reset sees generation 1 and leaves the count
        // alone, so it cannot cancel a block opened since.
        if (generation == g_generation && g_defaultBlocks > 0) --g_defaultBlocks;
    }
    DefaultRegion(const DefaultRegion&) = delete;
    DefaultRegion& operator=(const DefaultRegion&) = delete;
};

std::shared_ptr<void> OpenDefaultBlock() { return std::make_shared<DefaultRegion>(); }

Hooks Defaults()
{
    Hooks h;
    h.openTouchBlock = OpenDefaultBlock;
    h.isEnableTouchBlock = [] { return g_defaultBlocks > 0; };
    h.playWindowSound = [](WindowSound) {};
    h.playButtonSound = [](ButtonSound) {};
    h.playSound = [](SoundInfo&) {};
    h.menuLayerRoot = []() -> MenuRoot* { return nullptr; };
    return h;
}

Hooks& Current()
{
    // Built on first use, so a call made during static initialization already finds working
    // defaults.
    static Hooks hooks = Defaults();
    return hooks;
}

}  // namespace

void Install(Hooks hooks)
{
    auto& h = Current();
    if (hooks.openTouchBlock) h.openTouchBlock = std::move(hooks.openTouchBlock);
    if (hooks.isEnableTouchBlock) h.isEnableTouchBlock = std::move(hooks.isEnableTouchBlock);
    if (hooks.playWindowSound) h.playWindowSound = std::move(hooks.playWindowSound);
    if (hooks.playButtonSound) h.playButtonSound = std::move(hooks.playButtonSound);
    if (hooks.playSound) h.playSound = std::move(hooks.playSound);
    if (hooks.menuLayerRoot) h.menuLayerRoot = std::move(hooks.menuLayerRoot);
}

void Reset()
{
    Current() = Defaults();
    g_defaultBlocks = 0;
    ++g_generation;
}

TouchBlockScope OpenTouchBlock()
{
    auto region = Current().openTouchBlock();
    // A hook that gives nothing back still needs a live object to close later.
    if (!region) region = std::make_shared<int>(0);
    return TouchBlockScope(std::move(region));
}

bool IsEnableTouchBlock() { return Current().isEnableTouchBlock(); }
void PlayWindowSound(WindowSound sound) { Current().playWindowSound(sound); }
void PlayButtonSound(ButtonSound sound) { Current().playButtonSound(sound); }
void PlaySound(SoundInfo& sound) { Current().playSound(sound); }
MenuRoot* MenuLayerRoot() { return Current().menuLayerRoot(); }

}  // namespace DialogServices
