/*
 * Drives what the player sees of the dance game through animator triggers, object switching and
 * image changes. A bit mask of cats is unpacked into animator slots, and those slots later decide
 * whose animation progress counts. Each beat mark swaps its plain circle for an arrow and
 * remembers which object is on show, so that resizing reaches the right one. Colour changes are
 * passed down to sprite changers, which must have collected their images first.
 */
#include "training/dance/DanceParts.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Graphic.h"

/* ------------------------------------------------------------ colour changer */

void DanceSpriteColorChanger::Initialize()
{
    // Clearing first lets a repeated call rebuild the list without duplicates.
    spriteRenderers.clear();
    if (Owner())
        for (auto* image : Owner()->GetComponentsInChildren<engine::ui::Image>(true)) spriteRenderers.emplace_back(image);
    // Set even without an owner, so ChangeColor then walks an empty list instead of logging a
    // warning.
    collected_ = true;
}

// Recolours the images gathered by Initialize; before that call it only logs a warning. Images
// added under the object afterwards are not reached until Initialize runs again.
void DanceSpriteColorChanger::ChangeColor(engine::Color color)
{
    if (!collected_) {
        engine::Log::Warning("DanceSpriteColorChanger: {} の画像が集められていません", Owner() ? Owner()->Name() : "");
        return;
    }
    for (auto& ref : spriteRenderers)
        if (auto* image = ref.Get()) image->SetColor(color);
}

/* ------------------------------------------------------------ characters */

namespace {
// Indexed by the numeric value of State, so the order must match the enum: FaceRight is 8 and
// picks "_face_success_right".
constexpr const char* kParameterNames[] = {"Wait", "Miss", "Up", "Down", "Left", "Right",
                                           "_face_success_up", "_face_success_down", "_face_success_right",
                                           "_face_success_left", "UpDown"};
}

void DanceCharacter::Awake() { activeCharacterList.clear(); }

std::string DanceCharacter::ParameterName(State state)
{
    int i = static_cast<int>(state);
    // Values outside 0 to 10 give an empty name, which GetAnimationHash turns into 0.
    return i >= 0 && i <= 10 ? kParameterNames[i] : std::string();
}

int DanceCharacter::GetAnimationHash(State state) const
{
    auto name = ParameterName(state);
    return name.empty() ? 0 : engine::Animator::StringToHash(name);
}

void DanceCharacter::Initialize(int catType)
{
    activeCharacterList.clear();
    // Hiding the cats before the changers collect loses no images, because the collection includes
    // inactive objects.
    SetActiveCats(false);
    for (auto& changer : spriteColorChanger)
        if (auto* c = changer.Get()) c->Initialize();
    ActiveCat(catType);
}

// Does the work of Initialize except the collecting: the colour changers keep the images they
// already hold.
void DanceCharacter::ResetGame(int catType)
{
    activeCharacterList.clear();
    SetActiveCats(false);
    ActiveCat(catType);
}

// Finds the highest cat contained in the mask by testing from the largest bit down: 11 is below 16
// but at least 8, so it gives Pell.
DanceCharacter::Cats DanceCharacter::GetCatType(int bitValue)
{
    if (bitValue > 15) return Cats::Kelda;
    if (bitValue >= 8) return Cats::Pell;
    if (bitValue >= 4) return Cats::Nanse;
    if (bitValue >= 2) return Cats::Orla;
    if (bitValue >= 1) return Cats::Tove;
    return Cats::None;
}

// Turns a cat's bit into its slot in catsAnimator, for example Nanse (4) into 2. None shares slot
// 0 with Tove, but ActiveCat does not pass None, since a value above zero always yields a cat.
int DanceCharacter::CastCatsIndex(Cats cat)
{
    switch (cat) {
    case Cats::Tove: return 0;
    case Cats::Orla: return 1;
    case Cats::Nanse: return 2;
    case Cats::Pell: return 3;
    case Cats::Kelda: return 4;
    default: return 0;
    }
}

// Peels cats off the mask from the highest down: 11 shows Pell (leaving 3), Orla (leaving 1), then
// Tove, and the list becomes 3, 1, 0. Cats already visible stay so, which is why Initialize and
// ResetGame hide them all first. Zero or a negative mask shows nobody.
void DanceCharacter::ActiveCat(int catsBitFlag)
{
    int value = catsBitFlag;
    while (value > 0) {
        Cats cat = GetCatType(value);
        SetActiveCats(cat, true);
        DetermineTheActiveCharacter(CastCatsIndex(cat));
        value -= static_cast<int>(cat);
    }
}

// Keeps each slot in the list once. A mask of 32 yields Kelda in two passes (32 - 16 = 16), yet
// slot 4 is entered only the first time.
void DanceCharacter::DetermineTheActiveCharacter(int index)
{
    if (std::find(activeCharacterList.begin(), activeCharacterList.end(), index) == activeCharacterList.end())
        activeCharacterList.push_back(index);
}

void DanceCharacter::SetActiveCats(bool isActive)
{
    for (auto& a : catsAnimator)
        if (auto* animator = a.Get(); animator && animator->Owner()) animator->Owner()->SetActive(isActive);
}

void DanceCharacter::SetActiveCats(Cats cat, bool isActive)
{
    auto* animator = catsAnimator[static_cast<size_t>(CastCatsIndex(cat))].Get();
    if (animator && animator->Owner()) animator->Owner()->SetActive(isActive);
}

void DanceCharacter::PlayAnimationTrainer(State state)
{
    if (auto* animator = trainerAnimator.Get()) animator->SetTrigger(ParameterName(state));
    trainerState = state;
}

// Sets Speed to the reciprocal of the time, so 0.5 gives 2.0, before the trigger fires. A time of
// zero or less leaves the earlier Speed in place, and the animation is still triggered.
void DanceCharacter::PlayAnimationTrainer(State state, float time)
{
    if (auto* animator = trainerAnimator.Get(); animator && time > 0) animator->SetFloat("Speed", 1.0 / time);
    PlayAnimationTrainer(state);
}

// A face state needs two parameters: its own flag is raised and the matching direction is
// triggered, so FaceLeft sets "_face_success_left" and fires Left. Other states fire just their
// trigger. Hidden cats are addressed too, as the loop covers every slot.
void DanceCharacter::FireOnCats(State state, bool face)
{
    for (auto& a : catsAnimator) {
        auto* animator = a.Get();
        if (!animator) continue;
        if (face) {
            animator->SetBool(ParameterName(state), true);
            animator->SetTrigger(ParameterName(GetFaceFromDirection(state)));
        } else {
            animator->SetTrigger(ParameterName(state));
        }
    }
}

void DanceCharacter::PlayAnimationCats(State state)
{
    // Repeating Wait or Miss would restart the animation, so it is ignored; a repeated pose or
    // face does fire again.
    if ((state == State::Wait && catsState == State::Wait) || (state == State::Miss && catsState == State::Miss)) return;
    // catsState still holds the previous state here. Its face flag has to drop before the new one
    // rises, or two faces could be set at once.
    if (IsFaceAnimation(catsState))
        for (auto& a : catsAnimator)
            if (auto* animator = a.Get()) animator->SetBool(ParameterName(catsState), false);
    FireOnCats(state, IsFaceAnimation(state));
    catsState = state;
    auto* e = engine::Engine::Current();
    timeChangedState = e ? e->GetClock().Now() : 0.0;
}

// Expects 90, 180 or 270 exactly; 0 and every other angle become Up.
DanceCharacter::State DanceCharacter::GetPoseState(int angle)
{
    switch (angle) {
    case 90: return State::Right;
    case 180: return State::Down;
    case 270: return State::Left;
    default: return State::Up;
    }
}

// Only the four exact angles give a face state. Anything else gives the plain Up, for which
// IsFaceAnimation is false.
DanceCharacter::State DanceCharacter::GetFaceState(int angle)
{
    switch (angle) {
    case 0: return State::FaceUp;
    case 90: return State::FaceRight;
    case 180: return State::FaceDown;
    case 270: return State::FaceLeft;
    default: return State::Up;
    }
}

DanceCharacter::State DanceCharacter::GetFaceFromDirection(State state)
{
    switch (state) {
    case State::FaceUp: return State::Up;
    case State::FaceDown: return State::Down;
    case State::FaceRight: return State::Right;
    case State::FaceLeft: return State::Left;
    default: return State::Wait;
    }
}

// Takes the furthest progress among the active cats, so one finished cat is enough even while
// others still play. With no active cat or no animators best stays at -1 and the answer is false.
bool DanceCharacter::IsCatsAnimationFinish() const
{
    double best = -1;
    for (int index : activeCharacterList) {
        auto* animator = catsAnimator[static_cast<size_t>(index)].Get();
        if (animator) best = std::max(best, animator->GetCurrentAnimatorStateInfo(0).normalizedTime);
    }
    return best >= 1.0;
}

bool DanceCharacter::IsTrainerAnimationFinish() const
{
    auto* animator = trainerAnimator.Get();
    return animator && animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0;
}

void DanceCharacter::ResetTriggerUpDown()
{
    // The literal must stay equal to the name ParameterName gives for State::UpDown, the trigger
    // PlayAnimationTrainer sets.
    if (auto* animator = trainerAnimator.Get()) animator->ResetTrigger("UpDown");
}

void DanceCharacter::ChangeColor(engine::Color color)
{
    for (auto& changer : spriteColorChanger)
        if (auto* c = changer.Get()) c->ChangeColor(color);
}

/* ------------------------------------------------------------ beat marks */

void DanceDrawBeat::ResetDrawBeat()
{
    // Returns the marks to their plain circles at small size, with arrows and judgements hidden.
    for (int n = 0; n < kMarks; ++n) {
        if (auto* arrow = arrowBeatImages[n].Get()) arrow->Owner()->SetActive(false);
        if (auto* judge = judgementImages[n].Get()) judge->Owner()->SetActive(false);
        auto* circle = circleBeatImages[n].Get();
        if (!circle) continue;
        circle->Owner()->SetActive(true);
        // Points the mark back at its circle; otherwise Shown would still return the arrow from
        // the last round.
        beatesRectTransform[n] = engine::Ref<engine::SceneObject>(circle->Owner());
        circle->Owner()->GetTransform().localScale = defaultSize * smollSize;
    }
}

void DanceDrawBeat::SetSizeBeatImage(float size, int beatNumber)
{
    // Scales from defaultSize rather than from the current scale, so repeated calls do not
    // compound.
    if (auto* shown = Shown(beatNumber)) shown->GetTransform().localScale = defaultSize * size;
}

engine::SceneObject* DanceDrawBeat::Shown(int n) const
{
    return n >= 0 && n < kMarks ? beatesRectTransform[static_cast<size_t>(n)].Get() : nullptr;
}

// Replaces the circle of a mark with an arrow. The arrow takes over the scale of whatever the mark
// shows now, so a mark that is enlarged at that moment does not jump in size.
void DanceDrawBeat::SetArrowImage(int beatNumber, int angle)
{
    if (beatNumber < 0 || beatNumber >= kMarks) return;
    auto* arrow = arrowBeatImages[static_cast<size_t>(beatNumber)].Get();
    if (!arrow) return;
    engine::Vec3 scale = defaultSize * smollSize;
    // Must be read before beatesRectTransform is pointed at the arrow below, or the arrow would
    // supply its own old scale.
    if (auto* shown = Shown(beatNumber)) scale = shown->GetTransform().localScale;
    if (auto* circle = circleBeatImages[static_cast<size_t>(beatNumber)].Get()) circle->Owner()->SetActive(false);
    arrow->Owner()->GetTransform().localScale = scale;
    beatesRectTransform[static_cast<size_t>(beatNumber)] = engine::Ref<engine::SceneObject>(arrow->Owner());
    // Quarter turns pick the sprite: 270 / 90 = 3, the left arrow. An angle of 360 gives 4, which
    // is out of range, so the arrow keeps its former sprite.
    int index = angle / 90;
    if (index >= 0 && index < 4) arrow->SetSprite(arrowsSprite[static_cast<size_t>(index)]);
    arrow->Owner()->SetActive(true);
}

void DanceDrawBeat::SetJudgeImage(int beatIndex, bool isGood)
{
    if (beatIndex < 0 || beatIndex >= kMarks) return;
    auto* judge = judgementImages[static_cast<size_t>(beatIndex)].Get();
    if (!judge) return;
    judge->SetSprite(judgesSprite[isGood ? 0 : 1]);
    judge->Owner()->SetActive(true);
}

/* ------------------------------------------------------------ swipe area, seek bar */

void SlideArea::Start()
{
    if (auto* lesson = lessonText.Get()) lesson->SetActive(true);
    if (auto* dance = danceText.Get()) dance->SetActive(false);
}

void SlideArea::Initialize()
{
    if (auto* changer = colorChanger.Get()) changer->Initialize();
}

// The colour takes effect only after Initialize, but the captions switch either way; exactly one
// of the two is meant for each mode.
void SlideArea::Change(engine::Color color, bool isLessonMode)
{
    if (auto* changer = colorChanger.Get()) changer->ChangeColor(color);
    if (auto* lesson = lessonText.Get()) lesson->SetActive(isLessonMode);
    if (auto* dance = danceText.Get()) dance->SetActive(!isLessonMode);
}

// Stretches the clip over playTime: a clip length of 2 and a play time of 4 give Speed 0.5. Zero
// or negative times are ignored, which also avoids the division by zero.
void DanceSeekBar::SetAnimationPlaySpeed(float playTime)
{
    if (auto* animator = seekBarAnimator.Get(); animator && playTime > 0)
        animator->SetFloat("Speed", seekbarClipLength / playTime);
}

void DanceSeekBar::PlayAnimation()
{
    if (auto* animator = seekBarAnimator.Get()) animator->SetTrigger("Play");
}

void DanceSeekBar::StopAnimation()
{
    if (auto* animator = seekBarAnimator.Get()) animator->SetTrigger("Stop");
}
