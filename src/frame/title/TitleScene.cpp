/*
 * Sets up what the title screen shows. RegisterTitleScene puts the window templates into the
 * shared store and hands the scene manager a function that fills the scene. That function,
 * BuildTitleScene, makes a canvas with the logo and buttons and a separate "Title" object whose
 * components run the screen, and joins the two through Refs. The windows are not built with the
 * scene: the components hold only template keys, so the templates must be registered before a
 * window is opened. Buttons get no handlers here.
 */
#include "frame/title/TitleScene.h"

#include <filesystem>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ShippedController.h"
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
#include "frame/CommonWindowAnimation.h"
#include "frame/ScrollWindow.h"
#include "frame/WindowLayout.h"
#include "frame/title/Title.h"
#include "frame/title/TitleSupportWindow.h"
#include "frame/title/TitleWindows.h"
#include "master/DownloadConfirmDialog.h"
#include "master/DownloadScene.h"
#include "master/DownloadScreen.h"
#include "profile/SupportDialogs.h"
#include "server/AccountDialogs.h"
#include "server/UserRegistration.h"
#include "ui/audio/CommonSoundFiles.h"

namespace Frame {
namespace {

// These keys serve both RegisterTemplates and UseTitleWindowTemplates, so a string changed here
// changes at both ends together.
constexpr const char* kSupport = "Title/SupportWindow";
constexpr const char* kSelection = "Title/TitleSelectionWindow";
constexpr const char* kCompletion = "Title/TitleCompletionWindow";
constexpr const char* kTerms = "Title/TermsOfServiceWindow";
constexpr const char* kPrivacy = "Title/PrivacyPolicyConfirmationWindow";
constexpr const char* kChoice = "Title/RegistrationTakeoverSelectionWindow";
constexpr const char* kTakeover = "Title/TakeoverWindow";
constexpr const char* kLicense = "Title/LicenseWindow";

using engine::SceneObject;

using namespace WindowLayout;

// The logo performance: the logo comes in large and settles at its size.
// A small label in a corner of the screen (`corner`: 0 or 1 on each axis).
engine::Ref<engine::ui::Text> Corner(SceneObject& parent, const char* name, engine::Vec2 corner,
                                     engine::ui::Text::Anchor alignment)
{
    // The pivot equals the anchor, so the label extends from its corner into the screen. For {1,
    // 0} the offset is {-36, 30} and the box ends 36 left of the right edge; for {0, 0} it starts
    // 36 right of the left edge.
    return engine::Ref<engine::ui::Text>(
        kit.Label(parent, name, "", 36,
                  {.anchor = corner, .offset = {corner.x > 0 ? -36.0f : 36.0f, 30}, .size = {600, 56}, .pivot = corner},
                  {0.1f, 0.1f, 0.15f, 1}, alignment));
}

// The state, layer and trigger names are a contract with TitleStartDirecting, which fires "Enter"
// and "Skip" and waits for "Base Layer.Idle". If the idle name differs, an unskipped title waits
// out its 10 s bound before the start button appears.
std::shared_ptr<const engine::AnimatorController> TitleLogoController()
{
    using engine::AnimatedProperty;
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddTrigger("Enter");
    c->AddTrigger("Skip");
    auto& base = c->AddLayer("Base Layer");
    // Keeps the logo transparent until "Enter" fires, so it is not seen during the fade-in.
    base.AddState("Hidden", 1.0, true).Curve(AnimatedProperty::ColorA, {{0, 0}});
    // The logo starts at 1.5 times its size, shrinks past its goal to 0.95 at 0.4 and settles at 1
    // at 0.6. The rest of the 2.5 is a still hold before the exit.
    base.AddState("Enter", 2.5)
        .Curve(AnimatedProperty::ColorA, {{0, 0}, {0.4, 1}})
        .Curve(AnimatedProperty::Scale, {{0, 1.5f}, {0.4, 0.95f}, {0.6, 1}});
    // Sets both values again as constants, so a skip at 0.2, with the logo partly faded in and
    // still large, ends on the same look as the full performance.
    base.AddState("Idle", 1.0, true).Curve(AnimatedProperty::ColorA, {{0, 1}}).Curve(AnimatedProperty::Scale, {{0, 1}});
    base.AddTransition("Hidden", "Enter").When("Enter");
    base.AddTransition("Enter", "Idle").AtExitTime();
    base.AddTransition("Enter", "Idle").When("Skip");
    return c;
}
const engine::ShippedController kTitleLogoController{"Frame/TitleLogo", TitleLogoController};

/* THE TITLE'S WINDOWS */

void RegisterTemplates(engine::assets::ObjectTemplates& templates)
{
    // The registered functions fill the root they are given. Their inner functions hold `size` by
    // reference, so Window has to run them before it returns.
    templates.Register(kSupport, [](SceneObject& root) {
        // One button a choice, in a column, as the menu lists them.
        const engine::Vec2 size{880, 1500};
        Window<SupportWindow>(root, size, [&](SupportWindow& w, SceneObject& panel) {
            Heading(panel, size, "サポート");
            const engine::Vec2 wide{640, 120};
            // `next` places a button and moves down by 150, leaving 30 between buttons 120 high.
            // The six calls give 460, 310, 160, 10, -140 and -290, so the order of the calls is
            // the order on screen.
            float y = 460;
            auto next = [&](const char* name, const char* caption) {
                auto button = Button(panel, name, caption, {.offset = {0, y}, .size = wide});
                y -= 150;
                return button;
            };
            w.deleteCacheButton = next("DeleteCacheButton", "キャッシュ削除");
            w.takeOverButton = next("TakeOverButton", "データ引き継ぎ");
            w.contactUsButton = next("ContactUsButton", "お問い合わせ");
            w.termsOfServiceButton = next("TermsOfServiceButton", "利用規約");
            w.privacyPolicyButton = next("PrivacyPolicyButton", "プライバシーポリシー");
            w.licenseButton = next("LicenseButton", "ライセンス");
            w.cancelButton = Button(panel, "CancelButton", "閉じる", Foot(size, 0));
        });
    });
    templates.Register(kSelection, [](SceneObject& root) {
        const engine::Vec2 size{880, 640};
        Window<TitleSelectionWindow>(root, size, [&](TitleSelectionWindow& w, SceneObject& panel) {
            // Heading and explanation are empty and kept in the window's fields, because the
            // wording depends on the question asked and is filled in by the code that opens it.
            w.titleText = Heading(panel, size, "");
            w.explanationText = Label(panel, "Explanation", "", 38, {.offset = {0, 20}, .size = {800, 260}});
            w.cancelButton = Button(panel, "CancelButton", "いいえ", Foot(size, -kRowOffset, 100));
            w.okButton = Button(panel, "OkButton", "はい", Foot(size, kRowOffset, 100));
        });
    });
    templates.Register(kCompletion, [](SceneObject& root) {
        const engine::Vec2 size{880, 640};
        // Laid out like the selection window but with a single button, as there is nothing to
        // choose. Registration and the support menu both use it.
        Window<TitleCompletionWindow>(root, size, [&](TitleCompletionWindow& w, SceneObject& panel) {
            w.titleText = Heading(panel, size, "");
            w.explanationText = Label(panel, "Explanation", "", 38, {.offset = {0, 20}, .size = {800, 260}});
            w.okButton = Button(panel, "OkButton", "OK", Foot(size, 0, 100));
        });
    });
    templates.Register(kTerms, [](SceneObject& root) {
        const engine::Vec2 size{880, 1400};
        Window<TermsOfServiceWindow>(root, size, [&](TermsOfServiceWindow& w, SceneObject& panel) {
            Heading(panel, size, "利用規約");
            Label(panel, "Terms", "本アプリをご利用いただく前に、\n利用規約をお読みください。", 36,
                  {.offset = {0, 60}, .size = {780, 1000}});
            // First time: agree or not; later: only close (the window's mode shows the ones it uses).
            w.disagreeButton = Button(panel, "DisagreeButton", "同意しない", Foot(size, -kRowOffset));
            w.agreeButton = Button(panel, "AgreeButton", "同意する", Foot(size, kRowOffset));
            w.closeButton = Button(panel, "CloseButton", "閉じる", Foot(size, 0));
        });
    });
    templates.Register(kPrivacy, [](SceneObject& root) {
        const engine::Vec2 size{880, 900};
        Window<PrivacyPolicyConfirmationWindow>(root, size, [&](PrivacyPolicyConfirmationWindow& w, SceneObject& panel) {
            Heading(panel, size, "プライバシーポリシー");
            Label(panel, "Explanation", "プライバシーポリシーをお読みのうえ、\n同意してください。", 36,
                  {.offset = {0, 140}, .size = {800, 200}});
            w.privacyPolicyButton =
                Button(panel, "PrivacyPolicyButton", "ポリシーを読む", {.offset = {0, -60}, .size = {560, 110}});
            w.disagreeButton = Button(panel, "DisagreeButton", "同意しない", Foot(size, -kRowOffset));
            w.agreeButton = Button(panel, "AgreeButton", "同意する", Foot(size, kRowOffset));
        });
    });
    templates.Register(kChoice, [](SceneObject& root) {
        const engine::Vec2 size{880, 900};
        Window<RegistrationTakeoverSelectionWindow>(root, size, [&](RegistrationTakeoverSelectionWindow& w, SceneObject& panel) {
            Heading(panel, size, "はじめに");
            Label(panel, "Explanation", "はじめて遊ぶ方は「はじめから」、\n別の端末のデータを使う方は\n「データ引き継ぎ」を選んでください。",
                  34, {.offset = {0, 150}, .size = {800, 240}});
            w.registrationButton =
                Button(panel, "RegistrationButton", "はじめから", {.offset = {-kRowOffset, -90}, .size = kButtonSize});
            w.takeoverButton =
                Button(panel, "TakeoverButton", "データ引き継ぎ", {.offset = {kRowOffset, -90}, .size = kButtonSize});
            w.cancelButton = Button(panel, "CancelButton", "キャンセル", Foot(size, 0));
        });
    });
    templates.Register(kTakeover, [](SceneObject& root) {
        const engine::Vec2 size{880, 1000};
        Window<TakeoverWindow>(root, size, [&](TakeoverWindow& w, SceneObject& panel) {
            Heading(panel, size, "データ引き継ぎ");
            w.userIdField = Entry(panel, "UserIdField", "ユーザーID", 170, false);
            w.passwordField = Entry(panel, "PasswordField", "パスワード", -90, true);
            w.cancelButton = Button(panel, "CancelButton", "キャンセル", Foot(size, -kRowOffset));
            w.okButton = Button(panel, "OkButton", "OK", Foot(size, kRowOffset));
        });
    });
    templates.Register(kLicense, [](SceneObject& root) {
        const engine::Vec2 size{880, 1400};
        Window<ScrollWindow>(root, size, [&](ScrollWindow& w, SceneObject& panel) {
            Heading(panel, size, "ライセンス");
            Label(panel, "LicenseText", "このアプリケーションが使うソフトウェアのライセンス", 32,
                  {.offset = {0, 60}, .size = {780, 1000}});
            w.closeButton = Button(panel, "CloseButton", "閉じる", Foot(size, 0));
            // ScrollWindow is a general window, so the template sets the result of its close
            // button; a licence text offers nothing to accept.
            w.CloseButtonResult = ScrollWindow::DialogResult::Cancel;
        });
    });
}

void BuildTitleScene(engine::Scene& scene, const std::filesystem::path& contentDir)
{
    auto* canvas = engine::ui::CreateRootCanvas(scene, "TitleCanvas", 0);
    auto* root = canvas->Owner();
    kit.Picture(*root, "Background", "Title/Background", LookKit::kFill, engine::Color::White(), true);

    auto* logo = kit.Picture(*root, "TitleLogo", "Title/TitleLogo", {.offset = {0, 420}, .size = {900, 460}})->Owner();
    auto* animator = logo->AddComponent<engine::Animator>();
    animator->SetController(kTitleLogoController.Get());

    // The start button covers the screen; its label shows where to tap.
    auto* home = kit.Press(*root, "HomeButton", "", "", LookKit::kFill);
    // The image is made clear instead of being left out, so that the button keeps a graphic over
    // the whole screen for touches to hit.
    home->GetComponent<engine::ui::Image>()->SetColor(engine::Color::Clear());
    auto* label =
        kit.Picture(*home->Owner(), "StartLabel", "Title/TapToStart", {.offset = {0, -560}, .size = {640, 110}});
    kit.Label(*label->Owner(), "Text", "タップしてスタート", 52, LookKit::kFill);
    home->Owner()->SetActive(false);  // shown after the logo performance
    auto* skip = kit.Press(*root, "AnimationSkipButton", "", "", LookKit::kFill);
    skip->GetComponent<engine::ui::Image>()->SetColor(engine::Color::Clear());
    // TitleDirecting switches this on for the performance and off afterwards. It fills the screen
    // just as the start button does, so the two must not be active together.
    skip->Owner()->SetActive(false);
    auto* support = kit.Press(*root, "SupportWindowButton", "Title/SupportButton", "サポート",
                              {.anchor = {1, 1}, .offset = {-150, -100}, .size = {220, 96}});

    // The components that run the screen sit on an object of their own, off the canvas.
    // UserRegistration has to exist before the support menu and Title are wired, since both refer
    // to that same instance.
    auto* titleObject = scene.CreateObject("Title");
    auto* directing = titleObject->AddComponent<TitleStartDirecting>();
    directing->animationSkipButton = engine::Ref<engine::ui::Button>(skip);
    directing->titleLogoAnimator = engine::Ref<engine::Animator>(animator);
    const auto sounds = contentDir / "sounds";
    // With an empty path no sound is loaded and the default entries remain. Otherwise the list is
    // cleared first: it starts with five default entries, so adding five files to them would make
    // ten and leave half the random picks without a file.
    if (!contentDir.empty()) {
        directing->titleLogoVoices.clear();
        for (auto* call : {"voice_title_call_0.wav", "voice_title_call_1.wav", "voice_title_call_2.wav",
                           "voice_title_call_3.wav", "voice_title_call_4.wav"})
            directing->titleLogoVoices.push_back(LoadSound(sounds, call, SoundInfo::AudioSourceType::AudioSourceName_VoiceMenu));
    }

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
    title->homeButton = engine::Ref<engine::ui::Button>(home);
    title->supportWindowButton = engine::Ref<engine::ui::Button>(support);
    // Both corner labels start empty: Title writes the version in Awake, and the user ID once
    // StartRoutine has a valid identity.
    title->versionText = Corner(*root, "VersionText", {0, 0}, engine::ui::Text::Anchor::LowerLeft);
    title->playerIdText = Corner(*root, "PlayerIdText", {1, 0}, engine::ui::Text::Anchor::LowerRight);
    if (!contentDir.empty()) {
        title->bgm = LoadClip(sounds, "bgm_title.ogg");
        title->tapSound = LoadSound(sounds, "se_title_tap.wav", SoundInfo::AudioSourceType::AudioSourceName_SeMenu);
    }

    // The login of a player past the introduction looks for a DownloadScene among the loaded
    // scenes and goes back to "Logo" when there is none, so the title needs this screen beside it.
    BuildDownloadScreen(scene);
}

}  // namespace

// Visible outside this file, so a UserRegistration made by other code can use the same windows.
// The keys have to be set before the component opens a dialog.
void UseTitleWindowTemplates(UserRegistration& registration)
{
    registration.termsOfServiceWindowTemplate.key = kTerms;
    registration.privacyPolicyConfirmationTemplate.key = kPrivacy;
    registration.registrationTakeoverSelectionTemplate.key = kChoice;
    registration.takeoverWindowTemplate.key = kTakeover;
    registration.titleCompletionWindowTemplate.key = kCompletion;
}

// The terms and completion windows have the same keys as for UserRegistration, so a change to
// either template shows in both flows.
void UseTitleWindowTemplates(TitleSupportWindow& support)
{
    support.supportWindowTemplate.key = kSupport;
    support.titleSelectionWindowTemplate.key = kSelection;
    support.titleCompletionWindowTemplate.key = kCompletion;
    support.termsOfServiceWindowTemplate.key = kTerms;
    support.licenseWindowTemplate.key = kLicense;
}

void RegisterTitleScene(engine::SceneManager& scenes, const std::filesystem::path& contentDir)
{
    RegisterTemplates(engine::assets::ObjectTemplates::Shared());
    // The path is captured by copy because the scene manager may run this function long after the
    // caller's argument has gone.
    scenes.Register(kTitleScenePath, [contentDir](engine::Scene& scene) { BuildTitleScene(scene, contentDir); });
}

}  // namespace Frame
