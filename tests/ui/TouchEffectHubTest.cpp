#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "support/game/GameFixture.h"
#include "ui/TopScreenLayer.h"
#include "ui/TouchEffectCanvas.h"
#include "ui/TouchGestureRecognizer.h"

namespace tn_test {
namespace {

class TouchEffectHubTest : public GameTest {};

TEST_F(TouchEffectHubTest, TopLayerCanvasCarriesItsRecognizerAndCanBeSwitchedOff)
{
    Boot();
    Frames(2);
    auto* canvasObject = Hub().TopScreenLayer()->TouchEffectCanvas();
    ASSERT_NE(canvasObject, nullptr);
    auto* recognizer = canvasObject->GetComponent<TouchGestureRecognizer>();
    auto* effects = canvasObject->GetComponent<TouchEffectCanvas>();
    ASSERT_NE(recognizer, nullptr);
    ASSERT_NE(effects, nullptr);
    EXPECT_TRUE(effects->IsEnabled());
    size_t before = recognizer->Pressed.Count();
    effects->SetEffectEnable(false);
    EXPECT_EQ(recognizer->Pressed.Count(), before - 1);
    effects->SetEffectEnable(true);
    EXPECT_EQ(recognizer->Pressed.Count(), before);
}

}  // namespace
}  // namespace tn_test
