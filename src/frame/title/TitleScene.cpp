#include "frame/title/TitleScene.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetStore.h"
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
#include "frame/title/Title.h"
#include "frame/title/TitleSupportWindow.h"
#include "frame/title/TitleWindows.h"
#include "master/DownloadConfirmDialog.h"
#include "master/DownloadScene.h"
#include "master/DownloadScreen.h"
#include "profile/SupportDialogs.h"
#include "server/AccountDialogs.h"
#include "server/UserRegistration.h"

namespace Frame {
namespace {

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
engine::Ref<engine::ui::Text> Text(SceneObject& parent, const char* name, std::string text = {})
{
    return engine::Ref<engine::ui::Text>(engine::ui::CreateText(parent, name, std::move(text)));
}
engine::Ref<engine::ui::InputField> Field(SceneObject& parent, const char* name)
{
    auto* object = engine::ui::CreateUiObject(parent, name)->Owner();
    return engine::Ref<engine::ui::InputField>(object->AddComponent<engine::ui::InputField>());
}

// The logo performance: the logo comes in large and settles at its size.
// A small label in a corner of the screen (`corner`: 0 or 1 on each axis).
engine::Ref<engine::ui::Text> Corner(SceneObject& parent, const char* name, engine::Vec2 corner,
                                     engine::ui::Text::Anchor alignment)
{
    auto text = Text(parent, name);
    auto* rect = text->GetComponent<engine::ui::RectTransform>();
    rect->SetAnchors(corner, corner);
    rect->SetPivot(corner);
    rect->SetAnchoredPosition({corner.x > 0 ? -36.0f : 36.0f, 30});
    rect->SetSizeDelta({600, 56});
    text->SetAlignment(alignment);
    text->SetFontSize(36);
    text->SetColor({0.1f, 0.1f, 0.15f, 1});
    return text;
}

std::shared_ptr<const engine::AnimatorController> TitleLogoController()
{
    using engine::AnimatedProperty;
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddTrigger("Enter");
    c->AddTrigger("Skip");
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Hidden", 1.0, true).Curve(AnimatedProperty::ColorA, {{0, 0}});
    base.AddState("Enter", 2.5)
        .Curve(AnimatedProperty::ColorA, {{0, 0}, {0.4, 1}})
        .Curve(AnimatedProperty::Scale, {{0, 1.5f}, {0.4, 0.95f}, {0.6, 1}});
    base.AddState("Idle", 1.0, true).Curve(AnimatedProperty::ColorA, {{0, 1}}).Curve(AnimatedProperty::Scale, {{0, 1}});
    base.AddTransition("Hidden", "Enter").When("Enter");
    base.AddTransition("Enter", "Idle").AtExitTime();
    base.AddTransition("Enter", "Idle").When("Skip");
    return c;
}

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
    templates.Register(kCompletion, [](SceneObject& root) {
        auto* w = root.AddComponent<TitleCompletionWindow>();
        w->titleText = Text(root, "Title");
        w->explanationText = Text(root, "Explanation");
        w->okButton = Button(root, "OkButton");
    });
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
        w->CloseButtonResult = ScrollWindow::DialogResult::Cancel;
        Text(root, "LicenseText", "Licences of the software this application uses.");
    });
}

void BuildTitleScene(engine::Scene& scene)
{
    using engine::ui::RectTransform;
    auto* canvas = engine::ui::CreateRootCanvas(scene, "TitleCanvas", 0);
    auto* root = canvas->Owner();
    auto* background = engine::ui::CreateStretchedUiObject(*root, "Background")->Owner()->AddComponent<engine::ui::Image>();
    background->SetSprite(engine::assets::ShippedSprite("Title/Background"));

    auto* logoRect = engine::ui::CreateUiObject(*root, "TitleLogo");
    logoRect->SetAnchoredPosition({0, 420});
    logoRect->SetSizeDelta({900, 460});
    auto* logo = logoRect->Owner();
    auto* logoImage = logo->AddComponent<engine::ui::Image>();
    logoImage->SetSprite(engine::assets::ShippedSprite("Title/TitleLogo"));
    logoImage->SetRaycastTarget(false);
    auto* animator = logo->AddComponent<engine::Animator>();
    animator->SetController(TitleLogoController());

    // The start button covers the screen; its label shows where to tap.
    auto home = Button(*root, "HomeButton");
    home->GetComponent<RectTransform>()->Stretch();
    home->GetComponent<engine::ui::Image>()->SetColor(engine::Color::Clear());
    auto* label = engine::ui::CreateImage(*home->Owner(), "StartLabel");
    label->SetSprite(engine::assets::ShippedSprite("Title/TapToStart"));
    label->SetRaycastTarget(false);
    auto* labelRect = label->GetComponent<RectTransform>();
    labelRect->SetAnchoredPosition({0, -560});
    labelRect->SetSizeDelta({640, 110});
    auto* labelText = engine::ui::CreateText(*label->Owner(), "Text", "タップしてスタート");
    labelText->GetComponent<RectTransform>()->Stretch();
    labelText->SetAlignment(engine::ui::Text::Anchor::MiddleCenter);
    labelText->SetFontSize(52);
    labelText->SetColor({0.15f, 0.15f, 0.2f, 1});
    home->Owner()->SetActive(false);  // shown after the logo performance
    auto skip = Button(*root, "AnimationSkipButton");
    skip->GetComponent<RectTransform>()->Stretch();
    skip->GetComponent<engine::ui::Image>()->SetColor(engine::Color::Clear());
    skip->Owner()->SetActive(false);
    auto support = Button(*root, "SupportWindowButton");
    auto* supportRect = support->GetComponent<RectTransform>();
    supportRect->SetAnchors({1, 1}, {1, 1});
    supportRect->SetAnchoredPosition({-150, -100});
    supportRect->SetSizeDelta({220, 96});
    support->GetComponent<engine::ui::Image>()->SetSprite(engine::assets::ShippedSprite("Title/SupportButton"));
    auto* supportText = engine::ui::CreateText(*support->Owner(), "Text", "サポート");
    supportText->GetComponent<RectTransform>()->Stretch();
    supportText->SetAlignment(engine::ui::Text::Anchor::MiddleCenter);
    supportText->SetFontSize(40);
    supportText->SetColor({0.15f, 0.15f, 0.2f, 1});

    auto* titleObject = scene.CreateObject("Title");
    auto* directing = titleObject->AddComponent<TitleStartDirecting>();
    directing->animationSkipButton = skip;
    directing->titleLogoAnimator = engine::Ref<engine::Animator>(animator);

    auto* registration = titleObject->AddComponent<UserRegistration>();
    UseTitleWindowTemplates(*registration);

    auto* supportWindow = titleObject->AddComponent<TitleSupportWindow>();
    supportWindow->userRegistration = engine::Ref<UserRegistration>(registration);
    UseTitleWindowTemplates(*supportWindow);

    auto* title = titleObject->AddComponent<Title>();
    title->titleSupportWindow = engine::Ref<TitleSupportWindow>(supportWindow);
    title->userRegistration = engine::Ref<UserRegistration>(registration);
    title->titleStartDirecting = engine::Ref<TitleStartDirecting>(directing);
    title->canvas = engine::Ref<engine::ui::Canvas>(canvas);
    title->homeButton = home;
    title->supportWindowButton = support;
    title->versionText = Corner(*root, "VersionText", {0, 0}, engine::ui::Text::Anchor::LowerLeft);
    title->playerIdText = Corner(*root, "PlayerIdText", {1, 0}, engine::ui::Text::Anchor::LowerRight);

    BuildDownloadScreen(scene);
}

}  // namespace

void UseTitleWindowTemplates(UserRegistration& registration)
{
    registration.termsOfServiceWindowTemplate.key = kTerms;
    registration.privacyPolicyConfirmationTemplate.key = kPrivacy;
    registration.registrationTakeoverSelectionTemplate.key = kChoice;
    registration.takeoverWindowTemplate.key = kTakeover;
    registration.titleCompletionWindowTemplate.key = kCompletion;
}

void UseTitleWindowTemplates(TitleSupportWindow& support)
{
    support.supportWindowTemplate.key = kSupport;
    support.titleSelectionWindowTemplate.key = kSelection;
    support.titleCompletionWindowTemplate.key = kCompletion;
    support.termsOfServiceWindowTemplate.key = kTerms;
    support.licenseWindowTemplate.key = kLicense;
}

void RegisterTitleScene(engine::SceneManager& scenes)
{
    RegisterTemplates(engine::assets::ObjectTemplates::Shared());
    scenes.Register(kTitleScenePath, BuildTitleScene);
}

}  // namespace Frame
