/*
 * Builds the title scene and the windows that open from it in code. RegisterTitleScene stores a
 * builder for each window under a key, then registers the scene builder; the scene's components
 * hold only those keys, so a window is made from its template when it is wanted. BuildTitleScene
 * puts the visible objects on one canvas and the components that drive them on a separate "Title"
 * object, then links them by Ref. The keys and the Refs are the whole wiring, so a field left out
 * here stays empty.
 */
#include "frame/TitleScene.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "frame/ScrollWindow.h"
#include "frame/Title.h"
#include "frame/TitleSupportWindow.h"
#include "frame/TitleWindows.h"
#include "master/DownloadConfirmDialog.h"
#include "master/DownloadScene.h"
#include "master/DownloadScreen.h"
#include "profile/SupportDialogs.h"
#include "server/AccountDialogs.h"
#include "server/UserRegistration.h"

namespace Frame {
namespace {

// Each key is used twice or more, in RegisterTemplates and in the template references of
// BuildTitleScene. Sharing the constants keeps the two sides equal.
constexpr const char* kSupport = "Title/SupportWindow";
constexpr const char* kSelection = "Title/TitleSelectionWindow";
constexpr const char* kCompletion = "Title/TitleCompletionWindow";
constexpr const char* kTerms = "Title/TermsOfServiceWindow";
constexpr const char* kPrivacy = "Title/PrivacyPolicyConfirmationWindow";
constexpr const char* kChoice = "Title/RegistrationTakeoverSelectionWindow";
constexpr const char* kTakeover = "Title/TakeoverWindow";
constexpr const char* kLicense = "Title/LicenseWindow";

using engine::SceneObject;

engine::Ref<engine::ui::Button> Button(SceneObject& parent, const char* name)
{
    return engine::Ref<engine::ui::Button>(engine::ui::CreateButton(parent, name));
}
// Without a text argument the label starts empty, as the titles and explanations of the windows
// below do.
engine::Ref<engine::ui::Text> Text(SceneObject& parent, const char* name, std::string text = {})
{
    return engine::Ref<engine::ui::Text>(engine::ui::CreateText(parent, name, std::move(text)));
}
engine::Ref<engine::ui::InputField> Field(SceneObject& parent, const char* name)
{
    // The field is a bare UI object with an InputField added to it, and the returned Ref points to
    // that component and not to the object.
    auto* object = engine::ui::CreateUiObject(parent, name)->Owner();
    return engine::Ref<engine::ui::InputField>(object->AddComponent<engine::ui::InputField>());
}

// Moves the logo from Hidden through Enter to Idle. "Enter" names both a trigger and a state: in
// the first transition the second argument is the state to go to, and When takes the trigger.
// Hidden has no way out but that trigger, and Idle has no way out at all.
std::shared_ptr<const engine::AnimatorController> TitleLogoController()
{
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddTrigger("Enter");
    c->AddTrigger("Skip");
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Hidden", 1.0, true);
    base.AddState("Enter", 2.5);
    base.AddState("Idle", 1.0, true);
    base.AddTransition("Hidden", "Enter").When("Enter");
    base.AddTransition("Enter", "Idle").AtExitTime();
    // A second road to the same state, so the 2.5 of Enter can be cut short. Skip has a transition
    // from Enter only; in Hidden it leads nowhere.
    base.AddTransition("Enter", "Idle").When("Skip");
    return c;
}

// Each builder adds the window component to the root, then creates the children and stores them in
// its fields. A component finds its controls through these fields, so a new button needs both the
// child and the assignment.
void RegisterTemplates(engine::assets::ObjectTemplates& templates)
{
    templates.Register(kSupport, [](SceneObject& root) {
        auto* w = root.AddComponent<SupportWindow>();
        w->deleteCacheButton = Button(root, "DeleteCacheButton");
        w->takeOverButton = Button(root, "TakeOverButton");
        w->contactUsButton = Button(root, "ContactUsButton");
        w->termsOfServiceButton = Button(root, "TermsOfServiceButton");
        w->privacyPolicyButton = Button(root, "PrivacyPolicyButton");
        w->licenseButton = Button(root, "LicenseButton");
        w->cancelButton = Button(root, "CancelButton");
    });
    templates.Register(kSelection, [](SceneObject& root) {
        auto* w = root.AddComponent<TitleSelectionWindow>();
        w->titleText = Text(root, "Title");
        w->explanationText = Text(root, "Explanation");
        w->okButton = Button(root, "OkButton");
        w->cancelButton = Button(root, "CancelButton");
    });
    // Has the same texts as the selection window but only an OK button: it reports something and
    // offers no choice.
    templates.Register(kCompletion, [](SceneObject& root) {
        auto* w = root.AddComponent<TitleCompletionWindow>();
        w->titleText = Text(root, "Title");
        w->explanationText = Text(root, "Explanation");
        w->okButton = Button(root, "OkButton");
    });
    // One template serves two users: UserRegistration and TitleSupportWindow both refer to kTerms.
    // It therefore carries a close button beside the agree and disagree buttons, and a change here
    // shows in both places.
    templates.Register(kTerms, [](SceneObject& root) {
        auto* w = root.AddComponent<TermsOfServiceWindow>();
        w->closeButton = Button(root, "CloseButton");
        w->agreeButton = Button(root, "AgreeButton");
        w->disagreeButton = Button(root, "DisagreeButton");
    });
    templates.Register(kPrivacy, [](SceneObject& root) {
        auto* w = root.AddComponent<PrivacyPolicyConfirmationWindow>();
        w->privacyPolicyButton = Button(root, "PrivacyPolicyButton");
        w->agreeButton = Button(root, "AgreeButton");
        w->disagreeButton = Button(root, "DisagreeButton");
    });
    templates.Register(kChoice, [](SceneObject& root) {
        auto* w = root.AddComponent<RegistrationTakeoverSelectionWindow>();
        w->registrationButton = Button(root, "RegistrationButton");
        w->takeoverButton = Button(root, "TakeoverButton");
        w->cancelButton = Button(root, "CancelButton");
    });
    templates.Register(kTakeover, [](SceneObject& root) {
        auto* w = root.AddComponent<TakeoverWindow>();
        w->cancelButton = Button(root, "CancelButton");
        w->okButton = Button(root, "OkButton");
        w->userIdField = Field(root, "UserIdField");
        w->passwordField = Field(root, "PasswordField");
    });
    templates.Register(kLicense, [](SceneObject& root) {
        auto* w = root.AddComponent<ScrollWindow>();
        w->closeButton = Button(root, "CloseButton");
        // The field's default is None, the same value ResetState uses for "no answer yet", so a
        // click could not be told from no click without this line.
        w->CloseButtonResult = ScrollWindow::DialogResult::Cancel;
        // The returned Ref is dropped because ScrollWindow has no field for its text; the label
        // itself stays as a child of the root.
        Text(root, "LicenseText", "Licences of the software this application uses.");
    });
}

void BuildTitleScene(engine::Scene& scene)
{
    auto* canvas = engine::ui::CreateRootCanvas(scene, "TitleCanvas", 0);
    auto* root = canvas->Owner();
    engine::ui::CreateStretchedUiObject(*root, "Background")->Owner()->AddComponent<engine::ui::Image>();

    auto* logo = engine::ui::CreateUiObject(*root, "TitleLogo")->Owner();
    auto* animator = logo->AddComponent<engine::Animator>();
    animator->SetController(TitleLogoController());

    auto home = Button(*root, "HomeButton");
    // Home and skip are both stretched over their parent, so a tap anywhere on the screen can
    // reach them. They cover the same area, and both start inactive.
    home->GetComponent<engine::ui::RectTransform>()->Stretch();
    home->Owner()->SetActive(false);  // shown after the logo performance
    auto skip = Button(*root, "AnimationSkipButton");
    skip->GetComponent<engine::ui::RectTransform>()->Stretch();
    skip->Owner()->SetActive(false);
    auto support = Button(*root, "SupportWindowButton");

    // The components are added in the order of their links: directing and registration first, then
    // the support window that refers to registration, and last Title, which refers to all three.
    // Moving one up would leave nothing to link to yet.
    auto* titleObject = scene.CreateObject("Title");
    auto* directing = titleObject->AddComponent<TitleStartDirecting>();
    directing->animationSkipButton = skip;
    directing->titleLogoAnimator = engine::Ref<engine::Animator>(animator);

    auto* registration = titleObject->AddComponent<UserRegistration>();
    registration->termsOfServiceWindowTemplate.key = kTerms;
    registration->privacyPolicyConfirmationTemplate.key = kPrivacy;
    registration->registrationTakeoverSelectionTemplate.key = kChoice;
    registration->takeoverWindowTemplate.key = kTakeover;
    // Registration and the support window use the same completion template, each through its own
    // reference.
    registration->titleCompletionWindowTemplate.key = kCompletion;

    auto* supportWindow = titleObject->AddComponent<TitleSupportWindow>();
    // The same UserRegistration is given to Title below, so both work on one component and share
    // its state.
    supportWindow->userRegistration = engine::Ref<UserRegistration>(registration);
    supportWindow->supportWindowTemplate.key = kSupport;
    supportWindow->titleSelectionWindowTemplate.key = kSelection;
    supportWindow->titleCompletionWindowTemplate.key = kCompletion;
    supportWindow->termsOfServiceWindowTemplate.key = kTerms;
    supportWindow->licenseWindowTemplate.key = kLicense;

    auto* title = titleObject->AddComponent<Title>();
    title->titleSupportWindow = engine::Ref<TitleSupportWindow>(supportWindow);
    title->userRegistration = engine::Ref<UserRegistration>(registration);
    title->titleStartDirecting = engine::Ref<TitleStartDirecting>(directing);
    title->canvas = engine::Ref<engine::ui::Canvas>(canvas);
    // Title gets the home button, while the skip button went to TitleStartDirecting; each is
    // handed to the component that has a field for it.
    title->homeButton = home;
    title->supportWindowButton = support;
    title->versionText = Text(*root, "VersionText");
    title->playerIdText = Text(*root, "PlayerIdText");

    // Adds the download screen to this same scene, after the title's own objects.
    BuildDownloadScreen(scene);
}

}  // namespace

void RegisterTitleScene(engine::SceneManager& scenes)
{
    // Templates go first, so the keys BuildTitleScene writes already have builders by the time the
    // scene can be loaded.
    RegisterTemplates(engine::assets::ObjectTemplates::Shared());
    scenes.Register(kTitleScenePath, BuildTitleScene);
}

}  // namespace Frame
