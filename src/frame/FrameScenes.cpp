/*
 * Sets up the app's scenes: it registers a builder for each scene path, lists the scene groups and
 * starts the first scene. RegisterGameScenes comes first and only stores builders; each one runs
 * when its scene is loaded. Boot then initializes the long-lived services and loads the startup
 * scene. The common scene's builder creates the objects shared by all screens, such as the camera,
 * menu, top layer and audio, and ties them to the Common hub. Animator controllers and particle
 * templates are defined here too and are found by key or by object name.
 */
#include "frame/FrameScenes.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/ShippedController.h"
#include "engine/core/Engine.h"
#include "engine/media/ParticleSystem.h"
#include "engine/platform/Log.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "frame/Common.h"
#include "frame/SystemWindow.h"
#include "frame/TutorialWindow.h"
#include "frame/WindowLayout.h"
#include "frame/Logo.h"
#include "frame/title/TitleScene.h"
#include "home/HomeScenes.h"
#include "shop/ShopScenes.h"
#if TN_DEBUG_TOOLS
#include "frame/debug/DebugScenes.h"
#include "server/debug/RequestDebug.h"
#endif
#include "frame/SceneGroupLoader.h"
#include "frame/Startup.h"
#include "live/LiveScenes.h"
#include "profile/ProfileScenes.h"
#include "profile/SupportDialogs.h"
#include "savedata/SaveDataLoaders.h"
#include "savedata/cipher/LookupTable.h"
#include "server/Server.h"
#include "shop/LoginBonusScene.h"
#include "story/AdvScene.h"
#include "training/TrainingScenes.h"
#include "ui/MenuHeader.h"
#include "ui/MenuRoot.h"
#include "ui/NativePickerView.h"
#include "ui/ScreenAdjustment.h"
#include "ui/TopScreenLayer.h"
#include "ui/TouchEffectCanvas.h"
#include "ui/TouchGestureRecognizer.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/CommonSoundFiles.h"
#include "ui/audio/MainAudioMixer.h"
#include "ui/audio/SoundAssets.h"

namespace Frame {
namespace {

static_assert(TopScreenLayer::kSortingOrder > MenuRoot::kModalLayerSortingOrder &&
                  TopScreenLayer::kSortingOrder < MenuRoot::kErrorModalLayerSortingOrder,
              "the touch block covers the screens' dialogs, never an error window");
constexpr int kUiLayer = 5;                         // the layer of UI objects

// The fade: a black image whose alpha the states drive.
std::shared_ptr<const engine::AnimatorController> FadeController()
{
    using engine::AnimatedProperty;
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddTrigger("FadeIn");
    c->AddTrigger("FadeOut");
    auto& base = c->AddLayer("Base Layer");
    // Each fade ends on the alpha that the resting state after it holds, 1 for Covered and 0 for
    // Clear, so the picture does not jump when the state changes.
    base.AddState("Clear", 1.0, true).Curve(AnimatedProperty::ColorA, {{0, 0}});
    base.AddState("FadeOut", 0.25).Curve(AnimatedProperty::ColorA, {{0, 0}, {1, 1}});
    base.AddState("Covered", 1.0, true).Curve(AnimatedProperty::ColorA, {{0, 1}});
    base.AddState("FadeIn", 0.25).Curve(AnimatedProperty::ColorA, {{0, 1}, {1, 0}});
    base.AddTransition("", "FadeOut").When("FadeOut");
    base.AddTransition("FadeOut", "Covered").AtExitTime();
    base.AddTransition("", "FadeIn").When("FadeIn");
    base.AddTransition("FadeIn", "Clear").AtExitTime();
    return c;
}
const engine::ShippedController kFadeController{"Frame/Fade", FadeController};

// The connecting icon: its spinner is shown and turns once a second while "Flag" is set.
std::shared_ptr<const engine::AnimatorController> ConnectingController()
{
    using engine::AnimatedProperty;
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddBool("Flag");
    auto& base = c->AddLayer("Base Layer");
    // The curves address a child by the name "Spinner"; the picture created under the icon in
    // BuildCommonScene must keep that name or nothing will move.
    base.AddState("Hidden", 1.0, true).Curve(AnimatedProperty::Active, {{0, 0}}, "Spinner");
    base.AddState("Spinning", 1.0, true)
        .Curve(AnimatedProperty::Active, {{0, 1}}, "Spinner")
        .Curve(AnimatedProperty::RotationZ, {{0, 0}, {1, -360}}, "Spinner");
    base.AddTransition("Hidden", "Spinning").When("Flag");
    base.AddTransition("Spinning", "Hidden").When("Flag", engine::AnimatorCondition::Mode::IfNot);
    return c;
}
const engine::ShippedController kConnectingController{"Frame/Connecting", ConnectingController};

// The touch effects of the top layer: a burst where a finger lands and a
// trail that follows a held finger (canvas units; they run on unscaled time,
// so they show while a game is paused).
constexpr const char* kTouchParticleTemplate = "Common/TouchParticle";
constexpr const char* kHoldParticleTemplate = "Common/HoldParticle";

// Stores the two templates under the keys that BuildCommonScene later gives to the
// TouchEffectCanvas, so both places must use the same constants.
void RegisterTouchEffectTemplates()
{
    auto& templates = engine::assets::ObjectTemplates::Shared();
    templates.Register(kTouchParticleTemplate, [](engine::SceneObject& root) {
        auto* p = root.AddComponent<engine::media::ParticleSystem>();
        p->useUnscaledTime = true;
        p->duration = 0.1f;
        p->burstCount = 10;
        p->startLifetime = 0.45f;
        p->startSpeed = 320;
        p->startSize = 30;
        p->endSizeScale = 0.3f;
        p->startColor = {1.0f, 0.85f, 0.92f, 0.95f};
        p->endAlpha = 0;
    });
    templates.Register(kHoldParticleTemplate, [](engine::SceneObject& root) {
        auto* p = root.AddComponent<engine::media::ParticleSystem>();
        p->useUnscaledTime = true;
        // Unlike the burst above, this one loops, because a finger can be held for any length of
        // time.
        p->loop = true;
        p->burstCount = 1;
        p->rate = 40;
        p->startLifetime = 0.5f;
        p->startSpeed = 30;
        p->startSize = 40;
        p->endSizeScale = 0.25f;
        p->startColor = {1, 1, 1, 0.8f};
        p->endAlpha = 0;
        p->shapeRadius = 8;
    });
}


// Builds the shared objects in order of dependence: templates before the menu that is given a
// template key, the parts of the top layer before the layer's references to them, and the hub
// last, since it points to the loader, camera, menu, top layer and audio manager.
void BuildCommonScene(engine::Scene& scene, const FrameSceneOptions& options)
{
    auto* cameraObject = scene.CreateObject("UICamera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->depth = 0;
    camera->orthographic = true;
    // A mask with only bit 5 set, that is 32, so this camera draws the UI layer and nothing else.
    camera->cullingMask = 1u << kUiLayer;  // the screens' own cameras draw their scenes

    auto* loaderObject = scene.CreateObject("SceneGroupLoader");
    auto* loader = loaderObject->AddComponent<Utilities::SceneGroupLoader>();
    loader->config = DefaultSceneGroupConfig();

    scene.CreateObject("EventSystem")->AddComponent<engine::ui::EventSystem>();
    // Has to come before MenuRoot::Create, which receives this window's template key.
    SystemWindow::RegisterTemplates(engine::assets::ObjectTemplates::Shared());
    RegisterTutorialWindowTemplate(engine::assets::ObjectTemplates::Shared());
    // Records the render defaults before any screen adjusts them.
    scene.CreateObject("ScreenAdjustment")->AddComponent<ScreenAdjustment>();
    auto* menu = MenuRoot::Create(scene, SystemWindow::kTemplateKey);

    // The top layer draws above the menu frame and the ordinary stack, below the error stack.
    auto* topCanvas = engine::ui::CreateRootCanvas(scene, "TopScreenLayer", TopScreenLayer::kSortingOrder);
    auto* top = topCanvas->Owner();
    auto* layer = top->AddComponent<TopScreenLayer>();
    auto* block = engine::ui::CreateStretchedUiObject(*top, "TouchBlock")->Owner()->AddComponent<engine::ui::Image>();
    block->SetColor(engine::Color::Clear());
    // A clear image that covers the whole screen starts disabled, so touches reach the screens
    // until a block is asked for.
    block->SetEnabled(false);
    auto* fadeImage = engine::ui::CreateStretchedUiObject(*top, "Fade")->Owner()->AddComponent<engine::ui::Image>();
    fadeImage->SetColor(engine::Color::Clear());
    // The fade also covers the whole screen and stays enabled, so as a raycast target it would
    // swallow touches even while invisible. Blocking is left to the TouchBlock image.
    fadeImage->SetRaycastTarget(false);
    auto* fadeObject = fadeImage->Owner();
    auto* fadeAnimator = fadeObject->AddComponent<engine::Animator>();
    fadeAnimator->SetController(kFadeController.Get());
    // Unscaled time lets a fade finish while the game's time is stopped; otherwise a screen change
    // during a pause would hang on it.
    fadeAnimator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    auto* fade = fadeObject->AddComponent<FadeInAndOut>();
    fade->fadeAnimator = engine::Ref<engine::Animator>(fadeAnimator);
    auto* loading = fadeObject->CreateChild("Loading");
    // Starts hidden; FadeInAndOut receives the reference and with it the control over showing the
    // object.
    loading->SetActive(false);
    fade->loading = engine::Ref<engine::SceneObject>(loading);
    using WindowLayout::kit;
    auto* iconObject = kit.Area(*top, "ConnectingIcon", {.anchor = {1, 0}, .offset = {-110, 110}, .size = {120, 120}})->Owner();
    // Starts inactive to agree with the Hidden state, so the spinner does not flash up before the
    // animator's first update.
    kit.Picture(*iconObject, "Spinner", "Common/ConnectingIcon", LookKit::kFill)->Owner()->SetActive(false);
    auto* iconAnimator = iconObject->AddComponent<engine::Animator>();
    iconAnimator->SetController(kConnectingController.Get());
    auto* icon = iconObject->AddComponent<ConnectingIcon>();
    icon->connectingAnimator = engine::Ref<engine::Animator>(iconAnimator);
    auto* effects = engine::ui::CreateStretchedUiObject(*top, "TouchEffectCanvas")->Owner();
    effects->AddComponent<TouchGestureRecognizer>();
    auto* touchEffects = effects->AddComponent<TouchEffectCanvas>();
    touchEffects->holdParticle = engine::assets::TemplateReference{kHoldParticleTemplate};
    touchEffects->touchParticle = engine::assets::TemplateReference{kTouchParticleTemplate};
    // The layer finds its parts through these references and not by name, so a part added above
    // needs its own assignment here.
    layer->touchBlockImage = engine::Ref<engine::Component>(block);
    layer->fadeInAndOut = engine::Ref<FadeInAndOut>(fade);
    layer->connectingIcon = engine::Ref<ConnectingIcon>(icon);
    layer->touchEffectCanvas = engine::Ref<engine::SceneObject>(effects);

    NativePickerView::Create(scene);

    auto* audioManager = scene.CreateObject("AudioManager")->AddComponent<AudioManager>(CreateMainAudioMixer());

    auto* hubObject = scene.CreateObject("Common");
    auto* hub = hubObject->AddComponent<Common>();
    // These are set after AddComponent has returned, so the constructor of Common cannot rely on
    // them.
    hub->sceneGroupLoader = engine::Ref<Utilities::SceneGroupLoader>(loader);
    hub->uiCamera = engine::Ref<engine::Camera>(camera);
    hub->menuLayerRoot = engine::Ref<MenuRoot>(menu);
    hub->topScreenLayer = engine::Ref<TopScreenLayer>(layer);
    hub->audioManager = engine::Ref<AudioManager>(audioManager);
    hub->tutorialWindow = engine::assets::TemplateReference{kTutorialWindowTemplate};
    // Without a content folder the hub's sound sets and the header's sound are not loaded, and the
    // rest of the scene is built the same way.
    if (!options.contentDir.empty()) {
        hub->buttonSounds = LoadCommonButtonSounds(options.contentDir / "sounds");
        hub->windowSounds = LoadCommonWindowSounds(options.contentDir / "sounds");
        if (auto* header = menu->MenuHeader())
            header->getFrpSoundInfo = LoadSound(options.contentDir / "sounds", "se_get_frp.wav",
                                                 SoundInfo::AudioSourceType::AudioSourceName_SeMenu);
    }
#if TN_DEBUG_TOOLS
    BuildRequestDebugMenu(scene);
#endif
}

void BuildLogoScene(engine::Scene& scene)
{
    using WindowLayout::kit;
    auto* canvas = engine::ui::CreateRootCanvas(scene, "LogoCanvas", 0);
    // The white ground the logo stands on.
    auto* picture = kit.Picture(*canvas->Owner(), "LogoPicture", "", LookKit::kFill, engine::Color::White(), true)->Owner();
    kit.Picture(*picture, "CompanyLogo", "Logo/CompanyLogo", {.size = {720, 360}});
    auto* button = kit.Press(*canvas->Owner(), "TransitionButton", "", "", LookKit::kFill);
    button->GetComponent<engine::ui::Image>()->SetColor(engine::Color::Clear());  // the whole screen takes the tap
    // An inactive button takes no tap, so the logo cannot be skipped until the button is
    // activated; Logo gets the reference for that.
    button->Owner()->SetActive(false);
    auto* screen = scene.CreateObject("Logo")->AddComponent<Logo>();
    screen->transitionButton = engine::Ref<engine::ui::Button>(button);
}

}  // namespace

// Joins the groups named here with those of the home, shop and profile modules. The names are what
// scene changes ask for, as Common does with "Adv", so renaming a group means changing those calls
// as well. The common scene is passed separately because it belongs to no single group.
Utilities::SceneGroupConfig DefaultSceneGroupConfig()
{
    using Utilities::SceneGroup;
    using Utilities::SceneRef;
    std::vector<SceneGroup> groups = {
        {"Logo", {SceneRef{kLogoScenePath, "", false}}},
        {"Title", {SceneRef{kTitleScenePath, "", false}}},
        {"LivePlay", {SceneRef{LiveScenes::kLivePlayScenePath, "", true}}},
        {"LiveSelect", {SceneRef{LiveScenes::kLiveSelectScenePath, "", false}}},
        {"TrainingSelect", {SceneRef{Training::kTrainingSelectScenePath, "", false}}},
        {"TrainingResult", {SceneRef{Training::kTrainingResultScenePath, "", false}}},
        {"Adv", {SceneRef{Story::kAdvScenePath, "", false}}},
        LoginBonusScene::Group(),
    };
    for (auto& group : HomeScenes::Groups()) groups.push_back(std::move(group));
    for (auto& group : ShopScenes::Groups()) groups.push_back(std::move(group));
    for (auto& group : ProfileScenes::Groups()) groups.push_back(std::move(group));
#if TN_DEBUG_TOOLS
    groups.push_back({"DebugMenu", {SceneRef{kDebugMenuScenePath, "", false}}});
#endif
    return Utilities::SceneGroupConfig(std::move(groups), {SceneRef{kCommonScenePath, "", false}});
}

// Must run before Boot, which loads a path registered here. With an empty content folder the asset
// store and the support settings are left untouched, but every scene is still registered.
void RegisterGameScenes(engine::SceneManager& scenes, const FrameSceneOptions& options)
{
    if (!options.contentDir.empty()) {
        // The pictures and data that ship with the app.
        auto& store = engine::assets::AssetStore::Shared();
        store.SetContentFolder(options.contentDir);
        store.AddShippedCatalogs(options.contentDir / "catalogs");
        InquiryEmail::LoadSettings(options.contentDir / "settings" / "support.json");
    }
    RegisterTouchEffectTemplates();
    // Captures the options by value: the builder runs when the scene is loaded, long after the
    // caller's reference may have ended.
    scenes.Register(kCommonScenePath, [options](engine::Scene& scene) { BuildCommonScene(scene, options); });
    scenes.Register(kStartupScenePath, [options](engine::Scene& scene) {
        auto* startup = scene.CreateObject("Startup")->AddComponent<Startup>();
        // Only a given address replaces the server that Startup holds by default.
        if (options.serverBaseURL) startup->serverURL = TN::Network::ServerInfo{*options.serverBaseURL};
    });
    scenes.Register(kLogoScenePath, BuildLogoScene);
    RegisterTitleScene(scenes, options.contentDir);
    LiveScenes::Register(scenes);
    Training::RegisterTrainingScenes(scenes);
    HomeScenes::Register(scenes);
    ShopScenes::Register(scenes);
    ProfileScenes::Register(scenes);
    Story::RegisterAdvScene(scenes);
    LoginBonusScene::Register(scenes);
#if TN_DEBUG_TOOLS
    RegisterDebugScenes(scenes);
#endif
}

// Reads the folder completely before installing, so a failed load throws before Install and leaves
// the table as it was. The error is logged and turned into false, which the caller has to check.
bool LoadKeyMaterial(const std::filesystem::path& folder)
{
    try {
        LookupTable::Install(LookupTable::LoadFromFolder(folder));
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error("鍵素材を読み込めません: {}", e.what());
        return false;
    }
}

// Starts the services and then opens the startup scene. The result is false when no hub exists
// after the initialization or when the startup scene cannot be loaded, so a caller should not
// enter the main loop on false.
bool Boot(engine::Engine& engine)
{
    Common::Init();
    TN::Network::Server::Init();
    LoginSaveDataLoader::Init();
    Startup::RuntimeInitialize();
    // Checked before the load, because the screens that follow reach their shared services through
    // the hub.
    if (!Common::Instance()) return false;
    return engine.GetSceneManager().LoadScene(kStartupScenePath) != nullptr;
}

}  // namespace Frame
