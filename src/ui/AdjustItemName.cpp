/*
 * Shortens the lines of a name that exceeds maxLetterCount by breaking it before a separator, and
 * lets the label size itself when a break is missing or not enough. Lengths are counted in UTF-16
 * units, not bytes.
 */
#include "ui/AdjustItemName.h"

#include "engine/text/Utf16.h"

using engine::ToUtf16;
using engine::ToUtf8;
using engine::ui::Text;

std::string AdjustItemName::OptimizeAndDisplay(const std::string& name, Text& label, bool enableBestFit)
{
    if (!enableBestFit) label.SetResizeTextForBestFit(false);
    auto units = ToUtf16(name);
    if (static_cast<int>(units.size()) > maxLetterCount) {
        // The order of the list decides, not the position in the name: the first separator found
        // anywhere wins.
        for (auto& sep : newlineCharacter) {
            auto sep16 = ToUtf16(sep);
            if (sep16.empty()) continue;
            auto p = units.find(sep16);
            if (p == std::u16string::npos) continue;
            auto first = units.substr(0, p);
            if (static_cast<int>(first.size()) > maxLetterCount && enableBestFit) EnableBestFit(label, maxFontSize);
            // The separator opens the second line. With a limit of 10 and the separator "(",
            // "Chocolate (Large)" breaks after 10 units, so best fit is not needed.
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
