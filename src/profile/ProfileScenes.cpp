/*
 * Builds the profile screen, the settings screen and their dialog windows in code, from the shared
 * layout kit. Register hands the window builders to the template store under their keys and the
 * two screen builders to the scene manager under their paths, while Groups ties group names to
 * those paths. The builders create objects and components, then store references to the parts in
 * the components' public fields, which the screen logic later reads. Some names and orders carry
 * meaning: the switch animation addresses its parts by name, and the profile rows choose their
 * line sprite by index.
 */
#include "profile/ProfileScenes.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ShippedController.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "frame/Common.h"
#include "frame/WindowLayout.h"
#include "live/NoteSpeed.h"
#include "profile/BirthdayWindow.h"
#include "profile/EditProfileWindow.h"
#include "profile/GameSettings.h"
#include "profile/NicknameWindow.h"
#include "profile/PrefecturesWindow.h"
#include "profile/Profile.h"
#include "profile/SettingWindow.h"
#include "profile/Settings.h"
#include "server/AccountDialogs.h"
#include "server/UserRegistration.h"
#include "ui/ChackLetterCount.h"
#include "ui/LookKit.h"
#include "ui/TabButtons.h"
#include "ui/audio/CommonSoundFiles.h"

namespace ProfileScenes {
namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vec2;
using engine::assets::ShippedSprite;
using engine::ui::RectTransform;
using namespace WindowLayout;

constexpr engine::Color kLight{1, 1, 1, 1};
constexpr engine::Color kBrown{0.45f, 0.3f, 0.22f, 1};
constexpr engine::Color kAlert{0.72f, 0.04f, 0.16f, 1};  // a word on what keeps OK grey
// Two such buttons side by side make up a pair at the foot of the profile screen.
constexpr Vec2 kWide{440, 130};

std::filesystem::path Sounds() { return engine::Application::StreamingAssetsPath() / "sounds"; }

// Loads the clip for the menu voice source, so callers give only the file name.
SoundInfo Voice(const std::string& file)
{
    return LoadSound(Sounds(), file.c_str(), SoundInfo::AudioSourceType::AudioSourceName_VoiceMenu);
}

// The profile's screens and their dialogs build with the dialogs' kit (see
// WindowLayout): parts hang by their centre from their parent's centre; their
// texts and pictures take no touches.

// The caption of a button made by the kit.
engine::ui::Text* CaptionOf(const engine::ui::Button& button)
{
    // The button must have a child of exactly this name that carries a text, because the result of
    // the search is used at once.
    return button.Owner()->Find("Caption")->GetComponent<engine::ui::Text>();
}

// A captioned button whose look follows ChangeButtonStates (pink, grey, white).
Ref<engine::ui::Button> StateButton(SceneObject& parent, const char* name, const char* caption,
                                    const LookKit::Layout& layout)
{
    // Starts pink with a light caption, which matches the pink state. The component beside the
    // button receives all four sprites and both caption colours, so that it can change the look
    // later without loading anything itself.
    auto button = Ref<engine::ui::Button>(kit.Press(parent, name, "Common/ButtonPink", caption, layout));
    auto* states = button->Owner()->AddComponent<ChangeButtonStates>();
    states->button = button;
    states->buttonImage = Ref<engine::ui::Image>(button->GetComponent<engine::ui::Image>());
    // The same text is handed to the component and coloured below, so later switches act on the
    // caption the player sees.
    auto* text = CaptionOf(*button);
    states->buttonText = Ref<engine::ui::Text>(text);
    states->whiteSprite = ShippedSprite("Common/ButtonWhite");
    states->pinkSprite = ShippedSprite("Common/ButtonPink");
    states->purpleSprite = ShippedSprite("Common/ButtonPurple");
    states->graySprite = ShippedSprite("Common/ButtonGray");
    states->whiteColor = kLight;
    states->brownColor = kBrown;
    text->SetColor(kLight);
    return button;
}

// A white captioned button of a screen (beside a pink one).
Ref<engine::ui::Button> PlainButton(SceneObject& parent, const char* name, const char* caption,
                                    const LookKit::Layout& layout)
{
    return Ref<engine::ui::Button>(kit.Press(parent, name, "Common/ButtonWhite", caption, layout));
}

// A select button of a dialog with the text it shows, and its hidden list control.
struct Select {
    Ref<engine::ui::Button> button;
    Ref<engine::ui::Text> text;
    Ref<engine::ui::Dropdown> dropdown;
};
// The button and the list control share one layout. Only the button is visible; the list sits on
// its own object, so hiding it leaves the button alone.
Select MakeSelect(SceneObject& panel, const char* name, const LookKit::Layout& layout)
{
    Select s;
    // The kit gets an empty caption here, and the text that will show the choice is added as a
    // separate child filling the box.
    auto* button = kit.Press(panel, std::string(name) + "SelectButton", "Profile/SelectBox", "", layout);
    s.button = Ref<engine::ui::Button>(button);
    // The caption, empty until a value is chosen.
    s.text =
        Ref<engine::ui::Text>(kit.Label(*button->Owner(), "Caption", "", kit.GetTheme().captionSize, LookKit::kFill));
    auto* list = kit.Area(panel, std::string(name) + "Dropdown", layout);
    s.dropdown = Ref<engine::ui::Dropdown>(list->Owner()->AddComponent<engine::ui::Dropdown>());
    // The dialogs choose through the system's picker, so the list control stays inactive but can
    // still be reached through its reference.
    list->Owner()->SetActive(false);
    return s;
}

// The pair at the foot of a dialog of `windowSize`: cancel on the left, OK (pink or grey) on the right.
void CancelAndOk(SceneObject& panel, Ref<engine::ui::Button>& cancel, Ref<engine::ui::Button>& ok, Vec2 windowSize)
{
    // Both buttons use the same foot position with opposite offsets, so they stay symmetric for
    // any window size.
    cancel = Button(panel, "CancelButton", "キャンセル", Foot(windowSize, -kRowOffset));
    // OK is a state button because a dialog may have to grey it while its input is incomplete;
    // cancel needs no such state and is a plain one.
    ok = StateButton(panel, "OkButton", "OK", Foot(windowSize, kRowOffset));
}

/* ------------------------------------------------------------ input dialogs */

constexpr Vec2 kInputWindow{880, 760};

// Registers one builder per window key. The outer lambdas capture nothing, so they may run long
// after this function has returned; sizes that differ from the input windows are therefore
// declared inside them.
void RegisterTemplates(engine::assets::ObjectTemplates& templates)
{
    templates.Register(kNicknameWindow, [](SceneObject& root) {
        Window<NicknameWindow>(root, kInputWindow, [](NicknameWindow& w, SceneObject& panel) {
            Heading(panel, kInputWindow, "ニックネーム");
            // The last argument is false here and true for the two password fields below. The
            // hint's ten characters repeat NicknameWindow::MaxLength by hand and have to follow it
            // if it changes.
            auto field = Entry(panel, "NicknameInputField", "10文字まで入力できます", 20, false);
            w.SetNicknameInputField(field.Get());
            // The live count beside the caption: red while the name is too long for OK.
            auto* counter = panel.AddComponent<ChackLetterCount>();
            // The counter watches the same field the window holds, so both see the same input.
            counter->inputField = field;
            counter->text = Ref<engine::ui::Text>(kit.Label(panel, "LetterCountText", "0/10", 30,
                                                            {.offset = {250, 100}, .size = {180, 50}},
                                                            engine::ui::Text::Anchor::MiddleRight));
            CancelAndOk(panel, w.cancelButton, w.okButton, kInputWindow);
        });
    });
    templates.Register(kPrefecturesWindow, [](SceneObject& root) {
        Window<PrefecturesWindow>(root, kInputWindow, [](PrefecturesWindow& w, SceneObject& panel) {
            Heading(panel, kInputWindow, "住まい");
            Label(panel, "Explanation", "お住まいの都道府県を選んでください", 34, {.offset = {0, 130}, .size = {800, 70}});
            // The name is a prefix: the parts become PrefecturesSelectButton and
            // PrefecturesDropdown.
            auto select = MakeSelect(panel, "Prefectures", {.offset = {0, 10}, .size = {560, 110}});
            w.prefecturesSelectButton = select.button;
            w.prefecturesSelectText = select.text;
            w.prefecturesDropdown = select.dropdown;
            CancelAndOk(panel, w.cancelButton, w.okButton, kInputWindow);
        });
    });
    templates.Register(kBirthdayWindow, [](SceneObject& root) {
        Window<BirthdayWindow>(root, kInputWindow, [](BirthdayWindow& w, SceneObject& panel) {
            Heading(panel, kInputWindow, "生年月");
            Label(panel, "Explanation", "生まれた年と月を選んでください", 34, {.offset = {0, 130}, .size = {800, 70}});
            // The year box spans -320 to 20 and the month box 90 to 330, which leaves a gap of 70
            // between them.
            auto year = MakeSelect(panel, "Year", {.offset = {-150, 10}, .size = {340, 110}});
            auto month = MakeSelect(panel, "Month", {.offset = {210, 10}, .size = {240, 110}});
            w.yearSelectButton = year.button;
            w.yearSelectText = year.text;
            w.yearDropdown = year.dropdown;
            w.monthSelectButton = month.button;
            w.monthSelectText = month.text;
            w.monthDropdown = month.dropdown;
            CancelAndOk(panel, w.cancelButton, w.okButton, kInputWindow);
        });
    });

    // The settings screen's windows.
    templates.Register(kPasswordSettingWindow, [](SceneObject& root) {
        const Vec2 size{880, 1080};
        // Filled by the lambda below and used after Window has returned. That works only because
        // the lambda runs during the call; a deferred call would leave it null where the entry
        // fields are made.
        SceneObject* windowPanel = nullptr;
        // Captures by reference because it writes the panel pointer back to the local above.
        auto& window = Window<PasswordSettingWindow>(root, size, [&](PasswordSettingWindow& w, SceneObject& panel) {
            windowPanel = &panel;
            Heading(panel, size, "引き継ぎ設定");
            Label(panel, "Explanation", "別の端末に引き継ぐためのパスワードを\n8〜16文字で設定してください", 32,
                  {.offset = {0, 300}, .size = {800, 120}});
            CancelAndOk(panel, w.cancelButton, w.okButton, size);
        });
        // The component with the password logic sits on the root beside the window, while its
        // fields and texts hang from the panel.
        auto* panel = root.AddComponent<TakeoverSetting>();
        panel->passwordInputField = Entry(*windowPanel, "PasswordInputField", "パスワード", 90, true);
        panel->reEnterPasswordInputField = Entry(*windowPanel, "ReEnterPasswordInputField", "パスワード（確認）", -150, true);
        // The limit comes from the component itself. The counters' starting text of 0/16 and the
        // range in the explanation are written by hand and have to agree with it.
        for (auto* field : {panel->passwordInputField.Get(), panel->reEnterPasswordInputField.Get()})
            field->SetCharacterLimit(panel->passwordMaxLength);
        // Each counter hangs 80 above its own field: 170 over the field at 90, and -70 over the
        // one at -150.
        panel->passwordCountText = Ref<engine::ui::Text>(kit.Label(*windowPanel, "PasswordCountText", "0/16", 30,
                                                                   {.offset = {250, 170}, .size = {180, 50}},
                                                                   engine::ui::Text::Anchor::MiddleRight));
        panel->reEnterPasswordCountText = Ref<engine::ui::Text>(kit.Label(*windowPanel, "ReEnterPasswordCountText", "0/16", 30,
                                                                          {.offset = {250, -70}, .size = {180, 50}},
                                                                          engine::ui::Text::Anchor::MiddleRight));
        // Placed under the second field, in the alert colour, to tell the player why the two
        // entries do not pass.
        panel->mismatchText = Ref<engine::ui::Text>(kit.Label(*windowPanel, "MismatchText", "パスワードが一致しません", 30,
                                                              {.offset = {0, -260}, .size = {640, 50}},
                                                              kAlert, engine::ui::Text::Anchor::MiddleCenter));
        // Shares the window's OK button, so this has to come after the Window call that creates
        // it.
        panel->okButton = window.okButton;
    });
    templates.Register(kSettingsCompletionWindow, [](SceneObject& root) {
        const Vec2 size{880, 640};
        Window<SettingsCompletionWindow>(root, size, [&](SettingsCompletionWindow& w, SceneObject& panel) {
            // The title and the explanation start empty because one template serves several
            // messages: both the password window's opener and the player id copy are given this
            // key.
            w.titleText = Heading(panel, size, "");
            w.explanationText = Label(panel, "Explanation", "", 38, {.offset = {0, 20}, .size = {800, 260}});
            // There is nothing to cancel, so the single button is centred with an offset of 0.
            w.okButton = Button(panel, "OkButton", "OK", Foot(size, 0, 100));
        });
    });
}

/* ------------------------------------------------------------ the profile screen */

// One value row: its caption, the button over the row with the value, the
// edit mark and the line beneath.
EditProfile::EditItems Row(SceneObject& parent, const char* name, const char* caption, float y)
{
    // The caption hangs from the screen, not from the button. The button reaches 50 above y and
    // the caption starts at y + 53, so the two do not overlap.
    kit.Label(parent, (std::string(name) + "Caption").c_str(), caption, 34,
              {.offset = {-70, y + 78}, .size = {800, 50}}, kBrown, engine::ui::Text::Anchor::MiddleLeft);
    EditProfile::EditItems row;
    // The button covers the whole row, so a tap anywhere on it counts, not only one on the value
    // or the mark.
    row.button = Ref<engine::ui::Button>(
        kit.Press(parent, std::string(name) + "Button", "", "", {.offset = {0, y}, .size = {860, 100}}));
    // Only the button's own picture becomes transparent; the value, the mark and the line are
    // children with pictures of their own and stay visible.
    row.button->GetComponent<engine::ui::Image>()->SetColor(engine::Color::Clear());
    // From here on the offsets count from the centre of the button, so the parts follow the row
    // whatever its y is.
    auto& button = *row.button->Owner();
    row.text = Ref<engine::ui::Text>(kit.Label(button, "Text", "", 46,
                                               {.offset = {-20, 0}, .size = {800, 90}},
                                               engine::ui::Text::Anchor::MiddleLeft));
    row.text->SetSupportRichText(false);  // the player's own nickname, drawn as typed
    // The mark has its own object, which lets the screen hide it in view mode without touching the
    // value.
    row.editImage = Ref<engine::ui::Image>(kit.Picture(button, "EditMark", "Profile/EditMark",
                                                       {.offset = {390, 0}, .size = {56, 56}}));
    // The sprite given here is just a start; SetAppearanceDuringEditing replaces it with the
    // editable or the fixed line.
    row.lineImage = Ref<engine::ui::Image>(kit.Picture(button, "Line", "Profile/EditLine",
                                                       {.offset = {0, -52}, .size = {860, 6}}));
    return row;
}

// The confirmation: the three values, and the cat who speaks.
SceneObject* BuildConfirmationTemplate(engine::Scene& scene)
{
    // Unlike the windows registered by key, this one is built as an object within the profile
    // scene, and the opener gets a reference to it.
    const Vec2 size{880, 1060};
    auto* root = scene.CreateObject("EditConfirmationWindow");
    Window<EditConfirmationWindow>(*root, size, [&](EditConfirmationWindow& w, SceneObject& panel) {
        Heading(panel, size, "確認");
        Label(panel, "Question", "この内容でよろしいですか？", 38, {.offset = {0, 330}, .size = {800, 70}});
        // Makes one caption with its value and returns the value's text. The caption stands 50
        // above the value, and the calls below step down by 150, from 190 to 40 to -110.
        auto pair = [&](const char* name, const char* caption, float y) {
            kit.Label(panel, (std::string(name) + "Caption").c_str(), caption, 30,
                      {.offset = {0, y + 50}, .size = {680, 44}}, engine::ui::Text::Anchor::MiddleLeft);
            auto value = Ref<engine::ui::Text>(kit.Label(panel, (std::string(name) + "Text").c_str(), "", 42,
                                                         {.offset = {0, y}, .size = {680, 64}},
                                                         engine::ui::Text::Anchor::MiddleLeft));
            value->SetSupportRichText(false);  // values as the player gave them
            return value;
        };
        w.nicknameText = pair("Nickname", "ニックネーム", 190);
        w.prefecturesText = pair("Prefectures", "住まい", 40);
        w.birthdayText = pair("Birthday", "生年月", -110);
        CancelAndOk(panel, w.cancelButton, w.okButton, size);
        // Indexed by the loop below, so CharacterCount must not exceed the five names. Position in
        // the list also picks the files: the first name gets the three clips ending in _0, the
        // last those ending in _4.
        const char* names[] = {"Tove", "Orla", "Nanse", "Pell", "Kelda"};
        for (int i = 0; i < EditConfirmationWindow::CharacterCount; ++i) {
            auto& voices = w.characterVoices[static_cast<size_t>(i)];
            const std::string n = std::to_string(i);
            voices.name = names[i];
            voices.windowDisplay = Voice("voice_profile_confirm_" + n + ".wav");
            voices.yes = Voice("voice_profile_yes_" + n + ".wav");
            voices.no = Voice("voice_profile_no_" + n + ".wav");
        }
    });
    // The object only serves as a pattern, so it is switched off and stays out of sight in the
    // scene.
    root->SetActive(false);
    return root;
}

// Lays out the visible parts for both modes at once. Which of them show is decided later by
// UserRegistration or Initialize, so nothing here depends on the mode.
void BuildProfileScene(engine::Scene& scene)
{
    auto* canvas = engine::ui::CreateRootCanvas(scene, "ProfileCanvas", 0);
    auto& ground = *canvas->Owner();
    kit.Picture(ground, "Background", "", LookKit::kFill, {0.99f, 0.94f, 0.96f, 1}, true);
    kit.Label(ground, "Title", "プロフィール", 64, {.offset = {0, 800}, .size = {900, 110}});

    auto* root = scene.CreateObject("Profile");
    // The three components share one object and refer to each other, so all of them are added
    // before any link is set.
    auto* profile = root->AddComponent<Profile>();
    auto* screen = root->AddComponent<EditProfile>();
    auto* opener = root->AddComponent<EditProfileWindow>();
    profile->editProfile = Ref<EditProfile>(screen);
    profile->canvas = Ref<engine::ui::Canvas>(canvas);
    profile->homeBgms = LoadHomeBgms(Sounds());

    // The instruction text is a child of the band, so switching the band's object off hides the
    // text with it.
    auto* band = kit.Picture(ground, "Band", "Profile/Band", {.offset = {0, 640}, .size = {1080, 110}});
    screen->bandImage = Ref<engine::ui::Image>(band);
    screen->bandText = Ref<engine::ui::Text>(kit.Label(*band->Owner(), "BandText", "", 38,
                                                       {.offset = {0, 0}, .size = {1000, 100}},
                                                       kLight, engine::ui::Text::Anchor::MiddleCenter));

    // Groups the caption and the number under one object, which registration mode hides as a whole
    // because a new player has no number yet.
    auto* number = kit.Area(ground, "NumberObj", {.offset = {-40, 500}, .size = {860, 80}});
    kit.Label(*number->Owner(), "NumberCaption", "会員番号", 34,
              {.offset = {-240, 0}, .size = {380, 70}}, kBrown, engine::ui::Text::Anchor::MiddleLeft);
    screen->numberText = Ref<engine::ui::Text>(kit.Label(*number->Owner(), "NumberText", "", 44,
                                                         {.offset = {210, 0}, .size = {520, 70}},
                                                         engine::ui::Text::Anchor::MiddleRight));
    screen->numberObj = Ref<SceneObject>(number->Owner());

    // The rows stand 220 apart, which leaves room for each row's caption above its button.
    screen->nicknameItems = Row(ground, "Nickname", "ニックネーム", 300);
    screen->prefecturesItems = Row(ground, "Prefectures", "住まい", 80);
    screen->birthdayItems = Row(ground, "Birthday", "生年月", -140);
    // The order is fixed by the reader: the first sprite is for an editable row, the second for a
    // fixed one.
    screen->editLineSprite = {ShippedSprite("Profile/EditLine"), ShippedSprite("Profile/FixedLine")};

    const float buttonsY = -560;
    // One pair at a time shows: white on the left, pink on the right.
    const LookKit::Layout left{.offset = {-240, buttonsY}, .size = kWide};
    // With a width of 440 the left button spans -460 to -20 and the right one 20 to 460, a gap of
    // 40 in the middle.
    const LookKit::Layout right{.offset = {240, buttonsY}, .size = kWide};
    // The pair for registration. It uses the same two places as the view and edit pairs below,
    // which is why the mode methods must hide the others.
    screen->goToTitleButton = PlainButton(ground, "GoToTitleButton", "タイトルへ", left);
    screen->userRegistrationButton = StateButton(ground, "UserRegistrationButton", "登録する", right);
    // Stands alone in the centre and overlaps both places, so it may show only once the
    // registration pair is gone.
    screen->userRegistrationCompleteButton =
        StateButton(ground, "UserRegistrationCompleteButton", "はじめる", {.offset = {0, buttonsY}, .size = {560, 140}});
    // The pair for viewing the profile; the next two buttons replace it in edit mode.
    screen->closeButton = PlainButton(ground, "CloseButton", "閉じる", left);
    screen->editButton = StateButton(ground, "EditButton", "編集する", right);
    screen->canselButton = PlainButton(ground, "CanselButton", "キャンセル", left);
    screen->okButton = StateButton(ground, "OkButton", "OK", right);
    // Leaving the profile: back to the home screen.
    screen->closeButton->OnClick().Add([profile = Ref<Profile>(profile)] {
        if (auto* p = profile.Get()) p->OnClickCloseSound();
        // Outside the check above, so the way home works even when the profile component no longer
        // exists.
        Common::LoadScene("Home", true, true);
    });
    // EditProfile asks this reference for the mode. Left unset, NewPlay would answer false and the
    // registration rules would not apply.
    screen->profile = Ref<Profile>(profile);
    screen->editProfileWindow = Ref<EditProfileWindow>(opener);

    // The opener gets links to both components: the dialogs need the mode as well as the rows and
    // values they change.
    opener->profile = Ref<Profile>(profile);
    opener->editProfile = Ref<EditProfile>(screen);
    // These three are keys of registered templates, whereas the confirmation below is a reference
    // to an object in this scene.
    opener->nicknameWindowTemplate = kNicknameWindow;
    opener->prefecturesWindowTemplate = kPrefecturesWindow;
    opener->birthdayWindowTemplate = kBirthdayWindow;
    opener->editConfirmationWindowTemplate = Ref<SceneObject>(BuildConfirmationTemplate(scene));
}

/* ------------------------------------------------------------ the settings screen */

constexpr float kLabelX = -285;
// Steppers are placed at a pitch of 110 or more, so neighbouring buttons of this width keep a gap
// of at least 14.
constexpr Vec2 kStep{96, 96};

engine::ui::Button* StepButton(SceneObject& parent, const char* name, const char* caption, Vec2 at)
{
    auto* button = kit.Press(parent, name, "Common/ButtonPink", caption, {.offset = at, .size = kStep});
    // The caption is recoloured to stand out on the pink sprite.
    CaptionOf(*button)->SetColor(kLight);
    return button;
}

void RowLabel(SceneObject& parent, const char* name, const char* caption, float y)
{
    // A width of 290 around -285 puts the left edge of every settings label at -430, so the
    // captions line up down the screen.
    kit.Label(parent, name, caption, 36,
              {.offset = {kLabelX, y}, .size = {290, 80}}, kBrown, engine::ui::Text::Anchor::MiddleLeft);
}

Ref<engine::ui::Text> ValueText(SceneObject& parent, const char* name, Vec2 at, float width = 100)
{
    // Empty at first; the component that owns the setting writes the number.
    return Ref<engine::ui::Text>(kit.Label(parent, name, "", 44, {.offset = at, .size = {width, 80}}));
}

// Builds minus, bar, number and plus for one volume and returns the component that drives them.
// Its range and current value are not set here; the caller stores the result in the settings
// panel.
SettingItemAdjustment* VolumeRow(SceneObject& parent, const char* name, const char* caption, float y)
{
    RowLabel(parent, (std::string(name) + "Label").c_str(), caption, y);
    // The area sits at x 0 with only its height set, so the children's x offsets are also screen
    // positions and match the rows built without this helper.
    auto* row = kit.Area(parent, name, {.offset = {0, y}});
    auto* stepper = row->Owner()->AddComponent<SettingItemAdjustment>();
    stepper->minusButton = Ref<engine::ui::Button>(StepButton(*row->Owner(), "MinusButton", "−", {-110, 0}));
    // The bar spans -30 to 210, the number 220 to 320 and the plus button 332 to 428, so the parts
    // stand side by side without touching.
    auto* track = kit.Picture(*row->Owner(), "Track", "Settings/SliderTrack", {.offset = {90, 0}, .size = {240, 24}});
    auto* slider = track->Owner()->AddComponent<engine::ui::Slider>();
    slider->SetWholeNumbers(true);
    slider->SetInteractable(false);  // it shows the value; the buttons change it
    // A child of the track, so the filled part is measured against the track's own width.
    auto* fill = kit.Picture(*track->Owner(), "Fill", "Settings/SliderFill", LookKit::kFill);
    slider->SetFillRect(fill->GetComponent<RectTransform>());
    stepper->valueSlider = Ref<engine::ui::Slider>(slider);
    stepper->valueText = ValueText(*row->Owner(), "ValueText", {270, 0});
    stepper->plusButton = Ref<engine::ui::Button>(StepButton(*row->Owner(), "PlusButton", "＋", {380, 0}));
    // The stepper holds both looks so that it can turn a button grey and pink again.
    stepper->pinkSprite = ShippedSprite("Common/ButtonPink");
    stepper->graySprite = ShippedSprite("Common/ButtonGray");
    return stepper;
}

// The switch: a track with its knob, moved by "On" between "OffIdle" and "OnIdle".
std::shared_ptr<const engine::AnimatorController> SwitchController()
{
    using engine::AnimatedProperty;
    // Four states form a ring: off, turning on, on, turning off. The names in the curves are those
    // of the child objects made in Switch and have to be changed together with them.
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddBool("On");
    auto& base = c->AddLayer("Base Layer");
    // An idle state has a single key per curve, so it simply holds the knob at -42 and keeps the
    // lit track off.
    base.AddState("OffIdle", 1.0, true)
        .Curve(AnimatedProperty::PositionX, {{0, -42}}, "Knob")
        .Curve(AnimatedProperty::Active, {{0, 0}}, "OnTrack");
    // The lit track is on from the first key, so the colour changes at once while the knob still
    // travels from -42 to 42.
    base.AddState("TurnOn", 0.15)
        .Curve(AnimatedProperty::PositionX, {{0, -42}, {1, 42}}, "Knob")
        .Curve(AnimatedProperty::Active, {{0, 1}}, "OnTrack");
    base.AddState("OnIdle", 1.0, true)
        .Curve(AnimatedProperty::PositionX, {{0, 42}}, "Knob")
        .Curve(AnimatedProperty::Active, {{0, 1}}, "OnTrack");
    // The mirror image: the lit track goes off first, then the knob slides back over the dark one.
    base.AddState("TurnOff", 0.15)
        .Curve(AnimatedProperty::PositionX, {{0, 42}, {1, -42}}, "Knob")
        .Curve(AnimatedProperty::Active, {{0, 0}}, "OnTrack");
    base.AddTransition("OffIdle", "TurnOn").When("On");
    // The moving states leave by time alone and ignore the flag. If On is set and cleared during
    // the move, the knob first reaches OnIdle, and from there the cleared flag starts TurnOff.
    base.AddTransition("TurnOn", "OnIdle").AtExitTime();
    base.AddTransition("OnIdle", "TurnOff").When("On", engine::AnimatorCondition::Mode::IfNot);
    base.AddTransition("TurnOff", "OffIdle").AtExitTime();
    return c;
}
const engine::ShippedController kSwitchController{"Profile/Switch", SwitchController};

PushNotificationSettings* Switch(SceneObject& parent, float y)
{
    RowLabel(parent, "PushNotificationLabel", "プッシュ通知", y);
    // The button's own picture is the dark track; the lit one is a child of the same size that
    // covers it when active.
    auto* button =
        kit.Press(parent, "PushNotificationSwitch", "Settings/SwitchOff", "", {.offset = {260, y}, .size = {180, 84}});
    auto* on = kit.Picture(*button->Owner(), "OnTrack", "Settings/SwitchOn", {.offset = {0, 0}, .size = {180, 84}});
    // Starts hidden, with the knob at -42 below, which is exactly the OffIdle pose, so nothing
    // jumps when the animator takes over.
    on->Owner()->SetActive(false);
    kit.Picture(*button->Owner(), "Knob", "Settings/SwitchKnob", {.offset = {-42, 0}, .size = {72, 72}});
    // The animator has to sit on the button's object, because the curves address OnTrack and Knob
    // as its children.
    auto* animator = button->Owner()->AddComponent<engine::Animator>();
    animator->SetController(kSwitchController.Get());
    auto* widget = button->Owner()->AddComponent<PushNotificationSettings>();
    widget->pushNotificationAnimator = Ref<engine::Animator>(animator);
    // The widget is held by reference and checked at the click, so a press after it is gone has no
    // effect.
    button->OnClick().Add([widget = Ref<PushNotificationSettings>(widget)] {
        if (auto* w = widget.Get()) w->SwitchPushNotifications();
    });
    return widget;
}

// Lays out the settings rows from top to bottom and gives each row's component to the panel, which
// reaches them only through these fields.
void BuildSettingsScene(engine::Scene& scene)
{
    // Beneath the menu frame (header and footer), which this screen shows.
    auto* canvas = engine::ui::CreateRootCanvas(scene, "SettingsCanvas", 0);
    auto& ground = *canvas->Owner();
    kit.Picture(ground, "Background", "", LookKit::kFill, {0.93f, 0.95f, 0.98f, 1}, true);
    kit.Label(ground, "Title", "設定", 56, {.offset = {0, 690}, .size = {900, 90}});
    kit.Picture(ground, "Panel", "Settings/Panel", {.offset = {0, 0}, .size = {1000, 1260}});

    auto* root = scene.CreateObject("Settings");
    auto* panel = root->AddComponent<GameSettings>();
    auto* window = root->AddComponent<SettingWindow>();
    // The windows are named by key, so RegisterTemplates must have run before one of them is
    // opened.
    window->passwordSettingWindowTemplate.key = kPasswordSettingWindow;
    window->settingsCompletionWindowTemplate.key = kSettingsCompletionWindow;

    kit.Label(ground, "SoundHeading", "サウンド", 40, {.offset = {0, 560}, .size = {900, 70}});
    // The three volume rows differ only in name, caption and height, at steps of 110.
    panel->bgmVolumeAdjustment = Ref<SettingItemAdjustment>(VolumeRow(ground, "BgmVolume", "BGM", 460));
    panel->seVolumeAdjustment = Ref<SettingItemAdjustment>(VolumeRow(ground, "SeVolume", "SE", 350));
    panel->voiceVolumeAdjustment = Ref<SettingItemAdjustment>(VolumeRow(ground, "VoiceVolume", "ボイス", 240));

    kit.Label(ground, "LiveHeading", "ライブ", 40, {.offset = {0, 130}, .size = {900, 70}});
    RowLabel(ground, "NotesSpeedLabel", "ノーツスピード", 30);
    auto* speedRow = kit.Area(ground, "NotesSpeed", {.offset = {0, 30}});
    auto* speed = speedRow->Owner()->AddComponent<NotesSpeedAdjustment>();
    // This row has no bar, so the minus button moves right to 160 and stands next to the number,
    // while number and plus keep the columns of the volume rows.
    speed->minusButton = Ref<engine::ui::Button>(StepButton(*speedRow->Owner(), "MinusButton", "−", {160, 0}));
    speed->valueText = ValueText(*speedRow->Owner(), "ValueText", {270, 0});
    speed->plusButton = Ref<engine::ui::Button>(StepButton(*speedRow->Owner(), "PlusButton", "＋", {380, 0}));
    speed->pinkSprite = ShippedSprite("Common/ButtonPink");
    speed->graySprite = ShippedSprite("Common/ButtonGray");
    panel->notesSpeedAdjustment = Ref<NotesSpeedAdjustment>(speed);

    RowLabel(ground, "TimingLabel", "タイミング", -80);
    auto* timingRow = kit.Area(ground, "Timing", {.offset = {0, -80}});
    auto* timing = timingRow->Owner()->AddComponent<TimingAdjustment>();
    // Index 0 is the single step and index 1 the step of ten, for minus and plus alike. The order
    // on screen differs: the steps of ten are on the outside, at -60 and 380.
    timing->minusButton[1] = Ref<engine::ui::Button>(StepButton(*timingRow->Owner(), "MinusTenButton", "−10", {-60, 0}));
    timing->minusButton[0] = Ref<engine::ui::Button>(StepButton(*timingRow->Owner(), "MinusButton", "−", {50, 0}));
    // Slightly wider than the default: it spans 105 to 215, between the minus button ending at 98
    // and the plus button starting at 222.
    timing->valueText = ValueText(*timingRow->Owner(), "ValueText", {160, 0}, 110);
    timing->plusButton[0] = Ref<engine::ui::Button>(StepButton(*timingRow->Owner(), "PlusButton", "＋", {270, 0}));
    timing->plusButton[1] = Ref<engine::ui::Button>(StepButton(*timingRow->Owner(), "PlusTenButton", "＋10", {380, 0}));
    timing->pinkSprite = ShippedSprite("Common/ButtonPink");
    timing->graySprite = ShippedSprite("Common/ButtonGray");
    panel->timingAdjustment = Ref<TimingAdjustment>(timing);

    kit.Label(ground, "OtherHeading", "その他", 40, {.offset = {0, -190}, .size = {900, 70}});
    panel->pushNotificationSettings = Ref<PushNotificationSettings>(Switch(ground, -290));

    RowLabel(ground, "PlayerIdLabel", "プレイヤーID", -400);
    auto* copy = root->AddComponent<PlayerIdCopy>();
    // The copy button reports through the same completion window as the password setting.
    copy->settingsCompletionWindowTemplate.key = kSettingsCompletionWindow;
    // The id ends at 240 and the copy button begins at 265, so a right-aligned id stays beside its
    // button.
    copy->playerIdText = Ref<engine::ui::Text>(kit.Label(ground, "PlayerIdText", "", 40,
                                                         {.offset = {90, -400}, .size = {300, 80}},
                                                         engine::ui::Text::Anchor::MiddleRight));
    copy->playerIdCopyButton =
        PlainButton(ground, "PlayerIdCopyButton", "コピー", {.offset = {350, -400}, .size = {170, 90}});

    auto password =
        StateButton(ground, "PasswordSettingButton", "引き継ぎパスワード設定", {.offset = {0, -530}, .size = {640, 120}});

    // The two check sounds are loaded for different sources, menu effects and menu voice, so that
    // each is heard through the source its setting concerns.
    panel->volumeConfirmationSE = LoadSound(Sounds(), "se_volume_check.wav", SoundInfo::AudioSourceType::AudioSourceName_SeMenu);
    panel->volumeConfirmationVoice = Voice("voice_volume_check.wav");

    // Added last because it ties together the window opener, the panel, the canvas and the
    // password button, which all have to exist by now.
    auto* settings = root->AddComponent<Settings>();
    settings->settingWindow = Ref<SettingWindow>(window);
    settings->gameSettings = Ref<GameSettings>(panel);
    settings->canvas = Ref<engine::ui::Canvas>(canvas);
    settings->passwordSettingButton = password;
    settings->homeBgms = LoadHomeBgms(Sounds());
}

}  // namespace

std::vector<Utilities::SceneGroup> Groups()
{
    using Utilities::SceneRef;
    // UserRegist and Profile lead to the same scene. The group name does not choose the mode;
    // Profile::Awake does so from the player's state.
    return {
        {"UserRegist", {SceneRef{kProfileScenePath, "", false}}},
        {"Profile", {SceneRef{kProfileScenePath, "", false}}},
        {"Settings", {SceneRef{kSettingsScenePath, "", false}}},
    };
}

void Register(engine::SceneManager& scenes)
{
    // Registered along with the scenes because the screens refer to most of their windows only by
    // key.
    RegisterTemplates(engine::assets::ObjectTemplates::Shared());
    scenes.Register(kProfileScenePath, BuildProfileScene);
    scenes.Register(kSettingsScenePath, BuildSettingsScene);
}

}  // namespace ProfileScenes
