/*
 * Declares components that hold references to objects placed by a scene or template, and act on
 * them only when called. Their methods test a reference before using it, so an unset animator or
 * image is skipped. DanceCharacter and DanceDrawBeat also carry state between calls: the former
 * its active slots and last states, the latter the object on show in each mark. That state has to
 * be reset before a new round.
 */
#pragma once
// The presentation parts of the dance game: the trainer and the cats
// (DanceCharacter), the row of eight beat marks (DanceDrawBeat), the swipe
// area with its caption (SlideArea), sprite recolouring
// (DanceSpriteColorChanger), the seek bar (DanceSeekBar) and the trainer's
// object (DanceTrainer).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "ui/audio/SoundInfo.h"

namespace engine::ui {
class Image;
class Sprite;
}  // namespace engine::ui

class DanceSpriteColorChanger : public engine::Component {
public:
    // Collects every image under the object, inactive ones included.
    void Initialize();
    void ChangeColor(engine::Color color);
    const std::vector<engine::Ref<engine::ui::Image>>& SpriteRenderers() const { return spriteRenderers; }

private:
    std::vector<engine::Ref<engine::ui::Image>> spriteRenderers;
    // Tells "not collected yet" apart from "collected, but no images found", which an empty vector
    // alone could not.
    bool collected_ = false;
};

class DanceCharacter : public engine::Component {
public:
    // The numbers matter: they index the parameter name table, and IsFaceAnimation tests for the
    // range 6 to 9. Note that the poses run left, right while the faces run right, left.
    enum class State : int {
        Wait = 0,
        Miss = 1,
        Up = 2,
        Down = 3,
        Left = 4,
        Right = 5,
        FaceUp = 6,
        FaceDown = 7,
        FaceRight = 8,
        FaceLeft = 9,
        UpDown = 10,
    };
    // One bit per cat, so values can be added into a mask: Tove and Nanse together are 5.
    enum class Cats : int { None = 0, Tove = 1, Orla = 2, Nanse = 4, Pell = 8, Kelda = 16 };

    /* SET BY THE TEMPLATE AND THE SCENE */
    engine::Ref<engine::Animator> trainerAnimator;
    // Slots follow CastCatsIndex, from Tove at 0 to Kelda at 4; a different order in the scene
    // would show the wrong cat.
    std::array<engine::Ref<engine::Animator>, 5> catsAnimator;
    std::vector<engine::Ref<DanceSpriteColorChanger>> spriteColorChanger;

    engine::Animator* TrainerAnimator() const { return trainerAnimator.Get(); }
    // The trainer comes from a different template than the cats, so its animator is handed over
    // after both are placed.
    void SetTrainerAnimator(engine::Animator* animator) { trainerAnimator = engine::Ref<engine::Animator>(animator); }
    const std::vector<int>& ActiveCharacterList() const { return activeCharacterList; }
    State CatsState() const { return catsState; }
    State TrainerState() const { return trainerState; }

    void Initialize(int catType);
    void ResetGame(int catType);
    void ActiveCat(int catsBitFlag);
    // Switches all the cats but leaves activeCharacterList alone; callers clear that list
    // themselves.
    void SetActiveCats(bool isActive);
    void SetActiveCats(Cats cat, bool isActive);
    static Cats GetCatType(int bitValue);
    static int CastCatsIndex(Cats cat);
    void PlayAnimationTrainer(State state);
    void PlayAnimationTrainer(State state, float time);
    // Remembers the state it plays, since the next call needs it to lower the old face flag.
    void PlayAnimationCats(State state);
    static State GetPoseState(int angle);
    static State GetFaceState(int angle);
    static bool IsFaceAnimation(State state) { return static_cast<int>(state) >= 6 && static_cast<int>(state) <= 9; }
    static State GetFaceFromDirection(State state);
    static std::string ParameterName(State state);
    int GetAnimationHash(State state) const;
    bool IsCatsAnimationFinish() const;
    bool IsTrainerAnimationFinish() const;
    void ResetTriggerUpDown();
    void ChangeColor(engine::Color color);

protected:
    void Awake() override;

private:
    void DetermineTheActiveCharacter(int index);
    void FireOnCats(State state, bool face);

    // Slots of catsAnimator, not bit values, without duplicates and in the order ActiveCat found
    // them, highest first.
    std::vector<int> activeCharacterList;
    double timeChangedState = 0;
    // Last state sent to the cats. Initialize and ResetGame do not touch it, so it carries over
    // into the next round.
    State catsState = State::Wait;
    State trainerState = State::Wait;
};

class DanceDrawBeat : public engine::Component {
public:
    // Sizes all the per-mark arrays, so one index addresses the circle, arrow and judgement of the
    // same beat.
    static constexpr int kMarks = 8;
    std::array<engine::Ref<engine::ui::Image>, kMarks> circleBeatImages;
    std::array<engine::Ref<engine::ui::Image>, kMarks> arrowBeatImages;
    std::array<engine::Ref<engine::ui::Image>, kMarks> judgementImages;
    std::array<std::shared_ptr<const engine::ui::Sprite>, 4> arrowsSprite;  // up, right, down, left
    std::array<std::shared_ptr<const engine::ui::Sprite>, 2> judgesSprite;  // good, bad
    // A factor applied to defaultSize, as is bigSize: with the defaults a big mark has scale 1.2
    // on each axis.
    float smollSize = 1.0f;
    float bigSize = 1.2f;
    engine::Vec3 defaultSize{1, 1, 1};

    float SmallSize() const { return smollSize; }
    float BigSize() const { return bigSize; }

    void ResetDrawBeat();
    void SetSizeBeatImage(float size, int beatNumber);
    void SetArrowImage(int beatNumber, int angle);
    void SetJudgeImage(int beatIndex, bool isGood);
    // The object shown in mark n now (the plain mark or its arrow).
    engine::SceneObject* Shown(int n) const;

protected:
    void Start() override { ResetDrawBeat(); }

private:
    // Filled by ResetDrawBeat and repointed by SetArrowImage; until the first reset the marks have
    // nothing to resize.
    std::array<engine::Ref<engine::SceneObject>, kMarks> beatesRectTransform;
};

class SlideArea : public engine::Component {
public:
    engine::Ref<engine::SceneObject> danceText;
    engine::Ref<engine::SceneObject> lessonText;
    // Has to be initialised through Initialize before Change can recolour anything.
    engine::Ref<DanceSpriteColorChanger> colorChanger;

    void Initialize();
    void Change(engine::Color color, bool isLessonMode);

protected:
    void Start() override;
};

class DanceSeekBar : public engine::Component {
public:
    engine::Ref<engine::Animator> seekBarAnimator;
    // Divided by the play time to get the animator's Speed, so it must be in the same unit as that
    // time.
    float seekbarClipLength = 1.0f;

    void SetAnimationPlaySpeed(float playTime);
    void PlayAnimation();
    void StopAnimation();
};

// Carries the animators of the trainer template so that DanceScene can find them after placing it:
// one goes to DanceCharacter, the other to the game itself.
class DanceTrainer : public engine::Component {
public:
    engine::Ref<engine::Animator> trainerAnimator;
    engine::Ref<engine::Animator> teacherDireEffect;
    engine::Animator* TrainerAnimator() const { return trainerAnimator.Get(); }
    engine::Animator* TeacherDireEffect() const { return teacherDireEffect.Get(); }
};
