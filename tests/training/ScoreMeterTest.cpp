// The score meter's steps, decided on the exact counts, and the result
// percentage of a session.

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/Canvas.h"
#include "training/MiniGameManager.h"
#include "training/ScoreMeter.h"
#include "training/TrainingFixture.h"
#include "training/TrainingScenes.h"

namespace {

// Feeds a score meter with counts and checks which steps it announces, then checks the percentage
// a finished session hands to the result scene. Meter builds a canvas and a meter for one case,
// and its listener writes each announcement into `reached`. That list and the scene live through
// the whole table, so every case clears the list first and destroys its meter last. The second
// test needs no meter: it sets counts, calls GoToResult and reads the argument left in the hub.
class ScoreMeterTest : public tn_test::TrainingTest {
protected:
    ScoreMeter* Meter(std::vector<ScoreMeter::LineProperty> steps, float clear)
    {
        auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "Canvas", 0);
        auto* meter = Training::BuildScoreMeter(*canvas->Owner(), {0, 0});
        Frames(1);
        meter->Initialize(clear, std::move(steps));
        // Added after Initialize, so an announcement made during it would not be recorded.
        meter->OverLine.Add([this](ScoreMeter::LineProperty step, bool isClear) { reached.emplace_back(step.percent, isClear); });
        return meter;
    }
    std::vector<std::pair<float, bool>> reached;
};

TEST_F(ScoreMeterTest, EachStepIsAnnouncedOnceWhenTheCountsReachItExactly)
{
    struct Case {
        int max;
        std::vector<float> steps;
        int goods;
        std::vector<std::pair<float, bool>> expected;  // after the goods, in order
    } cases[] = {
        {20, {25, 50, 100}, 20, {{25, false}, {50, true}, {100, false}}},
        {25, {30, 60, 90, 100}, 15, {{30, false}, {60, true}}},    // 15 of 25 is 60 % exactly
        {41, {30, 60, 90, 100}, 41, {{30, false}, {60, true}, {90, false}, {100, false}}},  // all good reaches the top
        {164, {25, 50}, 41, {{25, false}}},                        // 41 of 164 is 25 %
    };
    for (const auto& c : cases) {
        reached.clear();
        std::vector<ScoreMeter::LineProperty> steps;
        for (size_t i = 0; i < c.steps.size(); ++i) steps.emplace_back(c.steps[i], static_cast<int>(i), 0);
        // The clear line is 50 for the three-step case and 60 for the others. With steps 25 and 50
        // no step equals 60, so none is expected to be flagged as clear.
        auto* meter = Meter(steps, c.steps.size() == 3 ? 50.0f : 60.0f);
        for (int good = 1; good <= c.goods; ++good) {
            meter->SetCounts(good, c.max);
            meter->SetCounts(good, c.max);  // a bad judgement sets the same value again: nothing new
        }
        EXPECT_EQ(reached, c.expected) << "max " << c.max;
        meter->Initialize(50);  // a second initialisation in the scene adds no marks
        EXPECT_EQ(meter->MarkCount(), static_cast<int>(c.steps.size()));
        engine::Destroy(meter->Owner()->Parent());
        Frames(1);
    }
}

TEST_F(ScoreMeterTest, TheResultPercentageOfAWholeShareIsExact)
{
    auto* object = NewObject("Session");
    auto* manager = object->AddComponent<MiniGameManager>();
    auto* scores = object->AddComponent<MiniGameScoreManager>();
    manager->scoreManager = engine::Ref<MiniGameScoreManager>(scores);
    MiniGameSceneArgument argument;
    argument.id = 1;
    argument.useDokidoki = 3;
    struct Case {
        int good, max;
        float percentage;
        int successRate;
    } cases[] = {{53, 100, 53.0f, 53}, {59, 100, 59.0f, 59}, {20, 25, 80.0f, 80}, {1, 3, 100.0f / 3, 33}, {0, 7, 0.0f, 0}};
    for (const auto& c : cases) {
        // GoToResult leaves a result argument in the hub, so the game's own argument has to be put
        // back for every case.
        Hub().SetSceneArgument(argument);
        scores->SetCounts(c.good, c.max - c.good, c.max);
        manager->GoToResult();
        auto* result = Hub().SceneArgumentAs<TrainingResultSceneArgument>();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->score, c.good);
        EXPECT_FLOAT_EQ(result->scorePercentage, c.percentage);
        // The cast cuts instead of rounding, which makes it stricter than the float comparison
        // above: 53 / 100 in float times 100 lands just under 53 and would be cut to 52.
        EXPECT_EQ(static_cast<int>(result->scorePercentage), c.successRate) << c.good << " of " << c.max;
        EXPECT_EQ(result->useDokidoki, 3);
    }
}

}  // namespace
