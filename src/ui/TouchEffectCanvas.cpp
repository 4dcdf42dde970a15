/*
 * Turns press, hold and release events of the recognizer on the same object into particles on a
 * canvas. Start subscribes to the events and fills one hold and one touch slot per finger; the
 * handlers then use the finger index to pick the slot and convert the screen position to a canvas
 * position. SetEffectEnable ties the subscriptions to the component's enabled flag, so the effects
 * should be switched through it.
 */
#include "ui/TouchEffectCanvas.h"

#include "engine/core/SceneObject.h"
#include "engine/media/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "ui/TouchGestureRecognizer.h"

using engine::Vec2;
using engine::Vec3;
using engine::media::ParticleSystem;

void TouchEffectCanvas::Awake()
{
    holds = {};
    touches = {};
}

void TouchEffectCanvas::Start()
{
    inputManger = engine::Ref<TouchGestureRecognizer>(GetComponent<TouchGestureRecognizer>());
    // SetEffectEnable subscribes only when the flag changes, so the component is switched off
    // first to make the next call count as a change.
    SetEnabled(false);
    SetEffectEnable(true);
    auto make = [&](const engine::assets::TemplateReference& ref, auto& list, bool resetScale) {
        if (!ref.IsSet()) return;
        for (auto& slot : list) {
            auto* o = ref.Instantiate(*Owner());
            if (!o) continue;
            o->GetTransform().localPosition = {};
            // Hold instances get unit scale, while touch instances keep the scale they were
            // created with.
            if (resetScale) o->GetTransform().localScale = {1, 1, 1};
            auto* ps = o->GetComponent<ParticleSystem>();
            if (!ps) ps = o->GetComponentInChildren<ParticleSystem>(true);
            slot = engine::Ref<ParticleSystem>(ps);
        }
    };
    make(holdParticle, holds, true);
    make(touchParticle, touches, false);
    canvasRectTransform = engine::Ref<engine::ui::RectTransform>(GetComponent<engine::ui::RectTransform>());
    // The size is read once, here; without a RectTransform the default of 1920 by 1080 stays in
    // use.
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
    // Acting on a change alone keeps a repeated enable from adding the handlers twice and losing
    // the first ids.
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
        // With the Released handler gone, no release would stop a hold effect that is still
        // playing.
        if (!enable) StopHoldParticle();
    }
    SetEnabled(enable);
}

// Scales by the share of the screen, then shifts the origin from the corner to the centre. On a
// 960 by 540 screen and a 1920 by 1080 canvas, (0, 0) gives (-960, -540) and (480, 270) gives (0,
// 0).
Vec3 TouchEffectCanvas::ConvertPosition(Vec2 input, Vec2 screenSize)
{
    Vec2 screen = engine::ui::Screen::Size();
    return {(input.x / screen.x) * screenSize.x - 0.5f * screenSize.x,
            (input.y / screen.y) * screenSize.y - 0.5f * screenSize.y, 0};
}

Vec3 TouchEffectCanvas::ToCanvas(Vec3 pos) const { return ConvertPosition({pos.x, pos.y}, canvasSize); }

void TouchEffectCanvas::StopHoldParticle()
{
    for (auto& h : holds)
        if (auto* ps = h.Get()) ps->Stop();
}

// Places each instance before playing it, so that it starts at the finger. The burst stays where
// the finger landed; later events move just the hold effect.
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
