/*
 * Builds the animator controllers of the training scenes and makes the child objects they move.
 * Curves find their target by name, so a controller and the function adding its parts must agree
 * on strings such as "Body" or "Marker". Key times are fractions of a state's length, not seconds.
 * Triggers lead from a resting state into a timed one, and exit-time transitions lead on or back.
 * Each layer adds its resting state first, and no call here marks a start state otherwise. Scene
 * code attaches the controllers returned at the end, adds the parts, then sets triggers, bools and
 * floats by name.
 */
#include "training/TrainingAnimations.h"

#include <string>
#include <vector>

#include "engine/anim/ShippedController.h"
#include "engine/ui/Graphic.h"
#include "training/TrainingLook.h"

namespace Training {
namespace {

using engine::AnimatedProperty;
using engine::AnimatorController;
using engine::AnimatorState;
using engine::SceneObject;
using engine::Vec2;
namespace ui = engine::ui;

// A word of a banner: big, in the training's colour, hidden
// until its state shows it.
ui::Text* Word(SceneObject& parent, const char* name, const char* text, int size, Vec2 box)
{
    auto* word = kit.Label(parent, name, text, size, {.size = box});
    word->Owner()->SetActive(false);
    return word;
}

// A word that pops in, stays and fades at the end of its state.
void PopWord(AnimatorState& state, const std::string& word)
{
    // In a 1.2 s state the word overshoots to 1.25 at 0.18 s, settles at 0.3 s and swells again
    // from 1.02 s. The fade below already starts at 0.9 s, so the swell is seen only while the
    // word vanishes.
    state.Curve(AnimatedProperty::Scale, {{0, 0}, {0.15f, 1.25f}, {0.25f, 1}, {0.85f, 1}, {1, 1.1f}}, word);
    state.Curve(AnimatedProperty::ColorA, {{0, 1}, {0.75f, 1}, {1, 0}}, word);
}

/* ------------------------------------------------------------ banners */

const std::vector<std::string> kBannerWords = {"Start", "Finish"};

const engine::ShippedController kBanner{"Training/Banner", [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("LessonStart");
    c->AddTrigger("LessonFinish");
    auto& base = c->AddLayer("Base Layer");
    base.AddState("NoneMotion", 1.0, true).ShowOnly(kBannerWords, {});
    PopWord(base.AddState("LessonStart", 1.2).ShowOnly(kBannerWords, {"Start"}), "Start");
    PopWord(base.AddState("LessonFinish", 1.2).ShowOnly(kBannerWords, {"Finish"}), "Finish");
    // The two words have no direct transition between them; one can follow the other only by way
    // of NoneMotion.
    base.AddTransition("NoneMotion", "LessonStart").When("LessonStart");
    base.AddTransition("NoneMotion", "LessonFinish").When("LessonFinish");
    base.AddTransition("LessonStart", "NoneMotion").AtExitTime();
    base.AddTransition("LessonFinish", "NoneMotion").AtExitTime();
    return c;
}};

const std::vector<std::string> kDigits = {"Three", "Two", "One"};

const engine::ShippedController kCountdown{"Training/Countdown", [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Enter");
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Idle", 1.0, true).ShowOnly(kDigits, {});
    auto& count = base.AddState("Countdown", 3.0);
    // A number a second, each popping in at its start.
    for (size_t i = 0; i < kDigits.size(); ++i) {
        const float from = static_cast<float>(i) / 3, to = static_cast<float>(i + 1) / 3;
        // A middle digit is off, on for its own third, then off. "Two" (i = 1) shows from 1/3 to
        // 2/3, which is second 1 to second 2 of the 3 s state.
        std::vector<engine::Keyframe> shown = {{0, 0}, {from, 1}, {to, 0}};
        // The first digit has from = 0, which would put an off key and an on key at the same time,
        // so it simply starts on.
        if (i == 0) shown = {{0, 1}, {to, 0}};
        // The last digit gets no off key; the return to Idle, which shows no digit, hides it.
        if (i + 1 == kDigits.size()) shown = {{0, 0}, {from, 1}};
        count.Curve(AnimatedProperty::Active, shown, kDigits[i]);
        // The shrink from 1.8 to 1 takes 0.06 of 3 s, about 0.18 s; the digit then drifts to 0.9
        // until the next one replaces it.
        count.Curve(AnimatedProperty::Scale, {{from, 1.8f}, {from + 0.06f, 1}, {to, 0.9f}}, kDigits[i]);
    }
    base.AddTransition("Idle", "Countdown").When("Enter");
    base.AddTransition("Countdown", "Idle").AtExitTime();
    return c;
}};

const engine::ShippedController kTempoUp{"Training/TempoUp", [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("TempoUp");
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Idle", 1.0, true).ShowOnly({"Word"}, {});
    base.AddState("TempoUp", 1.2)
        .ShowOnly({"Word"}, {"Word"})
        .Curve(AnimatedProperty::PositionX, {{0, 700}, {0.2f, 0}, {0.8f, 0}, {1, -700}}, "Word");
    // An empty source name stands for any state, so this transition isn't tied to Idle.
    base.AddTransition("", "TempoUp").When("TempoUp");
    base.AddTransition("TempoUp", "Idle").AtExitTime();
    return c;
}};

/* ------------------------------------------------------------ the dance */

// A pose of a dancer's body: from standing to the pose and back.
struct Pose {
    float x = 0, y = 0, turn = 0, stretch = 1;
};

// Writes all four Body properties even where the pose leaves one at rest. The other body states of
// MakeDancer key the same four, so a tilt or offset isn't carried over from the state before; a
// new body state should do likewise.
void Strike(AnimatorState& state, Pose pose)
{
    // For "Up" (y = 50, 0.4 s) the body reaches 50 at 0.14 s, holds until 0.28 s and is back at 0
    // by 0.4 s. The rest value is a parameter because scale rests at 1 and the others at 0.
    auto to = [](float target, float rest) {
        return std::vector<engine::Keyframe>{{0, rest}, {0.35f, target}, {0.7f, target}, {1, rest}};
    };
    state.Curve(AnimatedProperty::PositionX, to(pose.x, 0), "Body");
    state.Curve(AnimatedProperty::PositionY, to(pose.y, 0), "Body");
    state.Curve(AnimatedProperty::RotationZ, to(pose.turn, 0), "Body");
    state.Curve(AnimatedProperty::ScaleY, to(pose.stretch, 1), "Body");
}

const char* const kFaceBools[] = {"_face_success_up", "_face_success_down", "_face_success_right",
                                  "_face_success_left"};

// Trainer and cat share the waiting state and the four poses. The trainer adds "UpDown", the cat
// adds "Miss" and a second layer for its face.
std::shared_ptr<const AnimatorController> MakeDancer(bool trainer)
{
    auto c = std::make_shared<AnimatorController>();
    for (const char* t : {"Wait", "Up", "Down", "Left", "Right"}) c->AddTrigger(t);
    c->AddTrigger(trainer ? "UpDown" : "Miss");
    c->AddFloat("Speed", 1);
    auto& base = c->AddLayer("Base Layer");
    // Waiting, the dancer sways and bobs a little.
    auto& wait = base.AddState("Wait", 2.0, true);
    wait.Curve(AnimatedProperty::PositionX, {{0, 0}}, "Body");
    // Two bobs to one full sway: the body is back at 0 when the tilt below passes its far side at
    // 0.5.
    wait.Curve(AnimatedProperty::PositionY, {{0, 0}, {0.25f, 6}, {0.5f, 0}, {0.75f, 6}, {1, 0}}, "Body");
    wait.Curve(AnimatedProperty::RotationZ, {{0, -3}, {0.5f, 3}, {1, -3}}, "Body");
    wait.Curve(AnimatedProperty::ScaleY, {{0, 1}}, "Body");
    const struct {
        const char* name;
        Pose pose;
    } poses[] = {{"Up", {0, 50, 0, 1.12f}},
                 {"Down", {0, -35, 0, 0.8f}},
                 {"Left", {-45, 0, 14, 1}},
                 {"Right", {45, 0, -14, 1}}};
    for (const auto& p : poses) {
        Strike(base.AddState(p.name, 0.4), p.pose);
        // The pose's name serves as both trigger and state name, so a new row in the table also
        // needs its trigger added above.
        base.AddTransition("", p.name).When(p.name);
        base.AddTransition(p.name, "Wait").AtExitTime();
    }
    if (trainer) {
        // A bob a beat: the game sets "Speed" to the beats a second.
        auto& bob = base.AddState("UpDown", 1.0).SetSpeedParameter("Speed");
        bob.Curve(AnimatedProperty::PositionX, {{0, 0}}, "Body");
        // The dip and the squash below both peak at mid-state. With "Speed" at 2 the 1 s state
        // plays in half a second, one beat at 120 beats a minute.
        bob.Curve(AnimatedProperty::PositionY, {{0, 0}, {0.5f, -18}, {1, 0}}, "Body");
        bob.Curve(AnimatedProperty::RotationZ, {{0, 0}}, "Body");
        bob.Curve(AnimatedProperty::ScaleY, {{0, 1}, {0.5f, 0.92f}, {1, 1}}, "Body");
    } else {
        // A miss: the cat shakes its head and sinks a little.
        auto& miss = base.AddState("Miss", 0.5);
        miss.Curve(AnimatedProperty::PositionX, {{0, 0}}, "Body");
        miss.Curve(AnimatedProperty::PositionY, {{0, 0}, {0.3f, -20}, {1, 0}}, "Body");
        // The shake swings to alternate sides and dies down: 14, 12, 8, then 4 degrees, before
        // resting at 0.
        miss.Curve(AnimatedProperty::RotationZ, {{0, 0}, {0.15f, -14}, {0.35f, 12}, {0.55f, -8}, {0.75f, 4}, {1, 0}},
                   "Body");
        miss.Curve(AnimatedProperty::ScaleY, {{0, 1}}, "Body");
    }
    const char* extra = trainer ? "UpDown" : "Miss";
    base.AddTransition("", extra).When(extra);
    // One trigger gives one pass and then Wait, so the trainer's bob has to be triggered again for
    // each beat.
    base.AddTransition(extra, "Wait").AtExitTime();
    base.AddTransition("", "Wait").When("Wait");
    if (!trainer) {
        // The success face, while one of its bools is set.
        for (const char* b : kFaceBools) c->AddBool(b);
        // The face has its own layer so that it can stay on while the body changes pose in the
        // base layer.
        auto& face = c->AddLayer("Face Layer");
        face.AddState("NoFace", 1.0, true).ShowOnly({"Face"}, {});
        face.AddState("Smile", 0.6, true)
            .ShowOnly({"Face"}, {"Face"})
            .Curve(AnimatedProperty::Scale, {{0, 0.8f}, {0.5f, 1.2f}, {1, 0.8f}}, "Face");
        // Four separate transitions, so one set bool is enough to bring the smile.
        for (const char* b : kFaceBools) face.AddTransition("NoFace", "Smile").When(b);
        // One transition carrying four conditions, so the smile ends only when all four bools are
        // off. If "up" clears while "left" is set, the face stays.
        auto& back = face.AddTransition("Smile", "NoFace");
        for (const char* b : kFaceBools) back.When(b, engine::AnimatorCondition::Mode::IfNot);
    }
    return c;
}

const engine::ShippedController kTrainer{"Training/Dance/Trainer", [] { return MakeDancer(true); }};
const engine::ShippedController kDanceCat{"Training/Dance/Cat", [] { return MakeDancer(false); }};

// Each name is at once a trigger, a state and a child object. The first four must keep this order,
// because AddDanceEffectMarks pairs them by index with its arrow pictures.
const std::vector<std::string> kEffectMarks = {"Up", "Right", "Down", "Left", "Next", "Wait"};

const engine::ShippedController kDanceEffect{"Training/Dance/Effect", [] {
    auto c = std::make_shared<AnimatorController>();
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Idle", 1.0, true).ShowOnly(kEffectMarks, {});
    // Each mark's state hides the other marks, so a new cue replaces one still playing. In its 0.5
    // s a mark peaks in size at 0.15 s, rises by 40 and fades from 0.35 s.
    for (const auto& mark : kEffectMarks) {
        c->AddTrigger(mark);
        base.AddState(mark, 0.5)
            .ShowOnly(kEffectMarks, {mark})
            .Curve(AnimatedProperty::Scale, {{0, 0.5f}, {0.3f, 1.25f}, {0.5f, 1}}, mark)
            .Curve(AnimatedProperty::PositionY, {{0, 0}, {1, 40}}, mark)
            .Curve(AnimatedProperty::ColorA, {{0, 1}, {0.7f, 1}, {1, 0}}, mark);
        base.AddTransition("", mark).When(mark);
        base.AddTransition(mark, "Idle").AtExitTime();
    }
    return c;
}};

// The marker's x at both ends of its run; AddSeekBarMarker places it at the same start.
constexpr float kSeekStart = -450, kSeekEnd = 450;

const engine::ShippedController kSeekBar{"Training/Dance/SeekBar", [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Play");
    c->AddTrigger("Stop");
    c->AddFloat("Speed", 1);
    auto& base = c->AddLayer("Base Layer");
    // Stopped, the marker waits at the start, dimmed.
    base.AddState("Stopped", 0.3)
        .Curve(AnimatedProperty::PositionX, {{0, kSeekStart}}, "Marker")
        .Curve(AnimatedProperty::ColorA, {{0, 1}, {1, 0.4f}}, "Marker");
    // The marker covers 900 units in 1 s at "Speed" 1, so a run of 4 s needs "Speed" 0.25. Alpha
    // is keyed to 1 to undo the dimming of Stopped.
    base.AddState("Run", 1.0)
        .SetSpeedParameter("Speed")
        .Curve(AnimatedProperty::PositionX, {{0, kSeekStart}, {1, kSeekEnd}}, "Marker")
        .Curve(AnimatedProperty::ColorA, {{0, 1}}, "Marker");
    base.AddTransition("", "Run").When("Play");
    base.AddTransition("", "Stopped").When("Stop");
    // A finished run goes back to the start by itself; "Stop" is needed only to break one off.
    base.AddTransition("Run", "Stopped").AtExitTime();
    return c;
}};

/* ------------------------------------------------------------ the result */

const std::vector<std::string> kStamps = {"FailedStamp", "SuccessStamp", "GreatSuccessStamp"};

const engine::ShippedController kResult{"Training/Result", [] {
    auto c = std::make_shared<AnimatorController>();
    for (const char* b : {"Failed", "Success", "GreatSuccess"}) c->AddBool(b);
    for (const char* t : {"Enter", "Skip", "Ok"}) c->AddTrigger(t);
    auto& base = c->AddLayer("Base Layer");
    auto texts = [](AnimatorState& s, std::vector<engine::Keyframe> alpha) {
        for (const char* t : {"GameName", "UpStatus"}) s.Curve(AnimatedProperty::ColorA, alpha, t);
    };
    // Scales all three stamps alike, since this layer doesn't know the band. The Band layer
    // activates one of them, and a band set before "Enter" stays unseen because its stamp is still
    // at scale 0.
    auto stamps = [](AnimatorState& s, std::vector<engine::Keyframe> scale) {
        for (const auto& stamp : kStamps) s.Curve(AnimatedProperty::Scale, scale, stamp);
    };
    auto& hidden = base.AddState("hidden", 1.0, true);
    texts(hidden, {{0, 0}});
    stamps(hidden, {{0, 0}});
    // The game and what it raised come in; then the band's stamp lands.
    auto& first = base.AddState("result1", 0.8);
    texts(first, {{0, 0}, {0.6f, 1}});
    stamps(first, {{0, 0}});
    stamps(base.AddState("result2", 1.0), {{0, 0}, {0.3f, 1.35f}, {0.45f, 1}, {1, 1}});
    auto& idle = base.AddState("idle", 1.0, true);
    texts(idle, {{0, 1}});
    stamps(idle, {{0, 1}});
    base.AddTransition("hidden", "result1").When("Enter");
    base.AddTransition("result1", "result2").AtExitTime();
    base.AddTransition("result2", "idle").AtExitTime();
    // Idle keys the final alpha and scale itself, so skipping from hidden or halfway through the
    // entrance still gives the complete picture.
    base.AddTransition("", "idle").When("Skip");
    // The band's stamp shows from the moment its bool is set, glowing.
    auto& band = c->AddLayer("Band");
    band.AddState("none", 1.0, true);
    const char* bands[] = {"Failed", "Success", "GreatSuccess"};
    // Pairs bands[i] with kStamps[i], so both lists need the same order: index 1 joins "Success"
    // to "SuccessStamp". No transition leaves a band state, so the first band entered stays.
    for (size_t i = 0; i < 3; ++i) {
        band.AddState(bands[i], 1.2, true)
            .Curve(AnimatedProperty::Active, {{0, 1}}, kStamps[i])
            .Curve(AnimatedProperty::ColorA, {{0, 1}, {0.5f, 0.75f}, {1, 1}}, kStamps[i]);
        band.AddTransition("none", bands[i]).When(bands[i]);
    }
    return c;
}};

}  // namespace

std::shared_ptr<const AnimatorController> BannerAnimation() { return kBanner.Get(); }
std::shared_ptr<const AnimatorController> CountdownAnimation() { return kCountdown.Get(); }
std::shared_ptr<const AnimatorController> TempoUpAnimation() { return kTempoUp.Get(); }
std::shared_ptr<const AnimatorController> DancerAnimation(bool trainer) { return (trainer ? kTrainer : kDanceCat).Get(); }
std::shared_ptr<const AnimatorController> DanceEffectAnimation() { return kDanceEffect.Get(); }
std::shared_ptr<const AnimatorController> SeekBarAnimation() { return kSeekBar.Get(); }
std::shared_ptr<const AnimatorController> ResultAnimation() { return kResult.Get(); }

void AddBannerWords(SceneObject& banner)
{
    Word(banner, "Start", "スタート！", 120, {1000, 240});
    Word(banner, "Finish", "フィニッシュ！", 120, {1000, 240});
}

void AddCountdownDigits(SceneObject& countdown)
{
    // The object takes the name from kDigits that the countdown's curves look for; the digit is
    // only its text.
    for (const auto& [name, digit] : {std::pair{"Three", "3"}, std::pair{"Two", "2"}, std::pair{"One", "1"}})
        Word(countdown, name, digit, 220, {300, 300});
}

void AddTempoUpWord(SceneObject& banner) { Word(banner, "Word", "テンポアップ！", 80, {700, 120}); }

void BuildDancerParts(SceneObject& dancer, const char* picture, engine::Color color, bool trainer)
{
    auto* body = kit.Picture(dancer, "Body", std::string("Training/Picture/Dance/") + picture, LookKit::kFill);
    if (!body->GetSprite()) body->SetColor(color);  // without the picture, the cat's own colour
    // The trainer's controller has no face layer, so a face made here would never be switched on.
    if (trainer) return;
    auto* face = kit.Label(dancer, "Face", "♪", 64, {.offset = {60, 120}, .size = {90, 90}}, {1, 0.45f, 0.65f, 1});
    face->Owner()->SetActive(false);
}

void AddDanceEffectMarks(SceneObject& effect)
{
    const char* arrows[] = {"ArrowUp", "ArrowRight", "ArrowDown", "ArrowLeft"};
    for (size_t i = 0; i < 4; ++i) {
        // Named after the mark, not the picture, because the effect's curves look for "Up" and not
        // "ArrowUp".
        auto* arrow = kit.Picture(effect, kEffectMarks[i], std::string("Training/Picture/Dance/") + arrows[i], {.size = {110, 110}});
        arrow->Owner()->SetActive(false);
    }
    Word(effect, "Next", "つぎ！", 64, {300, 100});
    Word(effect, "Wait", "♪", 72, {120, 100});
}

void AddSeekBarMarker(SceneObject& bar)
{
    // Starts where the Stopped state holds it, so the marker doesn't jump when the animator first
    // applies that state.
    kit.Picture(bar, "Marker", "", {.offset = {kSeekStart, 0}, .size = {34, 48}});
}

}  // namespace Training
