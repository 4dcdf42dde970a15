#include "HttpServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <utility>

#include "Assets.h"
#include "ConnectionQueue.h"
#include "Clock.h"
#include "Game.h"
#include "engine/crypto/Digest.h"
#include "savedata/cipher/Encryptor.h"

namespace DevServer {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kEmptyHeader = "HEADER_EMPTY";
constexpr const char* kDateHeader = "X-SERVER-DATETIME";

bool FromLoopback(const httplib::Request& req) { return req.remote_addr == "127.0.0.1" || req.remote_addr == "::1"; }

// Body keys that hold a secret: the identity and the access token are
// fingerprinted, a password is not kept at all (a short one could be guessed
// from its fingerprint).
bool IsIdentityKey(const std::string& key) { return key == "uuid" || key == "accessToken"; }
bool IsPasswordKey(const std::string& key) { return key == "password"; }

void MaskSecrets(Json& j)
{
    if (j.is_array()) {
        for (auto& element : j) MaskSecrets(element);
        return;
    }
    if (!j.is_object()) return;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (IsPasswordKey(it.key()))
            it.value() = "***";
        else if (IsIdentityKey(it.key()) && it.value().is_string())
            it.value() = MaskedSecret(it.value().get<std::string>());
        else
            MaskSecrets(it.value());
    }
}

// A call's body as the log keeps it: its JSON with the secrets masked; a
// body that is not JSON is not kept.
std::string LoggedBody(const std::string& body)
{
    Json j = Json::parse(body, nullptr, false);
    if (j.is_discarded()) return {};
    MaskSecrets(j);
    return j.dump();
}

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

// The port of a socket's own end (peer: the other end's); -1 when it is no
// TCP socket.
int PortOf(int fd, bool peer)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    auto* a = reinterpret_cast<sockaddr*>(&address);
    if ((peer ? getpeername(fd, a, &length) : getsockname(fd, a, &length)) != 0) return -1;
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(a)->sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(a)->sin6_port);
    return -1;
}

// Ends the connection of a request being answered before a byte of its reply
// goes out, as a proxy that gives up on it would. The library does not hand
// out its socket: it is the one whose two ends are the request's. Shut down,
// the library's writes of the reply fail and it closes the socket itself.
void CloseBeforeTheReply(const httplib::Request& req)
{
    DIR* fds = opendir("/proc/self/fd");
    if (!fds) return;
    while (dirent* entry = readdir(fds)) {
        char* end = nullptr;
        long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == dirfd(fds)) continue;
        const int socket = static_cast<int>(fd);
        if (PortOf(socket, true) == req.remote_port && PortOf(socket, false) == req.local_port) {
            ::shutdown(socket, SHUT_RDWR);
            break;
        }
    }
    closedir(fds);
}

constexpr std::pair<const char*, FaultKind> kFaultKinds[] = {
    {"code", FaultKind::Code},        {"reply", FaultKind::Reply},         {"status", FaultKind::Status},
    {"drop", FaultKind::Drop},        {"delay", FaultKind::Delay},         {"notBase64", FaultKind::NotBase64},
    {"otherKey", FaultKind::OtherKey}, {"notJson", FaultKind::NotJson},    {"empty", FaultKind::Empty},
    {"noDate", FaultKind::NoDate},    {"badDate", FaultKind::BadDate},     {"lostReply", FaultKind::LostReply},
    {"endless", FaultKind::Endless},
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

std::string MaskedSecret(std::string_view secret)
{
    if (secret.empty() || secret == kEmptyHeader) return std::string(secret);
    return "masked:" + engine::crypto::ToHex(engine::crypto::Sha1(engine::crypto::AsBytes(secret))).substr(0, 12);
}

HttpServer::HttpServer(bool faultsEnabled) : server_(std::make_unique<httplib::Server>()), faultsEnabled_(faultsEnabled)
{
    Routes();
}

HttpServer::~HttpServer() = default;

int HttpServer::Bind(int port)
{
    // The library listens with a backlog of 5: past it, a burst of callers has
    // its connection attempts dropped and waits out TCP's retransmissions (1 s,
    // 3 s, …). The listening socket listens again with the system's maximum.
    // SO_REUSEADDR alone (the library's default adds SO_REUSEPORT, with which
    // another process could bind the same port and take half the calls).
    server_->set_socket_options([this](int sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenSocket_ = sock;
    });
    int bound = port == 0 ? server_->bind_to_any_port("127.0.0.1") : server_->bind_to_port("127.0.0.1", port) ? port : -1;
    if (bound <= 0) return bound;
    if (listenSocket_ >= 0) ::listen(listenSocket_, SOMAXCONN);
    host_ = bound == 80 ? "127.0.0.1" : "127.0.0.1:" + std::to_string(bound);
    return bound;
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
    s.new_task_queue = [] { return new ConnectionQueue(kWorkers); };
    s.set_keep_alive_timeout(2);  // an idle client holds up Stop() no longer than this
    // A client keeps its connection for many calls (the library's default
    // closes it after five).
    s.set_keep_alive_max_count(1000);
    s.set_read_timeout(kReadTimeoutSeconds, 0);
    s.set_write_timeout(5, 0);
    s.set_payload_max_length(kMaxRequestBytes);
    s.set_tcp_nodelay(true);      // replies go out at once (no wait for the delayed ACK)

    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (req.get_header_value("Host") != host_) {
            res.status = 421;
            res.set_content("this server answers " + host_ + " only", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }
        // The control plane answers loopback callers only.
        if (faultsEnabled_ && req.path.starts_with("/_faults/") && !FromLoopback(req)) {
            res.status = 403;
            res.set_content("forbidden", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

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
                                    {"X-USER-TOKEN", MaskedSecret(req.get_header_value("X-USER-TOKEN"))}};
                entry["body"] = readable ? LoggedBody(call.body) : std::string();
                entry["readable"] = readable;
                entry["connection"] = req.remote_port;
                requestLog_.push_back(entry.dump());
                if (requestLog_.size() > kRequestLogEntries) requestLog_.pop_front();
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
        case FaultKind::LostReply:
            send(game_->Handle(call));
            CloseBeforeTheReply(req);
            return;
        case FaultKind::Endless:
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                static const std::string chunk(64 * 1024, 'A');
                return !stopping_ && sink.write(chunk.data(), chunk.size());
            });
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
    s.Post("/_faults/day", [](const httplib::Request& req, httplib::Response& res) {
        Json j = Json::parse(req.body.empty() ? std::string("{}") : req.body, nullptr, false);
        const Json days = j.is_object() ? j.value("days", Json(1)) : Json();
        if (!days.is_number_integer() || days.get<long long>() < 1 || days.get<long long>() > kMaxDayShift) {
            res.status = 400;
            res.set_content("days must be a whole number from 1 to " + std::to_string(kMaxDayShift), "text/plain");
            return;
        }
        ClockShiftDays() += static_cast<int>(days.get<long long>());
        res.set_content(NowText(), "text/plain");
    });
    s.Post("/_faults/delivery", [this](const httplib::Request& req, httplib::Response& res) {
        Json j = Json::parse(req.body, nullptr, false);
        const Json seconds = j.is_object() ? j.value("seconds", Json()) : Json();
        constexpr long long kMaxSeconds = static_cast<long long>(kMaxDayShift) * 86400;
        if (!seconds.is_number_integer() || seconds.get<long long>() < -kMaxSeconds ||
            seconds.get<long long>() > kMaxSeconds || !game_) {
            res.status = 400;
            res.set_content("seconds must be a whole number within " + std::to_string(kMaxDayShift) + " days",
                            "text/plain");
            return;
        }
        const auto at = Now().AddSeconds(static_cast<double>(seconds.get<long long>()));
        game_->SetNextDelivery(at);
        res.set_content(at.Format("yyyy-MM-dd HH:mm:ss"), "text/plain");
    });
    s.Get("/_faults/state", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(game_ ? game_->StateJson() : "[]", "application/json");
    });
}

}  // namespace DevServer
