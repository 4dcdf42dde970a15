/*
 * Scrolls labels that are wider than the mask, each with a second text as its copy, so that one
 * follows the other without a gap in the loop. SetText brings a label to rest, then checks whether
 * it has to scroll; Update counts down the wait and moves the pair. The state lives in lists
 * parallel to the label list, sized once by Initialize, which the public entry points that need
 * them call first.
 */
#include "ui/TextListScroller.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using engine::Ref;
using engine::ui::Text;

namespace {

engine::ui::RectTransform* RectOf(Text& t) { return t.GetRectTransform(); }

void PlaceAt(Text& t, engine::Vec3 p)
{
    if (auto* r = RectOf(t)) r->SetAnchoredPosition({p.x, p.y});
    // The anchored position covers only x and y, so z goes to the transform.
    t.Owner()->GetTransform().localPosition.z = p.z;
}

engine::Vec3 PositionOf(Text& t)
{
    auto* r = RectOf(t);
    engine::Vec2 a = r ? r->AnchoredPosition() : engine::Vec2{};
    return {a.x, a.y, t.Owner()->GetTransform().localPosition.z};
}

bool IsCentred(Text::Anchor a)
{
    return a == Text::Anchor::UpperCenter || a == Text::Anchor::MiddleCenter || a == Text::Anchor::LowerCenter;
}

}  // namespace

void TextListScroller::Awake()
{
    Initialize();
    if (playOnAwake) SetText(initText, 0);
}

void TextListScroller::Initialize()
{
    if (initialized) return;
    // Only a parent with a RectMask2D gives a mask. Without one, CheckScrollText never starts a
    // scroll until SetMask supplies it.
    if (auto* parent = Owner()->Parent())
        if (parent->GetComponent<engine::ui::RectMask2D>())
            mask = Ref<engine::ui::RectTransform>(parent->GetComponent<engine::ui::RectTransform>());
    // These lists are not resized later, while other methods index them by the size of text, so no
    // labels may be added after this.
    size_t n = text.size();
    textInitPos.assign(n, {});
    textInitSize.assign(n, {});
    isScroll.assign(n, false);
    timeCounter.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        auto* label = text[i].Get();
        if (i < scrollText.size())
            if (auto* copy = scrollText[i].Get()) copy->SetText("");
        if (!label) continue;
        // Text from the scene is dropped here; the position and size read next are the resting
        // values.
        label->SetText("");
        textInitPos[i] = PositionOf(*label);
        if (auto* r = RectOf(*label)) textInitSize[i] = r->SizeDelta();
    }
    initialized = true;
}

const std::vector<engine::Vec3>& TextListScroller::TextInitPos()
{
    // The getters initialize first, so they can be used before Awake.
    Initialize();
    return textInitPos;
}
const std::vector<engine::Vec2>& TextListScroller::TextInitSize()
{
    Initialize();
    return textInitSize;
}
const std::vector<bool>& TextListScroller::IsScroll()
{
    Initialize();
    return isScroll;
}
const std::vector<float>& TextListScroller::TimeCounter()
{
    Initialize();
    return timeCounter;
}

void TextListScroller::SetMask(engine::ui::RectTransform* maskTransform)
{
    // Takes effect at the next check; labels already set are not measured again here.
    mask = Ref<engine::ui::RectTransform>(maskTransform);
}

bool TextListScroller::SetText(const std::string& titleText, int index)
{
    Initialize();
    if (index < 0 || index >= static_cast<int>(text.size())) return false;
    auto* label = text[static_cast<size_t>(index)].Get();
    // Setting the same text again leaves a running scroll undisturbed.
    if (!label || label->GetText() == titleText) return false;
    label->SetText(titleText);
    // The order matters: the first call clears the old scroll state, and the second only ever
    // switches scrolling on.
    InitScrollText(index);
    CheckScrollText(index);
    return true;
}

void TextListScroller::InitScrollText(int index)
{
    auto i = static_cast<size_t>(index);
    if (i >= text.size()) return;
    isScroll[i] = false;
    timeCounter[i] = 0;
    auto* label = text[i].Get();
    if (!label) return;
    if (auto* r = RectOf(*label)) r->SetSizeDelta({label->PreferredWidth(), r->SizeDelta().y});
    ResetScrollPosition(index);
    if (i < scrollText.size())
        if (auto* copy = scrollText[i].Get()) {
            copy->SetText("");
            copy->SetEnabled(false);
        }
}

void TextListScroller::CheckScrollText(int index)
{
    auto i = static_cast<size_t>(index);
    if (i >= text.size()) return;
    auto* label = text[i].Get();
    auto* m = mask.Get();
    // A text exactly as wide as the mask stands still.
    if (!label || !m || !(m->SizeDelta().x < label->PreferredWidth())) return;
    isScroll[i] = true;
    timeCounter[i] = WaitTime;
    if (i < scrollText.size())
        if (auto* copy = scrollText[i].Get()) {
            copy->SetEnabled(true);
            copy->SetText(label->GetText());
            // The label was already widened to its text by InitScrollText, so the copy takes over
            // that width.
            if (auto* cr = RectOf(*copy))
                if (auto* lr = RectOf(*label)) cr->SetSizeDelta(lr->SizeDelta());
        }
    ResetScrollPosition(index);
}

void TextListScroller::ResetScrollPosition(int index)
{
    auto i = static_cast<size_t>(index);
    if (i >= text.size()) return;
    auto* label = text[i].Get();
    if (!label) return;
    engine::Vec3 p = textInitPos[i];
    float width = label->PreferredWidth();
    // A centred text that is too wide would hang over on both sides. With a width of 300 and a
    // mask of 200 it moves right by 50, half the excess, so that it starts with its beginning in
    // view.
    if (auto* m = mask.Get())
        if (width > m->SizeDelta().x && IsCentred(label->Alignment())) p.x += (width - m->SizeDelta().x) / 2;
    PlaceAt(*label, p);
    if (i < scrollText.size())
        if (auto* copy = scrollText[i].Get()) PlaceAt(*copy, {p.x + width + spacing, p.y, p.z});
}

void TextListScroller::InitAllScrollText()
{
    for (size_t i = 0; i < text.size(); ++i) InitScrollText(static_cast<int>(i));
}

void TextListScroller::CheckAllScrollText()
{
    for (size_t i = 0; i < text.size(); ++i) CheckScrollText(static_cast<int>(i));
}

void TextListScroller::SetEnabled(bool enabled)
{
    // Compared before the base call changes the flag, so repeating the current state does not
    // restart the wait. Disabling puts the labels back to rest and hides the copies.
    if (enabled != IsEnabled()) {
        if (enabled)
            CheckAllScrollText();
        else
            InitAllScrollText();
    }
    Component::SetEnabled(enabled);
}

// Out means more than its own width left of 0: a text 300 wide is out below -300.
bool TextListScroller::IsScrollOut(Text& label) { return PositionOf(label).x + label.PreferredWidth() < 0; }

void TextListScroller::UpdateTextPosition(Text& mainText, Text& subText)
{
    auto* e = engine::Engine::Current();
    // Without a running engine the step is 0 and nothing moves.
    float step = scrollSpeed * (e ? static_cast<float>(e->GetTime().DeltaTime()) : 0.0f);
    engine::Vec3 m = PositionOf(mainText);
    engine::Vec3 s = PositionOf(subText);
    m.x -= step;
    s.x -= step;
    PlaceAt(mainText, m);
    PlaceAt(subText, s);
    if (IsScrollOut(mainText)) {
        // The text that has left goes behind the other one: with widths of 300, a spacing of 50
        // and the copy at 49, the label lands at 399. Keeping m up to date matters, because the
        // next check may place the copy behind it.
        m = {s.x + subText.PreferredWidth() + spacing, m.y, s.z};
        PlaceAt(mainText, m);
    }
    if (IsScrollOut(subText)) PlaceAt(subText, {m.x + mainText.PreferredWidth() + spacing, m.y, m.z});
}

void TextListScroller::Update()
{
    auto* e = engine::Engine::Current();
    float dt = e ? static_cast<float>(e->GetTime().DeltaTime()) : 0.0f;
    // isScroll is empty until Initialize has run, so earlier updates do nothing.
    for (size_t i = 0; i < text.size() && i < isScroll.size(); ++i) {
        if (!isScroll[i]) continue;
        if (timeCounter[i] > 0) {
            // The frame that uses up the wait does not move the text; scrolling begins with the
            // next one.
            timeCounter[i] -= dt;
            continue;
        }
        auto* label = text[i].Get();
        auto* copy = i < scrollText.size() ? scrollText[i].Get() : nullptr;
        // A label without a copy stays where it is, even when marked as scrolling.
        if (label && copy) UpdateTextPosition(*label, *copy);
    }
}
