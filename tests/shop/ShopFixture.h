#pragma once
// ShopTest: the hub booted with a logged-in player on a tn-devserver of the
// test's own (which serves the build's content), the shipped pictures and
// master tables, and a canvas in the test scene for the windows under test.
//
//   auto* box = Shop::BuildPresentBoxDialog(Windows());
//   Reply("present/list", {{"beforeList", …}, {"afterList", …}});   // the next answer, as given
//   EXPECT_EQ(Player()["balances"][0], Data().Info.shopPoint);

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Selectable.h"
#include "frame/DialogButton.h"
#include "savedata/UserData.h"
#include "server/ServerFixture.h"
#include "support/game/ScreenPlayer.h"
#include "support/game/Screenshots.h"

namespace tn_test {

class ShopTest : public ServerTest {
protected:
    ShopTest();

    TN::Data::UserData& Data() { return *Hub().UserData(); }
    // Pictures of the screens when TN_SHOP_SCREENSHOTS names a folder.
    Screenshots shots{Screenshots::FolderFrom("TN_SHOP_SCREENSHOTS")};
    // A stretched object on a canvas of the test scene.
    engine::SceneObject& Windows();
    // The next answer of `path`: a success with this param (or the whole reply).
    void Reply(const std::string& path, const nlohmann::json& param);
    void ReplyWhole(const std::string& path, const nlohmann::json& reply);
    // The devserver's record of the test's player (the only one).
    nlohmann::json Player();
    // One part of it, as a value (safe to loop over).
    nlohmann::json Player(const std::string& part) { return Player()[part]; }
    // The server clock, as a reply's date header would set it.
    static void SetServerTime(const std::string& dateTime);

    // The player's touches and eyes (ScreenPlayer.h).
    ScreenPlayer player{Eng()};
    // Waits until `control` can be tapped (shown, interactable, reached by
    // the hit test at its centre) and taps it there, as a finger would.
    bool TapOn(engine::SceneObject* control, int maxFrames = 600);

    // Clicks a dialog button's control.
    static void Press(DialogButtonBase* button) { button->ButtonUI()->Click(); }
    // Steps until the window is shown and has rested (the open animation
    // done, nothing blocking a tap), so that a press counts.
    template <typename W>
    bool UntilShown(W* window, int maxFrames = 600)
    {
        return RunUntil([&] { return window && window->Owner()->IsActiveInHierarchy() && Hub().TouchBlockCount() == 0; },
                        maxFrames);
    }
    template <typename W>
    bool UntilClosed(W* window, int maxFrames = 600)
    {
        return RunUntil([&] { return !window || window->IsClosed(); }, maxFrames);
    }
    // Waits for the window and presses its button `index`.
    template <typename W>
    void PressWhenShown(W* window, int index)
    {
        ASSERT_TRUE(UntilShown(window)) << window->Owner()->Name();
        Press(window->buttons[static_cast<size_t>(index)].Get());
    }
    // The first component of its type in the loaded scenes.
    template <typename T>
    T* FindLoaded()
    {
        for (auto* scene : Eng().GetSceneManager().LoadedScenes())
            if (auto* found = scene->FindComponent<T>(true)) return found;
        return nullptr;
    }

private:
    engine::SceneObject* windows_ = nullptr;
};

}  // namespace tn_test
