/*
 * Runs the login bonus screen as one coroutine: prepare behind a touch block, play the kinds in
 * the order first, normal, event, then load "Home". The rewards come from the player data and the
 * lines from the message table, and both are handed to LoginBonusAppearance, which draws them.
 * Missing parts shorten the sequence but do not stop it.
 */
#include "shop/LoginBonus.h"

#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Canvas.h"
#include "frame/Common.h"
#include "master/LoginBonusMessagesMaster.h"
#include "savedata/UserData.h"
#include "shop/LoginBonusAppearance.h"
#include "ui/TopScreenLayer.h"
#include "ui/audio/AudioManager.h"

void LoginBonus::Start() { Spawn(StartSequence()); }

engine::Task<void> LoginBonus::StartSequence()
{
    using BonusType = LoginBonusAppearance::BonusType;
    auto* hub = Common::Instance();
    auto* data = hub ? hub->UserData() : nullptr;
    auto* appearance = loginBonusAppearance.Get();
    LoginBonusAppearance::LoginBonus loginBonus;
    // A copy, so the sequence does not depend on the player data during its long waits. Without
    // player data it stays empty and no kind is played.
    if (data) loginBonus = data->StateInfo.LoginBonus;
    LoginBonusAppearance::MessageRows items;
    {
        // The block ends with this scope, before the first animation, because the player has to
        // tap to move the bonuses on.
        Common::TouchBlockRegion block;
        if (auto* c = canvas.Get(); c && hub) c->SetWorldCamera(hub->UICamera());
        co_await Common::WaitForSceneReady(false, true);

        // The lines come from the message table, loaded after the login; a
        // table that does not come leaves the cats silent, not the screen stuck.
        auto loaded = engine::WaitUntil([] { return LoginBonusMessagesMaster::Instance().Items != nullptr; },
                                        engine::WaitBound(kMessagesWaitSeconds, engine::DelayType::Unscaled,
                                                          "ログインボーナスのメッセージ"));
        co_await loaded;
        // May still be null after the bounded wait; the appearance then finds no message and types
        // nothing.
        items = LoginBonusMessagesMaster::Instance().Items;

        if (appearance) {
            co_await appearance->InitialSetting(items);
            co_await appearance->GetVoiceDatas(items, loginBonus);
        }
        if (auto* audio = hub ? hub->AudioManager() : nullptr) co_await audio->PlayBgm(bgm, 0.5f);
        if (auto* layer = hub ? hub->TopScreenLayer() : nullptr)
            if (auto* fade = layer->FadeInAndOut()) co_await fade->FadeIn();
    }

    if (appearance) {
        if (loginBonus.IsFirstExists())  // its next rewards are never shown
            co_await appearance->CurrentBonusAnimation(items, *loginBonus.first, BonusType::First);
        if (loginBonus.IsNormalExists()) {
            co_await appearance->CurrentBonusAnimation(items, *loginBonus.normal, BonusType::Normal);
            // Called only with something in next, since NextBonusAnimation waits for a tap even if
            // it has no reward to show.
            if (!loginBonus.normal->next.empty()) co_await appearance->NextBonusAnimation(*loginBonus.normal);
        }
        if (loginBonus.IsEventExists()) {
            co_await appearance->CurrentBonusAnimation(items, *loginBonus.event, BonusType::Event);
            if (!loginBonus.event->next.empty()) co_await appearance->NextBonusAnimation(*loginBonus.event);
        }
    }

    if (auto* audio = hub ? hub->AudioManager() : nullptr) audio->StopAll(AudioManager::AudioSourceName_SeMenu);
    done_ = true;
    Common::LoadScene("Home", true, true);
}
