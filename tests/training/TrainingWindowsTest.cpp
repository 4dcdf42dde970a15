// The training's windows made from their catalogued templates.

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "frame/ModalLayer.h"
#include "support/EngineFixture.h"
#include "support/game/Screenshots.h"
#include "training/MiniGameManager.h"
#include "training/StatusCheck.h"
#include "training/TrainingFixture.h"
#include "training/TrainingScreens.h"
#include "ui/MenuRoot.h"
#include "ui/assets/AssetReferenceInstanceCache.h"

namespace {

// Loads the heart confirmation from its template, fills it in, pushes it onto the modal layer and
// ends it with one of three presses. The push hands back a task that carries the result, while the
// window itself keeps the index of what was pressed. Each round loads its own window and disposes
// its cache at the end, so no state passes from one way of closing to the next.
class TrainingWindowsTest : public tn_test::TrainingTest {
protected:
    ModalLayer& Layer() { return *Hub().MenuLayerRoot()->ModalLayer(); }
    tn_test::Screenshots shots{tn_test::Screenshots::FolderFrom("TN_TRAINING_SCREENSHOTS")};
};

// The heart confirmation names the training, the status it raises and the
// hearts; it ends on either button, and a touch on the background closes it.
TEST_F(TrainingWindowsTest, TheHeartConfirmationShowsTheTrainingAndEndsOnItsButtonsOrTheBackground)
{
    using Result = DokidokiConfirmationResult;
    enum class Press { Start, Close, Background };
    struct Case {
        Press press;
        Result result;
        // Close and the background both end with Result::Close, so only the index tells them
        // apart: 1 for start, 0 for close, -1 when neither button was pressed.
        int index;
    } cases[] = {{Press::Start, Result::Ok, 1}, {Press::Close, Result::Close, 0}, {Press::Background, Result::Close, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.press));
        auto load = StatusCheck::LoadWindow(Training::kDokidokiWindowTemplate);
        ASSERT_TRUE(RunUntil([&] { return load.IsDone(); }));
        auto cache = load.Result();
        auto* window = cache->Result() ? cache->Result()->GetComponent<DokidokiConfirmationWindow>() : nullptr;
        ASSERT_NE(window, nullptr);
        // Training 1 gives the title and the status line checked below, and 3 is the number shown
        // in "♡× 3". The texts are read before the push, so they must not depend on the window
        // being shown.
        window->SetAppearance(1, 3);
        EXPECT_EQ(window->Title(), "ダンスレッスン");
        EXPECT_EQ(window->Explanation(), "パフォーマンス が上がるよ！");
        EXPECT_EQ(window->DokidokiNum(), "♡× 3");
        EXPECT_EQ(window->Owner()->Name(), "DoikidokiWindow");

        auto shown = Layer().PushWithWaitClose<Result>(window, 0, 0, 0, 0);
        // A press counts only once the window is on top and no touch block is left.
        ASSERT_TRUE(RunUntil([&] { return Layer().PeekContent() == window && Hub().TouchBlockCount() == 0; }));
        Frames(20);  // past its still opening wait
        if (c.press == Press::Start) shots.Shot("DokidokiConfirmation");
        if (c.press == Press::Start) window->StartButton()->Click();
        if (c.press == Press::Close) window->CloseButton()->Click();
        if (c.press == Press::Background) Layer().BackgroundButton()->Click();
        ASSERT_TRUE(RunUntil([&] { return shown.IsDone(); }));
        EXPECT_EQ(shown.Result(), c.result);
        EXPECT_EQ(window->Index(), c.index);
        EXPECT_EQ(Layer().PeekContent(), nullptr);
        // Disposed only after the layer has let go of the window, as the check above shows.
        cache->Dispose();
        Frames(2);
    }
}

}  // namespace
