// The play scene as an editor would lay it out: the stage in world space
// (x-y plane, the stage camera looking along +z), the play screen and the
// result panel on a canvas of the screen's pixels.

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ShippedController.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/media/VideoPlayer.h"
#include "engine/platform/Application.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "live/GameTime.h"
#include "live/Live.h"
#include "live/LiveAppeal.h"
#include "live/LiveGame.h"
#include "live/LiveGameUI.h"
#include "live/LiveLevelDataControl.h"
#include "live/LiveManager.h"
#include "live/LiveNoteJudge.h"
#include "live/LiveNotes.h"
#include "live/LivePerformers.h"
#include "live/LivePlay.h"
#include "live/LiveResultPanel.h"
#include "live/LiveSceneParts.h"
#include "live/LiveScenes.h"
#include "live/LiveScore.h"
#include "live/LiveSounds.h"
#include "live/NoteSpeed.h"
#include "live/RoundedNonUniformSpline.h"
#if TN_DEBUG_TOOLS
#include "live/debug/LiveDebug.h"
#endif
#include "ui/TextListScroller.h"
#include "ui/TouchGestureRecognizer.h"

namespace LiveScenes {
namespace {

using namespace parts;

using engine::AnimatorController;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using engine::ui::RectTransform;

// These keys tie two places together: RegisterTemplates registers a builder under each, and the
// stage and scene builders hand the same keys to the components that create the objects. A key
// changed in one place alone would no longer find its template.
constexpr const char* kTapNote = "LivePlay/TapNote";
constexpr const char* kHoldNote = "LivePlay/HoldNote";
constexpr const char* kSameTimeLine = "LivePlay/SameTimeLine";
constexpr const char* kSpecialNote = "LivePlay/SpecialNote";
constexpr const char* kPerfectEffect = "LivePlay/PerfectEffect";
constexpr const char* kGoodEffect = "LivePlay/GoodEffect";
constexpr const char* kSpPerfectEffect = "LivePlay/SpPerfectEffect";
constexpr const char* kSpGoodEffect = "LivePlay/SpGoodEffect";
constexpr const char* kAudience = "LivePlay/Audience";

constexpr float kNotePixelsPerUnit = 192;  // a 96-pixel note is half a world unit
// The ends of the three paths, the lane markers and the effect positions all use this value, so
// notes, markers and effects move together when it changes.
constexpr float kTapY = -3.0f;             // the tap area's height on the stage

using engine::AnimatedProperty;

/* ANIMATOR CONTROLLERS (the stage's animation data) */

// A judgement label: one of its three words pops up and fades.
std::shared_ptr<const AnimatorController> LabelController()
{
    // The state names double as trigger names and as the names of the label's child objects in
    // BuildHud. Renaming a word there without changing it here leaves the curves without a target.
    auto c = std::make_shared<AnimatorController>();
    const char* levels[] = {"Perfect", "Good", "Bad"};
    const std::vector<std::string> words = {"Perfect", "Good", "Bad"};
    auto& base = c->AddLayer("Base Layer");
    ShowOnly(base.AddState("Hidden", 1.0, true), words, {});
    for (const char* l : levels) {
        c->AddTrigger(l);
        auto& state = base.AddState(l, 0.4);
        ShowOnly(state, words, {l});
        // Key times are fractions of the state's length. Of the 0.4 seconds, the word shrinks from
        // 1.3 to its normal size in the first 0.1, stays opaque until 0.24 and fades over the last
        // 0.16.
        state.Curve(AnimatedProperty::Scale, {{0, 1.3f}, {0.25f, 1}, {1, 1}}, l);
        state.Curve(AnimatedProperty::ColorA, {{0, 1}, {0.6f, 1}, {1, 0}}, l);
        base.AddTransition(l, "Hidden").AtExitTime();
    }
    // Each state, the words included, can go to each word. A second Perfect during the first
    // therefore restarts the pop, and a Bad replaces a Perfect that is still fading.
    for (const char* from : {"Hidden", "Perfect", "Good", "Bad"})
        for (const char* l : levels) base.AddTransition(from, l).When(l);
    return c;
}
// Pairs a name with its builder function. The scene asks for the controller with Get() and gives
// one result to several animators, as with the labels of the three lanes, so a controller must
// hold nothing that belongs to a single object.
const engine::ShippedController kLabelController{"Live/JudgeLabel", LabelController};

// Builds a resting state and one pulse, which starts a quarter larger and settles to normal size
// over the given length.
std::shared_ptr<const AnimatorController> PulseController(const char* trigger, const char* state, double length)
{
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger(trigger);
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Idle", 1.0, true).Curve(AnimatedProperty::Scale, {{0, 1}, {1, 1}});
    base.AddState(state, length).Curve(AnimatedProperty::Scale, {{0, 1.25f}, {1, 1}});
    base.AddTransition("Idle", state).When(trigger);
    // Lets a trigger that arrives during the pulse start it over, as when the combo rises twice
    // within the pulse's 0.15 seconds.
    base.AddTransition(state, state).When(trigger);
    base.AddTransition(state, "Idle").AtExitTime();
    return c;
}
const engine::ShippedController kComboPulse{"Live/ComboPulse", [] { return PulseController("ComboUp", "ComboUp", 0.15); }};

// The start telop: the song's window comes and goes, then "READY".
std::shared_ptr<const AnimatorController> StartTelopController()
{
    auto c = std::make_shared<AnimatorController>();
    // The children of the telop object in BuildTelop carry these names.
    const std::vector<std::string> parts = {"Window", "Ready"};
    auto& base = c->AddLayer("Base Layer");
    ShowOnly(base.AddState("Hidden", 1.0, true), parts, {});
    struct Step {
        const char* trigger;
        double length;
        const char* part;
        float from, to;
    };
    // Each row is one trigger with a state of the same name, fading one part between the two alpha
    // values. Fades in take 0.4 seconds and fades out 0.3.
    const Step steps[] = {{"FadeInWindow", 0.4, "Window", 0, 1},
                          {"FadeOutWindow", 0.3, "Window", 1, 0},
                          {"FadeInReady", 0.4, "Ready", 0, 1},
                          {"FadeOutReady", 0.3, "Ready", 1, 0}};
    for (const Step& step : steps) {
        c->AddTrigger(step.trigger);
        auto& state = base.AddState(step.trigger, step.length);
        ShowOnly(state, parts, {step.part});
        state.Curve(AnimatedProperty::ColorA, {{0, step.from}, {1, step.to}}, step.part);
        // The empty source name lets the trigger act from whatever state is current. No state has
        // an exit of its own, so a faded-in part stays until the next trigger; the order of the
        // four steps is up to whoever fires them.
        base.AddTransition("", step.trigger).When(step.trigger);
    }
    return c;
}
const engine::ShippedController kStartTelopController{"Live/StartTelop", StartTelopController};

// The resume countdown: 3, 2, 1 a second each.
std::shared_ptr<const AnimatorController> CountdownController()
{
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Enter");
    const std::vector<std::string> digits = {"Three", "Two", "One"};
    auto& base = c->AddLayer("Base Layer");
    ShowOnly(base.AddState("Hidden", 1.0, true), digits, {});
    // One state of three seconds, so a third of it is one second. Three goes off at the key where
    // Two comes on, one second in, and Two gives way to One after two seconds. The shared times
    // keep two digits from showing together.
    auto& countdown = base.AddState("Countdown", 3.0);
    const float third = 1.0f / 3;
    countdown.Curve(AnimatedProperty::Active, {{0, 1}, {third, 0}}, "Three");
    countdown.Curve(AnimatedProperty::Active, {{0, 0}, {third, 1}, {2 * third, 0}}, "Two");
    countdown.Curve(AnimatedProperty::Active, {{0, 0}, {2 * third, 1}, {1, 1}}, "One");
    // Enter leads out of Hidden alone, so a countdown that is already running is not started over.
    base.AddTransition("Hidden", "Countdown").When("Enter");
    base.AddTransition("Countdown", "Hidden").AtExitTime();
    return c;
}
const engine::ShippedController kCountdownController{"Live/Countdown", CountdownController};

std::shared_ptr<const AnimatorController> TapAreaController()
{
    auto c = std::make_shared<AnimatorController>();
    // A bool rather than a trigger: the special form lasts as long as the value stays true, and
    // the two transitions follow it in both directions.
    c->AddBool("isChangeForm");
    c->AddFloat("Speed");
    auto& base = c->AddLayer("Base Layer");
    // Normal writes the centre lane's size too, which brings it back to 1 after the special form.
    base.AddState("Normal", 1.0, true).Curve(AnimatedProperty::Scale, {{0, 1}, {1, 1}}, "CenterLane");
    // The centre lane swells between 1.6 and 1.9 in a loop of 0.6 seconds at speed 1; with Speed
    // at 2 the loop takes 0.3. First and last key are equal, so it repeats without a jump.
    base.AddState("Special", 0.6, true).SetSpeedParameter("Speed").Curve(AnimatedProperty::Scale, {{0, 1.6f}, {0.5f, 1.9f}, {1, 1.6f}}, "CenterLane");
    base.AddTransition("Normal", "Special").When("isChangeForm");
    base.AddTransition("Special", "Normal").When("isChangeForm", engine::AnimatorCondition::Mode::IfNot);
    return c;
}
const engine::ShippedController kTapAreaController{"Live/TapArea", TapAreaController};

// The cats' poses move the picture child "Body" (the cat stands where the
// stage puts it): a hop on the beat, a lean when failing, a lift when holding.
std::shared_ptr<const AnimatorController> CatController()
{
    auto c = std::make_shared<AnimatorController>();
    auto& base = c->AddLayer("Base Layer");
    struct Pose {
        const char* trigger;  // nullptr: entered by name or exit time
        const char* state;
        double length;
        bool loop;
        std::vector<engine::Keyframe> y, rotation, scale;
    };
    // Poses that leave a property alone still write its neutral value. Without these curves a cat
    // could keep the tilt of a failure or the size of a special success when the next pose begins.
    const std::vector<engine::Keyframe> rest = {{0, 0}, {1, 0}}, one = {{0, 1}, {1, 1}};
    // Looping rows end on the value they start with, so they repeat without a jump. CatEndHold
    // begins at height 0.18 and scale 1.1, the values at which the hold pose loops, and brings
    // both back to rest. DancePose turns a full 360 degrees and so ends upright.
    const Pose poses[] = {
        {"Standing", "CatStanding", 1.0, true, rest, rest, one},
        {nullptr, "CatIdle", 1.0, true, rest, rest, one},
        {nullptr, "CatBeat", 0.25, false, {{0, 0}, {0.4f, 0.12f}, {1, 0}}, rest, one},
        {"Success", "CatSuccess", 0.6, false, {{0, 0}, {0.5f, 0.2f}, {1, 0}}, rest, one},
        {"Failed", "CatFailed", 0.8, true, {{0, -0.08f}, {1, -0.08f}}, {{0, 12}, {0.5f, 8}, {1, 12}}, one},
        {"SpecialSuccess", "CatSpecialSuccess", 1.0, true, {{0, 0.1f}, {0.5f, 0.25f}, {1, 0.1f}}, rest, {{0, 1.2f}, {1, 1.2f}}},
        {"SpecialFailed", "CatSpecialFailed", 1.0, true, {{0, -0.1f}, {1, -0.1f}}, {{0, -15}, {0.5f, -11}, {1, -15}}, one},
        {"StartHold", "CatStartHold", 1.0, true, {{0, 0.18f}, {0.5f, 0.22f}, {1, 0.18f}}, rest, {{0, 1.1f}, {1, 1.1f}}},
        {"EndHold", "CatEndHold", 0.5, false, {{0, 0.18f}, {1, 0}}, rest, {{0, 1.1f}, {1, 1}}},
        {"DancePose", "DancePose", 0.6, false, {{0, 0}, {0.5f, 0.15f}, {1, 0}}, {{0, 0}, {1, 360}}, one},
        {"LiveSuccess", "CatLiveSuccess", 1.0, true, {{0, 0}, {0.5f, 0.2f}, {1, 0}}, rest, {{0, 1.15f}, {1, 1.15f}}},
        {"LiveFailed", "CatLiveFailed", 1.0, true, {{0, -0.12f}, {1, -0.12f}}, {{0, 20}, {0.5f, 16}, {1, 20}}, one},
    };
    // The trigger has no row in the table because it drives the beat rather than a pose; its
    // transitions are added after the loop.
    c->AddTrigger("Idle");
    for (const Pose& p : poses) {
        auto& state = base.AddState(p.state, p.length, p.loop);
        state.Curve(AnimatedProperty::PositionY, p.y, "Body");
        state.Curve(AnimatedProperty::RotationZ, p.rotation, "Body");
        state.Curve(AnimatedProperty::Scale, p.scale, "Body");
        // Rows without a trigger get their state but no transition here.
        if (!p.trigger) continue;
        c->AddTrigger(p.trigger);
        base.AddTransition("", p.state).When(p.trigger);
    }
    base.AddTransition("CatBeat", "CatIdle").AtExitTime();
    // The beat is answered from CatIdle and CatBeat alone, so it does not cut short a success, a
    // failure or a hold. After the hop the cat falls back to CatIdle by exit time, and a beat that
    // comes within the hop's 0.25 seconds starts it again.
    base.AddTransition("CatIdle", "CatBeat").When("Idle");
    base.AddTransition("CatBeat", "CatBeat").When("Idle");
    return c;
}
const engine::ShippedController kCatController{"Live/Cat", CatController};

// A glow stick sways to one side a beat long (at the speed of the beat).
std::shared_ptr<const AnimatorController> PsylliumController()
{
    auto c = std::make_shared<AnimatorController>();
    // Starts at 1, so the sticks move at the authored speed until another speed is set.
    c->AddFloat("Speed", 1);
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Still", 1.0, true).Curve(AnimatedProperty::RotationZ, {{0, 0}, {1, 0}});
    struct Sway {
        const char* trigger;
        std::vector<engine::Keyframe> angle;
        bool loop;
    };
    // The two shakes lean 25 degrees to opposite sides and return upright once. The two shakes for
    // the end of a live loop: a failure droops between -40 and -34, a success swings from -30 to
    // 30.
    const Sway sways[] = {{"ShakeRight", {{0, 0}, {0.5f, -25}, {1, 0}}, false},
                          {"ShakeLeft", {{0, 0}, {0.5f, 25}, {1, 0}}, false},
                          {"LiveFailedShake", {{0, -40}, {0.5f, -34}, {1, -40}}, true},
                          {"LiveSuccessShake", {{0, -30}, {0.5f, 30}, {1, -30}}, true}};
    for (const Sway& sway : sways) {
        c->AddTrigger(sway.trigger);
        // The length of one second is scaled by Speed: at 2 a sway takes half a second. The Still
        // state has no speed parameter, as nothing moves in it.
        base.AddState(sway.trigger, 1.0, sway.loop).SetSpeedParameter("Speed").Curve(AnimatedProperty::RotationZ, sway.angle);
        base.AddTransition("", sway.trigger).When(sway.trigger);
    }
    return c;
}
const engine::ShippedController kPsylliumController{"Live/Psyllium", PsylliumController};

// The stage lights: a glow behind the cats, brighter in an appeal zone and once cleared.
std::shared_ptr<const AnimatorController> LightController()
{
    auto c = std::make_shared<AnimatorController>();
    auto& base = c->AddLayer("Base Layer");
    // The factors act on a glow that is 160 / 48, about 3.3 units wide. Idle shrinks it to 2
    // units, and Clear swells it to about 5.3.
    base.AddState("Idle", 1.0, true).Curve(AnimatedProperty::Scale, {{0, 0.6f}, {1, 0.6f}});
    base.AddState("Normal", 2.0, true).Curve(AnimatedProperty::Scale, {{0, 1}, {0.5f, 1.05f}, {1, 1}});
    base.AddState("Appeal", 0.5, true).Curve(AnimatedProperty::Scale, {{0, 1.2f}, {0.5f, 1.45f}, {1, 1.2f}});
    base.AddState("Clear", 1.0, true).Curve(AnimatedProperty::Scale, {{0, 1.5f}, {0.5f, 1.6f}, {1, 1.5f}});
    // State and trigger share a name and each is reachable from any state, so the light can go
    // straight from an appeal to the clear glow.
    for (const char* t : {"Normal", "Appeal", "Clear", "Idle"}) {
        c->AddTrigger(t);
        base.AddTransition("", t).When(t);
    }
    return c;
}
const engine::ShippedController kLightController{"Live/Light", LightController};

// The cut-in panel opens from a line, stays, and folds away.
std::shared_ptr<const AnimatorController> CutinController()
{
    auto c = std::make_shared<AnimatorController>();
    auto& base = c->AddLayer("Base Layer");
    // The curves address the child Panel and not the animated object itself, so hiding the panel
    // does not switch off the object that carries the animator and the video player.
    base.AddState("Hidden", 1.0, true).Curve(AnimatedProperty::Active, {{0, 0}, {1, 0}}, "Panel");
    base.AddState("In", 0.5)
        .Curve(AnimatedProperty::Active, {{0, 1}, {1, 1}}, "Panel")
        .Curve(AnimatedProperty::ScaleY, {{0, 0}, {1, 1}}, "Panel");
    base.AddState("Shown", 1.0, true)
        .Curve(AnimatedProperty::Active, {{0, 1}, {1, 1}}, "Panel")
        .Curve(AnimatedProperty::ScaleY, {{0, 1}, {1, 1}}, "Panel");
    // The height folds to nothing over the state's second, and the Active curve ends at 0, so the
    // panel is off by the time Hidden takes over.
    base.AddState("Out", 1.0)
        .Curve(AnimatedProperty::ScaleY, {{0, 1}, {1, 0}}, "Panel")
        .Curve(AnimatedProperty::Active, {{0, 1}, {1, 0}}, "Panel");
    // In goes on to Shown by itself. Shown loops with no exit of its own, so the panel stays open
    // until Out or Reset is fired.
    base.AddTransition("In", "Shown").AtExitTime();
    base.AddTransition("Out", "Hidden").AtExitTime();
    for (const char* t : {"In", "Out"}) {
        c->AddTrigger(t);
        base.AddTransition("", t).When(t);
    }
    c->AddTrigger("Reset");
    // Reset hides the panel at once, without the folding of Out.
    base.AddTransition("", "Hidden").When("Reset");
    return c;
}
const engine::ShippedController kCutinController{"Live/Cutin", CutinController};

// The result panel: the Success and False branches reveal the three counts,
// the full mark when one was fired, the combo count-up, then rest. The full
// mark says FULL COMBO or FULL PERFECT (the trigger fired) with the effect of
// the difficulty ("Hard"); a short state before "_full" picks them, and a
// skip shows them at once when it comes before the mark.
std::shared_ptr<const AnimatorController> ResultController()
{
    auto c = std::make_shared<AnimatorController>();
    // Success and False pick the branch, and the Skip triggers cut it short. FullCombo and
    // FullPerfect have to be fired before the last count ends, since that is where the branch asks
    // for them.
    for (const char* t : {"Success", "False", "FullCombo", "FullPerfect", "NewRecord", "SuccessSkip", "FalseSkip"})
        c->AddTrigger(t);
    // A bool, because it only qualifies a full mark and leads nowhere alone. It has to be set
    // before the mark's transitions are tested.
    c->AddBool("Hard");
    // The panel's parts (children of the panel's object) each state shows.
    const std::string p = "ResultPanel/";
    // The paths are relative to the object with the animator, the parent of ResultPanel, and must
    // match the child names BuildResult gives.
    const std::vector<std::string> parts = {"ResultPanel", p + "Cleared", p + "Failed", p + "PerfectRow", p + "GoodRow",
                                            p + "BadRow", p + "ComboRow", p + "FullMark", p + "OkButton"};
    const std::string m = p + "FullMark/";
    const std::vector<std::string> fullParts = {m + "FullCombo", m + "FullPerfect", m + "FullComboNormal", m + "FullComboHard"};
    struct Full {
        const char* name;     // of the state that picks the mark
        const char* trigger;  // FullCombo or FullPerfect
        bool hard;
    };
    const Full fulls[] = {{"_fullcombo", "FullCombo", false},
                          {"_fullcombo_hard", "FullCombo", true},
                          {"_fullperfect", "FullPerfect", false},
                          {"_fullperfect_hard", "FullPerfect", true}};
    // Shows one of the two wordings and one of the two effects. For the hard full combo these are
    // FullCombo and FullComboHard, and the other two children are switched off.
    auto pick = [&](engine::AnimatorState& state, const Full& f) {
        ShowOnly(state, fullParts, {m + f.trigger, m + (f.hard ? "FullComboHard" : "FullComboNormal")});
    };
    // Adds the difficulty to a transition as a condition for or against the bool, so of the normal
    // and hard rows for one mark exactly one can match.
    auto hardIs = [](engine::AnimatorTransition& t, bool hard) -> engine::AnimatorTransition& {
        return t.When("Hard", hard ? engine::AnimatorCondition::Mode::If : engine::AnimatorCondition::Mode::IfNot);
    };
    auto& base = c->AddLayer("Base Layer");
    ShowOnly(base.AddState("Hidden", 1.0, true), parts, {});
    // Both branches get the same set of states, with the branch's name at the front. They differ
    // in the heading shown and in the spelling of one state.
    for (const std::string branch : {"Success", "False"}) {
        // The two names do not follow one pattern: the first has a space before the underscore.
        // They are stored in chain, from which the transitions take them, so the spelling stays
        // the same throughout.
        const std::string good = branch == "Success" ? "Success _goodvalue" : "False_goodvalue";
        const std::string chain[] = {branch + "_in", branch + "_perfectvalue", good, branch + "_badvalue"};
        // Together the four states last 1.95 seconds, after which the full mark or the combo
        // follows.
        const double lengths[] = {0.6, 0.45, 0.45, 0.45};
        // Grows with each step of the chain, so rows already revealed stay visible. At the third
        // state it holds the panel, the heading, the perfect row and the good row.
        std::vector<std::string> shown = {"ResultPanel", p + (branch == "Success" ? "Cleared" : "Failed")};
        const std::string rows[] = {"", p + "PerfectRow", p + "GoodRow", p + "BadRow"};
        for (int i = 0; i < 4; ++i) {
            // The first state has no row of its own: it brings in the panel with its heading.
            if (!rows[i].empty()) shown.push_back(rows[i]);
            auto& state = base.AddState(chain[i], lengths[i]);
            ShowOnly(state, parts, shown);
            // Each part pops in as it is revealed.
            state.Curve(AnimatedProperty::Scale, {{0, i == 0 ? 0.85f : 1.3f}, {1, 1}}, i == 0 ? "ResultPanel" : rows[i]);
        }
        // A copy, so the mark does not get into the list from which the states without it are
        // built.
        auto full = shown;
        full.push_back(p + "FullMark");
        // The mark shrinks from 1.4 to its normal size in the first 0.3 seconds. This state has no
        // curves for the wording and the effect, so the choice of the short state before it stays.
        base.AddState(branch + "_full", 0.6)
            .ShowOnly(parts, full)
            .Curve(AnimatedProperty::Scale, {{0, 1.4f}, {0.5f, 1}}, p + "FullMark");
        for (const auto& f : fulls) {
            // Lasts 0.05 seconds, just long enough to switch on the right wording and effect
            // before the shared full state takes over.
            auto& state = base.AddState(branch + f.name, 0.05);
            ShowOnly(state, parts, full);
            pick(state, f);
            // The mark comes in a touch larger and shrinks into the pop that follows.
            state.Curve(AnimatedProperty::Scale, {{0, 1.6f}, {1, 1.4f}}, p + "FullMark");
        }
        // The combo row comes last, in the state after the full mark when there is one.
        auto withCombo = shown;
        withCombo.push_back(p + "ComboRow");
        // The full mark, once shown, stays (no curve of it after its state).
        std::vector<std::string> notFull = parts;
        // Taking the mark out of the controlled parts serves both cases: a mark that was shown
        // stays on, and one that was not stays off, as the chain's states left it.
        std::erase(notFull, p + "FullMark");
        base.AddState(branch + "_comboup", 0.5)
            .ShowOnly(notFull, withCombo)
            .Curve(AnimatedProperty::Scale, {{0, 1.3f}, {1, 1}}, p + "ComboRow");
        // The OK button first appears in the resting state. Without a mark that is 1.95 + 0.5 =
        // 2.45 seconds after the panel came in; a mark adds 0.05 + 0.6, which makes 3.1.
        auto all = withCombo;
        all.push_back(p + "OkButton");
        base.AddState(branch + "Idle", 1.0, true)
            .ShowOnly(notFull, all)
            .Curve(AnimatedProperty::Scale, {{0, 1}, {0.5f, 1.06f}, {1, 1}}, p + "OkButton");  // the way on beckons
        // A skip before the full mark: everything at once, the mark with it.
        auto allWithFull = all;
        allWithFull.push_back(p + "FullMark");
        for (const auto& f : fulls) {
            // These states control all parts, the mark included, because a skip can come from a
            // state that had the mark switched off.
            auto& state = base.AddState(branch + "_skip" + f.name, 0.05);
            ShowOnly(state, parts, allWithFull);
            pick(state, f);
        }
        base.AddTransition("Hidden", chain[0]).When(branch);
        for (int i = 0; i + 1 < 4; ++i) base.AddTransition(chain[i], chain[i + 1]).AtExitTime();
        // The mark's four ways out are added before the plain one. The plain step to the combo has
        // the same exit time and no condition, so it would fit even when a mark was fired; keep
        // this order.
        for (const auto& f : fulls) hardIs(base.AddTransition(chain[3], branch + f.name).AtExitTime().When(f.trigger), f.hard);
        base.AddTransition(chain[3], branch + "_comboup").AtExitTime();
        for (const auto& f : fulls) base.AddTransition(branch + f.name, branch + "_full").AtExitTime();
        base.AddTransition(branch + "_full", branch + "_comboup").AtExitTime();
        base.AddTransition(branch + "_comboup", branch + "Idle").AtExitTime();
        // Needs the skip and the mark's trigger together. Once the chain has used up the mark's
        // trigger these no longer match, and the plain skip below goes to the resting state, which
        // leaves the visible mark alone.
        for (const auto& f : fulls) {
            hardIs(base.AddTransition("", branch + "_skip" + f.name).When(branch + "Skip").When(f.trigger), f.hard);
            base.AddTransition(branch + "_skip" + f.name, branch + "Idle").AtExitTime();
        }
        // Added after the marked skips for the same reason as in the chain: it would fit them too.
        base.AddTransition("", branch + "Idle").When(branch + "Skip");
    }
    // A second layer shows the new-record mark.
    auto& marks = c->AddLayer("Marks");
    // On a layer of its own the badge can appear at any moment of the reveal, without a copy of
    // each state with and without it.
    marks.AddState("None", 1.0, true).Curve(AnimatedProperty::Active, {{0, 0}, {1, 0}}, p + "NewRecord");
    marks.AddState("NewRecord", 0.8, true)
        .Curve(AnimatedProperty::Active, {{0, 1}, {1, 1}}, p + "NewRecord")
        .Curve(AnimatedProperty::Scale, {{0, 1}, {0.5f, 1.1f}, {1, 1}}, p + "NewRecord");
    // There is no way back to None, so the badge goes on pulsing once shown.
    marks.AddTransition("None", "NewRecord").When("NewRecord");
    return c;
}
const engine::ShippedController kResultController{"Live/Result", ResultController};

/* TEMPLATES */

void BuildNote(SceneObject& root, const char* spriteName, engine::Color color)
{
    // Used for whole templates and for the two ends of a hold note, so it adds to the object it is
    // given and assumes nothing about its parent.
    auto* note = root.AddComponent<LiveTapNote>();
    auto* visual = root.CreateChild("Visual");
    // Turns the sprite's plane back into the stage plane under the note's look rotation.
    visual->GetTransform().localRotation = engine::Quat::AngleAxis(-90, {0, 1, 0});
    auto* sprite = visual->AddComponent<engine::render::SpriteRenderer>();
    sprite->sprite = Sprite(spriteName, {96, 96});
    sprite->pixelsPerUnit = kNotePixelsPerUnit;
    sprite->color = color;
    // The note is pointed at the child's object and renderer, which leaves the root's own rotation
    // free for the direction of travel.
    note->noteTransform = RefOf(visual);
    note->noteSpriteRenderer = RefOf(sprite);
}

void BuildEffect(SceneObject& root, const char* name, engine::Color color, float lifetime)
{
    // The effect sits on the template's root, without a child for the picture: it needs no turned
    // sprite as the notes do.
    auto* effect = root.AddComponent<LiveTapEffect>();
    effect->lifetime = lifetime;
    auto* sprite = root.AddComponent<engine::render::SpriteRenderer>();
    sprite->sprite = Sprite(name, {160, 160});
    sprite->pixelsPerUnit = kNotePixelsPerUnit;
    sprite->color = color;
    // Far above the stage's own orders of -1000, -500 and -10, so effects draw over the
    // background, the glow and the lane markers.
    sprite->sortingOrder = 20000;
}

void RegisterTemplates(engine::assets::ObjectTemplates& templates)
{
    // The builders capture nothing and create the whole object under the root they receive, so
    // they can run at any later time and any number of times.
    templates.Register(kTapNote, [](SceneObject& root) { BuildNote(root, "Live/Note/Tap", engine::Color::White()); });
    templates.Register(kSpecialNote, [](SceneObject& root) {
        BuildNote(root, "Live/Note/Special", {1, 0.85f, 0.3f, 1});
    });
    templates.Register(kHoldNote, [](SceneObject& root) {
        // A hold note is put together from a line and two complete tap notes. The root carries the
        // component that ties them, and the children do the drawing.
        auto* hold = root.AddComponent<LiveHoldNote>();
        auto* lineObject = root.CreateChild("HoldLine");
        auto* line = lineObject->AddComponent<engine::render::LineRenderer>();
        // Room for 24 points along the line, enough for it to bend with a curved path; the line
        // between simultaneous notes below needs two, as it is straight.
        line->SetPositionCount(24);
        line->startWidth = line->endWidth = 0.32f;
        auto* holdLine = lineObject->AddComponent<LiveHoldLine>();
        holdLine->lineRenderer = RefOf(line);
        hold->holdLine = RefOf(holdLine);
        // The same renderer is wired twice, to the hold note and to its line component, so
        // replacing it means changing both.
        hold->lineRenderer = RefOf(line);
        auto* start = root.CreateChild("StartNote");
        BuildNote(*start, "Live/Note/HoldStart", {0.6f, 1, 0.7f, 1});
        auto* end = root.CreateChild("EndNote");
        BuildNote(*end, "Live/Note/HoldEnd", {0.6f, 1, 0.7f, 1});
        // BuildNote returns nothing, so the components it added are looked up on the two child
        // objects.
        hold->startHoldNote = RefOf(start->GetComponent<LiveTapNote>());
        hold->endHoldNote = RefOf(end->GetComponent<LiveTapNote>());
    });
    templates.Register(kSameTimeLine, [](SceneObject& root) {
        auto* line = root.AddComponent<engine::render::LineRenderer>();
        line->SetPositionCount(2);
        line->startWidth = line->endWidth = 0.06f;
        // Written out as opaque white, the colour from which the alpha curve for these lines
        // starts.
        line->startColor = line->endColor = {1, 1, 1, 1};
    });
    templates.Register(kPerfectEffect, [](SceneObject& root) { BuildEffect(root, "Live/Effect/Perfect", {1, 0.9f, 0.4f, 1}, 0.4f); });
    templates.Register(kGoodEffect, [](SceneObject& root) { BuildEffect(root, "Live/Effect/Good", {0.5f, 0.8f, 1, 1}, 0.4f); });
    templates.Register(kSpPerfectEffect, [](SceneObject& root) {
        BuildEffect(root, "Live/Effect/SpPerfect", {1, 0.6f, 1, 1}, 0.8f);
    });
    templates.Register(kSpGoodEffect, [](SceneObject& root) { BuildEffect(root, "Live/Effect/SpGood", {0.7f, 0.7f, 1, 1}, 0.8f); });
    templates.Register(kAudience, [](SceneObject& root) {
        auto* audience = root.AddComponent<LiveAudience>();
        // Fetched once for the eight sticks built below.
        auto controller = kPsylliumController.Get();
        // One block of audience is two rows of four fans. The second row stands 0.35 lower.
        for (int row = 0; row < 2; ++row) {
            auto* rowObject = root.CreateChild("Row" + std::to_string(row));
            rowObject->GetTransform().localPosition = {0, -0.35f * static_cast<float>(row), 0};
            // Each row gets its own sorting group, stored in row order, so a row can be sorted as
            // one unit against the other.
            audience->sortingGroups.emplace_back(rowObject->AddComponent<engine::render::SortingGroup>());
            for (int i = 0; i < 4; ++i) {
                auto* fan = rowObject->CreateChild("Fan" + std::to_string(i));
                // The fans stand at -0.6, -0.2, 0.2 and 0.6, which centres the row on its parent.
                fan->GetTransform().localPosition = {-0.6f + 0.4f * static_cast<float>(i), 0, 0};
                auto* body = fan->AddComponent<engine::render::SpriteRenderer>();
                body->sprite = Sprite("Live/Audience/Fan", {64, 64});
                body->pixelsPerUnit = kNotePixelsPerUnit;
                body->color = {0.3f, 0.25f, 0.4f, 1};
                auto* stick = fan->CreateChild("Psyllium");
                stick->GetTransform().localPosition = {0.1f, 0.25f, 0};
                auto* stickSprite = stick->AddComponent<engine::render::SpriteRenderer>();
                stickSprite->sprite = Sprite("Live/Audience/Psyllium", {16, 64});
                stickSprite->pixelsPerUnit = kNotePixelsPerUnit;
                // Alternating tints by the fan's index: odd ones take the first colour, even ones
                // the second.
                stickSprite->color = i % 2 ? engine::Color{1, 0.5f, 0.8f, 1} : engine::Color{0.5f, 0.9f, 1, 1};
                auto* animator = stick->AddComponent<engine::Animator>();
                animator->SetController(controller);
                auto* psyllium = stick->AddComponent<LivePsyllium>();
                psyllium->animator = RefOf(animator);
                // Both lists are filled in the same step, so an index means the same stick in
                // each: 0 to 3 are the first row, 4 to 7 the second.
                audience->psylliums.emplace_back(psyllium);
                audience->psylliumSpriteRenderers.emplace_back(stickSprite);
            }
        }
    });
}

/* THE SCENE */

RNSplineBehaviour* BuildPath(SceneObject& parent, const char* name, std::initializer_list<Vec3> points)
{
    auto* path = parent.CreateChild(name);
    int i = 0;
    // The points become children named Point0, Point1 and so on in the order given. That order is
    // the course of the path, from the top of the stage down to the tap height.
    for (Vec3 p : points) path->CreateChild("Point" + std::to_string(i++))->GetTransform().localPosition = p;
    auto* behaviour = path->AddComponent<RNSplineBehaviour>();
    auto* builder = path->AddComponent<RNSplineBuilder>();
    builder->behaviour = RefOf(behaviour);
    return behaviour;
}

// Where the play screen's parts hang on their parent.
namespace anchors {
// Fractions of the parent's size, with y counted upwards. Offsets from a top anchor are therefore
// negative, as in the header's -110.
constexpr Vec2 top{0.5f, 1}, bottom{0.5f, 0}, topLeft{0, 1}, topRight{1, 1}, middle{0.5f, 0.5f};
}  // namespace anchors

// The stage's camera and what it shows: the background, the notes' paths and
// their parent, the tap area, the cats, the light and the audience.
struct StageParts {
    // BuildScene unpacks this struct by position. The first three fields share a type, so swapping
    // two of them would still compile and send notes down the wrong lane. The pointers are not
    // owned here: the scene holds the objects.
    RNSplineBehaviour* left;
    RNSplineBehaviour* right;
    RNSplineBehaviour* center;
    SceneObject* notes;
    LiveTapArea* tapArea;
    LiveCatControl* cats;
    PerformanceLight* light;
    LiveAudienceControl* audience;
};

StageParts BuildStage(engine::Scene& scene)
{
    auto* cameraObject = scene.CreateObject("StageCamera");
    cameraObject->GetTransform().localPosition = {0, 0, -10};
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    // Half the visible height, so the camera shows 10 units from top to bottom. That is what the
    // background fills: 1920 pixels at 192 to the unit are 10 units high, and 1080 are 5.625 wide.
    camera->orthographicSize = 5;
    camera->depth = -1;

    // Depth on the stage (the camera looks along +z from z = -10): the
    // background farthest, then the lights, the cats, the tap area, the notes.
    auto* stage = scene.CreateObject("Stage");
    auto* backgroundObject = stage->CreateChild("Background");
    // Lies 15 units in front of the camera at z = -10, behind everything else on the stage.
    backgroundObject->GetTransform().localPosition = {0, 0, 5};
    auto* background = backgroundObject->AddComponent<engine::render::SpriteRenderer>();
    background->sprite = Sprite("Live/Stage/Background", {1080, 1920});
    background->pixelsPerUnit = 192;
    background->color = {0.16f, 0.12f, 0.24f, 1};
    background->sortingOrder = -1000;
    auto* paths = stage->CreateChild("Paths");
    // The left and right paths mirror each other in x. Their last points lie at -1.35 and 1.35,
    // the places of the side lanes' markers and effects, so a lane has to be moved in all three
    // places.
    auto* left = BuildPath(*paths, "LeftPath", {{-0.3f, 2.1f, 0}, {-0.55f, 0.6f, 0}, {-0.95f, -1.2f, 0}, {-1.35f, kTapY, 0}});
    auto* right = BuildPath(*paths, "RightPath", {{0.3f, 2.1f, 0}, {0.55f, 0.6f, 0}, {0.95f, -1.2f, 0}, {1.35f, kTapY, 0}});
    auto* center = BuildPath(*paths, "CenterPath", {{0, 2.1f, 0}, {0, 0.5f, 0}, {0, -1.3f, 0}, {0, kTapY, 0}});
    auto* notes = stage->CreateChild("Notes");

    auto* tapAreaObject = stage->CreateChild("TapArea");
    // The names matter for the centre: the tap area's controller scales the child CenterLane and
    // leaves the two side markers alone.
    for (auto [name, x, sprite] : {std::tuple{"LeftLane", -1.35f, "Live/TapArea/Left"}, {"RightLane", 1.35f, "Live/TapArea/Right"},
                                   {"CenterLane", 0.0f, "Live/TapArea/Center"}}) {
        auto* marker = tapAreaObject->CreateChild(name);
        // At z = 0.1 the markers lie just behind the paths, which run at z = 0, so notes pass in
        // front of them.
        marker->GetTransform().localPosition = {x, kTapY, 0.1f};
        auto* r = marker->AddComponent<engine::render::SpriteRenderer>();
        r->sprite = Sprite(sprite, {128, 128});
        r->pixelsPerUnit = kNotePixelsPerUnit;
        r->color = {1, 1, 1, 0.5f};
        r->sortingOrder = -10;
    }
    auto* tapAnimator = tapAreaObject->AddComponent<engine::Animator>();
    tapAnimator->SetController(kTapAreaController.Get());
    auto* tapArea = tapAreaObject->AddComponent<LiveTapArea>();
    tapArea->changeFormAnimator = RefOf(tapAnimator);
    // The tap area receives keys, not objects; the templates behind them must be registered before
    // an effect is created.
    tapArea->perfectEffect.key = kPerfectEffect;
    tapArea->goodEffect.key = kGoodEffect;
    tapArea->spPerfectEffect.key = kSpPerfectEffect;
    tapArea->spGoodEffect.key = kSpGoodEffect;
    tapArea->leftEffectPos = {-1.35f, kTapY, 0};
    tapArea->rightEffectPos = {1.35f, kTapY, 0};
    tapArea->centerEffectPos = {0, kTapY, 0};

    auto* catsObject = stage->CreateChild("Cats");
    auto* cats = catsObject->AddComponent<LiveCatControl>();
    auto catController = kCatController.Get();
    // The name gives both the object's name and its sprite's path, and the index picks the colour
    // and the slot in liveCats. Reordering one list alone would mix the cats up.
    const char* catNames[] = {"Tove", "Orla", "Nanse", "Pell", "Kelda"};
    const engine::Color catColors[] = {{1, 0.8f, 0.6f, 1}, {0.7f, 0.7f, 0.7f, 1}, {1, 1, 1, 1}, {0.4f, 0.35f, 0.3f, 1},
                                       {0.9f, 0.6f, 0.3f, 1}};
    for (int i = 0; i < 5; ++i) {
        auto* catObject = catsObject->CreateChild(catNames[i]);
        // The five stand one unit apart, from x = -2 to x = 2, inside the 5.625 units the
        // background covers.
        catObject->GetTransform().localPosition = {-2.0f + static_cast<float>(i), 2.65f, 0.5f};
        auto* body = catObject->CreateChild("Body");
        auto* r = body->AddComponent<engine::render::SpriteRenderer>();
        r->sprite = Sprite(std::string("Live/Cat/") + catNames[i], {160, 200});
        r->pixelsPerUnit = kNotePixelsPerUnit;
        r->color = catColors[i];
        // The animator sits on the cat and the picture on its child, so the curves move Body
        // relative to the place set above and leave that place untouched.
        auto* animator = catObject->AddComponent<engine::Animator>();
        animator->SetController(catController);
        auto* cat = catObject->AddComponent<LiveCats>();
        cat->animator = RefOf(animator);
        cats->liveCats[static_cast<size_t>(i)] = RefOf(cat);
    }
    auto* lightObject = stage->CreateChild("Light");
    lightObject->GetTransform().localPosition = {0, 2.4f, 1.0f};
    auto* glow = lightObject->AddComponent<engine::render::SpriteRenderer>();
    glow->sprite = Sprite("Live/Effect/Perfect", {160, 160});
    glow->pixelsPerUnit = 48;  // a wide glow behind the cats
    glow->color = {1, 0.9f, 0.6f, 0.18f};
    glow->sortingOrder = -500;
    auto* lightAnimator = lightObject->AddComponent<engine::Animator>();
    lightAnimator->SetController(kLightController.Get());
    auto* light = lightObject->AddComponent<PerformanceLight>();
    light->animator = RefOf(lightAnimator);

    auto* audienceObject = stage->CreateChild("Audience");
    auto* audience = audienceObject->AddComponent<LiveAudienceControl>();
    // The object serves as its own parent for the audience: the blocks are created beneath it.
    audience->AudienceObjectParent = RefOf(audienceObject);
    audience->audienceObject.key = kAudience;
    // Three blocks, the middle one 0.1 higher. A block's fans reach about 0.77 to either side of
    // its centre, so with centres 1.9 apart the blocks do not overlap. At z = -0.5 they stand
    // nearer to the camera than the notes.
    audience->positions = {{0, -4.1f, -0.5f}, {-1.9f, -4.2f, -0.5f}, {1.9f, -4.2f, -0.5f}};
    return {left, right, center, notes, tapArea, cats, light, audience};
}

// The play screen's head-up display: the song's header, the pause button, the
// score gauge, the combo, the judgement labels over the lanes, the clear effect.
struct HudParts {
    // Unpacked by position in BuildScene. The song's name and part are both texts, so an exchange
    // of the two would compile and show them in each other's place.
    engine::ui::Image* jacket;
    engine::ui::Text* musicName;
    engine::ui::Text* partName;
    engine::ui::Text* difficulty;
    engine::ui::Button* pause;
    LiveScoreGauge* gauge;
    DrawNumberSprite* combo;
    engine::Animator* comboAnimator;
    std::vector<engine::Ref<LiveDrawJudgement>> labels;
    SceneObject* clearEffect;
};

HudParts BuildHud(SceneObject* ui)
{
    using namespace anchors;
    kit.Picture(*ui, "Header", "", {top, {0, -110}, {1080, 220}}, {0, 0, 0, 0.45f});
    auto* jacket = kit.Picture(*ui, "Jacket", "", {topLeft, {100, -110}, {160, 160}});
    auto* musicName = kit.Label(*ui, "MusicName", "", 44, {topLeft, {560, -80}, {760, 70}}, engine::ui::Text::Anchor::MiddleLeft);
    auto* partName = kit.Label(*ui, "PartName", "", 30, {topLeft, {560, -145}, {760, 50}}, engine::ui::Text::Anchor::MiddleLeft);
    for (auto* t : {musicName, partName}) t->SetSupportRichText(false);  // the song's names as they stand
    auto* difficulty = kit.Label(*ui, "Difficulty", "", 32, {topRight, {-250, -145}, {200, 50}});
    auto* pause = Button(*ui, "PauseButton", "II", {topRight, {-80, -80}, {110, 110}});
    // The cast yields null if the button's graphic is not an image; the button then keeps its
    // plain look.
    if (auto* image = dynamic_cast<engine::ui::Image*>(pause->TargetGraphic())) image->SetSprite(Sprite("Live/UI/PauseButton", {110, 110}));
    // Starts locked: nothing in the building of the scene unlocks it, so a press has no effect
    // until other code allows it.
    pause->SetInteractable(false);

    auto* gaugeObject = engine::ui::CreateUiObject(*ui, "ScoreGauge")->Owner();
    kit.Place(gaugeObject->GetComponent<RectTransform>(), {top, {0, -265}, {900, 40}});
    auto* gauge = gaugeObject->AddComponent<LiveScoreGauge>();
    gauge->lightOff = Sprite("Live/Gauge/Off", {140, 32});
    gauge->lightOn = Sprite("Live/Gauge/On", {140, 32});
    // One segment per step of the score's gauge. Each is 140 wide on a step of 150, which leaves
    // gaps of 10, and the first is centred at 75. The gauge's 900 units have room for six; a
    // higher maximum would need a narrower step.
    for (int i = 0; i < LiveScore::maxGaugeCount; ++i) {
        auto* segment = kit.Picture(*gaugeObject, ("Segment" + std::to_string(i)).c_str(), "",
                                    {{0, 0.5f}, {75.0f + 150.0f * static_cast<float>(i), 0}, {140, 32}});
        segment->SetSprite(gauge->lightOff);
        // Segment and rainbow sprite are added in the same pass, so both lists use the segment's
        // index.
        gauge->gauges.emplace_back(segment);
        gauge->rainbows.push_back(Sprite("Live/Gauge/Rainbow" + std::to_string(i), {140, 32}));
    }

    auto* comboRoot = engine::ui::CreateUiObject(*ui, "ComboRoot")->Owner();
    kit.Place(comboRoot->GetComponent<RectTransform>(), {middle, {330, 250}, {400, 200}});
    auto* comboAnchor = comboRoot->CreateChild("Anchor");
    auto* comboDigits = comboRoot->CreateChild("Digits");
    auto* combo = comboDigits->AddComponent<DrawNumberSprite>();
    combo->draw = RefOf(comboAnchor);
    combo->startingPointType = 0;
    // The index is the digit itself, so 0 to 9 must all be present and in order.
    for (int d = 0; d < 10; ++d) combo->numberSprites[static_cast<size_t>(d)] = Sprite("Live/Digit/" + std::to_string(d), {72, 100});
    comboDigits->AddComponent<RectTransform>()->Stretch();
    comboAnchor->AddComponent<RectTransform>()->Stretch();
    // The slots lie at x = 90, 30, -30 and -90, so slot 1 holds the tens and slot 3 the thousands.
    // Four slots give room for combos up to 9999.
    for (int s = 0; s < 4; ++s) {
        // Slot 0 holds the units, at the right.
        auto* image = kit.Picture(*comboDigits, ("Slot" + std::to_string(s)).c_str(), "",
                                  {middle, {90.0f - 60.0f * static_cast<float>(s), 0}, {72, 100}});
        combo->sprites.emplace_back(image);
        combo->numberSpriteTransform.emplace_back(image->Owner());
    }
    // Sits on the root above the digits and the caption, so a pulse enlarges both together.
    auto* comboAnimator = comboRoot->AddComponent<engine::Animator>();
    comboAnimator->SetController(kComboPulse.Get());
    kit.Label(*comboRoot, "ComboLabel", "COMBO", 34, {middle, {0, -75}, {300, 50}});

    // A judgement label over each lane (0 left, 1 right, 4 centre).
    std::vector<engine::Ref<LiveDrawJudgement>> labels(5);
    // One controller serves the three labels; each has its own animator, so the lanes run
    // independently.
    auto labelController = kLabelController.Get();
    // The lane number is the index into the list of five. Entries 2 and 3 get no label and stay
    // empty references, so a reader of the list has to expect them.
    for (auto [lane, x] : {std::pair{0, -300.0f}, {1, 300.0f}, {4, 0.0f}}) {
        auto* labelObject = engine::ui::CreateUiObject(*ui, "JudgementLane" + std::to_string(lane))->Owner();
        kit.Place(labelObject->GetComponent<RectTransform>(), {bottom, {x, 560}, {320, 80}});
        const std::pair<const char*, engine::Color> words[] = {{"Perfect", {1, 0.85f, 0.3f, 1}},
                                                               {"Good", {0.5f, 0.85f, 1, 1}},
                                                               {"Bad", {0.7f, 0.7f, 0.75f, 1}}};
        for (auto [word, color] : words) {
            // The object takes the name the controller's curves use, while the capitals are just
            // the text on the screen.
            auto* t = kit.Label(*labelObject, word,
                                word == std::string("Perfect") ? "PERFECT" : word == std::string("Good") ? "GOOD" : "BAD", 56,
                                {middle, {0, 0}, {320, 80}});
            t->SetColor(color);
            // Off from the start, so no word shows before the animator has run for the first time.
            t->Owner()->SetActive(false);
        }
        auto* animator = labelObject->AddComponent<engine::Animator>();
        animator->SetController(labelController);
        auto* label = labelObject->AddComponent<LiveDrawJudgement>();
        label->animator = RefOf(animator);
        labels[static_cast<size_t>(lane)] = RefOf(label);
    }

    auto* clearEffect = kit.Label(*ui, "ClearEffect", "CLEAR!", 80, {middle, {0, 150}, {600, 120}})->Owner();
    clearEffect->SetActive(false);
    return {jacket, musicName, partName, difficulty, pause, gauge, combo, comboAnimator, labels, clearEffect};
}

// The start telop ("LIVE START", "READY?") and the countdown.
LiveUITelop* BuildTelop(SceneObject* ui)
{
    using namespace anchors;
    // The animator goes on this outer object, which stays active, while the curves switch Window
    // and Ready beneath it.
    auto* telopObject = engine::ui::CreateStretchedUiObject(*ui, "StartTelop")->Owner();
    auto* telopWindow = kit.Picture(*telopObject, "Window", "", {middle, {0, 80}, {900, 220}}, {0.95f, 0.45f, 0.7f, 0.9f});
    telopWindow->SetSprite(Sprite("Live/UI/Window", {760, 560}));
    kit.Label(*telopWindow->Owner(), "Text", "LIVE START", 96, {middle, {0, 0}, {860, 160}});
    // Window and Ready share the same place and both start switched off. The telop's states show
    // at most one of them.
    telopWindow->Owner()->SetActive(false);
    auto* ready = kit.Label(*telopObject, "Ready", "READY?", 110, {middle, {0, 80}, {700, 160}});
    ready->Owner()->SetActive(false);
    auto* telopAnimator = telopObject->AddComponent<engine::Animator>();
    telopAnimator->SetController(kStartTelopController.Get());
    auto* countdownObject = engine::ui::CreateStretchedUiObject(*ui, "Countdown")->Owner();
    // The digits lie on top of one another and take the names the countdown's Active curves
    // address. The controller decides which one is visible.
    for (auto [name, digit] : {std::pair{"Three", "3"}, {"Two", "2"}, {"One", "1"}})
        kit.Label(*countdownObject, name, digit, 200, {middle, {0, 100}, {300, 300}})->Owner()->SetActive(false);
    auto* countdownAnimator = countdownObject->AddComponent<engine::Animator>();
    countdownAnimator->SetController(kCountdownController.Get());
    auto* telop = telopObject->AddComponent<LiveUITelop>();
    telop->startGameAniamtor = RefOf(telopAnimator);
    telop->countdownAnimation = RefOf(countdownAnimator);
    telop->startGameWaitTimes = {200, 100, 200, 0};
    return telop;
}

// The special appeal's cut-in: its video and the still shown without one.
struct CutinParts {
    // Two views of one object: the cut-in goes to the game, the player to the settings, which give
    // it its clip.
    Cutin* cutin;
    engine::media::VideoPlayer* video;
};

CutinParts BuildCutin(SceneObject* ui, LiveManager* manager)
{
    using namespace anchors;
    auto* cutinObject = engine::ui::CreateUiObject(*ui, "Cutin")->Owner();
    kit.Place(cutinObject->GetComponent<RectTransform>(), {middle, {0, 250}, {960, 540}});
    auto* cutinAnimator = cutinObject->AddComponent<engine::Animator>();
    cutinAnimator->SetController(kCutinController.Get());
    auto* cutinPanel = engine::ui::CreateStretchedUiObject(*cutinObject, "Panel")->Owner();
    auto* videoImage = kit.Picture(*cutinPanel, "Video", "", {middle, {0, 0}, {960, 540}});
    videoImage->SetSprite(Sprite("Live/Cutin/Video", {960, 540}));
    // The player sits outside Panel, so Settings can prepare the clip during loading while the
    // panel is still switched off.
    auto* video = cutinObject->AddComponent<engine::media::VideoPlayer>();
    video->targetImage = RefOf(videoImage);
    auto* still = kit.Picture(*cutinPanel, "DefaultImage", "", {middle, {0, 0}, {960, 540}})->Owner();
    still->GetComponent<engine::ui::Image>()->SetSprite(Sprite("Live/Cutin/Default", {960, 540}));
    // Matches the controller's Hidden state, so the panel does not flash up before the animator's
    // first update.
    cutinPanel->SetActive(false);
    auto* cutin = cutinObject->AddComponent<Cutin>();
    cutin->liveManager = RefOf(manager);
    cutin->animator = RefOf(cutinAnimator);
    cutin->videoPlayer = RefOf(video);
    cutin->videlPanelDefaultImageObj = RefOf(still);
    return {cutin, video};
}

// The pause window over its dark ground.
struct PauseParts {
    // Unpacked by position as well; ground and window share a type, and so do the two buttons.
    SceneObject* pauseGround;
    SceneObject* pauseWindow;
    engine::ui::Button* restart;
    engine::ui::Button* quit;
};

PauseParts BuildPause(SceneObject* front)
{
    using namespace anchors;
    auto* pauseGround = kit.Picture(*front, "PauseGround", "", {middle, {0, 0}, {1080, 1920}}, {0, 0, 0, 0.6f}, true)->Owner();
    // Stretching replaces the size given above, so the dark ground covers the parent whatever its
    // shape.
    pauseGround->GetComponent<RectTransform>()->Stretch();
    // Ground and window are separate siblings, so both have to be switched on to pause and off
    // again to resume.
    pauseGround->SetActive(false);
    auto* pauseWindow = kit.Picture(*front, "PauseWindow", "", {middle, {0, 0}, {760, 560}}, {1, 1, 1, 0.95f}, true)->Owner();
    pauseWindow->GetComponent<engine::ui::Image>()->SetSprite(Sprite("Common/WindowFrame", {880, 640}));
    // The window is light: its title takes the windows' dark ink, not the stage's white.
    kit.Label(*pauseWindow, "Title", "ポーズ", 52, {top, {0, -80}, {600, 80}}, LookKit::Theme{}.ink);
    auto* restart = Button(*pauseWindow, "RestartButton", "再開", {middle, {0, 20}, {480, 120}});
    auto* quit = Button(*pauseWindow, "BreakButton", "ライブ選択へ", {middle, {0, -160}, {480, 120}});
    pauseWindow->SetActive(false);
    return {pauseGround, pauseWindow, restart, quit};
}

// The result panel: the song, the counts, the full mark, the new record, skip and OK.
struct ResultParts {
    // Unpacked by position in BuildScene. Music and part share a type, as do the two badges, so a
    // change of order there would go unnoticed by the compiler.
    DrawLiveResult* result;
    engine::ui::Image* resultJacket;
    engine::ui::Text* resultMusic;
    engine::ui::Text* resultPart;
    SceneObject* normalBadge;
    SceneObject* hardBadge;
    LiveDirectingSkipFunction* skipFunction;
    engine::ui::Button* ok;
};

ResultParts BuildResult(SceneObject* front, LiveManager* manager)
{
    using namespace anchors;
    auto* resultObject = engine::ui::CreateStretchedUiObject(*front, "LiveResult")->Owner();
    // Placed above the panel, since the controller's paths begin with ResultPanel and the panel
    // itself is switched off between results.
    auto* resultAnimator = resultObject->AddComponent<engine::Animator>();
    resultAnimator->SetController(kResultController.Get());
    auto* result = resultObject->AddComponent<DrawLiveResult>();
    auto* panel = kit.Picture(*resultObject, "ResultPanel", "", {middle, {0, 0}, {960, 1400}}, {0.2f, 0.15f, 0.32f, 0.95f}, true);
    panel->SetSprite(Sprite("Live/UI/ResultPanel", {960, 1400}));
    auto* panelObject = panel->Owner();
    auto* resultJacket = kit.Picture(*panelObject, "Jacket", "", {top, {0, -200}, {280, 280}});
    auto* resultMusic = kit.Label(*panelObject, "MusicName", "", 46, {top, {0, -390}, {860, 70}});
    auto* resultPart = kit.Label(*panelObject, "PartName", "", 32, {top, {0, -450}, {860, 50}});
    // The names are song data, so any markup characters in them are shown literally here too.
    for (auto* t : {resultMusic, resultPart}) t->SetSupportRichText(false);
    auto* scroller = resultMusic->Owner()->AddComponent<TextListScroller>();
    auto* partScroller = resultPart->Owner()->AddComponent<TextListScroller>();
    auto* normalBadge = kit.Label(*panelObject, "Normal", "NORMAL", 36, {top, {-320, -60}, {240, 60}})->Owner();
    auto* hardBadge = kit.Label(*panelObject, "Hard", "HARD", 36, {top, {-320, -60}, {240, 60}})->Owner();
    hardBadge->GetComponent<engine::ui::Text>()->SetColor({1, 0.45f, 0.45f, 1});
    // Both badges share one place and Normal is the visible one until Settings has switched them
    // by difficulty.
    hardBadge->SetActive(false);
    auto* cleared = kit.Label(*panelObject, "Cleared", "LIVE CLEAR!", 72, {top, {0, -545}, {860, 100}});
    cleared->SetColor({1, 0.85f, 0.3f, 1});
    // Occupies the same place as the clear heading. Each branch of the controller shows one and
    // switches off the other.
    auto* failed = kit.Label(*panelObject, "Failed", "LIVE FAILED", 72, {top, {0, -545}, {860, 100}});
    failed->SetColor({0.6f, 0.65f, 0.9f, 1});
    // Builds a hidden row and returns its value text, the part that is filled in later. The row's
    // name has to be one the controller reveals. The row itself is reached as the text's parent,
    // which is how comboUpObject gets it below.
    auto row = [&](const char* name, const char* caption, float y) {
        auto* rowObject = engine::ui::CreateUiObject(*panelObject, name)->Owner();
        kit.Place(rowObject->GetComponent<RectTransform>(), {middle, {0, y}, {760, 80}});
        kit.Label(*rowObject, "Caption", caption, 44, {middle, {-180, 0}, {400, 70}}, engine::ui::Text::Anchor::MiddleLeft);
        auto* value = kit.Label(*rowObject, "Value", "0", 52, {middle, {220, 0}, {300, 70}}, engine::ui::Text::Anchor::MiddleRight);
        rowObject->SetActive(false);
        return value;
    };
    auto* perfectText = row("PerfectRow", "PERFECT", 40);
    auto* goodText = row("GoodRow", "GOOD", -50);
    auto* badText = row("BadRow", "BAD", -140);
    auto* comboText = row("ComboRow", "MAX COMBO", -250);
    // The count-up sits on the combo's value text, inside a row that is off until the controller's
    // combo state switches it on.
    auto* comboUp = comboText->Owner()->AddComponent<LiveComboUp>();
    comboUp->drawLiveResult = RefOf(result);
    comboUp->comboText = RefOf(comboText);
    // The full mark: its words, and the effect of the difficulty around them.
    auto* fullMark = kit.Area(*panelObject, "FullMark", {middle, {0, -350}, {960, 100}});
    auto* fullMarkObject = fullMark->Owner();
    // The wordings share one place, as do the two effects, because the controller picks one of
    // each.
    auto* fullCombo = kit.Label(*fullMarkObject, "FullCombo", "FULL COMBO", 56, {middle, {0, 0}, {600, 80}});
    fullCombo->SetColor({1, 0.6f, 0.85f, 1});
    auto* fullPerfect = kit.Label(*fullMarkObject, "FullPerfect", "FULL PERFECT", 56, {middle, {0, 0}, {600, 80}});
    fullPerfect->SetColor({1, 0.85f, 0.3f, 1});
    auto* fullNormal = kit.Label(*fullMarkObject, "FullComboNormal", "★　　　　　　　　　　　★", 48, {middle, {0, 0}, {900, 80}});
    fullNormal->SetColor({1, 0.6f, 0.85f, 1});
    auto* fullHard = kit.Label(*fullMarkObject, "FullComboHard", "★★　　　　　　　　　★★", 48, {middle, {0, 0}, {900, 80}});
    fullHard->SetColor({1, 0.35f, 0.35f, 1});
    // The four children are off as well as their container: switching on FullMark alone would
    // otherwise show both wordings at once.
    for (auto* t : {fullCombo, fullPerfect, fullNormal, fullHard}) t->Owner()->SetActive(false);
    fullMarkObject->SetActive(false);
    auto* newRecord = kit.Label(*panelObject, "NewRecord", "NEW RECORD", 36, {middle, {260, -190}, {360, 60}});
    newRecord->SetColor({1, 0.4f, 0.4f, 1});
    // Controlled by the controller's second layer alone, so none of the base layer's states
    // mention it.
    newRecord->Owner()->SetActive(false);
    auto* skip = Button(*panelObject, "SkipButton", "スキップ", {bottom, {300, 110}, {260, 100}});
    auto* ok = Button(*panelObject, "OkButton", "OK", {bottom, {0, 110}, {300, 110}});
    // Stays off until the controller's resting state, so the player cannot confirm before the
    // counts have been shown or skipped.
    ok->Owner()->SetActive(false);
    auto* panel2 = panelObject;
    result->animator = RefOf(resultAnimator);
    result->perfect = RefOf(perfectText);
    result->good = RefOf(goodText);
    result->bad = RefOf(badText);
    result->combo = RefOf(comboText);
    result->musicName = RefOf(resultMusic);
    result->partName = RefOf(resultPart);
    result->musicNameScroller = RefOf(scroller);
    result->partNameScroller = RefOf(partScroller);
    result->normalFullComboParticle = RefOf(fullNormal->Owner());
    result->hardFullComboParticle = RefOf(fullHard->Owner());
    result->comboUp = RefOf(comboUp);
    result->comboUpObject = RefOf(comboText->Owner()->Parent());
    // Read from the manager while the panel is being built, so BuildScene has to load the result
    // sounds before it calls this function.
    result->liveResultCommonSound = manager->liveResultCommonSound;
    panel2->SetActive(false);
    // Shares the object with the animator it drives, above the panel, and so stays active while
    // the panel is off.
    auto* skipFunction = resultObject->AddComponent<LiveDirectingSkipFunction>();
    skipFunction->drawLiveResult = RefOf(result);
    skipFunction->resultAnimator = RefOf(resultAnimator);
    skipFunction->skipButton = RefOf(skip);
    return {result, resultJacket, resultMusic, resultPart, normalBadge, hardBadge, skipFunction, ok};
}

void BuildScene(engine::Scene& scene)
{
    // The names are bound by position and must follow the order of the fields in StageParts.
    auto [left, right, center, notes, tapArea, cats, light, audience] = BuildStage(scene);

    // The session's parts, each on an object named as the debug tools find it.
    auto* system = scene.CreateObject("LiveSystem");
    auto* controlObject = system->CreateChild("LiveLevelDataControl");
    auto* levelControl = controlObject->AddComponent<LiveLevelDataControl>();
    // The manager's object also carries the score, the clock, the note speed and the buttons. They
    // are still wired one by one below, since the manager does not get them by sharing the object.
    auto* managerObject = system->CreateChild("LiveManager");
    auto* manager = managerObject->AddComponent<LiveManager>();
    auto* score = managerObject->AddComponent<LiveScore>();
    auto* clock = managerObject->AddComponent<GameTime>();
    auto* speed = managerObject->AddComponent<NoteSpeed>();
    speed->noteSpeedConfingPropertis = {{12.5f, 1, 50}, {25, 5, 100}};
    auto* buttons = managerObject->AddComponent<LiveButtonControl>();
    auto* judgeObject = system->CreateChild("NoteJudge");
    // The recogniser shares the judge's object and is handed to it below as its inputManager.
    auto* recognizer = judgeObject->AddComponent<TouchGestureRecognizer>();
    auto* judge = judgeObject->AddComponent<LiveNoteJudge>();
    auto* playObject = system->CreateChild("LivePlay");
    auto* play = playObject->AddComponent<LivePlay>();
    auto* live = playObject->AddComponent<Live>();
    auto* loads = playObject->AddComponent<LivePlayLoadAssets>();
    auto* settings = playObject->AddComponent<LivePlayDataSettings>();
    auto* gameObject = system->CreateChild("LiveGame");
    auto* game = gameObject->AddComponent<LiveGame>();
    auto* noteControl = gameObject->AddComponent<LiveNoteControl>();
    auto* appeal = gameObject->AddComponent<AppealTime>();
    auto* calls = gameObject->AddComponent<LiveCallPlayer>();

    // The sounds have to be loaded before BuildResult runs further down, because the result panel
    // takes its set from the manager at that moment.
    manager->livePlayCommonSound = LiveSounds::LoadPlayCommonSound(engine::Application::StreamingAssetsPath() / "sounds");
    manager->liveResultCommonSound =
        LiveSounds::LoadResultCommonSound(engine::Application::StreamingAssetsPath() / "sounds");

    // The play screen.
    auto* canvas = engine::ui::CreateRootCanvas(scene, "LivePlayCanvas", LiveScenes::kPlayCanvasOrder);
    auto* ui = canvas->Owner();
    // Ten names for the ten fields of HudParts, in their order.
    auto [jacket, musicName, partName, difficulty, pause, gauge, combo, comboAnimator, labels, clearEffect] = BuildHud(ui);
    auto* telop = BuildTelop(ui);
    auto [cutin, video] = BuildCutin(ui, manager);

    // The pause window and the result panel, in front of the stage and of
    // anything drawn over it (the debug panel).
    auto* front = engine::ui::CreateNestedCanvas(*ui, "Front", LiveScenes::kPlayFrontOrder)->Owner();
    auto [pauseGround, pauseWindow, restart, quit] = BuildPause(front);
    auto [result, resultJacket, resultMusic, resultPart, normalBadge, hardBadge, skipFunction, ok] =
        BuildResult(front, manager);

    // Added to the canvas's own object after the screens are built, since it gathers buttons and
    // windows from the HUD, the telop, the pause window and the result panel.
    auto* gameUI = ui->AddComponent<LiveGameUI>();
    gameUI->liveUITelop = RefOf(telop);
    gameUI->pauseButton = RefOf(pause);
    gameUI->restartButton = RefOf(restart);
    gameUI->breakButton = RefOf(quit);
    gameUI->okButton = RefOf(ok);
    gameUI->scoreGauge = RefOf(gauge);
    gameUI->pauseWindow = RefOf(pauseWindow);
    gameUI->pauseGround = RefOf(pauseGround);

    // The wiring an editor would have set.
    manager->liveLevelDataControl = RefOf(levelControl);
    // From here on parts refer to each other in both directions, for example manager and judge, so
    // each object has to exist before the first reference is set.
    manager->liveScore = RefOf(score);
    manager->liveGameUI = RefOf(gameUI);
    manager->liveButtonControl = RefOf(buttons);
    manager->noteJudge = RefOf(judge);
    manager->scoreGauge = RefOf(gauge);
    manager->liveCombo = RefOf(combo);
    manager->noteSpeed = RefOf(speed);
    manager->gameTime = RefOf(clock);
    buttons->liveGameUI = RefOf(gameUI);
    buttons->liveManager = RefOf(manager);
    judge->inputManager = RefOf(recognizer);
    judge->liveManager = RefOf(manager);
    // The manager, the judge, the settings and LivePlay must share this one control. Settings puts
    // the chart into it and LivePlay has it read, so a second instance would leave one of them
    // without a chart.
    judge->liveLevelDataControl = RefOf(levelControl);
    judge->tapArea = RefOf(tapArea);
    tapArea->liveManager = RefOf(manager);
    // Keys of templates, not objects. The spelling is shared through the constants at the top of
    // the file.
    noteControl->originalTapNote.key = kTapNote;
    noteControl->originalHoldNote.key = kHoldNote;
    noteControl->originalLineRenderer.key = kSameTimeLine;
    noteControl->originalSpecialNote.key = kSpecialNote;
    noteControl->noteObjectParent = RefOf(notes);
    noteControl->liveManager = RefOf(manager);
    noteControl->liveNoteJudge = RefOf(judge);
    noteControl->appealTime = RefOf(appeal);
    // The splines come from the stage in the order left, right, centre. Their ends match the lane
    // markers, so exchanging two here would bring notes down beside their lane.
    noteControl->leftSpline = RefOf(left);
    noteControl->rightSpline = RefOf(right);
    noteControl->centerSpline = RefOf(center);
    noteControl->tapArea = RefOf(tapArea);
    // Notes grow evenly from 0.35 of their size to full size; halfway along they are at 0.675.
    noteControl->sizeCurve = engine::AnimationCurve::Linear(0, 0.35f, 1, 1);
    // Notes reach full opacity within the first tenth of the curve and then keep it. The two
    // curves below level off at 0.8 and 0.7, so the connecting lines stay fainter than the notes
    // they join.
    noteControl->noteAlphaCurve = engine::AnimationCurve({{0, 0, 0, 10}, {0.1f, 1, 0, 0}, {1, 1, 0, 0}});
    noteControl->sameTimeLineAlphaCurve = engine::AnimationCurve({{0, 0, 0, 10}, {0.1f, 0.8f, 0, 0}, {1, 0.8f, 0, 0}});
    noteControl->holdLineAlphaCurve = engine::AnimationCurve({{0, 0, 0, 6}, {0.15f, 0.7f, 0, 0}, {1, 0.7f, 0, 0}});
    noteControl->noteLeftSprite = Sprite("Live/Note/Left", {96, 96});
    noteControl->noteRightSprite = Sprite("Live/Note/Right", {96, 96});
    game->liveManager = RefOf(manager);
    // Still indexed by lane, with the two empty entries left in place.
    game->drawJudgement = labels;
    game->noteControl = RefOf(noteControl);
    game->tapArea = RefOf(tapArea);
    game->specialVideo = RefOf(cutin);
    game->callPlayer = RefOf(calls);
    game->liveCats = RefOf(cats);
    game->audienceControl = RefOf(audience);
    game->performanceLight = RefOf(light);
    // The same animator goes into this list and into the combo field below; a replacement has to
    // be made in both.
    game->comboAnimators = {RefOf(comboAnimator)};
    game->clearEffect = RefOf(clearEffect);
    game->drawLiveResult = RefOf(result);
    game->appealTime = RefOf(appeal);
    game->combo = RefOf(comboAnimator);
    // Settings writes the song's texts and jacket twice, to the play screen and to the result
    // panel, which is why it needs both sets of references.
    settings->gameSettingData.musciName = RefOf(musicName);
    settings->gameSettingData.partName = RefOf(partName);
    settings->gameSettingData.liveDifficulty = RefOf(difficulty);
    settings->gameSettingData.jaket = RefOf(jacket);
    settings->gameSettingData.resultMusicName = RefOf(resultMusic);
    settings->gameSettingData.resultPartName = RefOf(resultPart);
    settings->gameSettingData.resultNormal = RefOf(normalBadge);
    settings->gameSettingData.resultHard = RefOf(hardBadge);
    settings->gameSettingData.resultJaket = RefOf(resultJacket);
    // The same player the cut-in shows, so the clip prepared during loading is the one that runs
    // in the song.
    settings->gameSettingData.video = RefOf(video);
    settings->gameSettingData.liveManager = RefOf(manager);
    settings->liveLevelDataControl = RefOf(levelControl);
    play->live = RefOf(live);
    play->liveLevelDataControl = RefOf(levelControl);
    // LivePlay and its settings need the same manager: the music clip is set through one reference
    // and looked for through the other before the start.
    play->liveManager = RefOf(manager);
    play->liveGame = RefOf(game);
    play->canvas = RefOf(canvas);
    play->liveButtonControl = RefOf(buttons);
    play->liveGameDataSettings = RefOf(settings);
    play->liveLoadAsset = RefOf(loads);
    play->liveGameUI = RefOf(gameUI);
    play->skipFunction = RefOf(skipFunction);
#if TN_DEBUG_TOOLS
    // Comes last, when the scene's objects exist and are wired.
    LiveDebugTools::AddOverlay(scene);
#endif
}

}  // namespace

void Register(engine::SceneManager& scenes)
{
    // The templates go into the shared registry before any scene can be loaded, so the keys handed
    // out by BuildScene can be resolved.
    RegisterTemplates(engine::assets::ObjectTemplates::Shared());
    // Hands over the function without calling it: the scene is built when the manager loads this
    // path, and again on each later load.
    scenes.Register(kLivePlayScenePath, BuildScene);
    RegisterSelect(scenes);
#if TN_DEBUG_TOOLS
    LiveDebugTools::Register(scenes);
#endif
}

}  // namespace LiveScenes
