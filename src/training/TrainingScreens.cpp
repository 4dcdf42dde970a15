/*
 * Builds the object trees of the training select and training result screens in code, with the
 * window, button, icon and tutorial templates they use. The two Register functions at the end hand
 * the builders over under template keys and scene paths. A builder adds a component, makes its
 * pictures, labels and buttons, and stores them in the component's Ref fields, which is how the
 * screen logic reaches its parts. Status types 0 to 4 index the colours, names, gauge rows and
 * template keys alike, so those orders have to stay in step.
 */
#include "training/TrainingScreens.h"
#include "training/TrainingAnimations.h"

#include <array>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "frame/CommonWindowAnimation.h"
#include "frame/TutorialWindow.h"
#include "training/NextQuotaJudgment.h"
#include "training/ScoreMeter.h"
#include "training/StatusCheck.h"
#include "training/TrainingNextQuota.h"
#include "training/TrainingResult.h"
#include "training/TrainingScenes.h"
#include "training/TrainingLook.h"
#include "training/TrainingSelect.h"
#include "ui/MenuRoot.h"
#include "ui/audio/CommonSoundFiles.h"

namespace Training {
namespace {

using engine::SceneObject;
using engine::Vec2;
namespace ui = engine::ui;

// The status colours by status type: vocal, performance, teamwork, mental, intelligence.
const engine::Color kStatusColors[] = {{1, 0.45f, 0.6f, 1}, {1, 0.65f, 0.25f, 1}, {0.4f, 0.8f, 0.45f, 1},
                                       {0.45f, 0.6f, 1, 1}, {0.7f, 0.5f, 0.95f, 1}};
// Same index as kStatusColors: StatusGauges reads both with one k, so a status added or moved in
// one array has to change in the other too.
const char* const kStatusNames[] = {"ボーカル", "パフォーマンス", "チームワーク", "メンタル", "インテリジェンス"};

// The shipped sounds of the two screens (made by tools/sounds).
std::filesystem::path Sounds() { return engine::Application::StreamingAssetsPath() / "sounds"; }

// Ties a file name below the sounds folder to the audio pool it plays in, so callers give a bare
// name such as "se_training_skip.wav".
SoundInfo Sound(const std::string& file, SoundInfo::AudioSourceType pool) { return LoadSound(Sounds(), file.c_str(), pool); }

// One sound per cat: "<stem>_0.wav" .. "<stem>_4.wav".
std::array<SoundInfo, 5> CatVoices(const std::string& stem)
{
    std::array<SoundInfo, 5> voices;
    // The array's size sets the number of files asked for, so a stem needs exactly the suffixes 0
    // to 4.
    for (size_t i = 0; i < voices.size(); ++i)
        voices[i] = Sound(stem + "_" + std::to_string(i) + ".wav", SoundInfo::AudioSourceType::AudioSourceName_VoiceMenu);
    return voices;
}

// A gauge is a slider used for display only: the dark picture is its track, and the child handed
// to SetFillRect is the coloured part that follows the value. It is made non-interactable so that
// a drag by the player can't change a status.
ui::Slider* Gauge(SceneObject& parent, const char* name, const LookKit::Layout& layout, engine::Color fill)
{
    auto* object = kit.Picture(parent, name, "", layout, {0.2f, 0.2f, 0.25f, 1})->Owner();
    auto* slider = object->AddComponent<ui::Slider>();
    slider->SetInteractable(false);
    slider->SetFillRect(kit.Picture(*object, "Fill", "", LookKit::kFill, fill)->GetRectTransform());
    return slider;
}

// Five gauges, one row per status, under `parent`.
std::vector<StatusGaugeInfo> StatusGauges(SceneObject& parent, float top, bool withSub, std::vector<ui::CanvasGroup*>* groups)
{
    // Row k is centred at top - 110 * k and is 100 high, which leaves a gap of 10. With top = 560
    // the rows sit at 560, 450, 340, 230 and 120; with the result screen's 380 they end at -60.
    // The returned order is the status order, and callers index by it.
    std::vector<StatusGaugeInfo> out;
    for (int k = 0; k < 5; ++k) {
        auto* row = kit.Area(parent, std::string("Status") + std::to_string(k), {.offset = {0, top - 110.0f * static_cast<float>(k)}, .size = {800, 100}});
        // Groups are optional: the result screen passes a vector to get one CanvasGroup per row,
        // in row order, while the status window passes null and its rows carry none.
        if (groups) groups->push_back(row->Owner()->AddComponent<ui::CanvasGroup>());
        StatusGaugeInfo info;
        info.root = engine::Ref<SceneObject>(row->Owner());
        info.statusName = kStatusNames[k];
        const LookKit::Layout name{.offset = {-270, 0}, .size = {260, 80}}, gauge{.offset = {170, 0}, .size = {380, 40}};
        // The grey and the coloured name plate share one layout, and the coloured one starts
        // inactive. A row therefore begins in its "off" look and is switched by toggling objects,
        // not by recolouring.
        auto* off = kit.Picture(*row->Owner(), "NameOff", "", name, {0.75f, 0.75f, 0.78f, 1});
        auto* on = kit.Picture(*row->Owner(), "NameOn", "", name, kStatusColors[k]);
        on->Owner()->SetActive(false);
        kit.Label(*row->Owner(), "Name", kStatusNames[k], 30, name);
        info.nameImageOff = engine::Ref<ui::Image>(off);
        info.nameImageOn = engine::Ref<ui::Image>(on);
        info.lvValueText = engine::Ref<ui::Text>(kit.Label(*row->Owner(), "Level", "1", 40, {.offset = {-90, 0}, .size = {80, 80}}));
        // Sub and main gauge lie on the same rectangle, and the sub gauge is created first so that
        // it comes before the main one among the row's children. Without withSub the subGauge ref
        // stays empty, so code shared by both screens must not count on it.
        if (withSub) info.subGauge = engine::Ref<ui::Slider>(Gauge(*row->Owner(), "SubGauge", gauge, {1, 1, 1, 0.7f}));
        info.mainGauge = engine::Ref<ui::Slider>(Gauge(*row->Owner(), "MainGauge", gauge, kStatusColors[k]));
        out.push_back(info);
    }
    return out;
}

// Makes one selectable training row. The status fixes only the background colour; the picture and
// name are left empty because TrainingButtonCreator::Create fills them on each instance.
void ButtonTemplate(SceneObject& root, int status)
{
    kit.Place(root.AddComponent<ui::RectTransform>(), {.size = {860, 170}});
    root.AddComponent<ui::Image>()->SetColor(kStatusColors[status]);
    // The button has to be on the same object as TrainingSelectButton, whose Start looks it up
    // with GetComponent and would otherwise hook up no click.
    root.AddComponent<ui::Button>();
    auto* part = root.AddComponent<TrainingSelectButton>();
    part->gameImage = engine::Ref<ui::Image>(kit.Picture(root, "GameImage", "", {.offset = {-330, 0}, .size = {140, 140}}));
    part->nameText = engine::Ref<ui::Text>(kit.Label(root, "Name", "", 40, {.offset = {60, 0}, .size = {560, 100}}));
    auto* mark = kit.Picture(root, "RecommendedMark", "", {.offset = {340, 50}, .size = {150, 50}}, {1, 0.9f, 0.2f, 1})->Owner();
    kit.Label(*mark, "Label", "おすすめ", 30, LookKit::kFill);
    // Hidden by default, so an instance shows the mark only once CreatePlayableGameButton finds
    // its id among the recommended ones.
    mark->SetActive(false);
    part->recommendedMark = engine::Ref<SceneObject>(mark);
}

// The picture-and-name tile of a training, coloured by status like the button but with no Button
// component, so it takes no clicks of its own. Both texts and picture start empty for whoever
// instantiates it.
void IconTemplate(SceneObject& root, int status)
{
    kit.Place(root.AddComponent<ui::RectTransform>(), {.size = {300, 340}});
    root.AddComponent<ui::Image>()->SetColor(kStatusColors[status]);
    auto* icon = root.AddComponent<TrainingIcon>();
    icon->gameImage = engine::Ref<ui::Image>(kit.Picture(root, "GameImage", "", {.offset = {0, 40}, .size = {240, 240}}));
    icon->gameName = engine::Ref<ui::Text>(kit.Label(root, "GameName", "", 40, {.offset = {0, -140}, .size = {300, 60}}));
}

// Gives a window its opening and closing motion: an Animator with the common controller, and the
// CommonWindowAnimation that drives it through windowAnimator. Both sit on the window's root, so
// the whole window moves as one.
CommonWindowAnimation* Animation(SceneObject& window)
{
    auto* animator = window.AddComponent<engine::Animator>();
    animator->SetController(CommonWindowAnimation::MakeController(0.2, 0.2));
    auto* animation = window.AddComponent<CommonWindowAnimation>();
    animation->windowAnimator = engine::Ref<engine::Animator>(animator);
    return animation;
}

// A window's root covers the dialog layer; its panel is its first child.
void WindowRoot(SceneObject& root, Vec2 panelSize)
{
    // Call this before adding anything else to a window root: it supplies the root's
    // RectTransform, and the panel keeps its place as first child only if no other child was made
    // earlier.
    kit.Place(root.AddComponent<ui::RectTransform>(), LookKit::kFill);
    kit.Picture(root, "Panel", "", {.size = panelSize}, {1, 0.97f, 0.98f, 1});
}

// Lays out the status window from top to bottom: title, five gauges, next quota, recommended
// trainings and the close button. The three helper components are stored in the window's refs,
// since they are spread over the root and the NextQuota child.
void StatusWindowTemplate(SceneObject& root)
{
    WindowRoot(root, {960, 1500});
    auto* window = root.AddComponent<StatusWindow>();
    window->windowAnimation = engine::Ref<CommonWindowAnimation>(Animation(root));
    kit.Label(root, "Title", "ステータス", 40, {.offset = {0, 690}, .size = {600, 90}});
    auto* gauges = root.AddComponent<StatusCheckGaugeSettings>();
    gauges->statusGaugeInfos = StatusGauges(root, 560, false, nullptr);
    window->statusCheckGaugeSettings = engine::Ref<StatusCheckGaugeSettings>(gauges);
    auto* quotaRoot = kit.Area(root, "NextQuota", {.offset = {0, -20}, .size = {860, 160}})->Owner();
    auto* quota = quotaRoot->AddComponent<TrainingNextQuota>();
    auto* next = kit.Area(*quotaRoot, "NextStatus", LookKit::kFill)->Owner();
    kit.Label(*next, "Caption", "次の目標", 40, {.offset = {0, 55}, .size = {600, 50}});
    // One level text per status, in status order. The centres run -340, -170, 0, 170 and 340, and
    // a width of 150 leaves 20 between neighbours inside the 860 wide area.
    for (int k = 0; k < 5; ++k)
        quota->levelTexts[static_cast<size_t>(k)] = engine::Ref<ui::Text>(kit.Label(
            *next, std::string("Level") + std::to_string(k), "-", 40, {.offset = {-340.0f + 170.0f * static_cast<float>(k), -20}, .size = {150, 60}}));
    // Takes the same rectangle as NextStatus, so just one of the two may be active at a time. The
    // template starts with the levels shown and the achievement line hidden.
    auto* done = kit.Area(*quotaRoot, "Achievement", LookKit::kFill)->Owner();
    kit.Label(*done, "Caption", "目標達成！", 40, LookKit::kFill);
    done->SetActive(false);
    quota->nextStatusObj = engine::Ref<SceneObject>(next);
    quota->achievementObj = engine::Ref<SceneObject>(done);
    window->trainingNextQuota = engine::Ref<TrainingNextQuota>(quota);
    kit.Label(root, "Recommended", "おすすめのトレーニング", 40, {.offset = {0, -150}, .size = {700, 60}});
    window->contentRoot = engine::Ref<ui::RectTransform>(kit.Area(root, "Content", {.offset = {0, -375}, .size = {860, 350}}));
    // The two badges stand 90 above and 90 below the centre of Content (-375 + 90 = -285, -375 -
    // 90 = -465), near its right edge. Moving or resizing Content means moving them as well.
    window->recommendedStatusImage1 = engine::Ref<ui::Image>(kit.Picture(root, "Badge1", "", {.offset = {370, -285}, .size = {60, 60}}));
    window->recommendedStatusImage2 = engine::Ref<ui::Image>(kit.Picture(root, "Badge2", "", {.offset = {370, -465}, .size = {60, 60}}));
    window->closeButton = engine::Ref<ui::Button>(kit.Press(root, "CloseButton", kButtonPicture, "とじる", {.offset = {0, -650}, .size = {360, 100}}));
    // A second Animator on the root, besides the one Animation() added for the window motion.
    // Looking up an Animator by type here would be ambiguous, so use appearanceAnim or
    // windowAnimation->windowAnimator.
    auto* appearance = root.AddComponent<engine::Animator>();
    window->appearanceAnim = engine::Ref<engine::Animator>(appearance);
}

// The window in which the player picks how many hearts to spend before a game. Content is the slot
// for the training's icon and has the icon template's own size, 300 by 340.
void ConfirmationTemplate(SceneObject& root)
{
    WindowRoot(root, {960, 1300});
    auto* window = root.AddComponent<GameStartConfirmationWindow>();
    window->windowAnimation = engine::Ref<CommonWindowAnimation>(Animation(root));
    window->contentRoot = engine::Ref<ui::RectTransform>(kit.Area(root, "Content", {.offset = {0, 380}, .size = {300, 340}}));
    const LookKit::Layout statusName{.offset = {0, 140}, .size = {600, 90}};
    window->statusNameBg = engine::Ref<ui::Image>(kit.Picture(root, "StatusNameBg", "", statusName));
    window->upStatusText = engine::Ref<ui::Text>(kit.Label(root, "UpStatus", "", 40, statusName));
    // Option i is centred at -300 + 300 * i, giving -300, 0 and 300. Its button, caption and image
    // go into slot i of three parallel arrays, which must be filled together so that one index
    // describes one option.
    for (int i = 0; i < 3; ++i) {
        // Plain tiles (the chosen option shows its colour unmixed with a
        // button picture) whose caption the window writes.
        auto* b = kit.Press(root, std::string("Hearts") + std::to_string(i), "", "",
                            {.offset = {-300.0f + 300.0f * static_cast<float>(i), -60}, .size = {260, 180}});
        window->startButtons[static_cast<size_t>(i)] = engine::Ref<ui::Button>(b);
        window->startButtonTexts[static_cast<size_t>(i)] = engine::Ref<ui::Text>(kit.Label(*b->Owner(), "Caption", "", 40, LookKit::kFill));
        window->startButtonImages[static_cast<size_t>(i)] = engine::Ref<ui::Image>(b->GetComponent<ui::Image>());
    }
    const LookKit::Layout attention{.offset = {0, -240}, .size = {860, 70}};
    auto* none = kit.Label(root, "NoHearts", "ドキドキがありません（効果なしでスタート）", 40, attention);
    auto* some = kit.Label(root, "SomeHearts", "使うドキドキを選んでね", 40, attention);
    // The order matters to code that picks by index: 0 is the line for a player without hearts, 1
    // the line asking for a choice. Both share one layout and are active in the template, so one
    // has to be hidden for the other to be readable.
    window->attentionTexts = {engine::Ref<SceneObject>(none->Owner()), engine::Ref<SceneObject>(some->Owner())};
    window->startButton = engine::Ref<ui::Button>(kit.Press(root, "StartButton", kButtonPicture, "スタート", {.offset = {170, -460}, .size = {320, 120}}));
    window->closeButton = engine::Ref<ui::Button>(kit.Press(root, "CloseButton", kButtonPicture, "とじる", {.offset = {-170, -460}, .size = {320, 120}}));
}

// A smaller window with three text lines that the window component fills in. Start stays on the
// right and close on the left, as in ConfirmationTemplate, so the player finds them on the same
// sides.
void DokidokiTemplate(SceneObject& root)
{
    WindowRoot(root, {860, 760});
    auto* window = root.AddComponent<DokidokiConfirmationWindow>();
    window->titleText = engine::Ref<ui::Text>(kit.Label(root, "Title", "", 40, {.offset = {0, 260}, .size = {760, 90}}));
    window->explanationText = engine::Ref<ui::Text>(kit.Label(root, "Explanation", "", 40, {.offset = {0, 120}, .size = {760, 80}}));
    window->dokidokiNumText = engine::Ref<ui::Text>(kit.Label(root, "DokidokiNum", "", 40, {.offset = {0, -20}, .size = {760, 90}}));
    window->startButton = engine::Ref<ui::Button>(kit.Press(root, "StartButton", kButtonPicture, "スタート", {.offset = {170, -240}, .size = {320, 120}}));
    window->closeButton = engine::Ref<ui::Button>(kit.Press(root, "CloseButton", kButtonPicture, "とじる", {.offset = {-170, -240}, .size = {320, 120}}));
}

// Builds the select screen without any training buttons: those depend on the server's answer, so
// TrainingSelect creates them under Content at run time.
void BuildTrainingSelect(engine::Scene& scene)
{
    // Beneath the menu frame: the header shows the hearts, the footer leads away.
    auto* canvas = ui::CreateRootCanvas(scene, "TrainingSelectCanvas", MenuRoot::kMenuLayerSortingOrder - 1);
    auto* root = canvas->Owner();
    kit.Picture(*root, "Background", "", LookKit::kFill, {1, 0.93f, 0.95f, 1});
    kit.Label(*root, "Title", "トレーニング", 40, {.offset = {0, 740}, .size = {800, 100}});
    // The height matters to TrainingButtonCreator, which places rows 200 apart from the top edge.
    // At 1100 the row centres are 450, 250, 50, -150 and -350, so five rows of 170 fit; a sixth at
    // -550 would run over the bottom edge.
    auto* content = kit.Area(*root, "Content", {.offset = {0, 60}, .size = {880, 1100}});
    auto* check = kit.Press(*root, "StatusCheckButton", kButtonPicture, "ステータス", {.offset = {0, -640}, .size = {500, 130}});

    // TrainingSelect and TrainingButtonCreator must share this object, because each finds the
    // other with GetComponent and not through a Ref.
    auto* object = scene.CreateObject("TrainingSelect");
    auto* select = object->AddComponent<TrainingSelect>();
    auto* creator = object->AddComponent<TrainingButtonCreator>();
    creator->contentRoot = engine::Ref<ui::RectTransform>(content);
    auto* statusCheck = object->AddComponent<StatusCheck>();
    statusCheck->trainingSelect = engine::Ref<TrainingSelect>(select);
    // Only the template keys are stored, so the windows themselves need
    // RegisterTrainingScreenTemplates to have run before one is opened.
    statusCheck->statusWindowTemplate = kStatusWindowTemplate;
    statusCheck->miniGameStartConfirmationTemplate = kConfirmationWindowTemplate;
    select->canvas = engine::Ref<ui::Canvas>(canvas);
    select->statusCheckButton = engine::Ref<ui::Button>(check);
    select->statusCheck = engine::Ref<StatusCheck>(statusCheck);
    select->nextQuotaJudgment = engine::Ref<NextQuotaJudgment>(object->AddComponent<NextQuotaJudgment>());
    select->bgm = LoadClip(Sounds(), "bgm_training_select.ogg");
    // Just the clip of each voice is kept. The pool in the SoundInfo is dropped, as TrainingSelect
    // names the voice pool itself when it plays one.
    for (const auto& voice : CatVoices("voice_training_enter")) select->enterVoiceClips.clips.push_back(voice.clip);
    select->tutorialTemplate.key = kTutorialPages;
}

// The stamps of the three bands, hidden until the window's animator shows one.
void BandStamps(SceneObject& window)
{
    // The three stamps share one position, so showing two at once would print them over each
    // other. They are children of the window because that is the object carrying the result
    // Animator.
    const struct {
        const char* name;
        const char* text;
        engine::Color color;
    } stamps[] = {{"FailedStamp", "失敗…", {0.45f, 0.6f, 0.85f, 1}},
                  {"SuccessStamp", "成功！", {1, 0.55f, 0.3f, 1}},
                  {"GreatSuccessStamp", "大成功！", {0.97f, 0.36f, 0.55f, 1}}};
    for (const auto& stamp : stamps) {
        kit.Label(window, stamp.name, stamp.text, 110, {.offset = {0, -430}, .size = {900, 180}}, stamp.color)->Owner()->SetActive(false);
    }
}

// Builds the result screen around three components on one object: TrainingResult, its display and
// its gauge movement. They are created first and wired afterwards, because the refs run in both
// directions and each one needs the others to exist.
void BuildTrainingResult(engine::Scene& scene)
{
    auto* canvas = ui::CreateRootCanvas(scene, "TrainingResultCanvas", 0);
    auto* root = canvas->Owner();
    kit.Picture(*root, "Background", "", LookKit::kFill, {0.99f, 0.94f, 0.96f, 1});
    auto* object = scene.CreateObject("TrainingResult");
    auto* result = object->AddComponent<TrainingResult>();
    auto* display = object->AddComponent<TrainingResultDisplay>();
    auto* gauges = object->AddComponent<TrainingResultGaugeMove>();
    result->trainingResultDisplay = engine::Ref<TrainingResultDisplay>(display);
    result->trainingResultGaugeMove = engine::Ref<TrainingResultGaugeMove>(gauges);
    result->nextQuotaJudgment = engine::Ref<NextQuotaJudgment>(object->AddComponent<NextQuotaJudgment>());
    result->canvas = engine::Ref<ui::Canvas>(canvas);
    display->trainingResult = engine::Ref<TrainingResult>(result);
    display->trainingResultGaugeMove = engine::Ref<TrainingResultGaugeMove>(gauges);
    gauges->trainingResult = engine::Ref<TrainingResult>(result);
    gauges->trainingResultDisplay = engine::Ref<TrainingResultDisplay>(display);

    auto* window = kit.Area(*root, "ResultWindow", {.size = {1000, 1800}})->Owner();
    auto* anim = window->AddComponent<engine::Animator>();
    anim->SetController(ResultAnimation());
    display->resultWindowAnim = engine::Ref<engine::Animator>(anim);
    display->miniGameNameText = engine::Ref<ui::Text>(kit.Label(*window, "GameName", "", 40, {.offset = {0, 800}, .size = {900, 90}}));
    display->upStatusText = engine::Ref<ui::Text>(kit.Label(*window, "UpStatus", "", 40, {.offset = {0, 680}, .size = {900, 90}}));
    auto* meter = BuildScoreMeter(*window, {0, 560});
    result->scoreMeter = engine::Ref<ScoreMeter>(meter);
    // The gauge movement gets the very slider that belongs to the score meter, not a copy. Both
    // work on the same value, so they should not drive it at the same time.
    gauges->scoreSlider = meter->scoreSlider;
    std::vector<ui::CanvasGroup*> groups;
    gauges->statusGaugeInfos = StatusGauges(*window, 380, true, &groups);
    // StatusGauges pushed the groups in row order, so group k fades status row k. The loop stops
    // at the shorter of the vector and the five rows.
    for (size_t k = 0; k < groups.size() && k < 5; ++k) display->gaugeCanvasGroups[k] = engine::Ref<ui::CanvasGroup>(groups[k]);
    display->nextGoalText = engine::Ref<ui::Text>(kit.Label(*window, "NextGoal", "", 40, {.offset = {0, -250}, .size = {900, 90}}));
    BandStamps(*window);
    // OK and skip hang on the canvas root and not on ResultWindow, so they stay out of the
    // animated window. Both start inactive, which keeps them from being pressed before the result
    // logic shows them.
    auto* ok = kit.Press(*root, "OkButton", kButtonPicture, "OK", {.offset = {0, -700}, .size = {420, 130}});
    ok->Owner()->SetActive(false);
    result->okButton = engine::Ref<ui::Button>(ok);
    auto* skip = kit.Press(*root, "SkipButton", kButtonPicture, "スキップ", {.offset = {0, -860}, .size = {360, 100}});
    skip->Owner()->SetActive(false);
    result->skipButton = engine::Ref<ui::Button>(skip);
    // The listener holds a Ref and not the raw pointer, so a press after the display is destroyed
    // finds nothing and does nothing.
    engine::Ref<TrainingResultDisplay> ref(display);
    skip->OnClick().Add([ref] {
        if (auto* d = ref.Get()) d->DirectingSkipButton();
    });

    using Pool = SoundInfo::AudioSourceType;
    result->bgm = LoadClip(Sounds(), "bgm_training_result.ogg");
    // Index 0 is great success, 1 success and 2 failure. This is the reverse of the order in
    // BandStamps, so one band index can't serve for both lists.
    display->evaluationSounds = {Sound("me_training_great_success.wav", Pool::AudioSourceName_MeMenu),
                                 Sound("me_training_success.wav", Pool::AudioSourceName_MeMenu),
                                 Sound("me_training_failure.wav", Pool::AudioSourceName_MeMenu)};
    display->greatSuccessVoices = CatVoices("voice_training_great_success");
    display->successVoices = CatVoices("voice_training_success");
    display->failureVoices = CatVoices("voice_training_failure");
    // The length of statusIncreaseSounds decides how many numbered files are loaded, starting from
    // se_training_gauge_0.wav; lengthening the array calls for more files.
    for (size_t i = 0; i < gauges->statusIncreaseSounds.size(); ++i)
        gauges->statusIncreaseSounds[i] = Sound("se_training_gauge_" + std::to_string(i) + ".wav", Pool::AudioSourceName_SeMenu);
    gauges->levelUpSound = Sound("se_training_level_up.wav", Pool::AudioSourceName_SeMenu);
    gauges->allGoalAchievementSound = Sound("se_training_all_goal.wav", Pool::AudioSourceName_SeMenu);
    gauges->skipSound = Sound("se_training_skip.wav", Pool::AudioSourceName_SeMenu);
}

}  // namespace

void RegisterTrainingScreenTemplates(engine::assets::ObjectTemplates& templates)
{
    // Five button and five icon templates, with keys such as "Training/Button0" and
    // "Training/Icon4". The lambdas capture status by value because they outlive the loop; a
    // reference would dangle once it ends.
    for (int status = 0; status < 5; ++status) {
        templates.Register(kButtonTemplatePrefix + std::to_string(status), [status](SceneObject& root) { ButtonTemplate(root, status); });
        templates.Register(kIconTemplatePrefix + std::to_string(status), [status](SceneObject& root) { IconTemplate(root, status); });
    }
    templates.Register(kTutorialPages, [](SceneObject& root) {
        kit.Place(root.AddComponent<ui::RectTransform>(), LookKit::kFill);
        auto* info = root.AddComponent<TutorialInfo>();
        info->tutorialName = "トレーニング";
        const char* texts[] = {"ここはトレーニング。\nミニゲームで猫たちの\nステータスを上げましょう。",
                               "ドキドキを使うと効果が上がります。\n「ステータス」でおすすめの\nトレーニングが見られます。"};
        // The pages follow the order of texts, and std::size lets a new text add a page without
        // another change. All of them are left active here and differ only in name and text.
        for (size_t i = 0; i < std::size(texts); ++i) {
            auto* page = kit.Area(root, "Page" + std::to_string(i), LookKit::kFill)->Owner();
            kit.Label(*page, "Text", texts[i], 34, {.size = {760, 400}});
            info->pages.emplace_back(page);
        }
    });
    templates.Register(kStatusWindowTemplate, StatusWindowTemplate);
    templates.Register(kConfirmationWindowTemplate, ConfirmationTemplate);
    templates.Register(kDokidokiWindowTemplate, DokidokiTemplate);
}

// Binds the two scene builders to their paths. The paths are the constants in TrainingScenes.h, so
// code that loads these scenes should use the same constants.
void RegisterTrainingScreenScenes(engine::SceneManager& scenes)
{
    scenes.Register(kTrainingSelectScenePath, BuildTrainingSelect);
    scenes.Register(kTrainingResultScenePath, BuildTrainingResult);
}

}  // namespace Training
