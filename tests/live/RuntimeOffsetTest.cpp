/*
 * Checks that RuntimeOffset moves each edge of a stretched child inward by its own amount after
 * one frame, by comparing the two world rectangles.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "live/RuntimeOffset.h"
#include "support/EngineFixture.h"

namespace {

using RuntimeOffsetTest = tn_test::EngineTest;

TEST_F(RuntimeOffsetTest, InsetsTheElementFromItsAnchorsWhenTheSceneStarts)
{
    auto* parentObject = NewObject("Frame");
    auto* parent = parentObject->AddComponent<engine::ui::RectTransform>();
    parent->SetSizeDelta({100, 200});
    auto* childObject = parentObject->CreateChild("Panel");
    auto* child = childObject->AddComponent<engine::ui::RectTransform>();
    child->Stretch();
    // The off-centre pivot and four different insets would expose swapped sides or a result that
    // depends on the pivot.
    child->SetPivot({0.25f, 0.75f});
    auto* offset = childObject->AddComponent<RuntimeOffset>();
    offset->runtimeOffsetMin = {10, 20};
    offset->runtimeOffsetMax = {5, 8};
    Frames(1);

    const auto outer = parent->WorldRect();
    const auto inner = child->WorldRect();
    EXPECT_FLOAT_EQ(inner.x - outer.x, 10);
    EXPECT_FLOAT_EQ(inner.y - outer.y, 20);
    EXPECT_FLOAT_EQ(outer.XMax() - inner.XMax(), 5);
    EXPECT_FLOAT_EQ(outer.YMax() - inner.YMax(), 8);
}

}  // namespace
