/*
 * Builds the menu frame in code and runs its open and closed state. Create makes a root canvas
 * with three nested canvases side by side: the layer with header, footer and menu, then the two
 * modal stacks. The helpers fill the layer and write their buttons and rectangles into the root.
 * Start then subscribes to the menu button and the scene loader. Two switches are separate: one
 * covers the layer's canvas, the other the menu canvas with its background and particles.
 */
#include "ui/MenuRoot.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/EnterLoopExit.h"
#include "engine/anim/ShippedController.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "frame/Common.h"
#include "frame/ModalLayer.h"
#include "frame/SceneGroupLoader.h"
#include "frame/SceneTransition.h"
#include "shop/FrpAdditionPop.h"
#include "shop/ShopSceneTransition.h"
#include "ui/MenuFooter.h"
#include "ui/LookKit.h"
#include "ui/MenuHeader.h"
#include "ui/SafeAreaLayout.h"

using engine::Ref;
using engine::Vec2;
using engine::ui::RectTransform;

/* ------------------------------------------------------------ the menu */

void MenuRoot::SetMenuEnable(bool enabled)
{
    menuEnabled_ = enabled;
    if (auto* canvas = menuRootCanvas.Get()) canvas->SetEnabled(enabled);
    if (auto* image = backgroundImage.Get()) image->SetEnabled(enabled);
    for (auto& ref : particles)
        if (auto* object = ref.Get()) object->SetActive(enabled);
}

/* ------------------------------------------------------------ the layer */

void MenuRoot::EnableMenuLayer()
{
    // Turning the layer on leaves menuEnabled_ alone, so the frame comes up with the menu as it
    // was last set.
    layerEnabled_ = true;
    if (auto* canvas = menuLayerCanvas.Get()) canvas->SetEnabled(true);
}

void MenuRoot::DisableMenuLayer()
{
    layerEnabled_ = false;
    if (auto* canvas = menuLayerCanvas.Get()) canvas->SetEnabled(false);
}

/* ------------------------------------------------------------ lifecycle */

void MenuRoot::Start()
{
    if (auto* canvas = menuRootCanvas.Get()) canvas->SetEnabled(false);
    menuEnabled_ = false;
    SetMenuEnable(false);
    if (auto* button = menuButton.Get()) menuButtonId_ = button->OnClick().Add([this] { ToggleMenu(); });
    auto* hub = Common::Instance();
    if (auto* loader = hub ? hub->SceneGroupLoader() : nullptr) {
        // Remembered so that OnDestroy removes the listeners from the very loader they were added
        // to, without going through the hub again.
        subscribedLoader_ = Ref<Utilities::SceneGroupLoader>(loader);
        loadingId_ = loader->Loading.Add([this](const std::string&, const std::string&) { OnLoading(); });
        completedId_ = loader->Completed.Add([this](const std::string&, const std::string&) { OnCompleted(); });
    }
}

void MenuRoot::OnDestroy()
{
    // Empty when Start found no loader. The listeners capture this root, so they must be removed
    // before it goes.
    if (auto* loader = subscribedLoader_.Get()) {
        loader->Loading.Remove(loadingId_);
        loader->Completed.Remove(completedId_);
    }
    if (auto* button = menuButton.Get()) button->OnClick().Remove(menuButtonId_);
}

void MenuRoot::OnLoading()
{
    // The raycaster belongs to the menu layer, so header and footer take no presses during a load
    // and a second transition cannot be started from them.
    if (auto* raycaster = graphicRaycaster.Get()) raycaster->SetEnabled(false);
    SetMenuEnable(false);
}

void MenuRoot::OnCompleted()
{
    // Only the presses come back: a menu that was open before the load stays closed.
    if (auto* raycaster = graphicRaycaster.Get()) raycaster->SetEnabled(true);
}

/* ------------------------------------------------------------ the scene objects */

namespace {

constexpr float kHeaderContentHeight = 160;
constexpr float kFooterContentHeight = 200;
constexpr engine::Color kButtonColor{0.96f, 0.91f, 0.84f, 1};
constexpr engine::Color kButtonTextColor{0.25f, 0.18f, 0.16f, 1};

// The pop: hidden in "Reset", coming in, holding in "Loop", going out.
std::shared_ptr<const engine::AnimatorController> PopController()
{
    engine::EnterLoopExit shape;
    shape.enterSeconds = 0.25;
    shape.exitSeconds = 0.25;
    engine::ScaleIn(shape, "", 0, 1.1f, true);
    return engine::MakeEnterLoopExit(shape);
}
// Names the function instead of calling it: the building is left to ShippedController.
// MenuPopAnimation and the header's pop both read this one object.
const engine::ShippedController kPopController{"Ui/MenuPop", PopController};

}  // namespace

std::shared_ptr<const engine::AnimatorController> MenuPopAnimation() { return kPopController.Get(); }

namespace {

// The menu's bars: white counts on the dark bars, captions in the buttons' ink.
constexpr LookKit::Kit kit{{.ink = engine::Color::White(), .sprite = LookKit::ShippedPicture, .textRaycast = false}};
using LookKit::kFill;
constexpr Vec2 kLeftMiddle{0, 0.5f};  // the header's boxes sit along its strip from the left

// Fills the header's references and also two of the root's, the menu button and the bar's
// rectangle; the caller stores the returned component.
MenuHeader* BuildHeader(engine::SceneObject& layer, MenuRoot& root)
{
    // The safe-area layout stretches it over the width and sets its height.
    auto* bar = kit.Area(layer, "Header", {.pivot = Vec2{0.5f, 1}});
    auto* barImage = bar->Owner()->AddComponent<engine::ui::Image>();
    barImage->SetColor({0.12f, 0.1f, 0.18f, 0.9f});
    auto* layout = bar->Owner()->AddComponent<SafeAreaLayout>();
    layout->layoutEdge = SafeAreaLayout::Edge::Top;
    layout->SetContentSize(kHeaderContentHeight);
    auto* content = kit.Area(*bar->Owner(), "HeaderContent", {.pivot = Vec2{0.5f, 0}});
    layout->contentRect = Ref<RectTransform>(content);
    auto* header = bar->Owner()->AddComponent<MenuHeader>();
    auto& strip = *content->Owner();

    // The boxes keep gaps of 20 along the strip: stamina ends at 20 + 220 = 240 and shop points
    // start at 260; tickets end at 500 + 160 = 660 and the fan rank starts at 680. Widening one
    // means shifting those after it, and adapting the pop below.
    auto* stamina = kit.Area(strip, "StaminaRoot", {kLeftMiddle, {20, 0}, {220, 100}});
    auto* shopPoint = kit.Area(strip, "ShopPointRoot", {kLeftMiddle, {260, 0}, {220, 100}});
    auto* ticket = kit.Area(strip, "NTicketRoot", {kLeftMiddle, {500, 0}, {160, 100}});
    header->dokidokiText = Ref<engine::ui::Text>(kit.Label(*stamina->Owner(), "DokidokiText", "0/0", 36, kFill));
    header->shopPointText = Ref<engine::ui::Text>(kit.Label(*shopPoint->Owner(), "ShopPointText", "0", 36, kFill));
    header->nTicketText = Ref<engine::ui::Text>(kit.Label(*ticket->Owner(), "NTicketText", "0", 36, kFill));
    header->staminaRoot = Ref<RectTransform>(stamina);
    header->shopPointRoot = Ref<RectTransform>(shopPoint);
    header->nTicketRoot = Ref<RectTransform>(ticket);

    auto* fanrank = kit.Area(strip, "FanrankRoot", {kLeftMiddle, {680, 0}, {240, 100}});
    auto* gauge = kit.Picture(*fanrank->Owner(), "FanrankGauge", "",
                              {.anchor = {0, 0}, .size = {0, 24}, .stretchTo = Vec2{1, 0}, .pivot = Vec2{0.5f, 0}},
                              engine::Color::White(), false);
    // Later code changes only the fill amount and the colour; the type and direction set here are
    // what make the amount a width. The gauge is empty until SetFanrankPoint or the animation sets
    // it.
    gauge->SetType(engine::ui::Image::Type::Filled);
    gauge->SetFillMethod(engine::ui::Image::FillMethod::Horizontal);
    gauge->SetFillAmount(0);
    header->fanrankFillImage = Ref<engine::ui::Image>(gauge);
    header->fanrankText = Ref<engine::ui::Text>(kit.Label(*fanrank->Owner(), "FanrankText", "1", 36, kFill));

    // The pop shows where the stamina, shop points and tickets were.
    auto* popRect = kit.Area(strip, "FrpAdditionPop", {kLeftMiddle, {20, 0}, {640, 100}});
    auto* popAnimator = popRect->Owner()->AddComponent<engine::Animator>();
    popAnimator->SetController(kPopController.Get());
    auto* pop = popRect->Owner()->AddComponent<FrpAdditionPop>();
    pop->animator = Ref<engine::Animator>(popAnimator);
    pop->pointText = Ref<engine::ui::Text>(kit.Label(*popRect->Owner(), "PointText", "", 36, kFill));
    // MenuHeader::Awake reads this reference once to subscribe to the pop, so it has to be set by
    // then; otherwise the groups would stay visible behind the pop.
    header->frpAdditionPop = Ref<FrpAdditionPop>(pop);

    auto* menuButton = kit.Press(strip, "MenuButton", "", "", {.anchor = {1, 0.5f}, .offset = {-20, 0}, .size = {120, 120}});
    if (auto* image = menuButton->GetComponent<engine::ui::Image>()) image->SetColor(kButtonColor);
    kit.Label(*menuButton->Owner(), "Caption", "メニュー", 26, kFill, kButtonTextColor);
    root.menuButton = Ref<engine::ui::Button>(menuButton);
    root.headerTransform = Ref<RectTransform>(bar);
    return header;
}

// The menu's entries: the screens that no footer button leads to.
void BuildMenuContent(engine::SceneObject& content)
{
    const std::pair<const char*, const char*> entries[] = {{"ProfileButton", "Profile"}, {"SettingsButton", "Settings"}};
    // Matched to the entries by index, so both arrays and the loop's count of 2 must change
    // together.
    const char* captions[] = {"プロフィール", "設定"};
    for (int i = 0; i < 2; ++i) {
        // The offsets come to 120 and -120: 240 apart with a height of 150, which leaves 90
        // between the two buttons.
        auto* button = kit.Press(content, entries[i].first, "Common/Button", "",
                                 {.offset = {0, 120 - 240.0f * static_cast<float>(i)}, .size = {560, 150}});
        kit.Label(*button->Owner(), "Text", captions[i], 48, kFill, {0.15f, 0.15f, 0.2f, 1});
        auto* transition = button->Owner()->AddComponent<SceneTransition>();
        transition->nextLevel = entries[i].second;
        // The lambda keeps a Ref and checks it on each press instead of relying on the pointer
        // from build time.
        button->OnClick().Add([transition = Ref<SceneTransition>(transition)] {
            if (auto* t = transition.Get()) t->Next();
        });
    }
}

MenuFooter* BuildFooter(engine::SceneObject& layer, MenuRoot& root)
{
    auto* bar = kit.Area(layer, "Footer", {.pivot = Vec2{0.5f, 0}});
    auto* barImage = bar->Owner()->AddComponent<engine::ui::Image>();
    barImage->SetColor({0.12f, 0.1f, 0.18f, 0.9f});
    auto* layout = bar->Owner()->AddComponent<SafeAreaLayout>();
    layout->layoutEdge = SafeAreaLayout::Edge::Bottom;
    layout->SetContentSize(kFooterContentHeight);
    auto* content = kit.Area(*bar->Owner(), "FooterContent", {.pivot = Vec2{0.5f, 1}});
    layout->contentRect = Ref<RectTransform>(content);
    // Four buttons of 240 with three gaps of 20 need 1020, which stays within the 1080 reference
    // width; a fifth would need 1280.
    content->Owner()->AddComponent<engine::ui::HorizontalLayoutGroup>()->SetSpacing(20);
    auto* footer = bar->Owner()->AddComponent<MenuFooter>();
    // Each leads to its screen's group.
    struct FooterButton {
        const char* name;
        const char* group;
        const char* caption;
    };
    const FooterButton buttons[] = {{"HomeButton", "Home", "ホーム"},
                                    {"LiveButton", "LiveSelect", "ライブ"},
                                    {"TrainingButton", "TrainingSelect", "レッスン"},
                                    {"ShopButton", "Shop", "ショップ"}};
    for (auto [name, group, caption] : buttons) {
        // The layout group spaces the buttons; each spans the bar's height but 20.
        auto* button = kit.Press(*content->Owner(), name, "", "",
                                 {.anchor = {0.5f, 0}, .size = {240, -20}, .stretchTo = Vec2{0.5f, 1}, .pivot = Vec2{0.5f, 0.5f}});
        if (auto* image = button->GetComponent<engine::ui::Image>()) image->SetColor(kButtonColor);
        // Compared as a string: == on two const char* would compare addresses, not text. The shop
        // has its own branch because its transition type carries a scene argument.
        if (std::string(name) == "ShopButton") {
            // The shop opens on its packs.
            auto* transition = button->Owner()->AddComponent<ShopSceneTransition>();
            transition->SceneArgument.InitTabIndex = 0;
            transition->nextLevel = group;
            button->OnClick().Add([transition = Ref<ShopSceneTransition>(transition)] {
                if (auto* t = transition.Get()) t->Next();
            });
        } else {
            auto* transition = button->Owner()->AddComponent<SceneTransition>();
            transition->nextLevel = group;
            button->OnClick().Add([transition = Ref<SceneTransition>(transition)] {
                if (auto* t = transition.Get()) t->Next();
            });
        }
        kit.Label(*button->Owner(), "Caption", caption, 36, kFill, kButtonTextColor);
        // MenuFooter::Awake gives each button in this list a second listener, the one for the
        // enter voice, so a button added to the table gets it without more code.
        footer->playVoiceTransitionButtons.emplace_back(button);
        if (std::string(name) == "LiveButton") {
            // Anchored to the button's upper right corner with its pivot in the middle, so the
            // badge, 60 wide, is centred on the corner. It stays off until MenuFooter::UpdateInfo
            // turns it on.
            auto* badge = kit.Picture(*button->Owner(), "LiveNew", "", {.anchor = {1, 1}, .size = {60, 60}, .pivot = Vec2{0.5f, 0.5f}},
                                      {1, 0.3f, 0.3f, 1}, false);
            badge->SetEnabled(false);
            footer->liveNew = Ref<engine::ui::Image>(badge);
        }
    }
    root.footerTransform = Ref<RectTransform>(bar);
    return footer;
}

}  // namespace

MenuRoot* MenuRoot::Create(engine::Scene& scene, const std::string& systemWindowTemplateKey)
{
    // Optional because the scene may have no engine; when there is one, the scope stays open until
    // Create returns and so covers the whole build.
    std::optional<engine::BuildScope> build;
    if (auto* engine = scene.GetEngine()) build.emplace(*engine);
    // A root canvas that draws nothing itself and takes no pointer events: its
    // nested canvases (the layer and the stacks) do.
    auto* object = scene.CreateObject("MenuRoot");
    object->AddComponent<RectTransform>();
    object->AddComponent<engine::ui::Canvas>()->SetSortingOrder(kMenuLayerSortingOrder);
    auto* scaler = object->AddComponent<engine::ui::CanvasScaler>();
    scaler->SetUiScaleMode(engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetScreenMatchMode(engine::ui::CanvasScaler::ScreenMatchMode::Expand);
    auto* root = object->AddComponent<MenuRoot>();

    // Three canvases side by side, so that hiding the frame leaves the stacks shown.
    auto* menuLayer = engine::ui::CreateNestedCanvas(*object, "MenuLayer", kMenuLayerSortingOrder);
    menuLayer->SetEnabled(false);  // off until a screen asks for the frame
    root->menuLayerCanvas = Ref<engine::ui::Canvas>(menuLayer);
    // OnLoading and OnCompleted switch this raycaster, so it must be the layer's and not one of a
    // modal stack, which those two leave alone.
    root->graphicRaycaster =
        Ref<engine::ui::GraphicRaycaster>(menuLayer->GetComponent<engine::ui::GraphicRaycaster>());
    auto& layer = *menuLayer->Owner();

    // Behind the header and footer, so that the menu button still closes the menu.
    auto* background = kit.Picture(layer, "MenuBackground", "", kFill, {0, 0, 0, 0.6f}, true);
    background->SetEnabled(false);
    root->backgroundImage = Ref<engine::ui::Image>(background);
    root->menuHeader = Ref<::MenuHeader>(BuildHeader(layer, *root));
    root->menuFooter = Ref<::MenuFooter>(BuildFooter(layer, *root));
    // Despite its name, menuRootCanvas holds this nested canvas with the entries, not the root
    // canvas made above. With the root canvas there, SetMenuEnable would switch the frame and the
    // stacks as well.
    auto* menu = engine::ui::CreateNestedCanvas(layer, "Menu", kMenuSortingOrder);
    menu->SetEnabled(false);
    BuildMenuContent(*engine::ui::CreateStretchedUiObject(*menu->Owner(), "MenuContent")->Owner());
    root->menuRootCanvas = Ref<engine::ui::Canvas>(menu);
    auto* particles = engine::ui::CreateStretchedUiObject(layer, "MenuParticles")->Owner();
    particles->SetActive(false);
    root->particles.emplace_back(particles);

    root->modalLayer = Ref<::ModalLayer>(::ModalLayer::Create(*object, "ModalLayer", kModalLayerSortingOrder));
    auto* error = ::ModalLayer::Create(*object, "ErrorModalLayer", kErrorModalLayerSortingOrder);
    // Only the error stack gets the caller's key; the ordinary modal layer keeps what its own
    // Create gave it.
    error->systemWindowTemplate.key = systemWindowTemplateKey;
    root->errorModalLayer = Ref<::ModalLayer>(error);
    return root;
}
