/*
 * Turns tables of keyframes into the animator controllers that move the cats, the gift and the
 * followers' count. Most controllers are file constants that pair a key with a builder, and the
 * accessor functions near the end hand them out. Curves reach their objects by path, so the names
 * written here must match the names the objects are created with. The item and gift controllers
 * also carry events: one at the start of the action points the heart followers at the cats, one at
 * the end lets them go.
 */
#include "home/HomeAnimations.h"

#include <string>
#include <vector>

#include "engine/anim/EnterLoopExit.h"
#include "engine/anim/ShippedController.h"
#include "engine/assets/AssetStore.h"
#include "engine/render/SpriteRenderer.h"
#include "home/InteriorUserItemController.h"
#include "shop/GiftItemController.h"
#include "ui/TraceTargetTransform.h"

namespace Interior {
namespace {

using engine::AnimatedProperty;
using engine::AnimatorController;
using engine::AnimatorState;
using engine::Keyframe;

// The four body motions start and end at this height, so a loop closes without a jump. The item
// and gift motions start from 0 instead, because they lift the cat's AnimRoot and not its Body.
constexpr float kBodyY = 0.6f;  // the body's height over the cat's feet

// A motion of the body: its height, width and height scale over the state.
struct Motion {
    // A key is {time, value}, with the time as a fraction of the state's length. Run lasts 0.4 s,
    // so its key at 0.25 falls 0.1 s in.
    std::vector<Keyframe> y, scaleX, scaleY;
};

// Writes the three curves even where a part stands still: the one-key curve {{0, 1}} makes the
// state name its own scale instead of relying on what the state before it left behind.
void Move(AnimatorState& state, const Motion& m, const std::string& body)
{
    state.Curve(AnimatedProperty::PositionY, m.y, body);
    state.Curve(AnimatedProperty::ScaleX, m.scaleX, body);
    state.Curve(AnimatedProperty::ScaleY, m.scaleY, body);
}

/* ------------------------------------------------------------ the cat's body */

const engine::ShippedController kCatBody{"Interior/CatBody", [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddInt("MoveType");
    c->AddInt("FaceType");
    auto& base = c->AddLayer("Base Layer");
    const std::string body = "AnimRoot/Body";
    const float y = kBodyY;
    // Standing, it breathes; walking, it bobs; running, it bounds; skipping, it hops.
    Move(base.AddState("Idle", 2.0, true), {{{0, y}}, {{0, 1}}, {{0, 1}, {0.5f, 1.04f}, {1, 1}}}, body);
    // Two steps a loop: the body is highest at 0.15 s and 0.45 s of the 0.6 s.
    Move(base.AddState("Walk", 0.6, true),
         {{{0, y}, {0.25f, y + 0.12f}, {0.5f, y}, {0.75f, y + 0.12f}, {1, y}}, {{0, 1}}, {{0, 1}}}, body);
    // Height and shape go together: at the low points 0, 0.5 and 1 the body is wide and flat (1.08
    // by 0.92), at the high points 0.25 and 0.75 narrow and tall (0.95 by 1.06).
    Move(base.AddState("Run", 0.4, true),
         {{{0, y}, {0.25f, y + 0.25f}, {0.5f, y}, {0.75f, y + 0.25f}, {1, y}},
          {{0, 1.08f}, {0.25f, 0.95f}, {0.5f, 1.08f}, {0.75f, 0.95f}, {1, 1.08f}},
          {{0, 0.92f}, {0.25f, 1.06f}, {0.5f, 0.92f}, {0.75f, 1.06f}, {1, 0.92f}}},
         body);
    // One hop a loop: up 0.5 at about 0.25 s, down at 0.49 s, and the remaining 0.21 s lets the
    // squashed body regain its shape.
    Move(base.AddState("Skip", 0.7, true),
         {{{0, y}, {0.35f, y + 0.5f}, {0.7f, y}, {1, y}},
          {{0, 1.1f}, {0.2f, 0.95f}, {0.7f, 1.1f}, {1, 1}},
          {{0, 0.9f}, {0.2f, 1.08f}, {0.7f, 0.9f}, {1, 1}}},
         body);
    const char* states[] = {"Idle", "Walk", "Run", "Skip"};
    // The place in states[] is the MoveType value, so 2 selects Run and reordering the names
    // changes what a number means. A value outside 0 to 3 matches no transition.
    for (int i = 0; i < 4; ++i)
        base.AddTransition("", states[i]).When("MoveType", engine::AnimatorCondition::Mode::Equals, i);
    return c;
}};

/* ------------------------------------------------------------ an item's action */

std::string SlotPath(int slot) { return "Slot" + std::to_string(slot) + "/AnimRoot"; }
// The heart lies beside the slots, not below one, and gets to the cat by following it.
// AddCatFollower must be given this same name, or the curves will not find the heart.
std::string HeartName(int slot) { return "Heart" + std::to_string(slot); }

// Searches upwards from the animator's object, since one context may serve several animators below
// it. It can return null, so the events test the result and then do nothing.
InteriorItemContext* ContextOf(engine::Animator& animator)
{
    return animator.Owner() ? animator.Owner()->GetComponentInParent<InteriorItemContext>() : nullptr;
}

// How the cat on each slot acts: on the first it bounces twice a turn, on the
// second once and high, on the third it sways.
Motion Act(int slot)
{
    // Heights go to the slot's AnimRoot and scales to the Body below it. These curves end on the
    // values they start with, so the 2 s loop has no seam.
    switch (slot) {
    case 0: return {{{0, 0}, {0.25f, 0.25f}, {0.5f, 0}, {0.75f, 0.25f}, {1, 0}}, {{0, 1}}, {{0, 1}, {0.5f, 0.9f}, {1, 1}}};
    // Lands at 0.9, which is 1.8 s, squashed to 1.15 by 0.85, and has the last 0.2 s to recover.
    case 1: return {{{0, 0}, {0.45f, 0.5f}, {0.9f, 0}, {1, 0}}, {{0, 1}, {0.9f, 1.15f}, {1, 1}}, {{0, 1}, {0.9f, 0.85f}, {1, 1}}};
    default: return {{{0, 0}, {0.5f, 0.12f}, {1, 0}}, {{0, 1}, {0.25f, 1.08f}, {0.75f, 0.92f}, {1, 1}}, {{0, 1}}};
    }
}

// Builds the controller for `count` neighbouring slots: first 1 and count 2 drive Slot1 and Slot2
// with Heart1 and Heart2. The lambdas copy the slot and heart lists, because the event handlers
// run long after this function has returned.
std::shared_ptr<const AnimatorController> MakeItemAction(int first, int count)
{
    std::vector<int> slots;
    for (int k = first; k < first + count; ++k) slots.push_back(k);
    std::vector<std::string> hearts;
    for (int k : slots) hearts.push_back(HeartName(k));
    engine::EnterLoopExit shape;
    shape.enterSeconds = 0.5;
    shape.loopSeconds = 2.0;
    shape.exitSeconds = 0.5;
    shape.exitFromEnter = true;
    // The first list names the hearts this controller rules, the second those it shows. Hearts of
    // other slots are not named, so an animator for slot 1 leaves Heart0 alone.
    shape.restLook = [hearts](AnimatorState& s) { s.ShowOnly(hearts, {}); };
    // On: a little hop onto the pivot, the heart comes.
    shape.enterLook = [slots, hearts](AnimatorState& s) {
        s.ShowOnly(hearts, hearts);
        for (int k : slots) {
            s.Curve(AnimatedProperty::PositionY, {{0, 0}, {0.4f, 0.35f}, {0.8f, 0}, {1, 0}}, SlotPath(k));
            s.Curve(AnimatedProperty::ScaleY, {{0, 1}, {0.8f, 0.85f}, {1, 1}}, SlotPath(k) + "/Body");
        }
        // Fires as Enter begins, in the state that shows the heart. The target travels as a path,
        // which the follower looks up below its search root.
        s.Event(0, "SetTraceTargetData", [slots](engine::Animator& a) {
            if (auto* context = ContextOf(a))
                for (int k : slots) context->SetTraceTargetData({k, SlotPath(k)});
        });
    };
    // Has no events: the followers stay pointed at their cats from Enter until the end of Exit.
    shape.loopLook = [slots, hearts](AnimatorState& s) {
        s.ShowOnly(hearts, hearts);
        for (int k : slots) {
            const Motion m = Act(k);
            s.Curve(AnimatedProperty::PositionY, m.y, SlotPath(k));
            s.Curve(AnimatedProperty::ScaleX, m.scaleX, SlotPath(k) + "/Body");
            s.Curve(AnimatedProperty::ScaleY, m.scaleY, SlotPath(k) + "/Body");
        }
    };
    // Off: a hop, and the heart goes at the end.
    shape.exitLook = [slots, hearts](AnimatorState& s) {
        for (const auto& heart : hearts) s.Curve(AnimatedProperty::Active, {{0, 1}, {1, 0}}, heart);
        for (int k : slots) {
            s.Curve(AnimatedProperty::PositionY, {{0, 0}, {0.5f, 0.4f}, {1, 0}}, SlotPath(k));
            // The loop can be left while slot 1 or 2 has its cat stretched sideways; this flat
            // curve sets the width back to 1.
            s.Curve(AnimatedProperty::ScaleX, {{0, 1}}, SlotPath(k) + "/Body");
            s.Curve(AnimatedProperty::ScaleY, {{0, 1}, {0.2f, 0.85f}, {0.5f, 1.1f}, {1, 1}}, SlotPath(k) + "/Body");
        }
        // Lets go at the end and not at the start, so the heart still follows the cat through its
        // last hop.
        s.Event(1, "RemoveTraceTarget", [slots](engine::Animator& a) {
            if (auto* context = ContextOf(a))
                for (int k : slots) context->RemoveTraceTarget(k);
        });
    };
    return engine::MakeEnterLoopExit(shape);
}

// One controller for each run of slots an animator may drive.
struct SlotRun {
    int first, count;
    engine::ShippedController controller;
};
// ItemActionAnimation finds a row by its two numbers, but the builder repeats them as arguments,
// so the two pairs must agree.
const SlotRun kItemActions[] = {
    {0, 1, {"Interior/ItemAction/Slot0", [] { return MakeItemAction(0, 1); }}},
    {1, 1, {"Interior/ItemAction/Slot1", [] { return MakeItemAction(1, 1); }}},
    {2, 1, {"Interior/ItemAction/Slot2", [] { return MakeItemAction(2, 1); }}},
    {0, 2, {"Interior/ItemAction/Slots0-1", [] { return MakeItemAction(0, 2); }}},
    {1, 2, {"Interior/ItemAction/Slots1-2", [] { return MakeItemAction(1, 2); }}},
    {0, 3, {"Interior/ItemAction/Slots0-2", [] { return MakeItemAction(0, 3); }}},
};

/* ------------------------------------------------------------ a gift */

// What each cat does as it receives the gift, after the gift has hopped up.
Motion Receive(int cat)
{
    // The heights stay at 0 until at least 0.35 because the gift's own hop ends at 0.3, and the
    // cats are down again by 0.75, before the gift is at its largest.
    switch (cat) {
    case 0: return {{{0, 0}, {0.35f, 0}, {0.45f, 0.6f}, {0.55f, 0}, {0.65f, 0.6f}, {0.75f, 0}, {1, 0}}, {{0, 1}}, {{0, 1}}};
    case 1: return {{{0, 0}, {0.35f, 0}, {0.55f, 1}, {0.75f, 0}, {1, 0}}, {{0, 1}}, {{0, 1}, {0.75f, 0.85f}, {0.85f, 1}}};
    case 2: return {{{0, 0}}, {{0, 1}}, {{0, 1}, {0.35f, 1}, {0.45f, 1.25f}, {0.55f, 0.85f}, {0.65f, 1.2f}, {0.75f, 1}, {1, 1}}};
    case 3: return {{{0, 0}, {0.35f, 0}, {0.5f, 0.3f}, {0.65f, 0}, {1, 0}}, {{0, 1}, {0.35f, 1}, {0.45f, 0.8f}, {0.55f, 1.2f}, {0.65f, 0.8f}, {0.75f, 1}}, {{0, 1}}};
    default: return {{{0, 0}, {0.4f, 0}, {0.55f, 0.7f}, {0.7f, 0}, {1, 0}}, {{0, 1}, {0.7f, 1}, {0.8f, 1.2f}, {0.9f, 1}}, {{0, 1}, {0.7f, 1}, {0.8f, 0.8f}, {0.9f, 1}}};
    }
}

// Gift and cat share one state per cat, which keeps them in step. Play starts a state only
// together with a CharaIndex from 0 to 4, so the index has to be set by the time the trigger is
// read.
const engine::ShippedController kGift{"Interior/Gift", [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddInt("CharaIndex");
    c->AddTrigger("Play");
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Reset", 1.0, true).ShowOnly({"Heart0"}, {});
    const std::string cat = "ActionPivot/AnimRoot";
    for (int i = 0; i < 5; ++i) {
        std::string play = "Play" + std::to_string(i);
        auto& state = base.AddState(play, 2.0);
        // The gift hops up for the cat, then bursts open and is gone.
        state.Curve(AnimatedProperty::PositionY, {{0, 0}, {0.15f, 0.5f}, {0.3f, 0}, {0.6f, 0}, {0.7f, 0.3f}, {0.8f, 0}}, "Model");
        // The gift swells to 1.25 at 0.85, 1.7 s into the 2 s, and is down to nothing as the state
        // ends.
        state.Curve(AnimatedProperty::Scale, {{0, 1}, {0.15f, 1.15f}, {0.3f, 1}, {0.75f, 1}, {0.85f, 1.25f}, {1, 0}}, "Model");
        const Motion m = Receive(i);
        state.Curve(AnimatedProperty::PositionY, m.y, cat);
        state.Curve(AnimatedProperty::ScaleX, m.scaleX, cat + "/Body");
        state.Curve(AnimatedProperty::ScaleY, m.scaleY, cat + "/Body");
        // The heart goes at 1.9 s, shortly before the event at the end takes its target away.
        state.Curve(AnimatedProperty::Active, {{0, 1}, {0.95f, 0}}, "Heart0");
        // Whichever cat receives the gift, it stands at the same pivot, so the follower number is
        // 0 for the five states.
        state.Event(0, "SetTraceTargetData", [cat](engine::Animator& a) {
            if (auto* gift = a.Owner()->GetComponent<GiftItemController>()) gift->SetTraceTargetData({0, cat});
        });
        state.Event(1, "RemoveTraceTarget", [](engine::Animator& a) {
            if (auto* gift = a.Owner()->GetComponent<GiftItemController>()) gift->RemoveTraceTarget(0);
        });
        base.AddTransition("Reset", play).When("Play").When("CharaIndex", engine::AnimatorCondition::Mode::Equals, i);
        base.AddTransition(play, "Reset").AtExitTime();
    }
    return c;
}};

/* ------------------------------------------------------------ the followers' count */

// The gain or loss shows for a moment, then goes.
const engine::ShippedController kFollowerFluct{"Home/FollowerFluct", [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Increase");
    c->AddTrigger("Decrease");
    auto& base = c->AddLayer("Base Layer");
    // Scale 0 keeps the text out of sight between changes.
    base.AddState("Idle", 1.0, true).Curve(AnimatedProperty::Scale, {{0, 0}});
    for (const char* change : {"Increase", "Decrease"}) {
        // Full size at 0.15 s, held until about 1.28 s, then down to 0 at 1.5 s, the scale Idle
        // goes on with.
        base.AddState(change, 1.5).Curve(AnimatedProperty::Scale, {{0, 0.6f}, {0.1f, 1}, {0.85f, 1}, {1, 0}});
        base.AddTransition("", change).When(change);
        base.AddTransition(change, "Idle").AtExitTime();
    }
    return c;
}};

// The exact count pops up from nothing and goes back.
const engine::ShippedController kFollowerPop{"Home/FollowerPop", [] {
    engine::EnterLoopExit shape;
    engine::ScaleIn(shape, "", 0, 1, true);
    return engine::MakeEnterLoopExit(shape);
}};

}  // namespace

std::shared_ptr<const AnimatorController> FollowerFluctAnimation() { return kFollowerFluct.Get(); }
std::shared_ptr<const AnimatorController> FollowerPopAnimation() { return kFollowerPop.Get(); }

std::shared_ptr<const AnimatorController> CatBodyAnimation() { return kCatBody.Get(); }

std::shared_ptr<const AnimatorController> ItemActionAnimation(int firstSlot, int count)
{
    // Both numbers must match: slots 0 and 1 are the row {0, 2}, not two rows of one slot.
    for (const auto& run : kItemActions)
        if (run.first == firstSlot && run.count == count) return run.controller.Get();
    // Built anew on each call, so a run that comes into use belongs in the table.
    return MakeItemAction(firstSlot, count);  // a run of slots no item has
}

std::shared_ptr<const AnimatorController> GiftAnimation() { return kGift.Get(); }

// Creates the heart below `parent`, which owns it; the returned pointer is for wiring only. The
// target is searched below `searchRoot`, which may be another object.
TraceTargetTransform* AddCatFollower(engine::SceneObject& parent, const std::string& name, engine::SceneObject& searchRoot)
{
    auto* heart = parent.CreateChild(name);
    auto* sprite = heart->AddComponent<engine::render::SpriteRenderer>();
    sprite->sprite = engine::assets::ShippedSprite("Interior/Heart");
    sprite->sortingOrder = 2;  // over the cat it follows
    auto* follower = heart->AddComponent<TraceTargetTransform>();
    follower->findRootTransform = engine::Ref<engine::SceneObject>(&searchRoot);
    follower->offsetPos = {0, 1.7f, 0};
    // Stays hidden until a controller's curves switch it on.
    heart->SetActive(false);
    return follower;
}

}  // namespace Interior
