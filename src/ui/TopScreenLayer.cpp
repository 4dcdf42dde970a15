/*
 * Covers and uncovers the screen through animator triggers, shows the hub's connecting state in an
 * icon and switches the touch block. A fade out takes state_ from None through Enter to Loop, a
 * fade in goes on through Exit back to None, and a call that does not suit the current state
 * returns at once. ScreenIsFading reaches that state through the hub and its layer.
 */
#include "ui/TopScreenLayer.h"

#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "frame/Common.h"

// Triggers are hashed by bare name but states by layer path, so the default name gives "Base
// Layer.FadeIn". The fades use these cached hashes, so a name changed later has no effect on them.
void FadeInAndOut::Awake()
{
    fadeInId_ = engine::Animator::StringToHash(fadeInTriggerName);
    fadeOutId_ = engine::Animator::StringToHash(fadeOutTriggerName);
    fadeInHash_ = engine::Animator::StringToHash("Base Layer." + fadeInAnimationName);
    fadeOutHash_ = engine::Animator::StringToHash("Base Layer." + fadeOutAnimationName);
}

engine::Task<void> FadeInAndOut::FadeOut(bool showLoading)
{
    // A second call while covering or covered ends here and does not wait for the running fade.
    if (state_ == FadeState::Enter || state_ == FadeState::Loop) co_return;
    state_ = FadeState::Enter;
    if (auto* a = fadeAnimator.Get()) a->SetTrigger(fadeOutId_);
    engine::Ref<FadeInAndOut> self(this);
    // Entry is awaited before exit: an exit wait begun too early could find the animator not yet
    // in the state and take the fade for finished.
    co_await engine::WaitForState(fadeAnimator, fadeOutHash_, engine::kStateWaitSeconds, "FadeOut");
    co_await engine::WaitForStateExit(fadeAnimator, fadeOutHash_, engine::kStateWaitSeconds, "FadeOut");
    if (!self) co_return;
    if (showLoading)
        if (auto* l = loading.Get()) l->SetActive(true);
    co_await engine::NextFrame();
    state_ = FadeState::Loop;
}

engine::Task<void> FadeInAndOut::FadeIn()
{
    if (state_ == FadeState::None || state_ == FadeState::Exit) co_return;
    if (auto* l = loading.Get()) l->SetActive(false);
    state_ = FadeState::Exit;
    if (auto* a = fadeAnimator.Get()) a->SetTrigger(fadeInId_);
    engine::Ref<FadeInAndOut> self(this);
    co_await engine::WaitForState(fadeAnimator, fadeInHash_, engine::kStateWaitSeconds, "FadeIn");
    co_await engine::WaitForStateExit(fadeAnimator, fadeInHash_, engine::kStateWaitSeconds, "FadeIn");
    if (!self) co_return;
    co_await engine::NextFrame();
    state_ = FadeState::None;
}

// Writes the animator flag on changes alone: connecting, connecting, idle gives one SetBool(true)
// and one SetBool(false). A missing hub counts as idle.
void ConnectingIcon::Update()
{
    auto* hub = Common::Instance();
    bool connecting = hub && hub->IsConnecting();
    if (auto* a = connectingAnimator.Get()) {
        if (connecting && !prevConnecting_) a->SetBool(hashFlag_, true);
        if (!connecting && prevConnecting_) a->SetBool(hashFlag_, false);
    }
    prevConnecting_ = connecting;
}

// Also true while the screen stays covered between the two fades, because IsFading holds in any
// state but None.
bool TopScreenLayer::ScreenIsFading()
{
    auto* hub = Common::Instance();
    auto* layer = hub ? hub->TopScreenLayer() : nullptr;
    auto* fade = layer ? layer->FadeInAndOut() : nullptr;
    return fade && fade->IsFading();
}

bool TopScreenLayer::TouchBlock() const
{
    auto* image = touchBlockImage.Get();
    return image && image->IsEnabled();
}

void TopScreenLayer::SetTouchBlock(bool block)
{
    if (auto* image = touchBlockImage.Get()) image->SetEnabled(block);
}
