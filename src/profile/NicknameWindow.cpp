#include "profile/NicknameWindow.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace {

// One code point of a UTF-8 text; c < 0 for a byte sequence that is no
// character (it stands for a lone surrogate or broken input).
struct CodePoint {
    UChar32 c;
    std::string_view bytes;
};

template <typename F>
void ForEachCodePoint(std::string_view text, F&& f)
{
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        int32_t start = i;
        UChar32 c;
        U8_NEXT(s, i, length, c);
        f(CodePoint{c, text.substr(static_cast<size_t>(start), static_cast<size_t>(i - start))});
    }
}

bool IsMark(int8_t type) { return type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK || type == U_ENCLOSING_MARK; }
bool IsOther(int8_t type)
{
    return type == U_CONTROL_CHAR || type == U_FORMAT_CHAR || type == U_SURROGATE || type == U_PRIVATE_USE_CHAR ||
           type == U_UNASSIGNED;
}
int8_t TypeOf(UChar32 c) { return c < 0 ? static_cast<int8_t>(U_SURROGATE) : u_charType(c); }

template <typename P>
bool AnyOf(std::string_view str, P&& predicate)
{
    bool found = false;
    ForEachCodePoint(str, [&](const CodePoint& cp) { found = found || predicate(TypeOf(cp.c)); });
    return found;
}

int Utf16Units(UChar32 c) { return c < 0 ? 1 : U16_LENGTH(c); }

}  // namespace

std::vector<NicknameWindow::WindowButton> NicknameWindow::Buttons()
{
    return {{okButton.Get(), OkButtonResult, Sound::Yes},
            {cancelButton.Get(), CancelButtonResult, Sound::No}};
}

void NicknameWindow::Awake()
{
    ButtonWindow::Awake();  // reset, then the two buttons
    stringBuilder.clear();
    if (auto* ok = okButton.Get()) changeButtonStates = engine::Ref<ChangeButtonStates>(ok->GetComponent<ChangeButtonStates>());
    auto* field = nicknameInputField.Get();
    if (!field) return;
    engine::Ref<NicknameWindow> self(this);
    field->OnValueChanged().Add([self](const std::string& text) {
        if (auto* w = self.Get()) w->NicknameInput(text);
    });
    field->OnEndEdit().Add([self](const std::string& text) {
        if (auto* w = self.Get()) w->FinishedEnteringTheNickname(text);
    });
    // The template's own text is filtered and cut like any other.
    NicknameInput(field->GetText());
    FinishedEnteringTheNickname(field->GetText());
}

void NicknameWindow::NicknameInput(const std::string& str)
{
    auto* field = nicknameInputField.Get();
    if (!field) return;
    // Writing the filtered text back raises the change once more; the filter
    // then gives the same text and the field raises nothing further.
    field->SetText(CheckNickname(str, NUMBER_OF_BYTES));
    ButtonSwitching(field->GetText());
}

void NicknameWindow::FinishedEnteringTheNickname(const std::string& str)
{
    auto* field = nicknameInputField.Get();
    if (!field) return;
    // The first ten UTF-16 units, never half a surrogate pair.
    std::string cut;
    int units = 0;
    ForEachCodePoint(str, [&](const CodePoint& cp) {
        int n = Utf16Units(cp.c);
        if (units + n > MaxLength) {
            units = MaxLength + 1;
            return;
        }
        units += n;
        cut.append(cp.bytes);
    });
    field->SetText(cut);
    ButtonSwitching(field->GetText());
}

std::string NicknameWindow::CheckNickname(std::string_view name, int numberOfBytes)
{
    stringBuilder.clear();
    // Text elements: a base character with the combining marks that follow
    // it; a mark, a control, format or unassigned character or a broken
    // sequence at the start of an element stands alone.
    std::string element;
    int elementUnits = 0;
    bool open = false;  // the element may take following marks
    auto flush = [&] {
        if (element.empty()) return;
        bool keep = elementUnits * 2 <= numberOfBytes && !IsOtherSymbol(element) && !IsControlCharacter(element) &&
                    !IsSeparationSymbolMark(element);
        if (keep) stringBuilder += element;
        element.clear();
        elementUnits = 0;
    };
    ForEachCodePoint(name, [&](const CodePoint& cp) {
        int8_t type = TypeOf(cp.c);
        if (open && IsMark(type)) {
            element.append(cp.bytes);
            elementUnits += Utf16Units(cp.c);
            return;
        }
        flush();
        element.append(cp.bytes);
        elementUnits = Utf16Units(cp.c);
        open = !IsMark(type) && !IsOther(type);
    });
    flush();
    return stringBuilder;
}

void NicknameWindow::ButtonSwitching(const std::string& str)
{
    auto* states = changeButtonStates.Get();
    if (!states) return;
    int n = engine::ui::InputField::Utf16Length(str);
    if (n >= 1 && n <= MaxLength)
        states->Switching(ChangeButtonStates::ButtonColor::Pink, ChangeButtonStates::TextColor::White, true);
    else
        states->Switching(ChangeButtonStates::ButtonColor::Gray, ChangeButtonStates::TextColor::White, false);
}

bool NicknameWindow::IsOtherSymbol(std::string_view str)
{
    return AnyOf(str, [](int8_t type) { return type == U_OTHER_SYMBOL; });
}

bool NicknameWindow::IsControlCharacter(std::string_view str) { return AnyOf(str, IsOther); }

bool NicknameWindow::IsSeparationSymbolMark(std::string_view str) { return AnyOf(str, IsMark); }
