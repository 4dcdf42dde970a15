#pragma once
// TN::Network::Server: the transport of the game-server API. It knows the
// base address, builds one POST with the client headers, enciphers the JSON
// body through EncFunction, sends it, deciphers the reply through
// DecFunction, takes the server's clock from the reply's date header and, in
// its generic form, reads the reply into a body record. Result codes, error
// windows, retries and the connecting icon belong to ::Network, its only
// caller.
//
//   std::string text = co_await Server::RequestAsync("home", "", loginData, accessToken);
//   std::optional<HomeResponseBody> r =
//       co_await Server::RequestAsync<HomeResponseBody>("home", "", loginData, accessToken, cancel);
//
// The wire form of one call: POST to BaseURL + "api/" + path with, in this
// order, "Content-Type: application/json", "X-PLATFORM: 2",
// "X-CLIENT-VERSION: v<version>", "X-LOGIN-ID: <loginId>",
// "X-USER-TOKEN: <token>" ("HEADER_EMPTY" for an empty login ID or token);
// the body is the Base64 cipher text of the JSON ("{}" for an empty body).
// The reply body is the same form; its header "X-SERVER-DATETIME" is the
// server's clock.
//
// A reply may hold at most kMaxReplyBytes (a larger one fails the call as a
// network error once that much has come). A call that only reads
// (IsReadOnly) may go over a connection kept from an earlier call; any other
// goes on a connection of its own, so that the HTTP client never sends it a
// second time when a connection dies under it: a call that changes the
// player's state is sent again only when the player asks for it (the server
// client's "リトライ").
//
// Every failure is an exception, never a value: ServerError (offline, HTTP
// status, network, time-out, a request that may not be sent, a body that
// could not be enciphered or a reply that could not be deciphered),
// engine::OperationCanceled, and in the generic form engine::json::JsonError.
// Two failures are never papered over: a body that cannot be enciphered is not
// sent at all (never in the clear), and a reply that cannot be deciphered is
// a failure (never used as received).

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/json/Json.h"
#include "engine/net/Http.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "engine/text/DateTime.h"
#include "savedata/LoginData.h"

namespace TN::Network {

// A failed exchange. what() never holds the request body, the token or the
// device identity; a reply's text in it is cut to kReplyTextLimit bytes.
class ServerError : public std::runtime_error {
public:
    enum class Kind {
        Offline,   // the device reports no internet: nothing sent
        Http,      // the server answered with an error status
        Network,   // no connection, broken connection, TLS failure
        Timeout,   // the connect or whole-exchange time-out passed
        Refused,   // the request may not be sent (a header with a control character, a bad address)
        Cipher,    // the body could not be enciphered, or the reply deciphered
    };
    static constexpr std::size_t kReplyTextLimit = 256;

    ServerError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind GetKind() const { return kind_; }
    static std::string_view KindName(Kind kind);

private:
    Kind kind_;
};

class Server {
public:
    using TextFunction = std::function<std::string(const std::string&)>;

    static constexpr const char* prefix = "api";
    static constexpr const char* responseHeaderDateTimeKey = "X-SERVER-DATETIME";
    static constexpr const char* emptyRequestHeaderValue = "HEADER_EMPTY";
    static constexpr const char* offlineMessage = "ネットワークに接続されていません。";

    // The largest reply body of a call: a few MiB, far above what any
    // endpoint answers (downloads have their own bounds).
    static constexpr int64_t kMaxReplyBytes = int64_t{4} << 20;

    // The address used until the start-up scene or the server gives one
    // (development builds talk to a local server).
    static constexpr const char* defaultBaseURL = "http://127.0.0.1:8080/";

    /* START-UP */
    // Resets the base address, the version cache and the actual-address flag.
    static void Init();

    /* ADDRESS */
    // Stores the address, with "/" appended when it does not end in one, and
    // whether it is the server's own. Only an absolute http or https address
    // is taken: anything else is refused (false, logged) and the address
    // stays as it was.
    static bool SetBaseURL(const std::string& url, bool actualUrl = false);
    static const std::string& BaseURL() { return baseURL_; }
    // True once the base address given by the server itself is in use.
    static bool SetActualBaseUrl() { return setActualBaseUrl_; }
    // base address + "api/" + api
    static std::string getURL(const std::string& api);

    /* CIPHER HOOKS (set by the hub when it wakes) */
    // Applied to every request body. Absent: the body goes as plain JSON.
    static TextFunction EncFunction;
    // Applied to every non-empty reply text. Absent: the text is taken as it came.
    static TextFunction DecFunction;

    /* SERVER CLOCK */
    // The server's clock from the date header of the last reply whose header
    // parsed (MinValue until then), and the real time since start when that
    // reply was read (0 until then). The pair changes together, only when the
    // header parsed, so the hub's corrected time never steps back.
    static const engine::DateTime& lastResponseDateTime() { return lastResponseDateTime_; }
    static double lastResponseRealtime() { return lastResponseRealtime_; }
    static void SetLastResponse(const engine::DateTime& dateTime, double realtime);

    /* REQUESTS */
    // Whether the endpoint only reads the player's state, so that sending it
    // twice does no harm. Any path it does not know changes state.
    static bool IsReadOnly(std::string_view api);
    // The headers of one call in wire order. Throws ServerError (Refused) when
    // a value holds a control character; the message names the header only.
    static engine::net::HttpHeaders RequestHeaders(const LoginData& loginData, const std::string& accessToken);

    // One call; the reply text, deciphered (empty when the reply was empty).
    static engine::Task<std::string> RequestAsync(std::string api, std::string postData, LoginData loginData,
                                                  std::string accessToken, engine::CancellationToken token = {});
    // One call read into T: no record (nullopt) when the reply text was empty;
    // a text that is not T's JSON throws engine::json::JsonError.
    template <typename T>
    static engine::Task<std::optional<T>> RequestAsync(std::string api, std::string postData, LoginData loginData,
                                                       std::string accessToken, engine::CancellationToken token = {})
    {
        std::string text = co_await RequestAsync(std::move(api), std::move(postData), std::move(loginData),
                                                 std::move(accessToken), token);
        co_return ReadReply<T>(text);
    }

    /* THE REPLY DECODER (the two halves of a reply's road) */
    // The text of a reply body through DecFunction; an empty body stays empty.
    // Throws ServerError (Cipher) when it cannot be deciphered.
    static std::string DecipherReply(const std::string& body);
    // A reply text read into T; nullopt for the empty text. Throws engine::json::JsonError.
    template <typename T>
    static std::optional<T> ReadReply(const std::string& text)
    {
        if (text.empty()) return std::nullopt;
        return engine::json::FromJsonText<T>(text);
    }

private:
    static std::string getVersion();
    static std::string GetPlatformNumberString() { return "2"; }
    static bool IsNetworkConnection();
    // The request of one call; throws ServerError (Cipher, Refused).
    static engine::net::HttpRequest SetupWebRequest(const std::string& url, const std::string& postData,
                                                    const LoginData& loginData, const std::string& accessToken);
    // Takes the server clock from a reply's date header when it parses.
    static void ReadServerClock(const engine::net::HttpResponse& reply);

    static std::string baseURL_;
    static bool setActualBaseUrl_;
    static std::string cacheVersionString_;
    static engine::DateTime lastResponseDateTime_;
    static double lastResponseRealtime_;
};

// The data asset that carries the configured server base address.
struct ServerInfo {
    std::string baseURL;
    const std::string& BaseURL() const { return baseURL; }
};

}  // namespace TN::Network
