/*
 * Serves prepared replies to GET and POST over loopback. The handler, called on httplib's threads,
 * logs the request and picks its answer under the state's mutex, then computes, stalls and sends
 * it with the mutex free; the public methods change and read the same maps under that mutex. A
 * path's route or fixed reply comes before the fallback, and without either the answer is 404.
 * Construction binds the port and waits for the accept loop; destruction frees the stalled
 * handlers before it stops and joins.
 */
#include "support/StaticHttpServer.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

namespace tn_test {

namespace {

bool SameNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for a negative char, so both bytes go through unsigned char
               // first.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

template <typename Map>
std::string FirstOf(const Map& map, const std::string& name, bool noCase)
{
    // A scan instead of find(), because the maps order their keys with case while a header may be
    // asked for in another one. Equal keys keep their insertion order, so the first one inserted
    // wins.
    for (const auto& [key, value] : map)
        if (noCase ? SameNoCase(key, name) : key == name) return value;
    return {};
}

}  // namespace

std::string StaticHttpServer::Request::Header(const std::string& name) const { return FirstOf(headers, name, true); }
std::string StaticHttpServer::Request::Param(const std::string& name) const { return FirstOf(params, name, false); }

struct StaticHttpServer::State {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    bool tls = false;
    // Both flags are atomic because stalled handlers poll them without the mutex.
    std::atomic<bool> stopping{false};
    std::atomic<bool> released{false};

    mutable std::mutex mutex;
    std::map<std::string, Reply> replies;
    std::map<std::string, Route> routes;
    std::optional<Reply> fallback;
    std::map<std::string, int> hits;
    std::vector<Request> requests;

    void Answer(const httplib::Request& req, httplib::Response& res)
    {
        Request request{req.method, req.path, req.body, {}, {}};
        for (const auto& h : req.headers) request.headers.insert(h);
        for (const auto& p : req.params) request.params.insert(p);

        std::optional<Reply> reply;
        Route route;
        {
            std::lock_guard lock(mutex);
            // Counted before the lookup, so a request that ends in 404 is a hit as well.
            ++hits[req.path];
            requests.push_back(request);
            if (auto r = routes.find(req.path); r != routes.end()) route = r->second;
            else if (auto it = replies.find(req.path); it != replies.end()) reply = it->second;
            else reply = fallback;
        }
        // Called with the mutex free, so a route may itself use Put or Hits without a deadlock. An
        // empty route leaves no reply and ends in 404, not in the fallback.
        if (route) reply = route(request);
        if (!reply) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        // Holds this handler's thread and looks again every 5 ms. Nothing sets released back, so
        // after Release() later stalls pass straight through.
        if (reply->mode == Mode::Stall)
            while (!stopping && !released) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        res.status = reply->status;
        for (const auto& [name, value] : reply->headers) res.set_header(name, value);
        std::string body = std::move(reply->body);
        switch (reply->mode) {
        case Mode::OneByteShort:
            if (!body.empty()) body.pop_back();
            [[fallthrough]];
        case Mode::Normal:
        case Mode::Stall: res.set_content(body, reply->contentType); return;
        case Mode::Chunked:
            // The provider runs after Answer has returned, so it keeps its own copy of the body.
            // 10000 bytes go out as 4096, 4096 and 1808, and the call at offset 10000 ends the
            // reply.
            res.set_chunked_content_provider(reply->contentType, [body](size_t offset, httplib::DataSink& sink) {
                if (offset >= body.size()) {
                    sink.done();
                    return true;
                }
                size_t n = std::min<size_t>(4096, body.size() - offset);
                return sink.write(body.data() + offset, n);
            });
            return;
        }
    }

    void Start()
    {
        server->set_keep_alive_max_count(1);  // no idle connection holds up stop()
        auto handler = [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); };
        server->Get(R"(/.*)", handler);
        server->Post(R"(/.*)", handler);
        // Bound here and not on the thread, so that the port is known to Url() once the
        // constructor returns.
        port = server->bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server->listen_after_bind(); });
        // stop() before the loop runs would be lost.
        for (int i = 0; i < 5000 && !server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

StaticHttpServer::StaticHttpServer() : state_(std::make_unique<State>())
{
    state_->server = std::make_unique<httplib::Server>();
    state_->Start();
}

StaticHttpServer::StaticHttpServer(const TlsIdentity& tls) : state_(std::make_unique<State>())
{
    state_->server = std::make_unique<httplib::SSLServer>(tls.certificate.c_str(), tls.key.c_str());
    state_->tls = true;
    state_->Start();
}

StaticHttpServer::~StaticHttpServer()
{
    // Must come before the join: the listening thread waits for its handlers, and one still
    // stalled would keep it from ending.
    state_->stopping = true;
    state_->server->stop();
    if (state_->thread.joinable()) state_->thread.join();
}

void StaticHttpServer::Put(const std::string& path, std::string body) { Put(path, Reply{std::move(body)}); }

void StaticHttpServer::Put(const std::string& path, Reply reply)
{
    std::lock_guard lock(state_->mutex);
    // Answer looks at the routes first, so an old route left here would hide the new reply.
    state_->routes.erase(path);
    state_->replies[path] = std::move(reply);
}

void StaticHttpServer::SetRoute(const std::string& path, Route route)
{
    std::lock_guard lock(state_->mutex);
    state_->replies.erase(path);
    state_->routes[path] = std::move(route);
}

void StaticHttpServer::Remove(const std::string& path)
{
    std::lock_guard lock(state_->mutex);
    state_->replies.erase(path);
    state_->routes.erase(path);
}

void StaticHttpServer::SetFallback(Reply reply)
{
    std::lock_guard lock(state_->mutex);
    state_->fallback = std::move(reply);
}

void StaticHttpServer::Release() { state_->released = true; }

int StaticHttpServer::Port() const { return state_->port; }

std::string StaticHttpServer::Url(const std::string& path) const
{
    return std::string(state_->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(state_->port) + path;
}

int StaticHttpServer::Hits(const std::string& path) const
{
    std::lock_guard lock(state_->mutex);
    auto it = state_->hits.find(path);
    return it == state_->hits.end() ? 0 : it->second;
}

int StaticHttpServer::Hits() const
{
    std::lock_guard lock(state_->mutex);
    int n = 0;
    for (const auto& [path, count] : state_->hits) n += count;
    return n;
}

std::vector<StaticHttpServer::Request> StaticHttpServer::Requests() const
{
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

}  // namespace tn_test
