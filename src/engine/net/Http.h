#pragma once
// HttpClient: HTTP exchanges on libcurl's multi interface. No thread of ours:
// the frame loop calls Poll once per frame (Engine::Step, before the
// components' Update), and each exchange's task resumes there on the main
// thread.
//
//   engine::net::HttpRequest request;
//   request.url = "https://example.test/api/home";
//   request.headers = {{"Content-Type", "application/json"}};   // sent in this order
//   request.body = "{}";
//   engine::net::HttpResponse r = co_await engine::net::HttpClient::Current()->Send(request, token);
//   if (r.IsSuccess()) Use(r.body); else Report(r.errorText);
//
// Send never throws: every outcome is an HttpResponse whose `error` tells what
// went wrong. Requests are refused before anything is sent when the address
// is not an absolute http(s) address, when a header name or value holds a
// control character (a line break would start a header of its own), or when
// the reachability flag is off. TLS certificates and host names are always
// verified; a settings CA bundle may add a trust anchor, nothing turns the
// check off. Redirects are not followed.
//
// An exchange ends by its reply, by an error, by the connect or the
// whole-exchange time-out (settings), by its cancellation token, or when the
// task that awaits it is destroyed (the transfer is then aborted). A reply
// body larger than the limit (settings, or the request's own smaller one)
// ends it as TooLarge as soon as the limit is passed: nothing larger is held.
//
// Connections are kept open between exchanges (libcurl's connection cache on
// the client's one multi handle) and taken again by the next exchange with
// the same server that may have one: a GET, or a POST marked idempotent.
// Over a kept connection libcurl sends a request a second time, unasked, when
// the connection turns out closed before a byte of the reply (an idle one the
// server or a proxy gave up on). So a request that changes something on the
// server never takes a kept connection: it goes on one of its own, and losing
// that is its error (the caller decides whether to send it again).
//
// This header keeps libcurl out: it is included by game code.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

namespace engine::net {

struct HttpHeader {
    std::string name;
    std::string value;
    bool operator==(const HttpHeader&) const = default;
};
using HttpHeaders = std::vector<HttpHeader>;

enum class HttpMethod {
    Get,   // no body
    Post,  // the body, or an empty upload when there is none
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Post;
    std::string url;
    HttpHeaders headers;              // sent in this order
    std::optional<std::string> body;  // POST only; nullopt: no upload (Content-Length 0)
    // A tighter bound on the reply body than the setting, for a caller that
    // knows what it expects (a file of a known size); nullopt: the setting.
    std::optional<int64_t> maxReplyBytes;
    // A POST that only reads, so that sending it twice does no harm: it may
    // go over a kept connection. false: a connection of its own (see above).
    // A GET is always taken as idempotent.
    bool idempotent = false;
};

enum class HttpError {
    None,         // a reply with a status below 400
    Status,       // a reply with a status of 400 or more; its body is kept
    Network,      // no connection, a broken connection, a TLS failure
    Timeout,      // the connect or the whole-exchange time-out passed
    Canceled,     // the token was cancelled
    Unreachable,  // the reachability flag is off: nothing was sent
    Refused,      // a request that may not be sent: nothing was sent
    TooLarge,     // the reply passed the body limit (or its headers theirs); the body is dropped
};
std::string_view ToString(HttpError error);

struct HttpResponse {
    long status = 0;          // 0 when no reply came
    HttpHeaders headers;      // the final reply's headers, in arrival order
    std::string body;         // the reply's body, also for an error status
    HttpError error = HttpError::None;
    std::string errorText;    // empty on success: the client's description of the failure

    bool IsSuccess() const { return error == HttpError::None; }
    // The value of the last header of that name (names compare without case), or nullptr.
    const std::string* Header(std::string_view name) const;
};

// Every exchange is bounded: a stalled server ends in Timeout (the caller's
// failure to handle, a retry for the game's server client) rather than in a
// wait that never ends.
struct HttpSettings {
    long connectTimeoutMs = 10'000;  // from the start until the connection stands
    long totalTimeoutMs = 30'000;    // the whole exchange
    std::string caBundle;            // an extra CA file to trust; empty: the system store only
    // The most a reply body may hold: the largest asset a catalogue may list
    // (256 MiB), the largest download there is.
    int64_t maxReplyBytes = int64_t{256} << 20;
    // How long Poll may wait for socket activity while exchanges run. 0 in a
    // windowed client; headless runs and tests that want an exchange to finish
    // within a few frames give a few milliseconds.
    int pollWaitMs = 0;
};

// `base` and a relative `path` with exactly one "/" between them, however
// many the two bring ("http://h/assets/" + "/Android/x" -> "http://h/assets/Android/x").
std::string JoinUrl(std::string_view base, std::string_view path);

class HttpClient {
public:
    HttpClient();
    ~HttpClient();  // aborts the running exchanges; their tasks are not resumed
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client of the running engine; nullptr when no engine runs.
    static HttpClient* Current();

    /* EXCHANGES */
    Task<HttpResponse> Send(HttpRequest request, CancellationToken token = {});
    // Exchanges sent and not yet finished.
    size_t RunningCount() const;

    /* SETTINGS */
    const HttpSettings& Settings() const;
    // Applies to exchanges sent afterwards.
    void SetSettings(HttpSettings settings);

    /* REACHABILITY */
    // True unless set otherwise: a device without internet sets it false, and
    // so do tests. While false, Send answers Unreachable at once.
    bool IsReachable() const;
    void SetReachable(bool reachable);

    /* FRAME LOOP ONLY */
    // Moves every exchange on and finishes those that ended.
    void Poll();

    /* CHECKS (also used before a request is built; the address check is net::IsHttpUrl) */
    // The reason a header may not be sent, or nullopt when it may.
    static std::optional<std::string> HeaderProblem(const HttpHeader& header);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace engine::net
