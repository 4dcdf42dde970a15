/*
 * Runs a game client against a local development server and answers the error windows it opens.
 * The ServerTest constructor boots the engine, installs keys and cipher functions and points the
 * client at the server; the destructor undoes this in an order that matters, because much of it is
 * static state. On every frame ErrorWindows notes new windows in shown and taps a button of the
 * top one, which is how a request awaiting an answer can finish. NewPlayer supplies a logged-in
 * client, and Calls reads back what the server received.
 */
#include "ServerFixture.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/net/Http.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "frame/ModalLayer.h"
#include "ui/MenuRoot.h"
#include "engine/platform/Application.h"
#include "engine/tasks/Scheduler.h"
#include "savedata/cipher/Encryptor.h"
#include "savedata/cipher/LookupTable.h"
#include "server/Server.h"

namespace tn_test {

/* ------------------------------------------------------------ error windows */

ErrorWindows::ErrorWindows(engine::Engine& engine) : engine_(engine)
{
    listener_ = engine_.OnFrameBegin.Add([this] { OnFrame(); });
}

ErrorWindows::~ErrorWindows()
{
    // The engine may be gone by now, as ~ServerTest resets it in its body. Comparing addresses
    // does not touch it; Remove would.
    if (engine::Engine::Current() == &engine_) engine_.OnFrameBegin.Remove(listener_);
}

// The answer given when the script is empty. For the two-button kinds it is Cancel, so a failed
// request is not retried unless a test asks for it.
ErrorWindows::Choice ErrorWindows::FirstButton(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::Reboot: return Choice::Ok;
    case Buttons::CancelRetry:
    case Buttons::RebootRetry: return Choice::Cancel;
    }
    return Choice::None;
}

// Counts by the flags that OnFrame keeps, so a window closed during a frame is still counted until
// the next one begins.
int ErrorWindows::OpenCount() const
{
    int n = 0;
    for (const auto& w : shown) n += w.open ? 1 : 0;
    return n;
}

// Works in three steps: mark windows that have gone, record new ones with their answer, then try
// to tap the top one. A step that is not possible yet is left for a later frame.
void ErrorWindows::OnFrame()
{
    auto* hub = Common::Instance();
    auto* menu = hub ? hub->MenuLayerRoot() : nullptr;
    auto* layer = menu ? menu->ErrorModalLayer() : nullptr;
    // Comes before the return below, so that windows count as closed when the layer itself has
    // disappeared.
    for (auto& w : shown)
        if (w.open && (!w.window || !layer || !layer->Contains(w.window.Get()))) w.open = false;
    if (!layer) return;
    auto dialogs = layer->Dialogs();
    for (auto* dialog : dialogs) {
        auto* window = dynamic_cast<SystemWindow*>(dialog);
        // A window whose first button does not exist yet is passed over and met again on the next
        // frame.
        if (!window || !window->Button1()) continue;
        bool known = false;
        for (auto& w : shown) known = known || w.window.Get() == window;
        if (known) continue;
        const std::string first = window->Button1()->Text()->GetText();
        const bool second = window->Button2() && window->Button2()->Owner()->IsActiveSelf();
        // The kind is recognised by what the player sees. "OK" and "キャンセル" settle it by the first
        // caption; any other caption means a reboot button, with or without an active second
        // button beside it.
        Buttons buttons = first == "OK"        ? Buttons::Ok
                          : first == "キャンセル" ? Buttons::CancelRetry
                          : second              ? Buttons::RebootRetry
                                                : Buttons::Reboot;
        shown.push_back({buttons, window->Title(), window->ContentText(), hub->ConnectingCount(),
                         hub->TouchBlockCount(), true, engine::Ref<SystemWindow>(window), std::nullopt});
        // With hold set the answer stays empty, and the window is left open because nothing is
        // tapped without one.
        if (!hold) {
            // Each new window uses up one scripted answer. With the script {Retry}, the first
            // window gets Retry and a second one FirstButton.
            shown.back().answer = script.empty() ? FirstButton(buttons) : script.front();
            if (!script.empty()) script.pop_front();
        }
    }
    // Only the top window can be touched, once it is fully open.
    auto* top = dialogs.empty() ? nullptr : dynamic_cast<SystemWindow*>(dialogs.back());
    if (!top) return;
    Shown* entry = nullptr;
    for (auto& w : shown)
        if (w.window.Get() == top) entry = &w;
    if (!entry) return;
    if (!entry->answer || top->Index() != -1) return;
    // The second button is taken only if it gives the wanted answer and is active. Otherwise the
    // first is tapped, even when its result differs from the answer.
    SystemWindowButton* button = top->Button2Result == *entry->answer && top->Button2() &&
                                         top->Button2()->Owner()->IsActiveSelf()
                                     ? top->Button2()
                                     : top->Button1();
    const auto centre = button->GetComponent<engine::ui::RectTransform>()->WorldRect().Center();
    auto* hit = engine::ui::RaycastTop(centre);
    // The ray may hit a child such as the caption, which counts as the button. Anything else on
    // top means waiting for another frame.
    if (!hit || (hit != button->Owner() && !hit->IsChildOf(button->Owner()))) return;  // not yet reachable
    engine_.GetInput().QueueTap(centre);
}

/* ------------------------------------------------------------ fixture */

ServerTest::ServerTest() : ServerTest(std::filesystem::path{}) {}

ServerTest::ServerTest(std::filesystem::path content) : server(std::move(content))
{
    Boot(false);
    LookupTable::Install(LookupTable::LoadFromFolder(DevServer::KeysDir()));
    TN::Network::Server::EncFunction = [](const std::string& s) { return Encryptor::EncryptServerString(s); };
    TN::Network::Server::DecFunction = [](const std::string& s) { return Encryptor::DecryptServerString(s); };
    engine::Application::SetVersion("1.2.3");
    TN::Network::Server::SetBaseURL(server.BaseUrl());
    engine::net::HttpSettings settings;
    settings.pollWaitMs = 5;
    Eng().GetHttp().SetSettings(settings);
}

ServerTest::~ServerTest()
{
    // The client goes first, so that no idle connection holds the server up.
    engine_.reset();
    // These hooks, the base URL, the lookup table and the application version outlive the fixture,
    // so they are put back for the next test.
    TN::Network::Server::EncFunction = nullptr;
    TN::Network::Server::DecFunction = nullptr;
    TN::Network::Server::Init();
    LookupTable::Install(nullptr);
    engine::Application::Reset();
}

// Registers under a new GUID, then logs in with that GUID and the login id the server returned. It
// throws because gtest's ASSERT macros cannot be used in a function that returns a value, and
// fixture constructors call it.
std::unique_ptr<Network> ServerTest::NewPlayer(const std::string& name)
{
    auto guid = engine::Guid::NewGuid();
    auto regist = Await(Network::RegistRequestAsync(TN::Network::RegistRequestBody(guid, name, 13, {2000, 4})));
    if (!regist || regist->sceneCode != TN::Network::SceneResultCode::Success)
        throw std::runtime_error("registration failed");
    auto player = std::make_unique<Network>(TN::Network::LoginData(guid, regist->param.loginId));
    auto login = Await(player->LoginRequestAsync());
    if (!login || login->sceneCode != TN::Network::SceneResultCode::Success) throw std::runtime_error("login failed");
    return player;
}

bool ServerTest::AddRemoteCatalogue()
{
    auto& store = engine::assets::AssetStore::Shared();
    auto handle = store.LoadContentCatalogAsync(server.BaseUrl() + "content/assets/Android/catalog_1.0.json");
    RunUntil([&] { return handle.IsDone(); }, 600);
    // RunUntil can also give up, so completion is checked again before the result is read.
    const bool added = handle.IsDone() && handle.Result();
    if (added) store.AddCatalog(*handle.Result());
    // Released on success and failure alike, and only after the result has been handed to
    // AddCatalog.
    store.Release(handle);
    return added;
}

// Parses the server's whole record anew at each call and keeps its order. An entry without a
// connection number gets 0, while path and body must be strings or the JSON library throws.
std::vector<ServerTest::Received> ServerTest::Calls()
{
    std::vector<Received> out;
    auto all = nlohmann::json::parse(server.Requests());
    for (auto& j : all) {
        Received r;
        r.path = j["path"];
        for (auto& [k, v] : j["headers"].items()) r.headers[k] = v;
        r.body = j["body"];
        r.connection = j.value("connection", 0);
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<std::string> ServerTest::CallPaths()
{
    std::vector<std::string> out;
    for (auto& c : Calls()) out.push_back(c.path);
    return out;
}

}  // namespace tn_test
