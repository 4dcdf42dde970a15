#include "training/TrainingScreens.h"
#include "training/TrainingAnimations.h"

#include <array>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetStore.h"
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
const char* const kStatusNames[] = {"ボーカル", "パフォーマンス", "チームワーク", "メンタル", "インテリジェンス"};

// The shipped sounds of the two screens (made by tools/sounds).
std::filesystem::path Sounds() { return engine::Application::StreamingAssetsPath() / "sounds"; }

SoundInfo Sound(const std::string& file, SoundInfo::AudioSourceType pool) { return LoadSound(Sounds(), file.c_str(), pool); }

// One sound per cat: "<stem>_0.wav" .. "<stem>_4.wav".
std::array<SoundInfo, 5> CatVoices(const std::string& stem)
{
    std::array<SoundInfo, 5> voices;
    for (size_t i = 0; i < voices.size(); ++i)
        voices[i] = Sound(stem + "_" + std::to_string(i) + ".wav", SoundInfo::AudioSourceType::AudioSourceName_VoiceMenu);
    return voices;
}

template <typename T>
T* At(T* part, Vec2 position, Vec2 size)
{
    auto* rect = part->template GetComponent<ui::RectTransform>();
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return part;
}

ui::RectTransform* Box(SceneObject& parent, const char* name, Vec2 position, Vec2 size, engine::Color color)
{
    auto* rect = ui::CreateUiObject(parent, name);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    rect->Owner()->AddComponent<ui::Image>()->SetColor(color);
    return rect;
}

ui::Button* Labelled(SceneObject& parent, const char* name, std::string label, Vec2 position, Vec2 size)
{
    auto* button = At(ui::CreateButton(parent, name), position, size);
    button->GetComponent<ui::Image>()->SetSprite(engine::assets::ShippedSprite("Common/Button"));
    Caption(*button->Owner(), "Label", std::move(label))->GetComponent<ui::RectTransform>()->Stretch();
    return button;
}

ui::Slider* Gauge(SceneObject& parent, const char* name, Vec2 position, Vec2 size, engine::Color fill)
{
    auto* object = ui::CreateUiObject(parent, name);
    object->SetAnchoredPosition(position);
    object->SetSizeDelta(size);
    object->Owner()->AddComponent<ui::Image>()->SetColor({0.2f, 0.2f, 0.25f, 1});
    auto* slider = object->Owner()->AddComponent<ui::Slider>();
    slider->SetInteractable(false);
    auto* fillRect = ui::CreateStretchedUiObject(*object->Owner(), "Fill");
    fillRect->Owner()->AddComponent<ui::Image>()->SetColor(fill);
    slider->SetFillRect(fillRect);
    return slider;
}

// Five gauges, one row per status, under `parent`.
std::vector<StatusGaugeInfo> StatusGauges(SceneObject& parent, float top, bool withSub, std::vector<ui::CanvasGroup*>* groups)
{
    std::vector<StatusGaugeInfo> out;
    for (int k = 0; k < 5; ++k) {
        auto* row = ui::CreateUiObject(parent, std::string("Status") + std::to_string(k));
        row->SetAnchoredPosition({0, top - 110.0f * static_cast<float>(k)});
        row->SetSizeDelta({800, 100});
        if (groups) groups->push_back(row->Owner()->AddComponent<ui::CanvasGroup>());
        StatusGaugeInfo info;
        info.root = engine::Ref<SceneObject>(row->Owner());
        info.statusName = kStatusNames[k];
        auto* off = At(ui::CreateImage(*row->Owner(), "NameOff"), {-270, 0}, {260, 80});
        off->SetColor({0.75f, 0.75f, 0.78f, 1});
        auto* on = At(ui::CreateImage(*row->Owner(), "NameOn"), {-270, 0}, {260, 80});
        on->SetColor(kStatusColors[k]);
        on->Owner()->SetActive(false);
        At(Caption(*row->Owner(), "Name", kStatusNames[k], 30), {-270, 0}, {260, 80});
        info.nameImageOff = engine::Ref<ui::Image>(off);
        info.nameImageOn = engine::Ref<ui::Image>(on);
        info.lvValueText = engine::Ref<ui::Text>(At(Caption(*row->Owner(), "Level", "1"), {-90, 0}, {80, 80}));
        if (withSub) info.subGauge = engine::Ref<ui::Slider>(Gauge(*row->Owner(), "SubGauge", {170, 0}, {380, 40}, {1, 1, 1, 0.7f}));
        info.mainGauge = engine::Ref<ui::Slider>(Gauge(*row->Owner(), "MainGauge", {170, 0}, {380, 40}, kStatusColors[k]));
        out.push_back(info);
    }
    return out;
}

void ButtonTemplate(SceneObject& root, int status)
{
    root.AddComponent<ui::RectTransform>()->SetSizeDelta({860, 170});
    root.AddComponent<ui::Image>()->SetColor(kStatusColors[status]);
    root.AddComponent<ui::Button>();
    auto* part = root.AddComponent<TrainingSelectButton>();
    part->gameImage = engine::Ref<ui::Image>(At(ui::CreateImage(root, "GameImage"), {-330, 0}, {140, 140}));
    part->nameText = engine::Ref<ui::Text>(At(Caption(root, "Name"), {60, 0}, {560, 100}));
    auto* mark = Box(root, "RecommendedMark", {340, 50}, {150, 50}, {1, 0.9f, 0.2f, 1})->Owner();
    Caption(*mark, "Label", "おすすめ", 30)->GetComponent<ui::RectTransform>()->Stretch();
    mark->SetActive(false);
    part->recommendedMark = engine::Ref<SceneObject>(mark);
}

void IconTemplate(SceneObject& root, int status)
{
    root.AddComponent<ui::RectTransform>()->SetSizeDelta({300, 340});
    root.AddComponent<ui::Image>()->SetColor(kStatusColors[status]);
    auto* icon = root.AddComponent<TrainingIcon>();
    icon->gameImage = engine::Ref<ui::Image>(At(ui::CreateImage(root, "GameImage"), {0, 40}, {240, 240}));
    icon->gameName = engine::Ref<ui::Text>(At(Caption(root, "GameName"), {0, -140}, {300, 60}));
}

CommonWindowAnimation* Animation(SceneObject& window)
{
    auto* animator = window.AddComponent<engine::Animator>();
    animator->SetController(CommonWindowAnimation::MakeController(0.2, 0.2));
    auto* animation = window.AddComponent<CommonWindowAnimation>();
    animation->windowAnimator = engine::Ref<engine::Animator>(animator);
    return animation;
}

// A window's root covers the dialog layer (the stack stretches it); its panel is its first child.
void WindowRoot(SceneObject& root, Vec2 panelSize)
{
    root.AddComponent<ui::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    Box(root, "Panel", {0, 0}, panelSize, {1, 0.97f, 0.98f, 1});
}

void StatusWindowTemplate(SceneObject& root)
{
    WindowRoot(root, {960, 1500});
    auto* window = root.AddComponent<StatusWindow>();
    window->windowAnimation = engine::Ref<CommonWindowAnimation>(Animation(root));
    At(Caption(root, "Title", "ステータス"), {0, 690}, {600, 90});
    auto* gauges = root.AddComponent<StatusCheckGaugeSettings>();
    gauges->statusGaugeInfos = StatusGauges(root, 560, false, nullptr);
    window->statusCheckGaugeSettings = engine::Ref<StatusCheckGaugeSettings>(gauges);
    auto* quotaRoot = ui::CreateUiObject(root, "NextQuota");
    quotaRoot->SetAnchoredPosition({0, -20});
    quotaRoot->SetSizeDelta({860, 160});
    auto* quota = quotaRoot->Owner()->AddComponent<TrainingNextQuota>();
    auto* next = ui::CreateStretchedUiObject(*quotaRoot->Owner(), "NextStatus")->Owner();
    At(Caption(*next, "Caption", "次の目標"), {0, 55}, {600, 50});
    for (int k = 0; k < 5; ++k)
        quota->levelTexts[static_cast<size_t>(k)] = engine::Ref<ui::Text>(
            At(Caption(*next, std::string("Level") + std::to_string(k), "-"), {-340.0f + 170.0f * static_cast<float>(k), -20}, {150, 60}));
    auto* done = ui::CreateStretchedUiObject(*quotaRoot->Owner(), "Achievement")->Owner();
    Caption(*done, "Caption", "目標達成！")->GetComponent<ui::RectTransform>()->Stretch();
    done->SetActive(false);
    quota->nextStatusObj = engine::Ref<SceneObject>(next);
    quota->achievementObj = engine::Ref<SceneObject>(done);
    window->trainingNextQuota = engine::Ref<TrainingNextQuota>(quota);
    At(Caption(root, "Recommended", "おすすめのトレーニング"), {0, -150}, {700, 60});
    window->contentRoot = engine::Ref<ui::RectTransform>(At(ui::CreateUiObject(root, "Content"), {0, -375}, {860, 350}));
    window->recommendedStatusImage1 = engine::Ref<ui::Image>(At(ui::CreateImage(root, "Badge1"), {370, -285}, {60, 60}));
    window->recommendedStatusImage2 = engine::Ref<ui::Image>(At(ui::CreateImage(root, "Badge2"), {370, -465}, {60, 60}));
    window->closeButton = engine::Ref<ui::Button>(Labelled(root, "CloseButton", "とじる", {0, -650}, {360, 100}));
    auto* appearance = root.AddComponent<engine::Animator>();
    window->appearanceAnim = engine::Ref<engine::Animator>(appearance);
}

void ConfirmationTemplate(SceneObject& root)
{
    WindowRoot(root, {960, 1300});
    auto* window = root.AddComponent<GameStartConfirmationWindow>();
    window->windowAnimation = engine::Ref<CommonWindowAnimation>(Animation(root));
    window->contentRoot = engine::Ref<ui::RectTransform>(At(ui::CreateUiObject(root, "Content"), {0, 380}, {300, 340}));
    auto* bg = At(ui::CreateImage(root, "StatusNameBg"), {0, 140}, {600, 90});
    window->statusNameBg = engine::Ref<ui::Image>(bg);
    window->upStatusText = engine::Ref<ui::Text>(At(Caption(root, "UpStatus"), {0, 140}, {600, 90}));
    for (int i = 0; i < 3; ++i) {
        auto* b = Labelled(root, (std::string("Hearts") + std::to_string(i)).c_str(), "", {-300.0f + 300.0f * static_cast<float>(i), -60}, {260, 180});
        window->startButtons[static_cast<size_t>(i)] = engine::Ref<ui::Button>(b);
        window->startButtonTexts[static_cast<size_t>(i)] = engine::Ref<ui::Text>(b->Owner()->GetComponentInChildren<ui::Text>(true));
        // Plain tiles: the chosen option shows its colour unmixed with a button picture.
        b->GetComponent<ui::Image>()->SetSprite(nullptr);
        window->startButtonImages[static_cast<size_t>(i)] = engine::Ref<ui::Image>(b->GetComponent<ui::Image>());
    }
    auto* none = At(Caption(root, "NoHearts", "ドキドキがありません（効果なしでスタート）"), {0, -240}, {860, 70});
    auto* some = At(Caption(root, "SomeHearts", "使うドキドキを選んでね"), {0, -240}, {860, 70});
    window->attentionTexts = {engine::Ref<SceneObject>(none->Owner()), engine::Ref<SceneObject>(some->Owner())};
    window->startButton = engine::Ref<ui::Button>(Labelled(root, "StartButton", "スタート", {170, -460}, {320, 120}));
    window->closeButton = engine::Ref<ui::Button>(Labelled(root, "CloseButton", "とじる", {-170, -460}, {320, 120}));
}

void DokidokiTemplate(SceneObject& root)
{
    WindowRoot(root, {860, 760});
    auto* window = root.AddComponent<DokidokiConfirmationWindow>();
    window->titleText = engine::Ref<ui::Text>(At(Caption(root, "Title"), {0, 260}, {760, 90}));
    window->explanationText = engine::Ref<ui::Text>(At(Caption(root, "Explanation"), {0, 120}, {760, 80}));
    window->dokidokiNumText = engine::Ref<ui::Text>(At(Caption(root, "DokidokiNum"), {0, -20}, {760, 90}));
    window->startButton = engine::Ref<ui::Button>(Labelled(root, "StartButton", "スタート", {170, -240}, {320, 120}));
    window->closeButton = engine::Ref<ui::Button>(Labelled(root, "CloseButton", "とじる", {-170, -240}, {320, 120}));
}

void BuildTrainingSelect(engine::Scene& scene)
{
    // Beneath the menu frame: the header shows the hearts, the footer leads away.
    auto* canvas = ui::CreateRootCanvas(scene, "TrainingSelectCanvas", MenuRoot::kMenuLayerSortingOrder - 1);
    auto* root = canvas->Owner();
    ui::CreateStretchedUiObject(*root, "Background")->Owner()->AddComponent<ui::Image>()->SetColor({1, 0.93f, 0.95f, 1});
    At(Caption(*root, "Title", "トレーニング"), {0, 740}, {800, 100});
    auto* content = At(ui::CreateUiObject(*root, "Content"), {0, 60}, {880, 1100});
    auto* check = Labelled(*root, "StatusCheckButton", "ステータス", {0, -640}, {500, 130});

    auto* object = scene.CreateObject("TrainingSelect");
    auto* select = object->AddComponent<TrainingSelect>();
    auto* creator = object->AddComponent<TrainingButtonCreator>();
    creator->contentRoot = engine::Ref<ui::RectTransform>(content);
    auto* statusCheck = object->AddComponent<StatusCheck>();
    statusCheck->trainingSelect = engine::Ref<TrainingSelect>(select);
    statusCheck->statusWindowTemplate = kStatusWindowTemplate;
    statusCheck->miniGameStartConfirmationTemplate = kConfirmationWindowTemplate;
    select->canvas = engine::Ref<ui::Canvas>(canvas);
    select->statusCheckButton = engine::Ref<ui::Button>(check);
    select->statusCheck = engine::Ref<StatusCheck>(statusCheck);
    select->nextQuotaJudgment = engine::Ref<NextQuotaJudgment>(object->AddComponent<NextQuotaJudgment>());
    select->bgm = LoadClip(Sounds(), "bgm_training_select.ogg");
    for (const auto& voice : CatVoices("voice_training_enter")) select->enterVoiceClips.clips.push_back(voice.clip);
    select->tutorialTemplate.key = kTutorialPages;
}

// The stamps of the three bands, hidden until the window's animator shows one.
void BandStamps(SceneObject& window)
{
    const struct {
        const char* name;
        const char* text;
        engine::Color color;
    } stamps[] = {{"FailedStamp", "失敗…", {0.45f, 0.6f, 0.85f, 1}},
                  {"SuccessStamp", "成功！", {1, 0.55f, 0.3f, 1}},
                  {"GreatSuccessStamp", "大成功！", {0.97f, 0.36f, 0.55f, 1}}};
    for (const auto& stamp : stamps) {
        auto* text = At(Caption(window, stamp.name, stamp.text, 110), {0, -430}, {900, 180});
        text->SetColor(stamp.color);
        text->Owner()->SetActive(false);
    }
}

void BuildTrainingResult(engine::Scene& scene)
{
    auto* canvas = ui::CreateRootCanvas(scene, "TrainingResultCanvas", 0);
    auto* root = canvas->Owner();
    ui::CreateStretchedUiObject(*root, "Background")->Owner()->AddComponent<ui::Image>()->SetColor({0.99f, 0.94f, 0.96f, 1});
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

    auto* window = At(ui::CreateUiObject(*root, "ResultWindow"), {0, 0}, {1000, 1800});
    auto* anim = window->Owner()->AddComponent<engine::Animator>();
    anim->SetController(ResultAnimation());
    display->resultWindowAnim = engine::Ref<engine::Animator>(anim);
    display->miniGameNameText = engine::Ref<ui::Text>(At(Caption(*window->Owner(), "GameName"), {0, 800}, {900, 90}));
    display->upStatusText = engine::Ref<ui::Text>(At(Caption(*window->Owner(), "UpStatus"), {0, 680}, {900, 90}));
    auto* meter = BuildScoreMeter(*window->Owner(), {0, 560});
    result->scoreMeter = engine::Ref<ScoreMeter>(meter);
    gauges->scoreSlider = meter->scoreSlider;
    std::vector<ui::CanvasGroup*> groups;
    gauges->statusGaugeInfos = StatusGauges(*window->Owner(), 380, true, &groups);
    for (size_t k = 0; k < groups.size() && k < 5; ++k) display->gaugeCanvasGroups[k] = engine::Ref<ui::CanvasGroup>(groups[k]);
    display->nextGoalText = engine::Ref<ui::Text>(At(Caption(*window->Owner(), "NextGoal"), {0, -250}, {900, 90}));
    BandStamps(*window->Owner());
    auto* ok = Labelled(*root, "OkButton", "OK", {0, -700}, {420, 130});
    ok->Owner()->SetActive(false);
    result->okButton = engine::Ref<ui::Button>(ok);
    auto* skip = Labelled(*root, "SkipButton", "スキップ", {0, -860}, {360, 100});
    skip->Owner()->SetActive(false);
    result->skipButton = engine::Ref<ui::Button>(skip);
    engine::Ref<TrainingResultDisplay> ref(display);
    skip->OnClick().Add([ref] {
        if (auto* d = ref.Get()) d->DirectingSkipButton();
    });

    using Pool = SoundInfo::AudioSourceType;
    result->bgm = LoadClip(Sounds(), "bgm_training_result.ogg");
    display->evaluationSounds = {Sound("me_training_great_success.wav", Pool::AudioSourceName_MeMenu),
                                 Sound("me_training_success.wav", Pool::AudioSourceName_MeMenu),
                                 Sound("me_training_failure.wav", Pool::AudioSourceName_MeMenu)};
    display->greatSuccessVoices = CatVoices("voice_training_great_success");
    display->successVoices = CatVoices("voice_training_success");
    display->failureVoices = CatVoices("voice_training_failure");
    for (size_t i = 0; i < gauges->statusIncreaseSounds.size(); ++i)
        gauges->statusIncreaseSounds[i] = Sound("se_training_gauge_" + std::to_string(i) + ".wav", Pool::AudioSourceName_SeMenu);
    gauges->levelUpSound = Sound("se_training_level_up.wav", Pool::AudioSourceName_SeMenu);
    gauges->allGoalAchievementSound = Sound("se_training_all_goal.wav", Pool::AudioSourceName_SeMenu);
    gauges->skipSound = Sound("se_training_skip.wav", Pool::AudioSourceName_SeMenu);
}

}  // namespace

void RegisterTrainingScreenTemplates(engine::assets::ObjectTemplates& templates)
{
    for (int status = 0; status < 5; ++status) {
        templates.Register(kButtonTemplatePrefix + std::to_string(status), [status](SceneObject& root) { ButtonTemplate(root, status); });
        templates.Register(kIconTemplatePrefix + std::to_string(status), [status](SceneObject& root) { IconTemplate(root, status); });
    }
    templates.Register(kTutorialPages, [](SceneObject& root) {
        root.AddComponent<ui::RectTransform>()->Stretch();
        auto* info = root.AddComponent<TutorialInfo>();
        info->tutorialName = "トレーニング";
        const char* texts[] = {"ここはトレーニング。\nミニゲームで猫たちの\nステータスを上げましょう。",
                               "ドキドキを使うと効果が上がります。\n「ステータス」でおすすめの\nトレーニングが見られます。"};
        for (size_t i = 0; i < std::size(texts); ++i) {
            auto* page = ui::CreateStretchedUiObject(root, "Page" + std::to_string(i))->Owner();
            At(Caption(*page, "Text", texts[i], 34), {0, 0}, {760, 400});
            info->pages.emplace_back(page);
        }
    });
    templates.Register(kStatusWindowTemplate, StatusWindowTemplate);
    templates.Register(kConfirmationWindowTemplate, ConfirmationTemplate);
    templates.Register(kDokidokiWindowTemplate, DokidokiTemplate);
}

void RegisterTrainingScreenScenes(engine::SceneManager& scenes)
{
    scenes.Register(kTrainingSelectScenePath, BuildTrainingSelect);
    scenes.Register(kTrainingResultScenePath, BuildTrainingResult);
}

}  // namespace Training
