/*
 * Sends HTTP requests through one libcurl multi handle and hands each outcome to the awaiting
 * coroutine as an HttpResponse. Send checks the request, has Prepare set up an easy handle, puts
 * the Transfer on the State's running list and suspends. Poll then drives libcurl, whose callbacks
 * gather headers and body in the Transfer; FillResult turns the end code into a response, and
 * completing `done` resumes the task. State is shared, so a Poll in progress outlives its client,
 * while Send's guard holds it only weakly. An easy handle has to leave the multi handle before
 * either is freed, which Detach takes care of.
 */
#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/net/Http.h"
#include "engine/net/Url.h"
#include "engine/tasks/CompletionSource.h"

namespace engine::net {

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal takes its length from `a` alone and would
    // read past a shorter `b`.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, so bytes of 0x80
               // and up have to pass through unsigned char.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Returns a view into the caller's characters, so it is valid only as long as they are. Line ends
// are cut at the back only, where a header line carries its CR LF.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

HttpResponse Failure(HttpError error, std::string text)
{
    HttpResponse r;
    r.error = error;
    r.errorText = std::move(text);
    return r;
}

void InitCurlOnce()
{
    // curl_global_init is meant to run once per process, however many clients are made; call_once
    // also holds back a second thread until the first has finished.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

/* ------------------------------------------------------------ transfers */

struct Transfer {
    // Owned; null before Prepare and again after Release, so a null handle marks a transfer that
    // libcurl no longer knows.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    // libcurl reads the body from here while sending and keeps no copy, so it may not change or
    // move until the handle is released.
    std::string upload;
    HttpResponse response;
    // libcurl writes into this array through a stored pointer, and the callbacks get the
    // Transfer's own address, so a Transfer has to stay where it was created; it is held by
    // shared_ptr for that.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CompletionSource<HttpResponse> done;
    int64_t maxBody = 0;
    size_t headerBytes = 0;
    // Why a callback stopped the transfer; empty when none did.
    std::string stopped;
    bool tooLarge = false;
    // Set by the token's callback and acted on by Poll, so cancelling does not touch libcurl from
    // wherever the token is cancelled.
    bool canceled = false;
    bool finished = false;

    ~Transfer() { Release(); }
    void Release()
    {
        // The handle goes before the header list it still points to. std::exchange nulls each
        // pointer, so a second call, such as the destructor's after Detach, does nothing.
        if (easy) curl_easy_cleanup(std::exchange(easy, nullptr));
        if (headerList) curl_slist_free_all(std::exchange(headerList, nullptr));
    }
};

// Connections the client keeps open between exchanges (the oldest idle one
// goes first): one game server and a content server or two.
constexpr long kKeptConnections = 8;

struct HttpClient::State {
    CURLM* multi = nullptr;
    HttpSettings settings;
    bool reachable = true;
    std::vector<std::shared_ptr<Transfer>> transfers;

    State()
    {
        InitCurlOnce();
        multi = curl_multi_init();
        // Connections kept open for the next exchange to their server.
        if (multi) curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, kKeptConnections);
    }
    ~State()
    {
        // Clearing the list alone would not be enough: a suspended Send also holds its Transfer,
        // whose easy handle would then still be attached when the multi handle is cleaned up.
        for (auto& t : transfers) Detach(*t);
        transfers.clear();
        if (multi) curl_multi_cleanup(multi);
    }

    void Detach(Transfer& t)
    {
        // Removing the handle first is what aborts a running transfer; libcurl requires it before
        // the easy handle is cleaned up.
        if (t.easy && multi) curl_multi_remove_handle(multi, t.easy);
        t.Release();
    }

    // Takes the transfer out of the running list; false when it was not in it.
    bool Remove(const Transfer* t)
    {
        auto it = std::find_if(transfers.begin(), transfers.end(), [&](auto& p) { return p.get() == t; });
        if (it == transfers.end()) return false;
        // Detach comes before the erase, which may drop the last reference and destroy the
        // Transfer.
        Detach(**it);
        transfers.erase(it);
        return true;
    }
};

namespace {

// Every reply header line of an exchange together, 100 Continue heads included.
constexpr size_t kMaxHeaderBytes = 1 << 20;

// libcurl's callbacks are C: nothing may be thrown through them. A callback
// that cannot go on returns a count other than the one it was given, which
// aborts the transfer; the reason is kept for FillResult.
size_t StopTransfer(Transfer& t, std::string reason, bool tooLarge)
{
    t.tooLarge = tooLarge;
    try {
        t.stopped = std::move(reason);
    } catch (...) {
        // FillResult falls back to a fixed text.
    }
    // clear() keeps the capacity, so shrink_to_fit asks for the memory of a large partial body to
    // be given back now rather than when the task ends.
    t.response.body.clear();
    t.response.body.shrink_to_fit();
    return CURL_WRITEFUNC_ERROR;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) noexcept
{
    auto& t = *static_cast<Transfer*>(user);
    size_t length = size * count;
    // Checked before appending, so the body never grows past the limit. With maxBody 10 and 8
    // bytes held, a piece of 2 is taken and a piece of 3 stops the transfer. This also covers
    // replies that announce no length.
    if (static_cast<int64_t>(t.response.body.size() + length) > t.maxBody)
        return StopTransfer(t, {}, true);
    try {
        t.response.body.append(data, length);
    } catch (...) {
        return StopTransfer(t, "the reply could not be held in memory", false);
    }
    return length;
}

size_t OnHeaderLine(char* data, size_t size, size_t count, void* user) noexcept
{
    auto& t = *static_cast<Transfer*>(user);
    size_t length = size * count;
    // Counted over all replies of the exchange and not reset at a new status line, so a run of
    // interim replies cannot get round the limit.
    t.headerBytes += length;
    if (t.headerBytes > kMaxHeaderBytes) return StopTransfer(t, {}, true);
    try {
        std::string_view line = Trim(std::string_view(data, length));
        if (line.starts_with("HTTP/")) {
            // A new reply begins (after a 100 Continue, say): only the last one counts.
            t.response.headers.clear();
            return length;
        }
        auto colon = line.find(':');
        if (colon == std::string_view::npos) return length;
        t.response.headers.push_back(
            {std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1)))});
    } catch (...) {
        return StopTransfer(t, "the reply headers could not be held in memory", false);
    }
    return length;
}

void FillResult(Transfer& t, CURLcode code)
{
    HttpResponse& r = t.response;
    // Tested before the write error below, because a stop by OnBody or OnHeaderLine reaches this
    // point as a write error too; the flag tells the two apart.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        // CURLE_FILESIZE_EXCEEDED: a Content-Length above the limit, refused before the body came.
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
        r.body.clear();
        r.error = HttpError::TooLarge;
        r.errorText = t.headerBytes > kMaxHeaderBytes
                          ? fmt::format("the reply headers are larger than {} bytes", kMaxHeaderBytes)
                          : fmt::format("the reply is larger than {} bytes", t.maxBody);
        return;
    }
    if (code == CURLE_WRITE_ERROR) {
        r.error = HttpError::Network;
        r.errorText = t.stopped.empty() ? "the reply could not be held in memory" : t.stopped;
        return;
    }
    if (code == CURLE_OK) {
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
        // Statuses below 400 count as success, so a 302 arrives here as an ordinary reply with its
        // Location header, since redirects are not followed.
        if (r.status >= 400) {
            r.error = HttpError::Status;
            r.errorText = fmt::format("HTTP/1.1 {}", r.status);
        }
        return;
    }
    // Both the connect and the whole-exchange time-out report this one code. The error buffer
    // usually says more than the generic text but may be left empty, hence the fallback.
    r.error = code == CURLE_OPERATION_TIMEDOUT ? HttpError::Timeout : HttpError::Network;
    r.errorText = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(code));
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
}

// Sets up the easy handle; returns the reason when that failed.
std::optional<std::string> Prepare(Transfer& t, const HttpRequest& request, const HttpSettings& settings)
{
    t.easy = curl_easy_init();
    if (!t.easy) return "the HTTP client could not make a request";
    CURL* e = t.easy;
    // Lets Poll get from a finished easy handle back to its Transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // A request that may not go twice never takes a kept connection: libcurl
    // sends again what it sent over one that died before the reply.
    if (request.method != HttpMethod::Get && !request.idempotent) curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
    // Keeps libcurl from using signals for its time-outs, which would be unsafe in a program with
    // several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    // At least 1 ms, because libcurl reads 0 as its own long default here, and as no time-out at
    // all for the whole exchange below.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, settings.connectTimeoutMs));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, settings.totalTimeoutMs));
    // Certificates and host names are checked on every TLS exchange.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caBundle.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, settings.caBundle.c_str());
    // The smaller bound wins: a setting of 1000 and a request bound of 200 give 200, and a request
    // without one gives 1000. Negative values become 0.
    t.maxBody = std::max<int64_t>(0, std::min(settings.maxReplyBytes, request.maxReplyBytes.value_or(INT64_MAX)));
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBody));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeaderLine);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);

    for (const auto& h : request.headers) {
        // "Name;" is libcurl's way of sending a header with an empty value.
        std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
        // The append returns null on failure and leaves the old list intact, so the result is
        // checked before it replaces headerList; otherwise the old list would leak.
        auto* list = curl_slist_append(t.headerList, line.c_str());
        if (!list) return "the HTTP client could not add a header";
        t.headerList = list;
    }
    // No "Expect: 100-continue" round trip for larger bodies.
    if (auto* list = curl_slist_append(t.headerList, "Expect:")) t.headerList = list;
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);

    if (request.method == HttpMethod::Post) {
        t.upload = request.body.value_or(std::string());
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The explicit size lets a body hold zero bytes, and makes a missing body an upload of
        // length 0.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.upload.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.upload.data());
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    return std::nullopt;
}

}  // namespace

/* ------------------------------------------------------------ client */

std::string_view ToString(HttpError error)
{
    switch (error) {
    case HttpError::None: return "None";
    case HttpError::Status: return "Status";
    case HttpError::Network: return "Network";
    case HttpError::Timeout: return "Timeout";
    case HttpError::Canceled: return "Canceled";
    case HttpError::Unreachable: return "Unreachable";
    case HttpError::Refused: return "Refused";
    case HttpError::TooLarge: return "TooLarge";
    }
    return "?";
}

std::string JoinUrl(std::string_view base, std::string_view path)
{
    while (!base.empty() && base.back() == '/') base.remove_suffix(1);
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    std::string out;
    out.reserve(base.size() + 1 + path.size());
    out.append(base).append("/").append(path);
    return out;
}

const std::string* HttpResponse::Header(std::string_view name) const
{
    // Walks backwards so that the last of several equal names wins. The pointer refers into
    // `headers` and is lost when that changes.
    for (auto it = headers.rbegin(); it != headers.rend(); ++it)
        if (EqualsNoCase(it->name, name)) return &it->value;
    return nullptr;
}

HttpClient::HttpClient() : state_(std::make_shared<State>()) {}
HttpClient::~HttpClient() = default;

HttpClient* HttpClient::Current()
{
    auto* engine = Engine::Current();
    return engine ? &engine->GetHttp() : nullptr;
}

const HttpSettings& HttpClient::Settings() const { return state_->settings; }
// Running exchanges keep their old values because Prepare has already passed them to the handle.
void HttpClient::SetSettings(HttpSettings settings) { state_->settings = std::move(settings); }
bool HttpClient::IsReachable() const { return state_->reachable; }
void HttpClient::SetReachable(bool reachable) { state_->reachable = reachable; }
size_t HttpClient::RunningCount() const { return state_->transfers.size(); }

std::optional<std::string> HttpClient::HeaderProblem(const HttpHeader& header)
{
    if (header.name.empty()) return "a header without a name";
    for (char c : header.name) {
        // As a plain char, a byte of 0x80 or more may be negative and would slip past the last
        // comparison below.
        auto u = static_cast<unsigned char>(c);
        if (IsControl(u) || u == ':' || u == ' ' || u >= 0x80)
            return fmt::format("the header name \"{}\" holds a character that is not allowed", header.name);
    }
    // Values are checked less strictly than names: spaces, colons and bytes from 0x80 up pass, but
    // a tab is refused along with line breaks.
    for (char c : header.value)
        if (IsControl(static_cast<unsigned char>(c)))
            return fmt::format("the value of the header \"{}\" holds a control character", header.name);
    return std::nullopt;
}

Task<HttpResponse> HttpClient::Send(HttpRequest request, CancellationToken token)
{
    if (!IsHttpUrl(request.url)) co_return Failure(HttpError::Refused, "the address is not an http or https address");
    for (const auto& h : request.headers)
        if (auto problem = HeaderProblem(h)) co_return Failure(HttpError::Refused, *problem);
    if (!state_->reachable) co_return Failure(HttpError::Unreachable, "the network is not reachable");
    if (token.IsCancellationRequested()) co_return Failure(HttpError::Canceled, "the request was canceled");

    auto transfer = std::make_shared<Transfer>();
    if (auto problem = Prepare(*transfer, request, state_->settings))
        co_return Failure(HttpError::Network, *problem);
    // On failure the transfer is not listed yet, and its destructor frees the easy handle when the
    // coroutine returns.
    if (curl_multi_add_handle(state_->multi, transfer->easy) != CURLM_OK)
        co_return Failure(HttpError::Network, "the HTTP client could not start the request");
    state_->transfers.push_back(transfer);

    // Aborts the transfer when the task awaiting it goes away first.
    struct TransferGuard {
        std::weak_ptr<State> state;
        const Transfer* transfer;
        ~TransferGuard()
        {
            // After a normal end Poll has already taken the transfer off the list, so Remove finds
            // nothing. The weak pointer covers a task that outlives the client.
            if (auto s = state.lock()) s->Remove(transfer);
        }
    };
    TransferGuard guard{state_, transfer.get()};
    std::weak_ptr<Transfer> weak = transfer;
    // The callback holds the transfer weakly, so a long-lived token does not keep it and its
    // buffers alive.
    auto registration = token.Register([weak] {
        if (auto t = weak.lock()) t->canceled = true;  // finished by the next Poll
    });
    co_return co_await transfer->done;
}

void HttpClient::Poll()
{
    auto state = state_;  // a completion may destroy this client
    if (state->transfers.empty()) return;

    std::vector<std::shared_ptr<Transfer>> finished;
    auto take = [&](Transfer* t) {
        auto it = std::find_if(state->transfers.begin(), state->transfers.end(), [&](auto& p) { return p.get() == t; });
        if (it == state->transfers.end()) return;
        // This copy keeps the Transfer alive across the erase. A transfer that is no longer listed
        // is skipped, so it cannot be completed twice.
        auto owned = *it;
        state->Detach(*owned);
        state->transfers.erase(it);
        owned->finished = true;
        finished.push_back(std::move(owned));
    };
    auto collect = [&] {
        CURLMsg* msg = nullptr;
        int left = 0;
        while ((msg = curl_multi_info_read(state->multi, &left))) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            if (!t) continue;
            // The result has to be read before take: Detach frees the easy handle that FillResult
            // queries, and removing the handle also invalidates `msg`.
            FillResult(*t, msg->data.result);
            take(t);
        }
    };

    // Gathered in a pass of its own because take erases from the list being walked.
    std::vector<Transfer*> canceled;
    for (auto& t : state->transfers)
        if (t->canceled) canceled.push_back(t.get());
    // Cancelled transfers go before libcurl is driven, so one whose reply would have completed in
    // this same Poll still ends as Canceled.
    for (auto* t : canceled) {
        t->response = Failure(HttpError::Canceled, "the request was canceled");
        take(t);
    }

    int running = 0;
    curl_multi_perform(state->multi, &running);
    collect();
    // Waits only when nothing has ended yet and something is still running, so finished tasks are
    // not held up. The wait ends early on socket activity; with pollWaitMs 0 it is skipped.
    if (finished.empty() && running > 0 && state->settings.pollWaitMs > 0) {
        curl_multi_poll(state->multi, nullptr, 0, state->settings.pollWaitMs, nullptr);
        curl_multi_perform(state->multi, &running);
        collect();
    }

    // Resume the awaiting tasks last: they may send new requests.
    for (auto& t : finished) t->done.TrySetResult(std::move(t->response));
}

}  // namespace engine::net
