/*
 * Prepares a shop test and gives it its tools. The constructor fills the shared asset store and
 * the master tables from the built content, then logs a new player in. Reply wraps a param as a
 * success and passes it to ReplyWhole, which hands it to the server as the answer for one path;
 * Player reads the outcome back from the server's own state. TapOn waits until a control can be
 * hit and then touches the screen there.
 */
#include "ShopFixture.h"

#include "engine/assets/AssetStore.h"
#include "engine/text/DateTime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "master/GiftItemMaster.h"
#include "master/InteriorItemMaster.h"
#include "master/ItemPackMaster.h"
#include "master/LoginBonusMessagesMaster.h"
#include "master/MissionsMaster.h"
#include "master/PackItemsMaster.h"
#include "master/PresentBoxMessagesMaster.h"
#include "master/ShopItemMaster.h"
#include "server/Server.h"
#include "support/game/MasterRows.h"

namespace tn_test {

ShopTest::ShopTest() : ServerTest(std::filesystem::path(TN_BINARY_DIR) / "content")
{
    auto& store = engine::assets::AssetStore::Shared();
    // The store is shared by the whole process, so what an earlier test put in it is dropped
    // before the folder and catalogs are set.
    store.Reset();
    store.SetContentFolder(TN_BINARY_DIR "/content");
    store.AddShippedCatalogs(TN_BINARY_DIR "/content/catalogs");
    LoadContentRows<GiftItemMaster>();
    LoadContentRows<InteriorItemMaster>();
    LoadContentRows<ItemPackMaster>();
    LoadContentRows<PackItemsMaster>();
    LoadContentRows<ShopItemMaster>();
    LoadContentRows<MissionsMaster>();
    LoadContentRows<PresentBoxMessagesMaster>();
    LoadContentRows<LoginBonusMessagesMaster>();
    Hub().SetNetwork(NewPlayer());
    // Forgets the calls of the login, so that a test's Calls() begins with its own.
    server.Clear();
}

engine::SceneObject& ShopTest::Windows()
{
    if (!windows_) {
        auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "Canvas");
        windows_ = engine::ui::CreateStretchedUiObject(*canvas->Owner(), "Windows")->Owner();
    }
    return *windows_;
}

bool ShopTest::TapOn(engine::SceneObject* control, int maxFrames)
{
    auto reachable = [&] {
        auto* rect = control ? control->GetComponent<engine::ui::RectTransform>() : nullptr;
        if (!rect || !control->IsActiveInHierarchy()) return false;
        if (auto* selectable = control->GetComponent<engine::ui::Selectable>(); selectable && !selectable->IsInteractable())
            return false;
        // The topmost hit is often a child, such as a label, so its parents are searched for the
        // control. If something else covers the centre, the walk ends without meeting it.
        for (auto* hit = engine::ui::RaycastTop(rect->WorldRect().Center()); hit; hit = hit->Parent())
            if (hit == control) return true;
        return false;
    };
    if (!RunUntil(reachable, maxFrames)) return false;
    player.TapAt(control->GetComponent<engine::ui::RectTransform>()->WorldRect().Center());
    return true;
}

void ShopTest::Reply(const std::string& path, const nlohmann::json& param)
{
    ReplyWhole(path, {{"error", {{"code", 200}, {"message", ""}}}, {"param", param}});
}

void ShopTest::ReplyWhole(const std::string& path, const nlohmann::json& reply)
{
    // The reply travels as a string inside the fault's JSON, hence the two dumps.
    server.Fault(nlohmann::json{{"path", path}, {"kind", "reply"}, {"reply", reply.dump()}}.dump());
}

nlohmann::json ShopTest::Player()
{
    auto all = nlohmann::json::parse(server.State());
    // back() needs a non-empty array; without players the result is null.
    return all.empty() ? nlohmann::json() : all.back();
}

void ShopTest::SetServerTime(const std::string& dateTime)
{
    // The text must read as a date, since the parsed value is used unchecked.
    TN::Network::Server::SetLastResponse(*engine::DateTime::Parse(dateTime), engine::Now(engine::DelayType::Realtime));
}

}  // namespace tn_test
