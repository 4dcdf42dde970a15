/*
 * Fills the debug menu with one button for each row of the training table, followed by two fixed
 * entries for live play. Every click ends in LoadDebugGroup, which changes to a group of a single
 * scene. What the target scene needs to know travels separately, as a scene argument left on the
 * hub before the change. Without a hub or loader a click does nothing.
 */
#include "frame/debug/DebugMenu.h"

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "frame/SceneGroupLoader.h"
#include "live/LivePlay.h"
#include "live/LiveScenes.h"
#include "training/MiniGameSceneArgumentDebug.h"

namespace {

// Registers the group once and changes to it.
void LoadDebugGroup(const Utilities::SceneGroup& group)
{
    auto* hub = Common::Instance();
    auto* loader = hub ? hub->SceneGroupLoader() : nullptr;
    if (!loader) return;
    // A group is known by its name, so a second click on the same entry skips the registration and
    // goes straight to loading.
    if (!loader->ContainsGroup(group.name)) loader->AddGroup(group);
    Common::LoadScene(group, true, true);
}

}  // namespace

void DebugMenu::Start() { Spawn(StartRoutine()); }

engine::Task<void> DebugMenu::StartRoutine()
{
    // Lives in the coroutine, so it stays in force across the co_await until the wait for the
    // scene has finished.
    Common::TouchBlockRegion block;
    Rows rows = TrainingsMaster::Instance().Items;
    if (rows)
        for (size_t i = 0; i < rows->size(); ++i) CreateButton(rows, static_cast<int>(i));
    CreateButton([this] { OnClickLive(); }, "ライブ");
    CreateButton([this] { OnClickDebugLiveSelect(); }, "ライブ選択");
    co_await Common::WaitForSceneReady(false, true);
}

engine::ui::Button* DebugMenu::CreateButton(const Rows& items, int index)
{
    if (!items || index < 0 || index >= static_cast<int>(items->size())) return nullptr;
    engine::Ref<DebugMenu> self(this);
    // The handler shares ownership of the rows, so the index stays valid however long the button
    // lives, and it checks through the Ref that the menu still exists.
    return CreateButton([self, items, index] {
        if (auto* menu = self.Get()) menu->OnClickMiniGame(items, index);
    }, (*items)[index].TrainingName);
}

engine::ui::Button* DebugMenu::CreateButton(std::function<void()> action, const std::string& gameName)
{
    auto* root = buttonRoot.Get();
    if (!root) return nullptr;
    auto* object = engine::assets::ObjectTemplates::Shared().Instantiate(buttonTemplate, *root);
    if (!object) {
        engine::Log::Error("DebugMenu: no button template '{}'", buttonTemplate);
        return nullptr;
    }
    auto* button = object->GetComponentInChildren<engine::ui::Button>(true);
    if (auto* text = object->GetComponentInChildren<engine::ui::Text>(true)) text->SetText(gameName);
    // The object stays in the menu even if it has no button; the caller then gets null and the
    // action is dropped.
    if (button) button->OnClick().Add(std::move(action));
    return button;
}

void DebugMenu::OnClickMiniGame(const Rows& items, int index)
{
    // Checked again because this method is public and can be called without going through
    // CreateButton.
    if (!items || index < 0 || index >= static_cast<int>(items->size())) return;
    const auto& row = (*items)[index];
    // The row's names come from the server's table: they are looked up among
    // the registered scenes and groups, never used as file paths.
    Utilities::SceneGroup group{row.AssetName + "Debug", {Utilities::SceneRef{row.SceneName, "", true}}};
    // The argument must be set before the group is loaded, so that it is in place when the new
    // scene starts.
    if (auto* hub = Common::Instance()) {
        MiniGameSceneArgumentDebug argument;
        argument.id = static_cast<int>(row.Id());
        argument.assetAddress = row.AssetName;
        hub->SetSceneArgument(argument);
    }
    LoadDebugGroup(group);
}

void DebugMenu::OnClickLive()
{
    if (auto* hub = Common::Instance()) hub->SetSceneArgument(LivePlay::DebugSceneArgument{});
    LoadDebugGroup({"LiveDebug", {Utilities::SceneRef{LiveScenes::kLivePlayScenePath, "", true}}});
}

void DebugMenu::OnClickDebugLiveSelect()
{
    // Unlike the other two entries, this one sets no scene argument.
    LoadDebugGroup({"DebugLiveSelect", {Utilities::SceneRef{kDebugLiveSelectScenePath, "", true}}});
}
