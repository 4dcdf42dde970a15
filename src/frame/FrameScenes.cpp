#include "frame/FrameScenes.h"

#include <algorithm>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetStore.h"
#include "engine/platform/Files.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SceneManager.h"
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
#include "frame/Logo.h"
#include "frame/TitleScene.h"
#if TN_DEBUG_TOOLS
#include "frame/debug/DebugScenes.h"
#include "server/debug/RequestDebug.h"
#endif
#include "frame/SceneGroupLoader.h"
#include "frame/Startup.h"
#include "savedata/LookupTable.h"
#include "server/Server.h"
#include "story/AdvScene.h"
#include "ui/MenuHeader.h"
#include "ui/MenuRoot.h"
#include "ui/ScreenAdjustment.h"
#include "ui/TopScreenLayer.h"
#include "ui/TouchEffects.h"
#include "ui/TouchGestureRecognizer.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/CommonSoundFiles.h"
#include "ui/audio/MainAudioMixer.h"
#include "ui/audio/SoundAssets.h"

namespace Frame {
namespace {

constexpr int kTopScreenLayerSortingOrder = 1000;  // above the error stack (200)

std::shared_ptr<const engine::AnimatorController> FadeController()
{
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddTrigger("FadeIn");
    c->AddTrigger("FadeOut");
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Clear", 1.0, true);
    base.AddState("FadeOut", 0.25);
    base.AddState("Covered", 1.0, true);
    base.AddState("FadeIn", 0.25);
    base.AddTransition("", "FadeOut").When("FadeOut");
    base.AddTransition("FadeOut", "Covered").AtExitTime();
    base.AddTransition("", "FadeIn").When("FadeIn");
    base.AddTransition("FadeIn", "Clear").AtExitTime();
    return c;
}

std::shared_ptr<const engine::AnimatorController> ConnectingController()
{
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddBool("Flag");
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Hidden", 1.0, true);
    base.AddState("Spinning", 1.0, true);
    base.AddTransition("Hidden", "Spinning").When("Flag");
    base.AddTransition("Spinning", "Hidden").When("Flag", engine::AnimatorCondition::Mode::IfNot);
    return c;
}

// A menu sound effect from the content's sound folder; without a clip (logged) when the file is missing.
SoundInfo LoadMenuEffect(const std::filesystem::path& folder, const char* file)
{
    auto loaded = engine::audio::AudioClip::LoadFile(folder / file);
    if (!loaded.clip) engine::Log::Warning("{0}", loaded.error);
    return SoundInfo(loaded.clip, SoundInfo::AudioSourceType::AudioSourceName_SeMenu);
}

void BuildCommonScene(engine::Scene& scene, const FrameSceneOptions& options)
{
    auto* cameraObject = scene.CreateObject("UICamera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->depth = 0;
    camera->orthographic = true;

    auto* loaderObject = scene.CreateObject("SceneGroupLoader");
    auto* loader = loaderObject->AddComponent<Utilities::SceneGroupLoader>();
    loader->config = DefaultSceneGroupConfig();

    scene.CreateObject("EventSystem")->AddComponent<engine::ui::EventSystem>();
    SystemWindow::RegisterTemplates(engine::assets::ObjectTemplates::Shared());
    RegisterTutorialWindowTemplate(engine::assets::ObjectTemplates::Shared());
    // Records the render defaults before any screen adjusts them.
    scene.CreateObject("ScreenAdjustment")->AddComponent<ScreenAdjustment>();
    auto* menu = MenuRoot::Create(scene, SystemWindow::kTemplateKey);

    // The top layer draws above the menu frame and both dialog stacks.
    auto* topCanvas = engine::ui::CreateRootCanvas(scene, "TopScreenLayer", kTopScreenLayerSortingOrder);
    auto* top = topCanvas->Owner();
    auto* layer = top->AddComponent<TopScreenLayer>();
    auto* block = engine::ui::CreateStretchedUiObject(*top, "TouchBlock")->Owner()->AddComponent<engine::ui::Image>();
    block->SetColor(engine::Color::Clear());
    block->SetEnabled(false);
    auto* fadeImage = engine::ui::CreateStretchedUiObject(*top, "Fade")->Owner()->AddComponent<engine::ui::Image>();
    fadeImage->SetColor(engine::Color::Clear());
    fadeImage->SetRaycastTarget(false);
    auto* fadeObject = fadeImage->Owner();
    auto* fadeAnimator = fadeObject->AddComponent<engine::Animator>();
    fadeAnimator->SetController(FadeController());
    fadeAnimator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    auto* fade = fadeObject->AddComponent<FadeInAndOut>();
    fade->fadeAnimator = engine::Ref<engine::Animator>(fadeAnimator);
    auto* loading = fadeObject->CreateChild("Loading");
    loading->SetActive(false);
    fade->loading = engine::Ref<engine::SceneObject>(loading);
    auto* iconObject = engine::ui::CreateUiObject(*top, "ConnectingIcon")->Owner();
    auto* iconAnimator = iconObject->AddComponent<engine::Animator>();
    iconAnimator->SetController(ConnectingController());
    auto* icon = iconObject->AddComponent<ConnectingIcon>();
    icon->connectingAnimator = engine::Ref<engine::Animator>(iconAnimator);
    auto* effects = engine::ui::CreateStretchedUiObject(*top, "TouchEffectCanvas")->Owner();
    effects->AddComponent<TouchGestureRecognizer>();
    effects->AddComponent<TouchEffectCanvas>();
    layer->touchBlockImage = engine::Ref<engine::Component>(block);
    layer->fadeInAndOut = engine::Ref<FadeInAndOut>(fade);
    layer->connectingIcon = engine::Ref<ConnectingIcon>(icon);
    layer->touchEffectCanvas = engine::Ref<engine::SceneObject>(effects);

    auto* audioManager = scene.CreateObject("AudioManager")->AddComponent<AudioManager>(CreateMainAudioMixer());

    auto* hubObject = scene.CreateObject("Common");
    auto* hub = hubObject->AddComponent<Common>();
    hub->sceneGroupLoader = engine::Ref<Utilities::SceneGroupLoader>(loader);
    hub->uiCamera = engine::Ref<engine::Camera>(camera);
    hub->menuLayerRoot = engine::Ref<MenuRoot>(menu);
    hub->topScreenLayer = engine::Ref<TopScreenLayer>(layer);
    hub->audioManager = engine::Ref<AudioManager>(audioManager);
    hub->tutorialWindow = engine::assets::TemplateReference{kTutorialWindowTemplate};
    if (!options.contentDir.empty()) {
        hub->buttonSounds = LoadCommonButtonSounds(options.contentDir / "sounds");
        hub->windowSounds = LoadCommonWindowSounds(options.contentDir / "sounds");
        if (auto* header = menu->MenuHeader())
            header->getFrpSoundInfo = LoadMenuEffect(options.contentDir / "sounds", "se_get_frp.wav");
    }
#if TN_DEBUG_TOOLS
    BuildRequestDebugMenu(scene);
#endif
}

void BuildLogoScene(engine::Scene& scene)
{
    auto* canvas = engine::ui::CreateRootCanvas(scene, "LogoCanvas", 0);
    engine::ui::CreateStretchedUiObject(*canvas->Owner(), "LogoPicture")->Owner()->AddComponent<engine::ui::Image>();
    auto* button = engine::ui::CreateButton(*canvas->Owner(), "TransitionButton");
    button->GetComponent<engine::ui::RectTransform>()->Stretch();
    button->Owner()->SetActive(false);
    auto* logo = scene.CreateObject("Logo")->AddComponent<Logo>();
    logo->transitionButton = engine::Ref<engine::ui::Button>(button);
}

// Every catalogue shipped in the content's catalogs/ folder, in name order;
// their relative locations are files of the content folder.
void AddShippedCatalogs(const std::filesystem::path& contentDir)
{
    auto& store = engine::assets::AssetStore::Shared();
    store.SetContentFolder(contentDir);
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(contentDir / "catalogs", ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::string error;
        std::optional<engine::assets::Catalog> catalog;
        try {
            catalog = engine::assets::Catalog::Parse(engine::files::ReadWholeFile(file), "", &error);
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (catalog) {
            store.AddCatalog(std::move(*catalog));
        } else {
            engine::Log::Error("shipped catalogue {} is not used: {}", file.string(), error);
        }
    }
}

}  // namespace

Utilities::SceneGroupConfig DefaultSceneGroupConfig()
{
    using Utilities::SceneGroup;
    using Utilities::SceneRef;
    std::vector<SceneGroup> groups = {
        {"Logo", {SceneRef{kLogoScenePath, "", false}}},
        {"Title", {SceneRef{kTitleScenePath, "", false}}},
        {"Adv", {SceneRef{Story::kAdvScenePath, "", false}}},
    };
#if TN_DEBUG_TOOLS
    groups.push_back({"DebugMenu", {SceneRef{kDebugMenuScenePath, "", false}}});
#endif
    return Utilities::SceneGroupConfig(std::move(groups), {SceneRef{kCommonScenePath, "", false}});
}

void RegisterFrameScenes(engine::SceneManager& scenes, const FrameSceneOptions& options)
{
    scenes.Register(kCommonScenePath, [options](engine::Scene& scene) { BuildCommonScene(scene, options); });
    scenes.Register(kStartupScenePath, [options](engine::Scene& scene) {
        auto* startup = scene.CreateObject("Startup")->AddComponent<Startup>();
        if (options.serverBaseURL) startup->serverURL = TN::Network::ServerInfo{*options.serverBaseURL};
    });
    scenes.Register(kLogoScenePath, BuildLogoScene);
    RegisterTitleScene(scenes);
    Story::RegisterAdvScene(scenes);
    if (!options.contentDir.empty()) AddShippedCatalogs(options.contentDir);
#if TN_DEBUG_TOOLS
    RegisterDebugScenes(scenes);
#endif
}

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

bool Boot(engine::Engine& engine)
{
    Common::Init();
    TN::Network::Server::Init();
    Startup::RuntimeInitialize();
    if (!Common::Instance()) return false;
    return engine.GetSceneManager().LoadScene(kStartupScenePath) != nullptr;
}

}  // namespace Frame
