/*
 * Runs one text page at a time and mirrors it in a message window. BeginPage stores the text and
 * raises OnBeginText, Step moves the fractional count shown_ up to length_, and EndPage, reached
 * by a tap or the automatic wait, raises OnEndPage. The window pulls the shown part from the page
 * in UpdateCurrent.
 */
#include "engine/vn/AdvPage.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Graphic.h"
#include "engine/vn/AdvEngine.h"

namespace engine::vn {
namespace {

// Code points of UTF-8 text (continuation bytes do not count).
int CodePoints(const std::string& s)
{
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The bytes of the first n code points.
size_t PrefixBytes(const std::string& s, int n)
{
    size_t i = 0;
    int seen = 0;
    for (; i < s.size(); ++i) {
        // Stops at the first byte of the next character, so none is cut apart: for "aé" (bytes 61
        // C3 A9), n = 1 gives 1 and n = 2 runs to the end and gives 3.
        if ((s[i] & 0xC0) != 0x80) {
            if (seen == n) break;
            ++seen;
        }
    }
    return i;
}

}  // namespace

int AdvPage::ShownLength() const
{
    return std::min(length_, static_cast<int>(std::floor(shown_)));
}

std::string AdvPage::ShownText() const { return text_.substr(0, PrefixBytes(text_, ShownLength())); }

void AdvPage::InputSendMessage()
{
    if (!inPage_) return;
    if (IsTyping()) {
        shown_ = length_;
        return;
    }
    EndPage();
}

void AdvPage::BeginPage(std::string characterLabel, std::string nameText, std::string text, bool instant)
{
    inPage_ = true;
    ++pageNo_;
    characterLabel_ = std::move(characterLabel);
    nameText_ = std::move(nameText);
    text_ = std::move(text);
    length_ = CodePoints(text_);
    shown_ = instant ? length_ : 0;
    autoWait_ = 0;
    OnBeginText.Invoke(*this);
}

void AdvPage::Step(double delta, const AdvConfig& config, bool voicePlaying)
{
    if (!inPage_) return;
    if (IsTyping()) {
        // Fractions carry over between steps: at speed 30 and a delta of 1/60 the count gains 0.5,
        // so a character appears every second step. A speed of 0 or less shows all at once.
        shown_ = config.messageSpeed > 0 ? shown_ + delta * config.messageSpeed : length_;
        if (shown_ > length_) shown_ = length_;
        return;
    }
    if (!config.isAutoPage || voicePlaying) {
        // A playing voice restarts the wait, so the delay counts from its end.
        autoWait_ = 0;
        return;
    }
    autoWait_ += delta;
    if (autoWait_ >= config.autoPageDelay) EndPage();
}

void AdvPage::EndPage()
{
    if (!inPage_) return;
    // Cleared before the event, so a listener may begin the next page from inside it.
    inPage_ = false;
    OnEndPage.Invoke(*this);
}

void AdvPage::Reset()
{
    inPage_ = false;
    pageNo_ = 0;
    characterLabel_.clear();
    nameText_.clear();
    text_.clear();
    length_ = 0;
    shown_ = 0;
    autoWait_ = 0;
}

/* MESSAGE WINDOW */

void AdvUiMessageWindow::Awake()
{
    if (auto* root = windowRoot.Get()) root->SetActive(false);
}

void AdvUiMessageWindow::OnTextChanged(const AdvMessageWindow& window)
{
    current_ = window;
    if (auto* t = nameText.Get()) t->SetText(window.nameText);
    if (auto* t = messageText.Get()) t->SetText({});
}

void AdvUiMessageWindow::UpdateCurrent()
{
    auto* page = page_.Get();
    bool shown = page && page->PageNo() > 0;
    if (auto* root = windowRoot.Get(); root && root->IsActiveSelf() != shown) root->SetActive(shown);
    if (!page) return;
    if (auto* t = messageText.Get()) {
        std::string text = page->ShownText();
        if (t->GetText() != text) t->SetText(std::move(text));
    }
}

}  // namespace engine::vn
