/*
 * Turns the recognizer's gesture events into particles and swipes, and holds two small components
 * that tidy up visuals. The canvas plays effects by finger index, converting each screen position
 * to canvas space. The swipe detector remembers the last press and measures every drag against it,
 * raising an angle that the sector lookup can match to a configured direction. Both look up the
 * recognizer on their own object, so it has to sit beside them.
 */
#include "ui/TouchEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/media/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "ui/TouchGestureRecognizer.h"

using engine::Vec2;
using engine::Vec3;
using engine::media::ParticleSystem;

/* TOUCH EFFECT CANVAS */

void TouchEffectCanvas::Awake()
{
    holds = {};
    touches = {};
}

void TouchEffectCanvas::Start()
{
    inputManger = engine::Ref<TouchGestureRecognizer>(GetComponent<TouchGestureRecognizer>());
    // Forces the flag off so that the call below sees a change and subscribes; on an already
    // enabled component it would otherwise skip that.
    SetEnabled(false);
    SetEffectEnable(true);
    auto make = [&](const engine::assets::TemplateReference& ref, auto& list, bool resetScale) {
        // An unset template leaves its slots empty, and the handlers then skip that effect.
        if (!ref.IsSet()) return;
        for (auto& slot : list) {
            auto* o = ref.Instantiate(*Owner());
            if (!o) continue;
            o->GetTransform().localPosition = {};
            if (resetScale) o->GetTransform().localScale = {1, 1, 1};
            auto* ps = o->GetComponent<ParticleSystem>();
            // The particle system may sit on the instance itself or, failing that, on one of its
            // children.
            if (!ps) ps = o->GetComponentInChildren<ParticleSystem>(true);
            slot = engine::Ref<ParticleSystem>(ps);
        }
    };
    make(holdParticle, holds, true);
    make(touchParticle, touches, false);
    canvasRectTransform = engine::Ref<engine::ui::RectTransform>(GetComponent<engine::ui::RectTransform>());
    if (auto* rect = canvasRectTransform.Get()) canvasSize = rect->Size();
}

engine::media::ParticleSystem* TouchEffectCanvas::Hold(int i) const
{
    return i >= 0 && i < maxParticleCount ? holds[static_cast<size_t>(i)].Get() : nullptr;
}

engine::media::ParticleSystem* TouchEffectCanvas::TouchAt(int i) const
{
    return i >= 0 && i < maxParticleCount ? touches[static_cast<size_t>(i)].Get() : nullptr;
}

void TouchEffectCanvas::SetEffectEnable(bool enable)
{
    // The ids belong to one round of subscriptions, so a call that changes nothing must not add
    // handlers again.
    if (enable != IsEnabled()) {
        if (auto* input = inputManger.Get()) {
            if (enable) {
                pressedId_ = input->Pressed.Add([this](int f, double t, Vec3 p) { OnPressed(f, t, p); });
                longPressId_ = input->LongPress.Add([this](int f, double t, Vec3 p) { OnLongPress(f, t, p); });
                releasedId_ = input->Released.Add([this](int f, double t, Vec3 p) { OnReleased(f, t, p); });
            } else {
                input->Pressed.Remove(pressedId_);
                input->LongPress.Remove(longPressId_);
                input->Released.Remove(releasedId_);
            }
        }
        // Held effects are stopped here because their release event no longer arrives once the
        // handlers are removed.
        if (!enable) StopHoldParticle();
    }
    SetEnabled(enable);
}

Vec3 TouchEffectCanvas::ConvertPosition(Vec2 input, Vec2 screenSize)
{
    Vec2 screen = engine::ui::Screen::Size();
    // The screen centre maps to (0, 0) and the far corner to half the canvas size: on a 1920 by
    // 1080 canvas that is (960, 540).
    return {(input.x / screen.x) * screenSize.x - 0.5f * screenSize.x,
            (input.y / screen.y) * screenSize.y - 0.5f * screenSize.y, 0};
}

Vec3 TouchEffectCanvas::ToCanvas(Vec3 pos) const { return ConvertPosition({pos.x, pos.y}, canvasSize); }

void TouchEffectCanvas::StopHoldParticle()
{
    for (auto& h : holds)
        if (auto* ps = h.Get()) ps->Stop();
}

void TouchEffectCanvas::OnPressed(int finger, double, Vec3 pos)
{
    if (finger < 0 || finger >= maxParticleCount) return;
    Vec3 at = ToCanvas(pos);
    if (auto* t = TouchAt(finger)) {
        t->Owner()->GetTransform().localPosition = at;
        t->Play();
    }
    if (auto* h = Hold(finger)) {
        h->Owner()->GetTransform().localPosition = at;
        h->Play();
    }
}

// Keeps the hold effect under the finger; it is already playing since the press, so only its
// position changes.
void TouchEffectCanvas::OnLongPress(int finger, double, Vec3 pos)
{
    if (finger < 0 || finger >= maxParticleCount) return;
    if (auto* h = Hold(finger)) h->Owner()->GetTransform().localPosition = ToCanvas(pos);
}

void TouchEffectCanvas::OnReleased(int finger, double, Vec3 pos)
{
    if (finger < 0 || finger >= maxParticleCount) return;
    if (auto* h = Hold(finger)) {
        h->Owner()->GetTransform().localPosition = ToCanvas(pos);
        h->Stop();
    }
}

/* SWIPES */

void SwipeGestureRecognizer::Awake()
{
    inputManager = engine::Ref<TouchGestureRecognizer>(GetComponent<TouchGestureRecognizer>());
}

void SwipeGestureRecognizer::Start()
{
    if (auto* input = inputManager.Get()) {
        input->Pressed.Add([this](int, double t, Vec3 p) {
            touchPosition = p;
            pressTime = static_cast<float>(t);
        });
        input->Dragged.Add([this](int, double t, Vec3 p) {
            // The start point stays at the press, so each further drag event beyond the distance
            // raises Swiped again with the angle of that moment.
            if (Vec3::Distance(touchPosition, p) < pxPerCm) return;
            // With useMinTime set, drags later than minTime after the press are dropped: at 0.1,
            // one that comes 0.15 seconds after it raises nothing.
            if (useMinTime && static_cast<float>(t) - pressTime > minTime) return;
            Swiped.Invoke(GetSwipeAngle(p));
        });
        input->Released.Add([this](int, double, Vec3) { Released.Invoke(); });
    }
    // A screen that reports no density gives 0: every drag is a swipe.
    pxPerCm = minDistance / (2.54f / engine::ui::Screen::Dpi());
    if (!std::isfinite(pxPerCm)) pxPerCm = 0;
}

float SwipeGestureRecognizer::GetSwipeAngle(Vec3 input) const
{
    Vec3 d = input - touchPosition;
    float len = d.Length();
    if (len <= 0) return 0;
    // Rounding can push the ratio slightly past 1, where acos would return NaN.
    float c = std::clamp(d.y / len, -1.0f, 1.0f);
    float a = std::acos(c) * 180.0f / 3.14159265358979f;
    // acos covers just 0 to 180, so a point left of the press is mirrored: right gives 90, and
    // left, also 90 from acos, becomes 270.
    return input.x < touchPosition.x ? 360.0f - a : a;
}

// Sectors are tried in list order, so the first match wins where they overlap. Without a match the
// angle is 0 and the index equals the list size, which is no valid element.
bool SwipeRecognizerHelper::IsAngleInRange(float swipeAngle, float& resultAngle, int& resultIndex) const
{
    resultAngle = 0;
    resultIndex = 0;
    for (size_t i = 0; i < anglePropertys.size(); ++i) {
        const auto& s = anglePropertys[i];
        float low = s.angle - s.width;
        if (low < 0) low += 360;
        float high = s.angle + s.width;
        if (high > 360) high -= 360;
        // A sector across 0 ends up with low above high and needs the second test: angle 0 with
        // width 45 gives 315 to 45, so 350 matches and 100 does not.
        bool match = low <= high ? (low <= swipeAngle && swipeAngle <= high) : (swipeAngle >= low || swipeAngle <= high);
        if (match) {
            resultAngle = s.angle;
            resultIndex = static_cast<int>(i);
            return true;
        }
    }
    resultIndex = static_cast<int>(anglePropertys.size());
    return false;
}

/* HELPERS */

void TouchIconAlphaFixer::OnDisable()
{
    if (auto* img = image.Get()) {
        auto c = img->GetColor();
        c.a = 0;
        img->SetColor(c);
    }
}

void HideFinishedParticles::Start()
{
    if (auto* ps = GetComponent<ParticleSystem>())
        stoppedId_ = ps->Stopped.Add([this] {
            if (auto* p = parent.Get()) p->SetActive(false);
        });
}

// The handler captures this component, so it must leave the event before the component is gone.
void HideFinishedParticles::OnDestroy()
{
    if (auto* ps = GetComponent<ParticleSystem>()) ps->Stopped.Remove(stoppedId_);
}
