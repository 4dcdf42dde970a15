/*
 * Builds a hidden debug panel with a toggle button and lets its buttons raise the room grade and
 * cost limit directly in the player data. Each press goes through a handler wired in Awake,
 * changes the value and then redraws its text. The builder fills in the component's references
 * while the panel is inactive, because Awake needs the buttons to be there. The cat controls are
 * only created and stored.
 */
#include "home/debug/InteriorDebug.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "frame/Common.h"
#include "frame/debug/DebugWidgets.h"
#include "savedata/UserData.h"
#include "ui/TextFormat.h"

namespace {

// Points into the live player data, so a write takes effect at once. Null without a hub or user
// data, in which case the callers change and show nothing.
TN::Data::InteriorInfo* PlayerInterior()
{
    auto* hub = Common::Instance();
    auto* data = hub ? hub->UserData() : nullptr;
    return data ? &data->InteriorInfo : nullptr;
}

// Sets the text to the format with the value, the format being the text's
// own content the first time.
void ShowValue(engine::ui::Text* text, std::string& format, int value)
{
    if (!text) return;
    // The format must be saved before the first SetText. Once "ルーム数: {0}" has become "ルーム数: 3",
    // the text has no placeholder left to fill.
    if (format.empty()) format = text->GetText();
    text->SetText(FillFormat(format, {std::to_string(value)}));
}

}  // namespace

void InteriorRoomDebug::Awake()
{
    engine::Ref<InteriorRoomDebug> self(this);
    auto wire = [&](const engine::Ref<engine::ui::Button>& button, auto action) {
        // The handler outlives this call, so it holds copies of the reference and the action, and
        // looks the component up again on each press. Buttons that are not set are skipped.
        if (auto* b = button.Get()) b->OnClick().Add([self, action] {
            if (auto* s = self.Get()) action(*s);
        });
    };
    wire(roomAddButton, [](InteriorRoomDebug& s) { s.AddRoomGrade(); });
    wire(costAddOne, [](InteriorRoomDebug& s) { s.AddCost(1); });
    wire(costAddFive, [](InteriorRoomDebug& s) { s.AddCost(5); });
    wire(costAddTen, [](InteriorRoomDebug& s) { s.AddCost(10); });
}

void InteriorRoomDebug::OnEnable()
{
    // Runs each time the panel is shown, which picks up values that changed while it was hidden.
    UpdateRoomText();
    UpdateCostText();
}

void InteriorRoomDebug::OnDestroy()
{
    for (auto* button : {roomAddButton.Get(), costAddOne.Get(), costAddFive.Get(), costAddTen.Get()})
        if (button) button->OnClick().Clear();
}

void InteriorRoomDebug::AddRoomGrade()
{
    // There is no upper limit here; the grade rises by one with each press.
    if (auto* info = PlayerInterior()) ++info->roomGrade;
    UpdateRoomText();
}

void InteriorRoomDebug::AddCost(int amount)
{
    if (auto* info = PlayerInterior()) info->cost += amount;
    UpdateCostText();
}

void InteriorRoomDebug::UpdateRoomText()
{
    if (auto* info = PlayerInterior()) ShowValue(roomNumText.Get(), roomNumTextFormat, info->roomGrade);
}

void InteriorRoomDebug::UpdateCostText()
{
    if (auto* info = PlayerInterior()) ShowValue(costText.Get(), costTextFormat, info->cost);
}

engine::SceneObject* BuildInteriorDebugPanel(engine::SceneObject& buttonParent, engine::SceneObject& panelParent)
{
    using engine::ui::RectTransform;
    using DebugWidgets::kit;
    auto* toggle = DebugWidgets::Button(buttonParent, "InteriorDebugButton", "DEBUG", {200, 60});
    kit.Place(toggle->GetComponent<RectTransform>(), {.anchor = {0, 0}, .offset = {30, 24}, .size = {200, 60}});

    auto* panel = kit.Area(panelParent, "InteriorDebug", {.anchor = {0, 1}, .size = {640, 1100}})->Owner();
    panel->SetActive(false);  // it wakes when first shown, with its parts set
    panel->AddComponent<engine::ui::Image>()->SetColor({0, 0, 0, 0.75f});
    panel->AddComponent<engine::ui::VerticalLayoutGroup>()->SetSpacing(12);

    auto* room = panel->AddComponent<InteriorRoomDebug>();
    // The format strings are left empty here, so this label's own text, with its "{0}", becomes
    // the format on the first update.
    room->roomNumText = engine::Ref<engine::ui::Text>(DebugWidgets::Label(*panel, "RoomNum", "ルーム数: {0}"));
    room->roomAddButton = engine::Ref<engine::ui::Button>(DebugWidgets::Button(*panel, "RoomAdd", "ルーム +1", {600, 90}));
    room->costText = engine::Ref<engine::ui::Text>(DebugWidgets::Label(*panel, "Cost", "コスト上限: {0}"));
    room->costAddOne = engine::Ref<engine::ui::Button>(DebugWidgets::Button(*panel, "CostAddOne", "コスト +1", {600, 90}));
    room->costAddFive = engine::Ref<engine::ui::Button>(DebugWidgets::Button(*panel, "CostAddFive", "コスト +5", {600, 90}));
    room->costAddTen = engine::Ref<engine::ui::Button>(DebugWidgets::Button(*panel, "CostAddTen", "コスト +10", {600, 90}));

    auto* cats = panel->AddComponent<InteriorCatDebug>();
    cats->sampleText = engine::Ref<engine::ui::Text>(DebugWidgets::Label(*panel, "CatSample", "猫 (x, z)"));
    // The three lists are filled in step, so index i stands for the same cat in each of them.
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i);
        cats->enableToggles.emplace_back(DebugWidgets::Toggle(*panel, "CatEnable" + n, "猫 " + n));
        cats->xInputFields.emplace_back(DebugWidgets::Field(*panel, "CatX" + n, {600, 70}));
        cats->zInputFields.emplace_back(DebugWidgets::Field(*panel, "CatZ" + n, {600, 70}));
    }

    engine::Ref<engine::SceneObject> panelRef(panel);
    toggle->OnClick().Add([panelRef] {
        // Flips the panel's own active flag, read at the time of the press, so the button stays
        // right if other code has shown or hidden the panel.
        if (auto* p = panelRef.Get()) p->SetActive(!p->IsActiveSelf());
    });
    return panel;
}
