#pragma once
// The top screen layer of the persistent scene: the full-screen touch block,
// the screen fade and the connecting icon.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Task.h"

// Covers and uncovers the screen around scene changes. The fade has no timing
// of its own: it follows the animator's fade-in and fade-out states, each
// waited for engine::kStateWaitSeconds at most (passing it is logged).
class FadeInAndOut : public engine::Component {
public:
    enum class FadeState {
        None = 0,  // clear
        Enter = 1, // covering
        Loop = 2,  // covered
        Exit = 3,  // uncovering
    };

    /* SET BY THE SCENE */
    engine::Ref<engine::Animator> fadeAnimator;
    std::string fadeInAnimationName = "FadeIn";
    std::string fadeInTriggerName = "FadeIn";
    std::string fadeOutAnimationName = "FadeOut";
    std::string fadeOutTriggerName = "FadeOut";
    engine::Ref<engine::SceneObject> loading;

    /* FADES */
    // Covers the screen, then shows the loading indicator when asked.
    engine::Task<void> FadeOut(bool showLoading);
    // Uncovers the screen.
    engine::Task<void> FadeIn();
    bool IsFading() const { return state_ != FadeState::None; }
    FadeState State() const { return state_; }

protected:
    void Awake() override;

private:
    FadeState state_ = FadeState::None;
    int fadeInId_ = 0, fadeInHash_ = 0, fadeOutId_ = 0, fadeOutHash_ = 0;
};

// Follows the hub's count of open connecting scopes.
class ConnectingIcon : public engine::Component {
public:
    engine::Ref<engine::Animator> connectingAnimator;
    engine::Animator* ConnectingAnimator() const { return connectingAnimator.Get(); }

protected:
    void Update() override;

private:
    bool prevConnecting_ = false;
    int hashFlag_ = engine::Animator::StringToHash("Flag");
};

class TopScreenLayer : public engine::Component {
public:
    // Above the screens, the menu frame and the ordinary dialog stack; below
    // the error stack (MenuRoot::kErrorModalLayerSortingOrder), whose windows
    // take taps whatever the touch block says.
    static constexpr int kSortingOrder = 1000;

    /* SET BY THE SCENE */
    // Enabled while touches are blocked (the full-screen image of the layer).
    engine::Ref<engine::Component> touchBlockImage;
    engine::Ref<::FadeInAndOut> fadeInAndOut;
    engine::Ref<::ConnectingIcon> connectingIcon;
    engine::Ref<engine::SceneObject> touchEffectCanvas;

    bool TouchBlock() const;
    void SetTouchBlock(bool block);
    ::FadeInAndOut* FadeInAndOut() const { return fadeInAndOut.Get(); }
    // The hub's screen fade is running (false without a hub, layer or fade).
    static bool ScreenIsFading();
    ::ConnectingIcon* ConnectingIcon() const { return connectingIcon.Get(); }
    engine::SceneObject* TouchEffectCanvas() const { return touchEffectCanvas.Get(); }
};
