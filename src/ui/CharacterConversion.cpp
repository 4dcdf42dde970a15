/*
 * Shifts characters between their half-width and full-width forms, and replaces the spaces of a
 * label with no-break spaces. The converter component does so when it awakes and again whenever
 * Update finds a text other than the one it remembers.
 */
#include "ui/CharacterConversion.h"

#include "engine/core/SceneObject.h"
#include "engine/text/Utf16.h"

using engine::Ref;
using engine::ToUtf16;
using engine::ToUtf8;
using engine::ui::Text;

// Only the printable ASCII range has a full-width form one 0xFEE0 away;
// everything else (Japanese text, spaces, surrogates) stays as it is.
std::string CharacterConversion::ConvertToFullWidth(std::string_view halfWidthStr)
{
    auto s = ToUtf16(halfWidthStr);
    // For example, "A" (0x41) becomes 0xFF21, and ConvertToHalfWidth turns it back.
    for (auto& c : s)
        if (c >= 0x21 && c <= 0x7E) c = static_cast<char16_t>(c + 0xFEE0);
    return ToUtf8(s);
}

std::string CharacterConversion::ConvertToHalfWidth(std::string_view fullWidthStr)
{
    auto s = ToUtf16(fullWidthStr);
    for (auto& c : s)
        if (c >= 0xFF01 && c <= 0xFF5E) c = static_cast<char16_t>(c - 0xFEE0);
    return ToUtf8(s);
}

std::string NoBreakSpaceConverter::Convert(std::string_view str)
{
    std::string out;
    out.reserve(str.size());
    // Going byte by byte cannot split a character: in UTF-8 the byte 0x20 occurs only as a space
    // itself.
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
    // Remembers the text after conversion, so that the converter's own write does not count as a
    // change in the next frame.
    currentTextString = t->GetText();
}
