#pragma once
// The animation data of the home screen and its room: the followers' count,
// and the controllers of a cat's body (its
// walk, run, skip and idle motions), of an item's action (the cats on its
// slots act, a heart follows each of them) and of a gift (the receiving cat
// and the gift play together), with the followers the animation events of
// the actions and the gift point at the cats.

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"

class TraceTargetTransform;

namespace Interior {

// The followers' count of the home screen: its gain or loss ("Increase",
// "Decrease", back to "Idle") and its exact count ("Reset", "Enter" to
// "Loop", "Exit").
std::shared_ptr<const engine::AnimatorController> FollowerFluctAnimation();
std::shared_ptr<const engine::AnimatorController> FollowerPopAnimation();

// A cat's body animator: the integer "MoveType" (0 idle, 1 walk, 2 run, 3
// skip) chooses the motion of "AnimRoot/Body"; "FaceType" is kept.
std::shared_ptr<const engine::AnimatorController> CatBodyAnimation();

// The action of an item's animator over its slots first … first + count - 1
// (each slot's pivot "Slot<k>" below the animator's object): "Enter" to
// "Loop", "Exit" to "Reset". Entering, it points the follower of each slot at
// the cat standing there ("Slot<k>/AnimRoot"); at the end of Exit it lets it
// go. Slots 0 to 2 exist.
std::shared_ptr<const engine::AnimatorController> ItemActionAnimation(int firstSlot, int count);

// A gift: the integer "CharaIndex" and the trigger "Play" play "Play<index>"
// (the gift's "Model" and the cat at "ActionPivot/AnimRoot" together; the
// follower 0 follows the cat), then "Reset".
std::shared_ptr<const engine::AnimatorController> GiftAnimation();

// A heart over a cat, following it while an animation event points it at
// the cat; it searches its target below `searchRoot`.
TraceTargetTransform* AddCatFollower(engine::SceneObject& parent, const std::string& name, engine::SceneObject& searchRoot);

}  // namespace Interior
