/*
 * Polls the input field each frame and writes the length of its text over the limit into the
 * label. Letter holds the text last counted, so the label is rewritten only after a change.
 */
#include "ui/ChackLetterCount.h"

#include "engine/text/Utf16.h"
#include "engine/ui/InputField.h"

using engine::ui::Text;

void ChackLetterCount::SetLetterCount(const std::string& letter, Text& label)
{
    auto n = static_cast<int>(engine::ToUtf16(letter).size());
    // Counts UTF-16 units, so a surrogate pair counts as two; 0 and 11 are both red.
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
    if (!field || !label || field->GetText() == Letter) return;
    Letter = field->GetText();
    SetLetterCount(Letter, *label);
}
