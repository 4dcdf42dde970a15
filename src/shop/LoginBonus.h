#pragma once
// LoginBonus: the root of the login bonus screen (scene group "LoginBonus").
// When the scene starts it shows the day's login bonuses as the login
// reported them (GameStateInfo::LoginBonus) — the first logins' bonus, the
// daily bonus and its next reward, an event's bonus and its next reward, each
// kind only when it has rewards today — and then loads "Home". It asks the
// server nothing and changes no player value; the screen that loads it
// decides whether it is shown again.
//
// The presentation (LoginBonusAppearance) sits on the same object, so its
// steps end with this component's sequence when the scene goes.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"

class LoginBonusAppearance;
namespace engine::ui {
class Canvas;
}

class LoginBonus : public engine::Component {
public:
    // How long the screen waits for the message table before it goes on
    // without the cats' lines (unscaled seconds).
    static constexpr double kMessagesWaitSeconds = 10;

    /* SET BY THE SCENE */
    engine::Ref<LoginBonusAppearance> loginBonusAppearance;
    engine::Ref<engine::ui::Canvas> canvas;
    engine::audio::AudioClipPtr bgm;  // the menu music while the screen shows

    // The whole sequence has run (the change to "Home" is asked for).
    bool IsSequenceDone() const { return done_; }

protected:
    void Start() override;

private:
    engine::Task<void> StartSequence();

    bool done_ = false;
};
