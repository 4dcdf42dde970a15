/*
 * Carries one API call from a path and JSON text to the deciphered reply text. RequestAsync drives
 * the exchange: it checks for a connection, has SetupWebRequest build headers and body, hands the
 * request to the HTTP client, turns a transport error into an exception, then deciphers the reply
 * and takes the server's time from it. The base address, cipher hooks, version text and clock are
 * static and shared by all calls, so the address and hooks must be in place before the first call
 * that depends on them.
 */
#include "server/Server.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/net/Url.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"

namespace TN::Network {

namespace {

// At most `limit` bytes of text, cut at a UTF-8 character boundary.
std::string CutText(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit) return std::string(text);
    // text[end] is the first byte left out, and it exists because the text is longer than limit.
    // While it is a continuation byte (10xxxxxx), the cut would split a character, so end moves
    // back. With limit 5 and "aああ" (1+3+3 bytes), byte 5 is a continuation and byte 4 a lead byte,
    // so "aあ" remains. The ellipsis is added on top of limit.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "…";
}

}  // namespace

std::string_view ServerError::KindName(Kind kind)
{
    switch (kind) {
    case Kind::Offline: return "Offline";
    case Kind::Http: return "Http";
    case Kind::Network: return "Network";
    case Kind::Timeout: return "Timeout";
    case Kind::Refused: return "Refused";
    case Kind::Cipher: return "Cipher";
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler can warn
    // when a new Kind lacks its name here.
    return "?";
}

Server::TextFunction Server::EncFunction;
Server::TextFunction Server::DecFunction;
std::string Server::baseURL_ = Server::defaultBaseURL;
bool Server::setActualBaseUrl_ = false;
std::string Server::cacheVersionString_;
engine::DateTime Server::lastResponseDateTime_;
double Server::lastResponseRealtime_ = 0;

// The cipher hooks and the server clock keep their values; only address and version state start
// afresh.
void Server::Init()
{
    baseURL_ = defaultBaseURL;
    cacheVersionString_.clear();
    setActualBaseUrl_ = false;
}

bool Server::SetBaseURL(const std::string& url, bool actualUrl)
{
    if (!engine::net::IsHttpUrl(url)) {
        engine::Log::Error("サーバーのアドレスが http または https のアドレスではありません: {}", engine::LogSafe(url, 120));
        return false;
    }
    baseURL_ = url;
    // getURL relies on this closing slash, since it puts "api/" directly behind the base address.
    // An address ending in "/" is kept as it is, so no double slash arises.
    if (baseURL_.back() != '/') baseURL_ += '/';
    setActualBaseUrl_ = actualUrl;
    return true;
}

bool Server::IsReadOnly(std::string_view api)
{
    // Paths are compared whole and without a leading slash: "home" matches, "/home" or "home/x"
    // does not. RequestAsync marks a match as idempotent, so a path whose call changes anything on
    // the server must stay out of this list.
    static constexpr std::string_view kReadOnly[] = {
        "version/url", "master/share/version", "home",     "present/list",        "training/advice", "shop/list",
        "shop/pack/list", "item/uses/list",    "item/interiors/list", "live/list", "mission/list",    "room/placement",
    };
    return std::find(std::begin(kReadOnly), std::end(kReadOnly), api) != std::end(kReadOnly);
}

std::string Server::getURL(const std::string& api) { return baseURL_ + prefix + "/" + api; }

std::string Server::getVersion()
{
    // Built on first use and kept until Init clears it.
    if (cacheVersionString_.empty()) cacheVersionString_ = "v" + engine::Application::Version();
    return cacheVersionString_;
}

bool Server::IsNetworkConnection()
{
    // A missing client counts as no connection, so RequestAsync then reports Offline before it
    // builds a request.
    auto* http = engine::net::HttpClient::Current();
    return http && http->IsReachable();
}

void Server::SetLastResponse(const engine::DateTime& dateTime, double realtime)
{
    lastResponseDateTime_ = dateTime;
    lastResponseRealtime_ = realtime;
}

engine::net::HttpHeaders Server::RequestHeaders(const LoginData& loginData, const std::string& accessToken)
{
    engine::net::HttpHeaders headers = {
        {"Content-Type", "application/json"},
        {"X-PLATFORM", GetPlatformNumberString()},
        {"X-CLIENT-VERSION", getVersion()},
        {"X-LOGIN-ID", loginData.loginId.empty() ? emptyRequestHeaderValue : loginData.loginId},
        {"X-USER-TOKEN", accessToken.empty() ? emptyRequestHeaderValue : accessToken},
    };
    // A value with a line break would start a header of its own: such a
    // request is not sent (the message names the header, never its value).
    for (const auto& h : headers)
        if (auto problem = engine::net::HttpClient::HeaderProblem(h))
            throw ServerError(ServerError::Kind::Refused, *problem);
    return headers;
}

engine::net::HttpRequest Server::SetupWebRequest(const std::string& url, const std::string& postData,
                                                 const LoginData& loginData, const std::string& accessToken)
{
    engine::net::HttpRequest request;
    request.method = engine::net::HttpMethod::Post;
    request.url = url;
    request.headers = RequestHeaders(loginData, accessToken);
    request.maxReplyBytes = kMaxReplyBytes;
    if (EncFunction) {
        // A body that cannot be enciphered is not sent: never in the clear.
        try {
            // With a cipher hook an empty body becomes "{}", so there is always JSON to encipher;
            // without a hook an empty body stays empty.
            request.body = EncFunction(postData.empty() ? std::string("{}") : postData);
        } catch (...) {
            // The hook's own exception is replaced by a fixed text, so nothing it says about the
            // body can reach what().
            throw ServerError(ServerError::Kind::Cipher, "the request body could not be enciphered");
        }
    } else if (!postData.empty()) {
        request.body = postData;
    }
    return request;
}

// A missing or unreadable header leaves the earlier pair of server time and local time untouched,
// so an estimate built on the pair goes on from the last good reply.
void Server::ReadServerClock(const engine::net::HttpResponse& reply)
{
    const std::string* header = reply.Header(responseHeaderDateTimeKey);
    if (!header) return;
    auto parsed = engine::DateTime::Parse(*header);
    if (!parsed) return;
    // Both together, or the corrected clock would step back.
    SetLastResponse(*parsed, engine::Now(engine::DelayType::Realtime));
}

// The parameters are taken by value because the coroutine can outlive the caller's strings while
// it waits for the reply.
engine::Task<std::string> Server::RequestAsync(std::string api, std::string postData, LoginData loginData,
                                               std::string accessToken, engine::CancellationToken token)
{
    using Kind = ServerError::Kind;
    const std::string url = getURL(api);
    if (!IsNetworkConnection()) throw ServerError(Kind::Offline, offlineMessage);

    engine::net::HttpRequest request = SetupWebRequest(url, postData, loginData, accessToken);
    request.idempotent = IsReadOnly(api);
    token.ThrowIfCancellationRequested();

    auto* http = engine::net::HttpClient::Current();
    if (!http) throw ServerError(Kind::Network, "no HTTP client is running");
    engine::net::HttpResponse reply = co_await http->Send(std::move(request), token);
    // Checked again after the wait: a reply that arrives after cancellation is neither deciphered
    // nor used for the clock.
    token.ThrowIfCancellationRequested();

    // Only None leaves this switch without an exception, so the code after it handles successful
    // replies alone. TooLarge is folded into Kind::Network and keeps its own error text.
    switch (reply.error) {
    case engine::net::HttpError::None: break;
    case engine::net::HttpError::Canceled: throw engine::OperationCanceled();
    case engine::net::HttpError::Unreachable: throw ServerError(Kind::Offline, offlineMessage);
    case engine::net::HttpError::Timeout: throw ServerError(Kind::Timeout, reply.errorText);
    case engine::net::HttpError::Refused: throw ServerError(Kind::Refused, reply.errorText);
    case engine::net::HttpError::TooLarge: throw ServerError(Kind::Network, reply.errorText);
    case engine::net::HttpError::Status:
    case engine::net::HttpError::Network: {
        // Such a reply is neither deciphered nor read; its text rides along, cut.
        std::string message = reply.errorText;
        if (!reply.body.empty()) message += "\n" + CutText(reply.body, ServerError::kReplyTextLimit);
        throw ServerError(reply.error == engine::net::HttpError::Status ? Kind::Http : Kind::Network, message);
    }
    }

    // Deciphering comes first, so a reply that fails it throws before its date header can move the
    // server clock.
    std::string text = DecipherReply(reply.body);
    ReadServerClock(reply);
    co_return text;
}

std::string Server::DecipherReply(const std::string& body)
{
    if (body.empty() || !DecFunction) return body;
    // A reply that cannot be deciphered is not used as it came.
    try {
        return DecFunction(body);
    } catch (...) {
        throw ServerError(ServerError::Kind::Cipher, "the reply could not be deciphered");
    }
}

}  // namespace TN::Network
