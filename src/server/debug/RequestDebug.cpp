/*
 * Builds and runs a debug menu that stays hidden until two fingers are held on the screen.
 * BuildRequestDebugMenu creates the canvas, the trigger area, the selection list and three panels,
 * then gives RequestDebugManager the references it works with. The manager's Awake ties each
 * selection button to the panel of the same index, and its Update counts timer_ down while the
 * fingers are held. The present panel keeps its entries in requestBody_ as they change, and Send
 * adds the expiry on a press. Both components take their listeners off in OnDestroy.
 */
#include "server/debug/RequestDebug.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "frame/debug/DebugInputDate.h"
#include "frame/debug/DebugPanels.h"
#include "frame/debug/DebugWidgets.h"
#include "engine/ui/LayoutGroup.h"

/* ---------------------------------------------------------------- menu */

void RequestDebugManager::Awake()
{
    // The menu lives on the persistent scene, so it survives scene changes.
    if (auto* select = contentSelectRoot.Get()) {
        // A button's place in this list is the index of the panel it opens, so the buttons under
        // contentSelectRoot must stand in the same order as the children of contentRoot.
        for (auto* button : select->GetComponentsInChildren<engine::ui::Button>(true)) contentButtons_.emplace_back(button);
    }
    // The listeners test a Ref instead of holding a bare this, so a click that comes after the
    // manager has gone does nothing.
    engine::Ref<RequestDebugManager> self(this);
    for (size_t i = 0; i < contentButtons_.size(); ++i) {
        int index = static_cast<int>(i);
        contentButtons_[i]->OnClick().Add([self, index] { if (self) self->ActiveContent(index); });
    }
    if (auto* root = contentRoot.Get())
        for (auto& child : root->Children()) contentRoots_.emplace_back(child.get());
    if (auto* menu = debugMenuRoot.Get()) menu->SetActive(false);
    if (auto* close = closeButton.Get())
        close->OnClick().Add([self] {
            // Closing hides the whole menu but leaves the panels as they are: the next opening
            // shows the panel that was up, not the selection list.
            if (self && self->debugMenuRoot) self->debugMenuRoot->SetActive(false);
        });
    if (auto* back = backButton.Get()) back->OnClick().Add([self] { if (self) self->DisableContent(); });
    timer_ = 1.0f;
    DisableContent();
}

// Shows the panel at contentIndex and hides the others and the selection list. With three panels,
// index 1 turns on the second and turns off the first and third. An index outside the list hides
// them all, and DisableContent then brings the selection back.
void RequestDebugManager::ActiveContent(int contentIndex)
{
    for (size_t i = 0; i < contentRoots_.size(); ++i)
        if (auto* c = contentRoots_[i].Get()) c->SetActive(static_cast<int>(i) == contentIndex);
    if (auto* select = contentSelectRoot.Get()) select->SetActive(false);
}

void RequestDebugManager::DisableContent()
{
    for (auto& ref : contentRoots_)
        if (auto* c = ref.Get()) c->SetActive(false);
    if (auto* select = contentSelectRoot.Get()) select->SetActive(true);
}

void RequestDebugManager::Update()
{
    auto* menu = debugMenuRoot.Get();
    auto* engine = engine::Engine::Current();
    if (!menu || menu->IsActiveSelf() || !engine) return;
    const auto& touches = engine->GetInput().Touches();
    int active = 0;
    // A lifted or cancelled touch can still be in the list, so it is left out of the count;
    // otherwise a finger just taken away would keep the gesture going.
    for (auto& t : touches)
        if (t.phase != engine::input::TouchPhase::Ended && t.phase != engine::input::TouchPhase::Canceled) ++active;
    if (active < 2) {
        timer_ = 1.0f;
        return;
    }
    auto* area = showInputRect.Get();
    bool onArea = false;
    for (auto& t : touches) {
        if (t.phase == engine::input::TouchPhase::Ended || t.phase == engine::input::TouchPhase::Canceled) continue;
        if (area && area->ContainsScreenPoint(t.position)) {
            onArea = true;
            break;
        }
    }
    if (!onArea) return;
    // With frames of 0.25 seconds timer_ goes 0.75, 0.5, 0.25, 0, and the menu opens on the fourth
    // frame. It is then set back to 1, so the next opening needs a full hold again.
    timer_ -= static_cast<float>(engine->GetTime().DeltaTime());
    if (timer_ <= 0) {
        menu->SetActive(true);
        timer_ = 1.0f;
    }
}

void RequestDebugManager::OnDestroy()
{
    for (auto& b : contentButtons_)
        if (auto* button = b.Get()) button->OnClick().Clear();
    if (auto* close = closeButton.Get()) close->OnClick().Clear();
    if (auto* back = backButton.Get()) back->OnClick().Clear();
}

/* ---------------------------------------------------------------- present panel */

namespace {

// The text as a decimal int; none when it is not one.
std::optional<int> ParseInt(const std::string& text)
{
    // The whole text must be the number. For "12a" the parse stops at the "a", short of the end,
    // and gives none; an empty text, a leading space or "+", and a value too large for int give
    // none as well. "-5" is accepted.
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

void PresentSendDebugController::Start()
{
    engine::Ref<PresentSendDebugController> self(this);
    if (auto* d = typeDropDown.Get()) d->OnValueChanged().Add([self](int index) { if (self) self->requestBody_.type = index; });
    // Ties one input field to one int member of requestBody_, chosen by the member pointer. The
    // listener gets its own copy of the Ref, because the field parameter is a reference that ends
    // with this call.
    auto bind = [self](engine::Ref<engine::ui::InputField>& field, int TN::Network::PresentSendRequestBody::*member) {
        engine::Ref<engine::ui::InputField> f = field;
        if (auto* input = field.Get())
            input->OnValueChanged().Add([self, f, member](const std::string& text) {
                if (!self) return;
                // A text that is no int empties the field, while the member keeps its last good
                // value: "12" followed by "12x" leaves 12 in the request. The text is set without
                // notifying, since the empty text would fail to parse too and call this listener
                // again.
                if (auto value = ParseInt(text)) self->requestBody_.*member = *value;
                else if (f) f->SetTextWithoutNotify("");
            });
    };
    bind(presentIdInput, &TN::Network::PresentSendRequestBody::presentId);
    bind(numInput, &TN::Network::PresentSendRequestBody::num);
    bind(messageIdInput, &TN::Network::PresentSendRequestBody::messageId);
    // The starting values come after the listeners are added, so that a change they raise also
    // reaches requestBody_.
    if (auto* d = typeDropDown.Get()) d->SetValue(0);
    if (auto* f = presentIdInput.Get()) f->SetText("0");
    if (auto* f = numInput.Get()) f->SetText("1");
    if (auto* f = messageIdInput.Get()) f->SetText("1");
    if (auto* t = expireAtToggle.Get()) t->SetIsOn(false);
    if (auto* b = requestButton.Get()) b->OnClick().Add([self] { if (self) self->Spawn(self->Send()); });
}

engine::Task<void> PresentSendDebugController::Send()
{
    Common::TouchBlockRegion block;
    // Cleared first, so that with the toggle off, or with no valid date entered, the request has
    // no expiry left over from an earlier press.
    requestBody_.expireAt.clear();
    if (auto* t = expireAtToggle.Get(); t && t->IsOn())
        if (auto* date = expireAtInput.Get())
            if (auto value = date->GetDateTime()) requestBody_.expireAt = TN::Network::PresentSendRequestBody::GetExprieAtString(*value);
    co_await engine::EndOfFrame();
    engine::Log::Error("ENABLE_SERVER_CONNECTIONが無効です。デバッグ用のビルド（コンパイル時の定義シンボル）を選んでください。");
}

void PresentSendDebugController::OnDestroy()
{
    if (auto* d = typeDropDown.Get()) d->OnValueChanged().Clear();
    for (auto* f : {presentIdInput.Get(), numInput.Get(), messageIdInput.Get()})
        if (f) f->OnValueChanged().Clear();
    if (auto* b = requestButton.Get()) b->OnClick().Clear();
}

/* ---------------------------------------------------------------- the menu on the persistent scene */

namespace {

// A stretched panel whose controls stand in a column.
engine::SceneObject* Column(engine::SceneObject& parent, const char* name, float spacing)
{
    auto* panel = engine::ui::CreateStretchedUiObject(parent, name)->Owner();
    panel->AddComponent<engine::ui::VerticalLayoutGroup>()->SetSpacing(spacing);
    return panel;
}

// A row of two buttons.
std::pair<engine::ui::Button*, engine::ui::Button*> ButtonRow(engine::SceneObject& parent, const char* name,
                                                              const char* left, const char* right)
{
    // Two buttons of 400 and the gap of 40 take 840 of the row's 900. Each caption also serves as
    // the name of its button's object.
    auto* row = DebugWidgets::kit.Area(parent, name, {.size = {900, 100}});
    row->Owner()->AddComponent<engine::ui::HorizontalLayoutGroup>()->SetSpacing(40);
    return {DebugWidgets::Button(*row->Owner(), left, left, {400, 100}),
            DebugWidgets::Button(*row->Owner(), right, right, {400, 100})};
}

using Type = DebugInputDatePart::DateType;

void BuildPresentPanel(engine::SceneObject& content)
{
    auto* panelObject = Column(content, "PresentSendPanel", 10);
    auto* panel = panelObject->AddComponent<PresentSendDebugController>();
    using DebugWidgets::Label;
    Label(*panelObject, "TypeLabel", "種類");
    // In the order of the present types' codes.
    panel->typeDropDown = engine::Ref<engine::ui::Dropdown>(DebugWidgets::Choice(
        *panelObject, "Type", {"コイン", "ギフト", "インテリア", "スタンプ", "フレーム", "チケット"}));
    auto field = [&](const char* name, const char* caption) {
        Label(*panelObject, std::string(name) + "Label", caption);
        return engine::Ref<engine::ui::InputField>(DebugWidgets::Field(*panelObject, name));
    };
    panel->presentIdInput = field("PresentId", "プレゼントID");
    panel->numInput = field("Num", "個数");
    panel->messageIdInput = field("MessageId", "メッセージID");
    panel->expireAtToggle = engine::Ref<engine::ui::Toggle>(DebugWidgets::Toggle(*panelObject, "ExpireAtToggle", "期限あり"));
    panel->expireAtInput =
        engine::Ref<DebugInputDate>(DebugWidgets::DateEntry(*panelObject, "ExpireAt", {Type::Year, Type::Month, Type::Day}));
    panel->requestButton = engine::Ref<engine::ui::Button>(DebugWidgets::Button(*panelObject, "Request", "送信"));
}

void BuildTimePanel(engine::SceneObject& content)
{
    auto* panelObject = Column(content, "TimePanel", 10);
    auto* panel = panelObject->AddComponent<DebugTimeSetting>();
    panel->getDateTimeResultText =
        engine::Ref<engine::ui::Text>(DebugWidgets::Label(*panelObject, "Result", "", {960, 60}));
    panel->owEnabledToggle = engine::Ref<engine::ui::Toggle>(DebugWidgets::Toggle(*panelObject, "Override", "時刻を指定"));
    panel->owInputDate = engine::Ref<DebugInputDate>(DebugWidgets::DateEntry(
        *panelObject, "OverrideDate", {Type::Year, Type::Month, Type::Day, Type::Hour, Type::Minute, Type::Second}));
    auto [owReset, owApply] = ButtonRow(*panelObject, "OverrideButtons", "リセット", "適用");
    panel->owResetButton = engine::Ref<engine::ui::Button>(owReset);
    panel->owApplyButton = engine::Ref<engine::ui::Button>(owApply);
    panel->additiveEnabledToggle = engine::Ref<engine::ui::Toggle>(DebugWidgets::Toggle(*panelObject, "Additive", "時刻を進める"));
    // This entry is a length of time to add, not a date, so it starts at days and has no year or
    // month.
    panel->additiveInputTimeSpan = engine::Ref<DebugInputDate>(
        DebugWidgets::DateEntry(*panelObject, "AdditiveSpan", {Type::Day, Type::Hour, Type::Minute, Type::Second}));
    auto [addReset, addApply] = ButtonRow(*panelObject, "AdditiveButtons", "リセット", "適用");
    panel->additiveResetButton = engine::Ref<engine::ui::Button>(addReset);
    panel->additiveApplyButton = engine::Ref<engine::ui::Button>(addApply);
}

// The way to the debug screens: the debug menu's scene group.
void BuildScenePanel(engine::SceneObject& content, engine::Ref<engine::SceneObject> menu)
{
    auto* panelObject = Column(content, "ScenePanel", 30);
    auto* open = DebugWidgets::Button(*panelObject, "DebugMenu", "デバッグメニュー");
    open->OnClick().Add([menu] {
        // The menu stands on the persistent scene and would stay over the debug screens after the
        // change, so it is hidden before the load. The Ref covers a menu that has gone by then.
        if (auto* m = menu.Get()) m->SetActive(false);
        // The debug menu does not fade in: the change does not fade out either.
        Common::LoadScene(RequestDebugManager::kDebugMenuGroup, false, true);
    });
}

}  // namespace

void BuildRequestDebugMenu(engine::Scene& scene)
{
    auto* canvas = engine::ui::CreateRootCanvas(scene, "RequestDebug", 2000);  // above the top layer
    auto* root = canvas->Owner();
    using DebugWidgets::kit;
    // The trigger area is a sibling of the menu, not its child, so hiding the menu leaves it in
    // place for the gesture.
    auto* trigger = kit.Area(*root, "ShowInputRect", {.anchor = {0, 1}, .size = {200, 200}});
    auto* menu = engine::ui::CreateStretchedUiObject(*root, "DebugMenuRoot")->Owner();
    menu->AddComponent<engine::ui::Image>()->SetColor({0, 0, 0, 0.85f});
    // Makes a button for a top corner; x is the anchor and also picks the side, 0 for left and 1
    // for right. The pivot is the button's middle, so an offset of 150 with a width of 240 leaves
    // a margin of 30 at the side, and 90 down with a height of 100 leaves 40 at the top.
    auto corner = [&](const char* name, const char* caption, float x) {
        auto* button = DebugWidgets::Button(*menu, name, caption, {240, 100});
        kit.Place(button->GetComponent<engine::ui::RectTransform>(),
                  {.anchor = {x, 1}, .offset = {x > 0.5f ? -150.0f : 150.0f, -90}, .size = {240, 100}, .pivot = engine::Vec2{0.5f, 0.5f}});
        return engine::Ref<engine::ui::Button>(button);
    };
    // One button a panel, in the panels' order.
    auto* select = Column(*menu, "ContentSelect", 30);
    DebugWidgets::Button(*select, "PresentSend", "プレゼント送信");
    DebugWidgets::Button(*select, "Time", "時刻");
    DebugWidgets::Button(*select, "Scenes", "画面");
    auto* content = engine::ui::CreateStretchedUiObject(*menu, "Content")->Owner();
    BuildPresentPanel(*content);
    BuildTimePanel(*content);
    BuildScenePanel(*content, engine::Ref<engine::SceneObject>(menu));
    // The manager sits on the canvas root, outside the menu it hides, so its Update goes on
    // watching the touches while the menu is inactive.
    auto* manager = root->AddComponent<RequestDebugManager>();
    manager->showInputRect = engine::Ref<engine::ui::RectTransform>(trigger);
    manager->debugMenuRoot = engine::Ref<engine::SceneObject>(menu);
    manager->contentSelectRoot = engine::Ref<engine::SceneObject>(select);
    manager->contentRoot = engine::Ref<engine::SceneObject>(content);
    manager->closeButton = corner("Close", "閉じる", 1);
    manager->backButton = corner("Back", "戻る", 0);
}
