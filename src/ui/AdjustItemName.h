#pragma once
// Fits an item name into its label: a break at a separator, or automatic sizing.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

class AdjustItemName : public engine::Component {
public:
    int maxLetterCount = 10;
    int maxFontSize = 53;
    std::vector<std::string> newlineCharacter;

    std::string OptimizeAndDisplay(const std::string& name, engine::ui::Text& label, bool enableBestFit);
    static std::string DisplayAndReturnValue(engine::ui::Text& label, const std::string& str1,
                                             const std::string& str2);
    static void EnableBestFit(engine::ui::Text& label, int maxFontSize);
};
