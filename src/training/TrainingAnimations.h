#pragma once
// The animation data of the training scenes: the controllers of the
// mini-games' banners and countdown, of the dance's trainer, cats, effect
// and seek bar, and of the result window, with the parts of the objects they
// move. The scene builders make the objects and add these parts to them.

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"

namespace Training {

/* THE MINI-GAMES' BANNERS */

// The start and finish banner: "LessonStart" and "LessonFinish" show their
// word and go back to "NoneMotion". AddBannerWords puts the two words under
// the banner's object.
std::shared_ptr<const engine::AnimatorController> BannerAnimation();
void AddBannerWords(engine::SceneObject& banner);

// The countdown: "Enter" counts 3, 2, 1 in "Countdown", a second a number.
std::shared_ptr<const engine::AnimatorController> CountdownAnimation();
void AddCountdownDigits(engine::SceneObject& countdown);

// The tempo-up banner: "TempoUp" slides its word through.
std::shared_ptr<const engine::AnimatorController> TempoUpAnimation();
void AddTempoUpWord(engine::SceneObject& banner);

/* THE DANCE */

// The trainer ("Wait", "Up", "Down", "Left", "Right", "UpDown" at the float
// "Speed") and the cats (the same poses with "Miss", and a success face on
// each of the four face bools), moving the dancer's "Body"; BuildDancerParts
// makes the body with its picture (and a cat's face).
std::shared_ptr<const engine::AnimatorController> DancerAnimation(bool trainer);
void BuildDancerParts(engine::SceneObject& dancer, const char* picture, engine::Color color, bool trainer);

// The trainer's effect: an arrow for each direction, a cue for "Next" and
// "Wait".
std::shared_ptr<const engine::AnimatorController> DanceEffectAnimation();
void AddDanceEffectMarks(engine::SceneObject& effect);

// The seek bar: "Play" runs its marker across the bar once (at the float
// "Speed"), "Stop" brings it back to the start.
std::shared_ptr<const engine::AnimatorController> SeekBarAnimation();
void AddSeekBarMarker(engine::SceneObject& bar);

/* THE RESULT */

// The result window: "Enter" brings in the game's name ("result1"), then the
// band's stamp ("result2"), and rests in "idle"; the bools "Failed",
// "Success" and "GreatSuccess" choose the stamp.
std::shared_ptr<const engine::AnimatorController> ResultAnimation();

}  // namespace Training
