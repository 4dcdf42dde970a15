#pragma once
// InputField: an editable line of text with a content type, a character
// limit and masked display.
//
// A tap on the field selects it and starts editing (IsFocused); a press
// anywhere else ends the editing and raises OnEndEdit. Typed text comes from
// the keyboard backend (or a test) through Type(), which only acts while the
// field is focused. Every way in, typed or set in code, passes the content
// type's character rules and the limit, so the text never holds what the
// field would refuse.
//
// While it is focused its text element shows a caret after the text that
// blinks (half a second on, half off, on again at each change).
//
// Lengths count UTF-16 code units, as the phone's text fields do; the text
// itself is stored as UTF-8.

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Text;
class Graphic;

class InputField : public Selectable, public ISelectHandler, public IDeselectHandler {
public:
    enum class ContentType {
        Standard,       // anything
        IntegerNumber,  // digits, a leading minus
        DecimalNumber,  // digits, a leading minus, one point
        Alphanumeric,   // ASCII letters and digits
        Name,           // letters, spaces and apostrophes
        EmailAddress,   // the characters of an address, one '@'
        Password,       // anything, masked
        Pin,            // digits, a leading minus, masked
    };

    /* TEXT */
    const std::string& GetText() const { return text_; }
    // Filtered and cut to the limit; raises OnValueChanged when it changes.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    // What the text element shows: the text, or one '*' per character when
    // masked, followed by the composition while there is one.
    std::string DisplayText() const;

    /* RULES */
    ContentType GetContentType() const { return contentType_; }
    // Password and Pin switch masking on, the other types off. The text is
    // filtered again.
    void SetContentType(ContentType type);
    // 0: no limit.
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    bool IsMasked() const { return masked_; }
    void SetMasked(bool masked);

    /* EDITING */
    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Typed characters, filtered; ignored unless focused.
    void Type(std::string_view typed);
    // Removes the last character; ignored unless focused.
    void Backspace();
    // The text an input method is still composing (not yet part of the
    // text): shown after the text while focused, cleared when the editing
    // ends or composed text arrives through Type(). Ignored unless focused.
    void SetComposition(std::string_view composing);
    const std::string& Composition() const { return composition_; }

    /* EVENTS */
    Event<const std::string&>& OnValueChanged() { return onValueChanged_; }
    Event<const std::string&>& OnEndEdit() { return onEndEdit_; }

    /* PARTS */
    // The text element that shows the text; it draws it plainly (markup tags
    // typed into the field are shown, not read).
    void SetTextComponent(Text* text);
    void SetPlaceholder(Graphic* placeholder);

    void OnSelect() override;
    void OnDeselect() override;

    // UTF-16 code units of a UTF-8 text (invalid bytes count one each).
    static int Utf16Length(std::string_view text);

    static constexpr double kCaretBlinkSeconds = 1.0;  // one on-and-off, unscaled time

protected:
    void Update() override;
    void OnDisable() override;

private:
    // The longest acceptable text made of `current` followed by `typed`.
    std::string Filter(std::string current, std::string_view typed) const;
    bool Accepts(const std::string& current, char32_t c) const;
    void Assign(std::string text, bool notify);
    void UpdateVisuals();
    // Shows the caret from now on for half a blink (focused), or hides it.
    void RestartCaret();

    std::string text_;
    std::string composition_;
    ContentType contentType_ = ContentType::Standard;
    int characterLimit_ = 0;
    bool masked_ = false;
    bool focused_ = false;
    double caretTime_ = 0;  // since the blink began
    Event<const std::string&> onValueChanged_;
    Event<const std::string&> onEndEdit_;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
};

}  // namespace engine::ui
