#pragma once
// Character conversions of labels: half-width and full-width forms of the
// printable ASCII characters, and spaces that do not break lines.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

// Half-width and full-width forms of the printable ASCII characters.
struct CharacterConversion {
    static std::string ConvertToFullWidth(std::string_view halfWidthStr);
    static std::string ConvertToHalfWidth(std::string_view fullWidthStr);
};

// Keeps a label's spaces from breaking lines (U+0020 to U+00A0).
class NoBreakSpaceConverter : public engine::Component {
public:
    void SetText();
    static void SetText(engine::ui::Text& label, std::string_view str);
    static std::string Convert(std::string_view str);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::ui::Text> text;
    std::string currentTextString;
};
