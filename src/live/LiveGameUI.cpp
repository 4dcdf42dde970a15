/*
 * Runs the timed and numeric widgets of the play screen. The telops are coroutines that fire
 * animator triggers and wait for the states, with a time limit on each such wait so that a stuck
 * animation cannot hold up the game. The digit display fills its slots from the units upwards,
 * then shifts its owner so that the number lines up with an anchor. The count-up is started or
 * finished by its caller and advanced in Update against real time, with two flags deciding whether
 * Update does anything.
 */
#include "live/LiveGameUI.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "frame/Common.h"
#include "live/LiveResultPanel.h"
#include "live/LiveSounds.h"
#include "live/LiveWaits.h"
#include "ui/audio/AudioManager.h"

/* TELOPS */

const std::array<const char*, LiveUITelop::startGameAnimationNumber>& LiveUITelop::StartGameTriggers()
{
    // The order is the playing order, and StartAnimation uses the same position to pick the delay
    // from startGameWaitTimes.
    static const std::array<const char*, startGameAnimationNumber> triggers{"FadeInWindow", "FadeOutWindow",
                                                                           "FadeInReady", "FadeOutReady"};
    return triggers;
}

engine::Task<void> LiveUITelop::StartAnimation()
{
    Common::TouchBlockRegion block;
    for (int i = 0; i < startGameAnimationNumber; ++i) {
        const char* trigger = StartGameTriggers()[static_cast<size_t>(i)];
        if (auto* a = startGameAniamtor.Get()) {
            a->SetTrigger(trigger);
            engine::Ref<engine::Animator> ref(a);
            // The trigger is taken at the animator's next step; then the state it leads to plays to its end.
            co_await engine::NextFrame();
            // Ends when the state has played through once, when the animator is destroyed, or at
            // the time limit. The frame skipped before it matters: the previous state may already
            // stand at 1.0 or more and would end the wait immediately.
            co_await LiveWaits::Until(
                [ref] { return !ref || ref->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0; }, kStateWaitSeconds,
                std::string("start telop: ") + trigger);
        }
        // Raised after the first step even without an animator, so listeners are still told; the
        // delays run in that case too.
        if (i == 0) FadeIn.Invoke();
        co_await engine::Delay(startGameWaitTimes[static_cast<size_t>(i)], engine::DelayType::Scaled);
    }
}

engine::Task<void> LiveUITelop::CountdownAnimation()
{
    Common::TouchBlockRegion block;
    auto* a = countdownAnimation.Get();
    // The mode is remembered because the countdown needs unscaled time to move while the game
    // clock stands still, and the animator has to get its own mode back afterwards.
    const auto mode = a ? a->UpdateMode() : engine::AnimatorUpdateMode::Normal;
    if (a) {
        a->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
        a->SetTrigger("Enter");
    }
    co_await PlayCountdownSE(3, true);
    if (a) {
        engine::Ref<engine::Animator> ref(a);
        co_await engine::WaitForStateExit(ref, engine::Animator::StringToHash("Base Layer.Countdown"),
                                          kStateWaitSeconds, "resume countdown");
        if (auto* still = ref.Get()) still->SetUpdateMode(mode);
    }
}

// The wait follows each beep, the last included, so three beeps take three seconds. Without a clip
// it returns at once and adds no delay.
engine::Task<void> LiveUITelop::PlayCountdownSE(int countdownSeconds, bool ignoreTimeScale)
{
    if (!CountdownSE.clip) co_return;
    int index = -1;
    if (auto* audio = LiveSounds::Manager())
        if (auto sources = audio->GetAudioSourceArray(AudioManager::AudioSourceName_SeGame))
            for (size_t i = 0; i < sources->size(); ++i)
                if ((*sources)[i] && !(*sources)[i]->Clip()) {
                    // The first source with no clip assigned is used for all the beeps. If there
                    // is none, the index stays -1.
                    index = static_cast<int>(i);
                    break;
                }
    for (int n = 0; n < countdownSeconds; ++n) {
        LiveSounds::Play(CountdownSE, index);
        co_await engine::Delay(1000, ignoreTimeScale ? engine::DelayType::Unscaled : engine::DelayType::Scaled);
    }
}

/* DIGITS */

int DrawNumberSprite::MaxNumber() const
{
    int most = 0;
    // One nine per slot: three slots give 999. Stopping at nine digits keeps the result within an
    // int.
    for (size_t i = 0; i < sprites.size() && i < 9; ++i) most = most * 10 + 9;
    return most;
}

// Slot 0 holds the units and the last slot the leading digit. With three slots and 42, slot 0 is
// blank because 42 < 100, slot 1 shows 2 and leaves 4, and slot 2 shows 4. Used slots are
// therefore the ones at the end of the list.
void DrawNumberSprite::SetCombo(int number)
{
    const int slots = static_cast<int>(sprites.size());
    if (slots == 0) return;
    // A number too long for the slots would ask for a digit above 9.
    number = std::clamp(number, 0, MaxNumber());
    int remaining = number;
    startDrawIndexComplete = false;
    for (int i = 0; i < slots; ++i) {
        auto* image = sprites[static_cast<size_t>(i)].Get();
        std::shared_ptr<const engine::ui::Sprite> shown;
        bool blank = false;
        // The last slot is never blank, so 0 is still drawn as a single digit.
        if (i == slots - 1) {
            shown = numberSprites[static_cast<size_t>(remaining % 10)];
        } else if (number < static_cast<int>(std::pow(10, slots - 1 - i))) {
            blank = true;
        } else {
            shown = numberSprites[static_cast<size_t>(remaining % 10)];
            remaining /= 10;
        }
        // The first slot drawn is the units digit, which SetPosition needs as one end of the
        // number; in the example above it is slot 1.
        if (!blank && !startDrawIndexComplete) {
            startDrawIndex = i;
            startDrawIndexComplete = true;
        }
        if (image) {
            image->SetSprite(blank ? nullptr : shown);
            image->SetEnabled(!blank);
        }
    }
    endDrawIndex = slots - 1;
    SetPosition(startingPointType, number);
}

namespace {
// A UI object is placed by its rectangle's anchored position, any other by its local position.
float XOf(const engine::SceneObject* o)
{
    if (!o) return 0;
    if (auto* rect = o->GetComponent<engine::ui::RectTransform>()) return rect->AnchoredPosition().x;
    return o->GetTransform().localPosition.x;
}
void SetXOf(engine::SceneObject* o, float x)
{
    if (!o) return;
    if (auto* rect = o->GetComponent<engine::ui::RectTransform>()) {
        rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
        return;
    }
    o->GetTransform().localPosition.x = x;
}
}  // namespace

// Moves the owner, not the digits: its x becomes the anchor's x minus the reference point's. With
// the units at 40, the leading digit at 0 and the anchor at 100, centring takes reference 20 and
// puts the owner at 80. It relies on the indices SetCombo has just set.
void DrawNumberSprite::SetPosition(int posType, int)
{
    auto x = [&](int slot) {
        return slot >= 0 && slot < static_cast<int>(numberSpriteTransform.size())
                   ? XOf(numberSpriteTransform[static_cast<size_t>(slot)].Get())
                   : 0.0f;
    };
    float reference = 0;
    switch (posType) {
    case 0:
        reference = x(endDrawIndex) + (x(startDrawIndex) - x(endDrawIndex)) / 2;
        break;
    case 1:
        reference = x(endDrawIndex);
        break;
    case 2:
        reference = x(startDrawIndex);
        break;
    default:
        break;
    }
    SetXOf(Owner(), XOf(draw.Get()) - reference);
    startDrawIndexComplete = false;
}

std::string DrawNumberSprite::ShownText() const
{
    std::string out;
    // Walks the slots backwards, since the leading digit is in the last one, and recognises each
    // digit by its picture being the same sprite object.
    for (auto it = sprites.rbegin(); it != sprites.rend(); ++it) {
        auto* image = it->Get();
        if (!image || !image->IsEnabled() || !image->GetSprite()) continue;
        for (size_t d = 0; d < numberSprites.size(); ++d)
            if (numberSprites[d] == image->GetSprite()) out += static_cast<char>('0' + d);
    }
    return out;
}

/* COUNT-UP */

namespace {
// Real time keeps the count-up independent of the game's time scale.
float Realtime() { return static_cast<float>(engine::Now(engine::DelayType::Realtime)); }
}  // namespace

void LiveComboUp::Show(int value)
{
    if (comboText) comboText->SetText(std::to_string(value));
}

void LiveComboUp::PlayStepSound()
{
    auto* panel = drawLiveResult.Get();
    auto* audio = LiveSounds::Manager();
    if (!panel || !audio) return;
    const SoundInfo& sound = panel->liveResultCommonSound.comboCountUpSound;
    if (!sound.clip) return;
    // Each step goes to the last source of the pool, index 3 of four, and is dropped when the pool
    // is empty.
    const int last = audio->GetSourceCount(sound.TypeName()) - 1;
    if (last >= 0) audio->Play(sound, last);
}

void LiveComboUp::PlayEndSound()
{
    if (auto* panel = drawLiveResult.Get()) LiveSounds::Play(panel->liveResultCommonSound.comboCountUpEndSound);
}

void LiveComboUp::StartComboUp(int target)
{
    combo = target;
    comboCount = 0;
    comboStorage = 0;
    Show(0);
    // Counts per second: 200 over 5 seconds gives 40. With a time of zero or less the rate is 0,
    // and the first Update shows the target straight away.
    countUpTime = time > 0 ? static_cast<float>(target) / time : 0.0f;
    startTime = Realtime();
    comboUpFlag = true;
}

// Jumps to the final number. Both flags make Update return early, so the end sound is played here
// and not a second time there.
void LiveComboUp::FinishComboUp(int target)
{
    combo = target;
    comboUpFlag = false;
    skipFlag = true;
    currentTime = time;
    Show(target);
    PlayEndSound();
}

void LiveComboUp::Update()
{
    if (!comboUpFlag || skipFlag) return;
    const float elapsed = Realtime() - startTime;
    currentTime = elapsed;
    comboStorage = elapsed * countUpTime;
    // Only whole numbers count: at 40 per second, 0.52 seconds gives 20.8, shown as 20. A slow
    // frame may skip numbers but plays one step sound, and the cap stops a late frame from passing
    // the target.
    if (static_cast<int>(comboStorage) > comboCount) {
        comboCount = std::min(static_cast<int>(comboStorage), combo);
        Show(comboCount);
        PlayStepSound();
    }
    // The target is shown explicitly at the end because rounding down may have left the count one
    // short.
    if (time <= currentTime) {
        currentTime = time;
        Show(combo);
        comboUpFlag = false;
        PlayEndSound();
    }
}
