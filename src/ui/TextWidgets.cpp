/*
 * Small canvas widgets that mostly work alone: each reads its own fields, changes labels or
 * transforms and stands still when a reference is empty. Letter counts, width conversion and
 * item-name breaks go through the UTF-16 helpers, so their lengths and positions are in UTF-16
 * units, not bytes. The marquee keeps per-label vectors that share an index with its label list.
 * Initialize sizes them, SetText resets a label and decides whether it scrolls, and Update waits
 * out the pause and then moves the label and its copy.
 */
#include "ui/TextWidgets.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/SoundPlayers.h"

using engine::Ref;
using engine::ui::Text;

namespace {

// Decodes by the lead byte's high bits. A stray continuation byte, or a sequence cut off by the
// end of the string, gives U+FFFD and advances one byte, so the loop always ends.
std::u16string ToUtf16(std::string_view s)
{
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        size_t n = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < s.size()) {
            cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
            n = 2;
        } else if ((c >> 4) == 0xE && i + 2 < s.size()) {
            cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
            n = 3;
        } else if ((c >> 3) == 0x1E && i + 3 < s.size()) {
            cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12) |
                 ((static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6) | (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
            n = 4;
        }
        i += n;
        // Code points past U+FFFF become a surrogate pair: U+1F600 leaves 0xF600, whose top bits
        // give 0xD83D and low ten bits 0xDE00. Such a character therefore counts as two units.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string ToUtf8(std::u16string_view s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        // A high surrogate followed by a low one is joined into one code point, and the extra
        // increment skips the low half.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace

/* PAGE CONTROL */

PageControlUI::PageChangeEvent& PageControlUI::onPageChanged()
{
    // Created on first use, so OnDestroy has to test for null.
    if (!m_onPageChanged) m_onPageChanged = std::make_unique<PageChangeEvent>();
    return *m_onPageChanged;
}

void PageControlUI::Initialize(int current, int elementNum, int displayNum)
{
    if (displayNum < 1) displayNum = 1;
    currentPageIndex = current;
    // Both indices count from zero, so this is the last page's index: 21 elements at 10 a page
    // give 20 / 10 = 2, three pages, while 20 elements give 1.
    maxPageIndex = (elementNum - 1) / displayNum;  // toward zero: no elements is one page
    RefreshUI();
}

void PageControlUI::Initialize(int current, int maxPage)
{
    currentPageIndex = current;
    maxPageIndex = maxPage;
    RefreshUI();
}

// Redraws number and buttons from the two indices without raising the page event, so both
// Initialize overloads stay silent to listeners. The label counts from one: index 0 of maximum 2
// shows "1/3".
void PageControlUI::RefreshUI()
{
    if (auto* t = pageNumText.Get()) t->SetText(fmt::format("{}/{}", currentPageIndex + 1, maxPageIndex + 1));
    auto apply = [&](engine::ui::Button* b, bool on) {
        if (!b) return;
        b->SetInteractable(on);
        if (auto* image = dynamic_cast<engine::ui::Image*>(b->TargetGraphic()))
            image->SetSprite(on ? enableSprite : disableSprite);
    };
    apply(backPageButton.Get(), currentPageIndex != 0);
    apply(nextPageButton.Get(), currentPageIndex != maxPageIndex);
}

void PageControlUI::Start()
{
    // The target page is worked out at click time from the current index, and the clamp keeps it
    // from passing the last page.
    if (auto* b = nextPageButton.Get()) b->OnClick().Add([this] { Turn(std::min(currentPageIndex + 1, maxPageIndex)); });
    if (auto* b = backPageButton.Get()) b->OnClick().Add([this] { Turn(std::max(currentPageIndex - 1, 0)); });
}

// The index and the display are updated before the event goes out, so a listener that reads
// CurrentPageIndex already sees the new page.
void PageControlUI::Turn(int page)
{
    currentPageIndex = page;
    RefreshUI();
    onPageChanged().Invoke(currentPageIndex);
    if (pageChangeSoundInfo)
        if (auto* audio = SoundPlayerHub::audioManager.Get()) audio->Play(*pageChangeSoundInfo, -1);
}

void PageControlUI::OnDestroy()
{
    // The click handlers capture this, so they must be gone before the component is. Clear empties
    // the whole event, including handlers that others added to these buttons.
    if (m_onPageChanged) m_onPageChanged->Clear();
    if (auto* b = nextPageButton.Get()) b->OnClick().Clear();
    if (auto* b = backPageButton.Get()) b->OnClick().Clear();
}

/* LETTER COUNT */

void ChackLetterCount::SetLetterCount(const std::string& letter, Text& label)
{
    // An empty text is red as well as one over the limit: 0 and 11 are red, 1 and 10 green.
    auto n = static_cast<int>(ToUtf16(letter).size());
    std::string colour = n >= 1 && n <= MaxLetterCount ? "<color=#00FF00>" : "<color=#FF0000>";
    label.SetText(colour + std::to_string(n) + "</color>/" + std::to_string(MaxLetterCount));
}

void ChackLetterCount::Start()
{
    auto* field = inputField.Get();
    auto* label = text.Get();
    if (!field || !label) return;
    Letter = field->GetText();
    SetLetterCount(Letter, *label);
}

void ChackLetterCount::Update()
{
    auto* field = inputField.Get();
    auto* label = text.Get();
    // Polls the field and rewrites the label only when the text differs from the last one counted.
    if (!field || !label || field->GetText() == Letter) return;
    Letter = field->GetText();
    SetLetterCount(Letter, *label);
}

/* WIDTH CONVERSION */

// Only the printable ASCII range has a full-width form one 0xFEE0 away;
// everything else (Japanese text, spaces, surrogates) stays as it is.
std::string CharacterConversion::ConvertToFullWidth(std::string_view halfWidthStr)
{
    auto s = ToUtf16(halfWidthStr);
    // For example 'A', 0x41, becomes 0xFF21.
    for (auto& c : s)
        if (c >= 0x21 && c <= 0x7E) c = static_cast<char16_t>(c + 0xFEE0);
    return ToUtf8(s);
}

std::string CharacterConversion::ConvertToHalfWidth(std::string_view fullWidthStr)
{
    auto s = ToUtf16(fullWidthStr);
    // The exact inverse range: 0xFF01 to 0xFF5E maps back to 0x21 to 0x7E. The ideographic space
    // U+3000 lies outside it and is kept.
    for (auto& c : s)
        if (c >= 0xFF01 && c <= 0xFF5E) c = static_cast<char16_t>(c - 0xFEE0);
    return ToUtf8(s);
}

/* NO-BREAK SPACES */

std::string NoBreakSpaceConverter::Convert(std::string_view str)
{
    std::string out;
    out.reserve(str.size());
    // Going byte by byte is sound because 0x20 never occurs inside a multi-byte UTF-8 sequence.
    // Converting twice changes nothing more, as the result holds no plain spaces.
    for (char c : str) {
        if (c == ' ')
            out += "\u00A0";
        else
            out.push_back(c);
    }
    return out;
}

void NoBreakSpaceConverter::SetText(Text& label, std::string_view str) { label.SetText(Convert(str)); }

void NoBreakSpaceConverter::SetText()
{
    if (auto* t = text.Get()) t->SetText(Convert(t->GetText()));
}

void NoBreakSpaceConverter::Awake()
{
    text = Ref<Text>(GetComponent<Text>());
    if (auto* t = text.Get()) {
        currentTextString = t->GetText();
        SetText();
    }
}

void NoBreakSpaceConverter::Update()
{
    auto* t = text.Get();
    if (!t || t->GetText() == currentTextString) return;
    SetText();
    // Stored after the conversion, so that the next frame compares equal and the label is left
    // alone until someone else changes its text.
    currentTextString = t->GetText();
}

/* ITEM NAMES */

std::string AdjustItemName::OptimizeAndDisplay(const std::string& name, Text& label, bool enableBestFit)
{
    // Undoes automatic sizing that an earlier name may have left on this label.
    if (!enableBestFit) label.SetResizeTextForBestFit(false);
    auto units = ToUtf16(name);
    if (static_cast<int>(units.size()) > maxLetterCount) {
        // List order decides, not position in the name: the first separator found anywhere wins,
        // at its first occurrence. Empty separators are skipped because they would match at
        // position 0.
        for (auto& sep : newlineCharacter) {
            auto sep16 = ToUtf16(sep);
            if (sep16.empty()) continue;
            auto p = units.find(sep16);
            if (p == std::u16string::npos) continue;
            // The separator itself opens the second line. With a limit of 10 and "(" as separator,
            // "Iron Sword(Rare)" has 16 units and splits into "Iron Sword" and "(Rare)". The first
            // part has exactly 10, so no automatic sizing is needed.
            auto first = units.substr(0, p);
            if (static_cast<int>(first.size()) > maxLetterCount && enableBestFit) EnableBestFit(label, maxFontSize);
            return DisplayAndReturnValue(label, ToUtf8(first), ToUtf8(units.substr(p)));
        }
        if (enableBestFit) EnableBestFit(label, maxFontSize);
    }
    label.SetText(name);
    return name;
}

std::string AdjustItemName::DisplayAndReturnValue(Text& label, const std::string& str1, const std::string& str2)
{
    std::string shown = str1 + " \n " + str2;  // verbatim: names are never format strings
    label.SetText(shown);
    return shown;
}

void AdjustItemName::EnableBestFit(Text& label, int size)
{
    label.SetResizeTextForBestFit(true);
    label.SetResizeTextMaxSize(size);
}

/* FOLLOWER */

void TraceTargetTransform::SetTargetTransformName(const std::string& name)
{
    TargetTransformName = name;
    UpdateTarget();
}

void TraceTargetTransform::UpdateTarget()
{
    // An empty name means no target: the follower goes to its parent's origin and UpdateTrace then
    // leaves it there.
    if (TargetTransformName.empty()) {
        targetTransform = {};
        Owner()->GetTransform().localPosition = {};
        return;
    }
    auto* root = findRootTransform.Get();
    // The lookup happens here and not per frame, so after a change of root or of the public name
    // field this must be called again. A failed lookup leaves the follower where it is.
    targetTransform = Ref<engine::SceneObject>(root ? root->Find(TargetTransformName) : nullptr);
}

void TraceTargetTransform::UpdateTrace()
{
    auto* target = targetTransform.Get();
    if (!target) return;
    // Works in world space, so the two objects may have different parents. An axis that is
    // switched off keeps the follower's own coordinate.
    engine::Vec3 p = Owner()->WorldPosition();
    engine::Vec3 t = target->WorldPosition();
    if (tracePosX) p.x = t.x + offsetPos.x;
    if (tracePosY) p.y = t.y + offsetPos.y;
    if (tracePosZ) p.z = t.z + offsetPos.z;
    Owner()->SetWorldPosition(p);
}

/* MARQUEE */

namespace {

engine::ui::RectTransform* RectOf(Text& t) { return t.GetRectTransform(); }

// Positions in the marquee mix two sources: x and y are the anchored position, z is the local one.
// PositionOf reads them back the same way.
void PlaceAt(Text& t, engine::Vec3 p)
{
    if (auto* r = RectOf(t)) r->SetAnchoredPosition({p.x, p.y});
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

// Runs once, so the label lists must be filled beforehand; the per-label vectors are not resized
// later. The accessors and SetText call it themselves, which lets them be used before Awake.
void TextListScroller::Initialize()
{
    if (initialized) return;
    // A parent with a RectMask2D replaces a mask that was set before this point; otherwise that
    // earlier mask stays.
    if (auto* parent = Owner()->Parent())
        if (parent->GetComponent<engine::ui::RectMask2D>())
            mask = Ref<engine::ui::RectTransform>(parent->GetComponent<engine::ui::RectTransform>());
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
        label->SetText("");
        // The home position, to which ResetScrollPosition returns the label whenever its text
        // changes or scrolling stops.
        textInitPos[i] = PositionOf(*label);
        if (auto* r = RectOf(*label)) textInitSize[i] = r->SizeDelta();
    }
    initialized = true;
}

const std::vector<engine::Vec3>& TextListScroller::TextInitPos()
{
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
    mask = Ref<engine::ui::RectTransform>(maskTransform);
}

bool TextListScroller::SetText(const std::string& titleText, int index)
{
    Initialize();
    if (index < 0 || index >= static_cast<int>(text.size())) return false;
    auto* label = text[static_cast<size_t>(index)].Get();
    // Setting the same text again returns false and leaves a running scroll undisturbed.
    if (!label || label->GetText() == titleText) return false;
    label->SetText(titleText);
    // The order matters: InitScrollText clears the scroll state and fits the width, while
    // CheckScrollText can only switch scrolling on. Without the first, a short text following a
    // long one would go on scrolling.
    InitScrollText(index);
    CheckScrollText(index);
    return true;
}

// Puts a label at rest at its home position and hides its copy. Initialize must have sized the
// vectors. A negative index turns into a huge unsigned one and is turned away by the range test.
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
    // Strictly wider: a text exactly as wide as the mask stands still, and so does any label when
    // there is no mask.
    if (!label || !m || !(m->SizeDelta().x < label->PreferredWidth())) return;
    isScroll[i] = true;
    timeCounter[i] = WaitTime;
    if (i < scrollText.size())
        if (auto* copy = scrollText[i].Get()) {
            copy->SetEnabled(true);
            copy->SetText(label->GetText());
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
    if (auto* m = mask.Get())
        if (width > m->SizeDelta().x && IsCentred(label->Alignment())) p.x += (width - m->SizeDelta().x) / 2;
    PlaceAt(*label, p);
    // The copy follows one text width and one gap behind: with the default spacing of 50, a label
    // at 50 and 300 wide puts it at 400.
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
    // Compared before the base call below changes the state; a call that changes nothing must not
    // restart running labels.
    if (enabled != IsEnabled()) {
        if (enabled)
            CheckAllScrollText();
        else
            InitAllScrollText();
    }
    Component::SetEnabled(enabled);
}

// True once the label's x plus its text width is below zero, as with x -301 and width 300.
bool TextListScroller::IsScrollOut(Text& label) { return PositionOf(label).x + label.PreferredWidth() < 0; }

// Moves both texts left by the same step, so their gap holds, then sends whichever has left to the
// back of the other. At width 300 and spacing 50, a main text at -301 with its copy at 49 jumps to
// 399.
void TextListScroller::UpdateTextPosition(Text& mainText, Text& subText)
{
    auto* e = engine::Engine::Current();
    float step = scrollSpeed * (e ? static_cast<float>(e->GetTime().DeltaTime()) : 0.0f);
    engine::Vec3 m = PositionOf(mainText);
    engine::Vec3 s = PositionOf(subText);
    m.x -= step;
    s.x -= step;
    PlaceAt(mainText, m);
    PlaceAt(subText, s);
    if (IsScrollOut(mainText)) {
        // The new value is kept in m because the test of the copy below places it relative to the
        // main text.
        m = {s.x + subText.PreferredWidth() + spacing, m.y, s.z};
        PlaceAt(mainText, m);
    }
    if (IsScrollOut(subText)) PlaceAt(subText, {m.x + mainText.PreferredWidth() + spacing, m.y, m.z});
}

void TextListScroller::Update()
{
    auto* e = engine::Engine::Current();
    float dt = e ? static_cast<float>(e->GetTime().DeltaTime()) : 0.0f;
    // Before Initialize isScroll is empty, so nothing is touched.
    for (size_t i = 0; i < text.size() && i < isScroll.size(); ++i) {
        if (!isScroll[i]) continue;
        // The pause is spent once per CheckScrollText, not on each lap. The frame that uses up the
        // last of it does not move yet; scrolling starts on the next.
        if (timeCounter[i] > 0) {
            timeCounter[i] -= dt;
            continue;
        }
        auto* label = text[i].Get();
        auto* copy = i < scrollText.size() ? scrollText[i].Get() : nullptr;
        if (label && copy) UpdateTextPosition(*label, *copy);
    }
}
