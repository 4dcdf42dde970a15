/*
 * Keeps an edited UTF-8 string within its content type and limit, and mirrors it to a text
 * element, a placeholder and a caret. New text is filtered code point by code point, then Assign
 * stores it, refreshes the visuals and notifies, in that order. Focus gates typing, composing and
 * deleting. Selection events switch it on and off, and losing it drops a pending composition
 * before the end-edit event is raised.
 */
#include "engine/ui/InputField.h"

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {
namespace {

// Stands for bytes that do not decode. Accepts refuses it under every content type, so a real
// U+FFFD in the input is dropped too.
constexpr char32_t kInvalid = 0xFFFD;

// Decodes one code point; `length` gets the bytes it took (1 for an invalid byte).
char32_t Decode(std::string_view s, size_t i, size_t& length)
{
    auto b = static_cast<unsigned char>(s[i]);
    length = 1;
    if (b < 0x80) return b;
    int extra = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    // On failure length stays 1, so Split steps over one byte and tries again from the next. This
    // also keeps the loop below from reading past the end.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) return kInvalid;
    // Keeps the lead byte's payload bits: 5, 4 or 3 for one, two or three further bytes. E3 81 82
    // starts as 0x3, becomes 0xC1, then 0x3042.
    char32_t c = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto cont = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((cont & 0xC0) != 0x80) return kInvalid;
        c = (c << 6) | (cont & 0x3F);
    }
    length = static_cast<size_t>(extra) + 1;
    return c;
}

// The views point into `s`, which must outlive the result. Joined in order they give back the same
// bytes, invalid ones included.
std::vector<std::pair<char32_t, std::string_view>> Split(std::string_view s)
{
    std::vector<std::pair<char32_t, std::string_view>> out;
    for (size_t i = 0; i < s.size();) {
        size_t n = 1;
        char32_t c = Decode(s, i, n);
        out.emplace_back(c, s.substr(i, n));
        i += n;
    }
    return out;
}

// Code points from 0x10000 up take a surrogate pair in UTF-16, hence two units.
int Units(char32_t c) { return c >= 0x10000 && c != kInvalid ? 2 : 1; }

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

int InputField::Utf16Length(std::string_view text)
{
    int n = 0;
    for (auto& [c, bytes] : Split(text)) n += Units(c);
    return n;
}

// `current` is the text accepted so far: a minus passes only while it is empty, and a point or '@'
// only if it holds none yet.
bool InputField::Accepts(const std::string& current, char32_t c) const
{
    switch (contentType_) {
    case ContentType::Standard:
    case ContentType::Password: return c != kInvalid && c != '\n' && c != '\r';
    case ContentType::IntegerNumber:
    case ContentType::Pin: return IsDigit(c) || (c == '-' && current.empty());
    case ContentType::DecimalNumber:
        return IsDigit(c) || (c == '-' && current.empty()) || (c == '.' && current.find('.') == std::string::npos);
    case ContentType::Alphanumeric: return IsDigit(c) || IsAsciiLetter(c);
    case ContentType::Name: return IsAsciiLetter(c) || c == ' ' || c == '\'' || (c >= 0x80 && c != kInvalid);
    case ContentType::EmailAddress:
        if (IsDigit(c) || IsAsciiLetter(c)) return true;
        if (c == '@') return current.find('@') == std::string::npos;
        // The range check must come first, since the cast to char would otherwise turn a larger
        // code point into some unrelated character.
        return c < 0x80 && std::string_view("!#$%&'*+-/=?^_`{|}~.").find(static_cast<char>(c)) != std::string_view::npos;
    }
    return false;
}

std::string InputField::Filter(std::string current, std::string_view typed) const
{
    int units = Utf16Length(current);
    for (auto& [c, bytes] : Split(typed)) {
        if (!Accepts(current, c)) continue;
        // A refused character is skipped, but the first one over the limit ends the input. With
        // limit 3 and "ab", typing an emoji (two units) and then "c" leaves "ab"; "c" is not
        // tried.
        if (characterLimit_ > 0 && units + Units(c) > characterLimit_) break;
        current.append(bytes);
        units += Units(c);
    }
    return current;
}

// The event comes last, so a listener already finds the new text stored and shown. Visuals refresh
// even for equal text, as Type may just have cleared a composition.
void InputField::Assign(std::string text, bool notify)
{
    bool changed = text != text_;
    text_ = std::move(text);
    UpdateVisuals();
    if (changed && notify) onValueChanged_.Invoke(text_);
}

void InputField::SetText(std::string_view text) { Assign(Filter({}, text), true); }
void InputField::SetTextWithoutNotify(std::string_view text) { Assign(Filter({}, text), false); }

std::string InputField::DisplayText() const
{
    // Stars are counted per code point, not per byte. A composition is not shown while masked.
    std::string shown = masked_ ? std::string(Split(text_).size(), '*') : text_;
    if (!masked_) shown += composition_;
    return shown;
}

void InputField::SetContentType(ContentType type)
{
    contentType_ = type;
    masked_ = type == ContentType::Password || type == ContentType::Pin;
    // Filtering from empty applies the new rules to the whole text: "12a" turned into
    // IntegerNumber becomes "12" and raises the change event.
    Assign(Filter({}, text_), true);
}

void InputField::SetCharacterLimit(int limit)
{
    characterLimit_ = limit < 0 ? 0 : limit;
    Assign(Filter({}, text_), true);
}

void InputField::SetMasked(bool masked)
{
    masked_ = masked;
    UpdateVisuals();
}

void InputField::ActivateInputField()
{
    if (IsInteractable()) focused_ = true;
    RestartCaret();
}

void InputField::DeactivateInputField()
{
    if (!focused_) return;
    // Cleared before the event, so a listener that ends the editing again, or a disable after a
    // deselect, does not raise it twice.
    focused_ = false;
    RestartCaret();
    if (!composition_.empty()) {
        composition_.clear();
        UpdateVisuals();
    }
    onEndEdit_.Invoke(text_);
}

void InputField::Type(std::string_view typed)
{
    if (!focused_) return;
    // Cleared before Assign, or the display would show the composition after the text that
    // replaces it.
    composition_.clear();
    Assign(Filter(text_, typed), true);
}

void InputField::SetComposition(std::string_view composing)
{
    if (!focused_ || composing == composition_) return;
    composition_ = std::string(composing);
    UpdateVisuals();
}

void InputField::Backspace()
{
    if (!focused_ || text_.empty()) return;
    auto parts = Split(text_);
    std::string shorter;
    // Drops the last code point whole, never part of its bytes. What remains needs no filtering,
    // as any prefix of an accepted text is acceptable.
    for (size_t i = 0; i + 1 < parts.size(); ++i) shorter.append(parts[i].second);
    Assign(std::move(shorter), true);
}

void InputField::SetTextComponent(Text* text)
{
    textComponent_ = Ref<Text>(text);
    if (text) text->SetSupportRichText(false);  // what was typed, tags and all
    UpdateVisuals();
}

void InputField::SetPlaceholder(Graphic* placeholder)
{
    placeholder_ = Ref<Graphic>(placeholder);
    UpdateVisuals();
}

void InputField::UpdateVisuals()
{
    if (auto* t = textComponent_.Get()) t->SetText(DisplayText());
    if (auto* p = placeholder_.Get()) p->SetEnabled(text_.empty());
    RestartCaret();
}

void InputField::RestartCaret()
{
    caretTime_ = 0;
    if (auto* t = textComponent_.Get()) t->SetCaretShown(focused_);
}

void InputField::Update()
{
    if (!focused_) return;
    auto* engine = Engine::Current();
    caretTime_ += engine ? engine->GetTime().UnscaledDeltaTime() : 0;
    // Shown in the first half of each period: at 1.3 s the remainder 0.3 shows the caret, at 1.7 s
    // the remainder 0.7 hides it.
    if (auto* t = textComponent_.Get()) t->SetCaretShown(std::fmod(caretTime_, kCaretBlinkSeconds) < kCaretBlinkSeconds / 2);
}

void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable()
{
    Selectable::OnDisable();
    DeactivateInputField();
}

}  // namespace engine::ui
