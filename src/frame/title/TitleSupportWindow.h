#pragma once
// TitleSupportWindow: the title screen's support menu. Each click on the
// support button runs OpenSupportWindow, which shows the menu and acts on its
// choices until it closes: the cache deletion and the contact mail (each
// after a yes-or-no question), the takeover, the terms of service to read,
// the privacy-policy page in the browser and the licence texts.
//
//   supportButton->OnClick().Add([support] { support->Spawn(support->OpenSupportWindow()); });
//
// Every window is made from its template for the step that needs it, goes on
// the ordinary dialog stack with 200 ms before and after each push and pop,
// and is destroyed once it is off the stack.

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "frame/title/TitleWindows.h"

class ModalLayer;
class UserRegistration;

class TitleSupportWindow : public engine::Component {
public:
    engine::Ref<UserRegistration> userRegistration;
    engine::assets::TemplateReference supportWindowTemplate;
    engine::assets::TemplateReference titleSelectionWindowTemplate;
    engine::assets::TemplateReference titleCompletionWindowTemplate;
    engine::assets::TemplateReference termsOfServiceWindowTemplate;
    engine::assets::TemplateReference licenseWindowTemplate;

    // The bound of the wait for the asset cache after a deletion.
    static constexpr double kCacheReadyBoundSeconds = 10.0;
    // The player ID the contact mail carries when there is none.
    static constexpr const char* kUnregisteredPlayerId = "未登録";

    engine::Task<void> OpenSupportWindow();
    // Asks the question of `mode` and carries the action out on OK; true when it ran.
    engine::Task<bool> OpenSelectionWindow(TitleSelectionWindow::WindowMode mode);
    engine::Task<void> GoToSpecifiedResult(ModalLayer& modalLayer, TitleSelectionWindow::WindowMode mode);
    engine::Task<void> OpenTermsOfServiceWindow();
    engine::Task<void> OpenLicenseWindow();

private:
    engine::Task<void> DeleteCache(ModalLayer& modalLayer);
};
