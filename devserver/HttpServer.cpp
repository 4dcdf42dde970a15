#include "HttpServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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

// Whether a JSON text nests its arrays and objects at most `limit` deep (a
// scan of the brackets outside strings), so that what walks it recursively
// (masking, writing) is bounded.
bool NestsAtMost(const std::string& text, std::size_t limit)
{
    std::size_t depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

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
    // The game's bodies nest a few levels; a deeper one is not kept.
    if (!NestsAtMost(body, HttpServer::kMaxLoggedDepth)) return {};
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
    {"endless", FaultKind::Endless},  {"closeAfterReply", FaultKind::CloseAfterReply},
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

// A connection's stream whose reads of one request are bounded as a whole:
// the request (its line, headers and body) must have come within
// kRequestSeconds of the moment its first byte could be read, and hold at
// most its byte bound; past either, reads fail and the request ends. Each
// read also waits at most the read time-out, each write the write time-out.
class BoundedStream final : public httplib::Stream {
public:
    using Clock = std::chrono::steady_clock;

    BoundedStream(socket_t sock, int readMs, int writeMs, Clock::time_point deadline, std::size_t maxBytes)
        : sock_(sock), readMs_(readMs), writeMs_(writeMs), deadline_(deadline), maxBytes_(maxBytes)
    {
    }

    bool is_readable() const override
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
        if (left <= 0) return false;
        return Wait(POLLIN, static_cast<int>(std::min<long long>(left, readMs_)));
    }
    bool is_writable() const override { return Wait(POLLOUT, writeMs_); }
    ssize_t read(char* ptr, size_t size) override
    {
        if (read_ >= maxBytes_ || !is_readable()) return -1;
        size = std::min(size, maxBytes_ - read_);
        ssize_t n;
        do n = ::recv(sock_, ptr, size, 0);
        while (n < 0 && errno == EINTR);
        if (n > 0) read_ += static_cast<std::size_t>(n);
        return n;
    }
    ssize_t write(const char* ptr, size_t size) override
    {
        if (!is_writable()) return -1;
        ssize_t n;
        do n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
        return n;
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(::getpeername, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Address(::getsockname, ip, port); }
    socket_t socket() const override { return sock_; }

private:
    bool Wait(short events, int ms) const
    {
        pollfd p{sock_, events, 0};
        int r;
        do r = ::poll(&p, 1, ms);
        while (r < 0 && errno == EINTR);
        return r > 0;
    }
    void Address(int (*get)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const
    {
        sockaddr_storage addr{};
        socklen_t length = sizeof addr;
        ip.clear();
        port = 0;
        if (get(sock_, reinterpret_cast<sockaddr*>(&addr), &length) != 0) return;
        char text[INET6_ADDRSTRLEN] = {};
        if (addr.ss_family == AF_INET) {
            auto* a = reinterpret_cast<sockaddr_in*>(&addr);
            ::inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
            port = ntohs(a->sin_port);
        } else if (addr.ss_family == AF_INET6) {
            auto* a = reinterpret_cast<sockaddr_in6*>(&addr);
            ::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
            port = ntohs(a->sin6_port);
        }
        ip = text;
    }

    socket_t sock_;
    int readMs_;
    int writeMs_;
    Clock::time_point deadline_;
    std::size_t maxBytes_;
    std::size_t read_ = 0;
};

// The library's server, with each request read through a BoundedStream: a
// caller that drips its request holds a worker for kRequestSeconds at most.
// The keep-alive loop is the library's: up to its count of requests, each
// once the connection becomes readable within the keep-alive time.
class BoundedServer final : public httplib::Server {
private:
    bool process_and_close_socket(socket_t sock) override
    {
        int one = 1;
        ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        const int readMs = static_cast<int>(read_timeout_sec_ * 1000 + read_timeout_usec_ / 1000);
        const int writeMs = static_cast<int>(write_timeout_sec_ * 1000 + write_timeout_usec_ / 1000);
        bool ok = true;
        for (std::size_t left = keep_alive_max_count_; left > 0 && ok; --left) {
            if (!ReadableWithin(sock, std::chrono::seconds(keep_alive_timeout_sec_))) break;
            BoundedStream stream(sock, readMs, writeMs,
                                 BoundedStream::Clock::now() + std::chrono::seconds(HttpServer::kRequestSeconds),
                                 HttpServer::kMaxRequestBytes + HttpServer::kMaxHeadBytes);
            bool closed = false;
            ok = process_request(stream, left == 1, closed, nullptr);
            if (closed) break;
        }
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return ok;
    }
    // Readable (a request, or the end of the connection) within `wait`, while the server runs.
    bool ReadableWithin(socket_t sock, std::chrono::seconds wait) const
    {
        const auto end = std::chrono::steady_clock::now() + wait;
        while (svr_sock_ != INVALID_SOCKET && std::chrono::steady_clock::now() < end) {
            pollfd p{sock, POLLIN, 0};
            int r = ::poll(&p, 1, 50);
            if (r > 0) return true;
            if (r < 0 && errno != EINTR) return false;
        }
        return false;
    }
};

}  // namespace

std::string MaskedSecret(std::string_view secret)
{
    if (secret.empty() || secret == kEmptyHeader) return std::string(secret);
    return "masked:" + engine::crypto::ToHex(engine::crypto::Sha1(engine::crypto::AsBytes(secret))).substr(0, 12);
}

HttpServer::HttpServer(bool faultsEnabled) : server_(std::make_unique<BoundedServer>()), faultsEnabled_(faultsEnabled)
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
        // A body of unannounced length could pass the body limit: only bodies
        // whose length is given are read. The connection closes, its body unread.
        if (req.has_header("Transfer-Encoding")) {
            res.status = 411;
            res.set_header("Connection", "close");
            res.set_content("a request body needs a Content-Length", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }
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
        case FaultKind::CloseAfterReply:
            send(game_->Handle(call));
            res.set_header("Connection", "close");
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
