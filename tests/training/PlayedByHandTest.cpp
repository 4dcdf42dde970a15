// The five mini-games as a player's finger plays them: every touch goes into
// the input system at a screen point and through the hit test of the UI, and
// nothing calls a game's handlers. A touch in the middle of the play area
// while the game runs makes each game react, and each game is won once by
// touches timed on its notes as a player times them.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "live/GameTime.h"
#include "training/MiniGameManager.h"
#include "training/TrainingFixture.h"
#include "training/dance/DanceGame.h"
#include "training/etiquette/EtiquetteGame.h"
#include "training/musicalscale/MusicalScaleGame.h"
#include "training/ropejump/RopeJumpGame.h"
#include "training/waterfall/WaterfallGame.h"
#include "support/game/Screenshots.h"

namespace {

using engine::Vec2;

class PlayedByHandTest : public tn_test::MiniGameSceneTest {
protected:
    engine::input::InputSystem& Input() { return Eng().GetInput(); }
    static Vec2 Centre() { return engine::ui::Screen::Size() * 0.5f; }

    // A finger down at a point; it stays there until Lift.
    void Press(Vec2 at)
    {
        Input().QueueTouchDown(0, at);
        Frames(1);
    }
    void MoveTo(Vec2 to)
    {
        Input().QueueTouchMove(0, to);
        Frames(1);
    }
    void Lift(Vec2 at)
    {
        Input().QueueTouchUp(0, at);
        Frames(1);
    }
    void Tap(Vec2 at)
    {
        Press(at);
        Lift(at);
    }
    // A flick from `from` in a direction (0 up, clockwise) over three frames,
    // long enough on any screen to be a swipe.
    void Swipe(Vec2 from, int angle)
    {
        const float length = engine::ui::Screen::Dpi() / 2.54f * 1.6f;  // 1.6 cm
        const Vec2 step = angle == 0 ? Vec2{0, 1} : angle == 90 ? Vec2{1, 0} : angle == 180 ? Vec2{0, -1} : Vec2{-1, 0};
        Press(from);
        for (int i = 1; i <= 3; ++i) MoveTo(from + step * (length * static_cast<float>(i) / 3.0f));
        Lift(from + step * length);
    }
    // The screen height at which a drawn UI object's middle lies.
    static float ScreenY(engine::SceneObject* object)
    {
        return object->GetComponent<engine::ui::RectTransform>()->WorldRect().Center().y;
    }
    engine::SceneObject* Named(const std::string& name)
    {
        for (auto* scene : Eng().GetSceneManager().LoadedScenes())
            if (auto* found = scene->FindDeep(name)) return found;
        return nullptr;
    }
    int Judged() { return Good() + Bad(); }
    float NoteSecond(int i) { return Manager()->GetNoteSecond(i); }

    // The dance's first move to repeat: its note and its direction.
    int FirstDanceInput()
    {
        for (int i = 0; i < Manager()->GetMaxNoteCount(); ++i)
            if (Manager()->GetGameNote(i).Flag1) return i;
        return -1;
    }
    int DanceAngle(int input) { return Manager()->GetGameNote(Manager()->GetGameNote(input).Prev).Angle; }
};

TEST_F(PlayedByHandTest, EachGameReactsToATouchInTheMiddleOfItsPlayArea)
{
    struct Case {
        const char* game;
        std::function<void()> touch;      // at the middle of the screen, while playing
        std::function<bool()> reacted;
    };
    const Case cases[] = {
        {"TrainingRopeJump",
         [&] { Tap(Centre()); },
         [&] { return Find<LargeRopeJumpGame>()->character->GetStatus() == LargeRopeCharacter::Status::Jump; }},
        {"TrainingDance",
         [&] {
             const int note = FirstDanceInput();
             ASSERT_TRUE(RunToClock(NoteTime(note) - 0.05));
             Swipe(Centre(), DanceAngle(note));
         },
         [&] { return Judged() == 1; }},
        {"TrainingEtiquette",
         [&] {
             ASSERT_TRUE(RunToClock(NoteTime(1) - 0.05));
             ASSERT_EQ(Judged(), 1);  // the first visitor, left alone
             Swipe(Centre(), Manager()->GetCurrentNoteAngle(1));
         },
         [&] { return Judged() == 2; }},
        {"TrainingMusicalScale",
         [&] {
             Press(Centre());
             MoveTo(Centre() + Vec2{0, 150});
             Frames(1);
         },
         [&] { return std::abs(ScreenY(Named("Cursor")) - (Centre().y + 150)) < 1; }},
        {"TrainingWaterfall",
         [&] { Tap(Centre()); },
         [&] { return Find<WaterfallTrainingGame>()->Character()->Status(2) == WaterfallCharacter::CatStatus::Avoid; }},
    };
    // Pictures of each game as it reacts, when TN_TRAINING_SCREENSHOTS names a folder.
    tn_test::Screenshots shots(tn_test::Screenshots::FolderFrom("TN_TRAINING_SCREENSHOTS"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        ASSERT_TRUE(StartGame(c.game, 1));
        ASSERT_TRUE(Playing());
        // The start routine holds a touch block until the game is under way.
        ASSERT_TRUE(RunUntil([&] { return Hub().TouchBlockCount() == 0; }, 600));
        Frames(30);
        ASSERT_FALSE(c.reacted());
        c.touch();
        EXPECT_TRUE(c.reacted());
        shots.Shot(c.game);
        Lift(Centre());
    }
}

// Each game played through to the result screen by touches timed on its
// notes, as a player times them: every note good.
class WonByHandTest;
struct Win {
    const char* game;
    void (WonByHandTest::*play)();  // the touches, from the start of play to the last note
};
void PrintTo(const Win& win, std::ostream* out) { *out << win.game; }

class WonByHandTest : public PlayedByHandTest, public ::testing::WithParamInterface<Win> {
public:
    // A tap in the middle of each jump window, back on the ground before the next pass.
    void JumpEveryPass()
    {
        auto* character = Find<LargeRopeJumpGame>()->character.Get();
        for (int i = 0; i < Manager()->GetMaxNoteCount(); ++i) {
            ASSERT_TRUE(RunToClock(NoteSecond(i) - character->JumpTime() / 2)) << i;
            ASSERT_EQ(character->GetStatus(), LargeRopeCharacter::Status::Idle) << i;
            Tap(Centre());
        }
    }
    // A tap on the lane of each obstacle (where its cat stands) a fifth of a second before it lands.
    void DodgeEveryObstacle()
    {
        static const char* const cats[] = {"Tove", "Orla", "Nanse", "Pell", "Kelda"};
        for (int i = 0; i < Manager()->GetMaxNoteCount(); ++i) {
            const int lane = Manager()->GetGameNote(i).Lane;
            ASSERT_TRUE(RunToClock(NoteSecond(i) - 0.2)) << i;
            Tap({Named(cats[lane])->GetComponent<engine::ui::RectTransform>()->WorldRect().Center().x, Centre().y});
        }
    }
    // Each move the trainer showed, swiped in its direction on its beat.
    void RepeatEveryMove()
    {
        for (int i = 0; i < Manager()->GetMaxNoteCount(); ++i) {
            if (!Manager()->GetGameNote(i).Flag1) continue;
            ASSERT_TRUE(RunToClock(NoteTime(i) - 0.05)) << i;
            Swipe(Centre(), DanceAngle(i));
        }
    }
    // A wave up for a fan, a bow down for a person concerned, as each visitor reaches the cats.
    void GreetEveryVisitor()
    {
        for (int i = 0; i < Manager()->GetMaxNoteCount(); ++i) {
            ASSERT_TRUE(RunToClock(NoteTime(i) - 0.05)) << i;
            Swipe(Centre(), Manager()->GetCurrentNoteAngle(i));
        }
    }
    // One finger held down through the song, moved to the drawn line of each
    // pitch as its note begins (and lifted once the test has the result).
    void SingEveryPitch()
    {
        Vec2 finger = Centre();
        Press(finger);
        for (const auto& note : Find<MusicalScaleManager>()->notesInformation->NotesInfoList()) {
            ASSERT_TRUE(RunToClock(note.startTime - 0.02));
            finger.y = ScreenY(Named("Guide" + std::to_string(note.lane - 1)));
            MoveTo(finger);
        }
    }
};

TEST_P(WonByHandTest, EveryNoteIsGood)
{
    ASSERT_TRUE(StartGame(GetParam().game, 1));
    ASSERT_TRUE(Playing());
    (this->*GetParam().play)();
    auto result = RunToResult();
    ASSERT_TRUE(result);
    EXPECT_FLOAT_EQ(result->scorePercentage, 100.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Games, WonByHandTest,
    ::testing::Values(Win{"TrainingRopeJump", &WonByHandTest::JumpEveryPass},
                      Win{"TrainingWaterfall", &WonByHandTest::DodgeEveryObstacle},
                      Win{"TrainingDance", &WonByHandTest::RepeatEveryMove},
                      Win{"TrainingEtiquette", &WonByHandTest::GreetEveryVisitor},
                      Win{"TrainingMusicalScale", &WonByHandTest::SingEveryPitch}),
    [](const auto& info) { return std::string(info.param.game); });

}  // namespace
