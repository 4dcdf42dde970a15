// The list picker's view in the running client: shown while a picker is
// open, scrolled by a drag or a tap on a neighbour, closed only by its OK.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "support/game/GameFixture.h"
#include "ui/NativePicker.h"
#include "ui/NativePickerView.h"

namespace {

class NativePickerViewTest : public tn_test::GameTest {
protected:
    void SetUp() override
    {
        Boot(false);
        for (auto* scene : Eng().GetSceneManager().LoadedScenes())
            if (auto* found = scene->FindComponent<NativePickerView>(true)) view_ = found;
        ASSERT_NE(view_, nullptr);
    }
    engine::Vec2 Centre(engine::Component& part)
    {
        return part.Owner()->GetComponent<engine::ui::RectTransform>()->WorldRect().Center();
    }
    std::string Row(int i) { return view_->rows[static_cast<size_t>(i)]->Owner()->Find("Text")->GetComponent<engine::ui::Text>()->GetText(); }

    NativePickerView* view_ = nullptr;
};

TEST_F(NativePickerViewTest, ShowsTheOpenPickerScrollsByDragOrTapAndClosesOnlyByOk)
{
    std::vector<std::string> years;
    for (int y = 1990; y < 2002; ++y) years.push_back(std::to_string(y));
    Frames(1);
    EXPECT_FALSE(view_->view->IsActiveSelf());
    NativePicker::Open("生まれた年", years, 5);
    Frames(1);
    ASSERT_TRUE(view_->view->IsActiveSelf());
    EXPECT_EQ(view_->messageText->GetText(), "生まれた年");
    EXPECT_EQ(Row(2), "1995");
    EXPECT_EQ(Row(0), "1993");

    // A tap on the entry above the middle chooses it.
    auto& input = Eng().GetInput();
    input.QueueTap(Centre(*view_->rows[1]));
    Frames(2);
    EXPECT_EQ(NativePicker::PickerViewResult(), 4);
    EXPECT_EQ(Row(2), "1994");

    // Dragging the list up by a little more than two rows brings two later entries.
    const engine::Vec2 from = Centre(*view_->rows[2]);
    const float row = view_->rows[2]->Owner()->GetComponent<engine::ui::RectTransform>()->WorldRect().height;
    input.QueueTouchDown(1, from);
    Frames(1);
    for (int step = 1; step <= 5; ++step) {
        input.QueueTouchMove(1, {from.x, from.y + row * 2.2f * static_cast<float>(step) / 5});
        Frames(1);
    }
    input.QueueTouchUp(1, {from.x, from.y + row * 2.2f});
    Frames(2);
    EXPECT_EQ(NativePicker::PickerViewResult(), 6);

    // Beside the dialog nothing happens; its OK closes it.
    input.QueueTap({20, 20});
    Frames(2);
    EXPECT_FALSE(NativePicker::Closed());
    input.QueueTap(Centre(*view_->okButton));
    Frames(2);
    EXPECT_TRUE(NativePicker::Closed());
    EXPECT_EQ(NativePicker::PickerViewResult(), 6);
    EXPECT_FALSE(view_->view->IsActiveSelf());
}

}  // namespace
