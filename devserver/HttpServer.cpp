#include "HttpServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <thread>
#include <utility>

#include "Assets.h"
#include "Clock.h"
#include "Game.h"
#include "savedata/cipher/Encryptor.h"

namespace DevServer {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kEmptyHeader = "HEADER_EMPTY";
constexpr const char* kDateHeader = "X-SERVER-DATETIME";

bool FromLoopback(const httplib::Request& req) { return req.remote_addr == "127.0.0.1" || req.remote_addr == "::1"; }

std::string HeaderOf(const httplib::Request& req, const char* name)
{
    std::string value = req.get_header_value(name);
    return value == kEmptyHeader ? std::string() : value;
}


// Writes the status line and headers, then ends the connection mid-reply.
void DropReply(httplib::Response& res)
{
    res.set_content_provider(
        64, "text/plain", [](size_t, size_t, httplib::DataSink&) { return false; });
}

constexpr std::pair<const char*, FaultKind> kFaultKinds[] = {
    {"code", FaultKind::Code},        {"reply", FaultKind::Reply},         {"status", FaultKind::Status},
    {"drop", FaultKind::Drop},        {"delay", FaultKind::Delay},         {"notBase64", FaultKind::NotBase64},
    {"otherKey", FaultKind::OtherKey}, {"notJson", FaultKind::NotJson},    {"empty", FaultKind::Empty},
    {"noDate", FaultKind::NoDate},    {"badDate", FaultKind::BadDate},
};

std::optional<FaultKind> KindNamed(const std::string& name)
{
    for (const auto& [n, kind] : kFaultKinds)
        if (name == n) return kind;
    return std::nullopt;
}

// The fault of a control-plane request; none when its path or kind is unknown.
std::optional<Fault> ParseFault(const Json& j)
{
    if (!j.is_object() || !Game::IsPath(j.value("path", std::string()))) return std::nullopt;
    auto kind = KindNamed(j.value("kind", std::string()));
    if (!kind) return std::nullopt;
    Fault f;
    f.kind = *kind;
    f.code = j.value("code", 0);
    f.message = j.value("message", std::string());
    f.status = j.value("status", 500);
    f.delayMs = j.value("delayMs", 0);
    f.reply = j.value("reply", std::string());
    f.count = std::max(1, j.value("count", 1));
    return f;
}

}  // namespace

HttpServer::HttpServer(bool faultsEnabled) : server_(std::make_unique<httplib::Server>()), faultsEnabled_(faultsEnabled)
{
    Routes();
}

HttpServer::~HttpServer() = default;

int HttpServer::Bind(int port)
{
    if (port == 0) return server_->bind_to_any_port("127.0.0.1");
    return server_->bind_to_port("127.0.0.1", port) ? port : -1;
}

bool HttpServer::Listen(Game& game)
{
    game_ = &game;
    return server_->listen_after_bind();
}

void HttpServer::Stop()
{
    stopping_ = true;
    server_->stop();
}

void HttpServer::Routes()
{
    auto& s = *server_;
    s.set_keep_alive_timeout(2);  // an idle client holds up Stop() no longer than this
    s.set_tcp_nodelay(true);      // replies go out at once (no wait for the delayed ACK)

    s.Post(R"(/api/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string path = req.matches[1];
        if (!game_ || !Game::IsPath(path)) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        Call call{path, HeaderOf(req, "X-LOGIN-ID"), HeaderOf(req, "X-USER-TOKEN"), ""};
        bool readable = true;
        try {
            call.body = Encryptor::DecryptServerString(req.body);
        } catch (const std::exception&) {
            readable = false;
        }

        std::optional<Fault> fault;
        {
            std::lock_guard lock(mutex_);
            if (faultsEnabled_) {
                Json entry;
                entry["path"] = path;
                entry["headers"] = {{"Content-Type", req.get_header_value("Content-Type")},
                                    {"X-PLATFORM", req.get_header_value("X-PLATFORM")},
                                    {"X-CLIENT-VERSION", req.get_header_value("X-CLIENT-VERSION")},
                                    {"X-LOGIN-ID", req.get_header_value("X-LOGIN-ID")},
                                    {"X-USER-TOKEN", req.get_header_value("X-USER-TOKEN")}};
                entry["body"] = readable ? call.body : std::string();
                entry["readable"] = readable;
                requestLog_.push_back(entry.dump());
            }
            auto it = readable ? faults_.find(path) : faults_.end();
            if (it != faults_.end() && !it->second.empty()) {
                fault = it->second.front();
                if (--it->second.front().count <= 0) it->second.pop_front();
            }
        }

        if (!readable) {
            res.status = 400;
            res.set_content("the request body is not the server's cipher text", "text/plain");
            return;
        }

        auto send = [&](const std::string& json, bool withDate = true) {
            res.set_content(Encryptor::EncryptServerString(json), "text/plain");
            if (withDate) res.set_header(kDateHeader, NowText());
        };
        auto sendPlain = [&](const std::string& text) {
            res.set_content(text, "text/plain");
            res.set_header(kDateHeader, NowText());
        };
        if (!fault) return send(game_->Handle(call));
        switch (fault->kind) {
        case FaultKind::Code: {
            Json j;
            j["error"] = {{"code", fault->code}, {"message", fault->message}};
            j["sceneCode"] = 0;
            j["param"] = Json::object();
            return send(j.dump());
        }
        case FaultKind::Reply: return send(fault->reply);
        case FaultKind::Status:
            res.status = fault->status;
            res.set_content("injected failure", "text/plain");
            return;
        case FaultKind::Drop: return DropReply(res);
        case FaultKind::Delay:
            for (int waited = 0; waited < fault->delayMs && !stopping_; waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return DropReply(res);
        case FaultKind::NotBase64: return sendPlain("this is not base64 !!");
        case FaultKind::OtherKey: {
            // The cipher of the server kind, under a key that is not the client's.
            static const std::string iv = "0123456789abcdef";
            static const std::string key = "not the key of this server, no.";
            const std::string ok = R"({"error":{"code":200,"message":""},"sceneCode":1,"param":{}})";
            return sendPlain(
                Encryptor::Encrypt(ok, engine::crypto::AsBytes(iv), engine::crypto::AsBytes(key + "!")));
        }
        case FaultKind::NotJson: return send("this is not json");
        case FaultKind::Empty: return sendPlain("");
        case FaultKind::NoDate: return send(game_->Handle(call), false);
        case FaultKind::BadDate:
            send(game_->Handle(call), false);
            res.set_header(kDateHeader, "not a date");
            return;
        }
    });

    MasterFiles::AddRoutes(s, faultsEnabled_, [this] { return game_ ? &game_->Masters() : nullptr; }, stopping_);
    AssetFiles::AddRoutes(s, [this] { return assetsFolder_; });
    s.Get(R"(/content/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string* text = game_ ? game_->ContentFile("content/" + std::string(req.matches[1])) : nullptr;
        if (!text) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        res.set_content(*text, "application/json");
    });

    if (!faultsEnabled_) return;

    // The control plane answers loopback callers only.
    s.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        if (req.path.starts_with("/_faults/") && !FromLoopback(req)) {
            res.status = 403;
            res.set_content("forbidden", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.Post("/_faults/next", [this](const httplib::Request& req, httplib::Response& res) {
        Json j = Json::parse(req.body, nullptr, false);
        auto fault = j.is_discarded() ? std::nullopt : ParseFault(j);
        if (!fault) {
            res.status = 400;
            res.set_content("a fault needs a known path and kind", "text/plain");
            return;
        }
        std::lock_guard lock(mutex_);
        faults_[j["path"].get<std::string>()].push_back(*fault);
        res.set_content("ok", "text/plain");
    });
    s.Post("/_faults/clear", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        faults_.clear();
        requestLog_.clear();
        res.set_content("ok", "text/plain");
    });
    s.Get("/_faults/requests", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        std::string out = "[";
        for (size_t i = 0; i < requestLog_.size(); ++i) out += (i ? "," : "") + requestLog_[i];
        res.set_content(out + "]", "application/json");
    });
    s.Get("/_faults/state", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(game_ ? game_->StateJson() : "[]", "application/json");
    });
}

}  // namespace DevServer
