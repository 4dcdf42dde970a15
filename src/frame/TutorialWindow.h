#pragma once
// One-time tutorials: the first time the player reaches certain screens, a
// small set of pages explains the screen. The window is one shared template
// held by the hub; the page sets belong to the calling screens.
//
//   co_await TutorialWindowManager::OpenTutorialWindow(homePages, TN::Data::TutorialStepType::Home);
//
// The step is reported to the server, and marked done, only when the player
// closes the window with its close button.

#include <vector>

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "frame/ButtonWindow.h"
#include "savedata/Enums.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
class ChangeButtonStates;

// A page set: the component on the root object of a screen's tutorial pages.
class TutorialInfo : public engine::Component {
public:
    /* SET BY THE SCENE */
    std::string tutorialName;
    std::vector<engine::Ref<engine::SceneObject>> pages;

    /* SET BY THE WINDOW */
    engine::Ref<engine::ui::Text> PageText;
    engine::Ref<engine::ui::Button> NextButton;
    engine::Ref<engine::ui::Button> BackButton;
    engine::Ref<engine::ui::Button> CloseButton;

    const std::string& TutorialName() const { return tutorialName; }
    int PageNum() const { return pageNum_; }
    // The index of the last page (the count minus 1).
    int NumberOfPages() const { return numberOfPages_; }

    void Initialize();
    void OnClickNextButton();
    void OnClickBackButton();

private:
    void ShowOnly(int page);
    void UpdatePageText();
    engine::Ref<ChangeButtonStates> changeButtonStates_;
    int pageNum_ = 0;
    int numberOfPages_ = -1;
};

enum class TutorialWindowDialogResult {
    None = 0,
    Cancel = 1,
    Ok = 2,
};

// Ends by its close button (the next and back buttons page through the set).
class TutorialWindow : public ButtonWindow<TutorialWindowDialogResult> {
public:
    using DialogResult = TutorialWindowDialogResult;

    /* SET BY THE TEMPLATE */
    engine::Ref<engine::SceneObject> tutorialStorage;
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> pageText;
    engine::Ref<engine::ui::Button> nextButton, backButton, closeButton;
    DialogResult CloseButtonResult = DialogResult::Ok;

    // Places a copy of the page set in the window and starts it at page 1.
    void CreateTutorialPages(const engine::assets::TemplateReference& pageSet);
    TutorialInfo* Pages() const { return pages_.Get(); }

protected:
    std::vector<WindowButton> Buttons() override { return {{closeButton.Get(), CloseButtonResult, Sound::No}}; }

private:
    engine::Ref<TutorialInfo> pages_;
};

class TutorialWindowManager : public engine::Component {
public:
    // Shows the page set unless the step is done; completes when the tutorial
    // is over or was not needed.
    static engine::Task<void> OpenTutorialWindow(engine::assets::TemplateReference pageSet,
                                                 TN::Data::TutorialStepType tutorialStepType);
};

namespace Frame {
inline constexpr const char* kTutorialWindowTemplate = "TutorialWindow";
// The shared window template (title, page counter, storage, the three buttons).
void RegisterTutorialWindowTemplate(engine::assets::ObjectTemplates& templates);
}  // namespace Frame
