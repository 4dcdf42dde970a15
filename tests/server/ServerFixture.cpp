#include "ServerFixture.h"

#include <nlohmann/json.hpp>

#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "engine/tasks/Scheduler.h"
#include "savedata/Encryptor.h"
#include "savedata/LookupTable.h"
#include "server/Server.h"

namespace tn_test {

/* ------------------------------------------------------------ error windows */

namespace {
ErrorWindows* g_windows = nullptr;
}

void ErrorWindows::Install()
{
    g_windows = this;
    Network::SetErrorWindowFunction([](Buttons buttons, std::string title, std::string content) -> engine::Task<Choice> {
        ErrorWindows* self = g_windows;
        if (!self) co_return Choice::None;
        auto* hub = Common::Instance();
        self->shown.push_back({buttons, title, content, hub ? hub->ConnectingCount() : -1,
                               hub ? hub->TouchBlockCount() : -1, true});
        const size_t index = self->shown.size() - 1;
        Choice choice;
        if (self->hold) {
            auto source = std::make_shared<engine::CompletionSource<Choice>>();
            self->pending_[index] = source;
            choice = co_await source->Wait();
        } else {
            co_await engine::NextFrame();  // a window is open for at least a frame
            if (!self->script.empty()) {
                choice = self->script.front();
                self->script.pop_front();
            } else {
                choice = FirstButton(buttons);
            }
        }
        if (g_windows == self) self->shown[index].open = false;
        co_return choice;
    });
}

void ErrorWindows::Uninstall()
{
    g_windows = nullptr;
    Network::SetErrorWindowFunction({});
}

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

int ErrorWindows::OpenCount() const
{
    int n = 0;
    for (const auto& w : shown) n += w.open ? 1 : 0;
    return n;
}

void ErrorWindows::Press(size_t index, Choice choice)
{
    auto it = pending_.find(index);
    ASSERT_NE(it, pending_.end()) << "window " << index << " is not held open";
    auto source = it->second;
    pending_.erase(it);
    source->TrySetResult(choice);
}

/* ------------------------------------------------------------ fixture */

ServerTest::ServerTest()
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
    windows.Install();
}

ServerTest::~ServerTest()
{
    ErrorWindows::Uninstall();
    // The client goes first, so that no idle connection holds the server up.
    engine_.reset();
    TN::Network::Server::EncFunction = nullptr;
    TN::Network::Server::DecFunction = nullptr;
    TN::Network::Server::Init();
    LookupTable::Install(nullptr);
    engine::Application::Reset();
}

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

std::vector<ServerTest::Received> ServerTest::Calls()
{
    std::vector<Received> out;
    auto all = nlohmann::json::parse(server.Requests());
    for (auto& j : all) {
        Received r;
        r.path = j["path"];
        for (auto& [k, v] : j["headers"].items()) r.headers[k] = v;
        r.body = j["body"];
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
