#pragma once
// The page of the scenario engine and the message-window base.
//
// A page is one text row: it begins (OnBeginText), types its text out at
// the configured speed, waits for a tap (InputSendMessage) or, with the
// automatic page advance on, for a delay once the text and its voice are
// done, and ends (OnEndPage). The first tap while it types shows the whole
// text; the next one ends the page.
//
//   page->OnBeginText.Add([](engine::vn::AdvPage& p) { … p.PageNo() … });
//   tapArea->OnClick().Add([page] { page->InputSendMessage(); });
//
// The message window shows the page: the engine calls OnTextChanged when a
// page's text is set (and when the window is cleared) and UpdateCurrent
// every frame while a scenario plays. A game derives its own window from
// AdvUiMessageWindow.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {
class Text;
}

namespace engine::vn {

struct AdvConfig;

class AdvPage : public Component {
public:
    /* EVENTS */
    Event<AdvPage&> OnBeginText;  // the text of a page begins
    Event<AdvPage&> OnEndPage;    // a page ends

    /* STATE */
    bool IsInPage() const { return inPage_; }
    // The page's text is not all shown yet.
    bool IsTyping() const { return inPage_ && shown_ < static_cast<double>(length_); }
    // All shown; waiting for a tap or the automatic advance.
    bool IsWaitInput() const { return inPage_ && !IsTyping(); }
    // Pages begun since the scenario started (the first page is 1).
    int PageNo() const { return pageNo_; }
    const std::string& CharacterLabel() const { return characterLabel_; }
    const std::string& NameText() const { return nameText_; }
    const std::string& Text() const { return text_; }
    // Characters (code points) of the text, and of the part shown now.
    int TextLength() const { return length_; }
    int ShownLength() const;
    std::string ShownText() const;

    /* INPUT */
    // A tap: shows the whole text while it types, else ends the page.
    void InputSendMessage();

    /* ENGINE ONLY */
    void BeginPage(std::string characterLabel, std::string nameText, std::string text, bool instant);
    // Advances typing and the automatic advance by `delta` seconds.
    void Step(double delta, const AdvConfig& config, bool voicePlaying);
    void EndPage();
    // Forgets the page without raising events (the scenario ended).
    void Reset();

private:
    bool inPage_ = false;
    int pageNo_ = 0;
    std::string characterLabel_;
    std::string nameText_;
    std::string text_;
    int length_ = 0;
    double shown_ = 0;
    double autoWait_ = 0;
};

// What a message window shows of the page.
struct AdvMessageWindow {
    std::string characterLabel;  // the speaker's label; empty when nobody speaks
    std::string nameText;        // the speaker's name as shown
    std::string text;            // the whole text of the page
};

class AdvUiMessageWindow : public Component {
public:
    /* SET BY THE SCENE */
    Ref<ui::Text> nameText;     // the speaker's name; may be empty
    Ref<ui::Text> messageText;  // the typed text
    Ref<SceneObject> windowRoot;  // shown from the first page to the scenario's end; may be empty

    // The page it shows (the engine sets it when it boots).
    void SetPage(AdvPage* page) { page_ = Ref<AdvPage>(page); }
    AdvPage* Page() const { return page_.Get(); }
    const AdvMessageWindow& Current() const { return current_; }

    // A page's text was set, or the window was cleared (all empty). The base
    // shows the name and starts the typed text empty.
    virtual void OnTextChanged(const AdvMessageWindow& window);
    // Every frame while a scenario plays. The base shows the typed part of
    // the page, and the window once the first page has begun.
    virtual void UpdateCurrent();

protected:
    void Awake() override;

private:
    Ref<AdvPage> page_;
    AdvMessageWindow current_;
};

}  // namespace engine::vn
