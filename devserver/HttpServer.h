#pragma once
// The HTTP side of the local game server (cpp-httplib on 127.0.0.1):
//
//   POST /api/<path>            the game's endpoints: the body is the Base64 of the
//                               server-string cipher of the request JSON, and so is
//                               the reply's; the reply carries "X-SERVER-DATETIME"
//   GET  /content/master/<f>    the master files "master/share/version" lists (MasterFiles.h)
//   GET  /content/assets/Android/<f>  the remote asset bundles and their catalogue (Assets.h)
//
// Only requests whose Host is the address it listens on ("127.0.0.1:PORT")
// are answered, so a web page cannot reach it through a name that resolves to
// loopback (DNS rebinding); others get 421. A request body may hold at most
// kMaxRequestBytes (413 past it); a body without a Content-Length (chunked) is
// refused unread (411). Reads time out after kReadTimeoutSeconds, a request is
// read whole within kRequestSeconds, and at most kWorkers connections are
// served at once, the newest first (ConnectionQueue.h), so idle or dripping
// connections do not starve a caller.
//
// With faults on (--faults), and only from loopback, a control plane for tests:
//
//   POST /_faults/next      {"path":"home","kind":"code","code":503,"message":"…","count":1}
//   POST /_faults/clear     forgets the faults and the request log
//   GET  /_faults/requests  the last kRequestLogEntries calls: path, headers,
//                           deciphered body, and "connection" (the caller's
//                           port: calls over one kept-alive connection share
//                           it); the access token, the login uuid and
//                           passwords are masked (MaskedSecret), and a body
//                           that is not JSON, or nests deeper than
//                           kMaxLoggedDepth, is not kept
//   GET  /_faults/state     the players' state (Game::StateJson)
//   POST /_faults/master    "<mstName> none|short|digest|stall": a master file's fault
//   POST /_faults/day       {"days":N}: the server's clock moves on N days (1 to
//                           kMaxDayShift; default 1); answers the server's new date
//   POST /_faults/delivery  {"seconds":N}: the next event story is delivered N
//                           seconds from the server's now (a whole number, at most
//                           kMaxDayShift days either way; 0 or less: due already),
//                           until a decision hands it out; answers that time
//
// Fault kinds (FaultKind, named as below), each for the next `count` calls of
// the path (default 1). All but the date kinds, "lostReply" and
// "closeAfterReply" answer without handling the call, so the players' state
// stays as it was.

#include <atomic>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace httplib {
class Server;
}

namespace DevServer {

class Game;

enum class FaultKind {
    Code,       // "code": a reply with that server code and message
    Reply,      // "reply": `reply`, a whole response JSON of the test's, enciphered
    Status,     // "status": an HTTP error status (`status`, default 500) with a plain text
    Drop,       // "drop": the reply's headers, then the connection closes
    Delay,      // "delay": a stalled server: nothing for `delayMs`, then the connection closes
    NotBase64,  // "notBase64": a body that is not Base64
    OtherKey,   // "otherKey": the reply enciphered under another key
    NotJson,    // "notJson": an enciphered text that is not JSON
    Empty,      // "empty": an empty body
    NoDate,     // "noDate": the call is handled; the reply has no date header
    BadDate,    // "badDate": the call is handled; the date header is not a date
    LostReply,  // "lostReply": the call is handled; its connection closes before a byte of the reply
    CloseAfterReply,  // "closeAfterReply": the call is handled and answered with "Connection: close"
    Endless,    // "endless": a reply that never ends (chunks until the caller hangs up)
};

struct Fault {
    FaultKind kind = FaultKind::Code;
    int code = 0;
    std::string message;
    int status = 500;
    int delayMs = 0;
    std::string reply;
    int count = 1;
};

// What the request log keeps of a token or an identity: "masked:" and 12
// hexadecimal digits of its SHA-1, enough to tell two apart and nothing to
// use; an empty value and "HEADER_EMPTY" stay as they are.
std::string MaskedSecret(std::string_view secret);

class HttpServer {
public:
    // The largest request body: the game's requests are a few kilobytes of JSON.
    static constexpr std::size_t kMaxRequestBytes = std::size_t{1} << 20;
    // What a request's line and headers may take besides its body.
    static constexpr std::size_t kMaxHeadBytes = std::size_t{64} << 10;
    // A request is read whole within this many seconds of its first byte.
    static constexpr int kRequestSeconds = 10;
    // The nesting of a body the log of calls keeps.
    static constexpr std::size_t kMaxLoggedDepth = 32;
    static constexpr std::size_t kRequestLogEntries = 500;
    static constexpr std::size_t kWorkers = 256;
    static constexpr int kReadTimeoutSeconds = 2;
    // The farthest one move of the clock goes, in days.
    static constexpr int kMaxDayShift = 3660;

    explicit HttpServer(bool faultsEnabled);
    ~HttpServer();

    // Binds 127.0.0.1:port (0: a free port); the port, or -1.
    int Bind(int port);
    // Serves the game until Stop; blocks.
    bool Listen(Game& game);
    void Stop();
    // The folder of the remote asset bundles (AssetFiles); set before Listen.
    void SetAssetsFolder(std::filesystem::path folder) { assetsFolder_ = std::move(folder); }

private:
    void Routes();

    std::unique_ptr<httplib::Server> server_;
    Game* game_ = nullptr;
    std::string host_;      // the Host requests must name: "127.0.0.1:PORT"
    int listenSocket_ = -1;  // the library's listening socket, once bound
    bool faultsEnabled_;
    std::atomic<bool> stopping_{false};
    std::filesystem::path assetsFolder_;

    std::mutex mutex_;  // guards the faults and the log
    std::map<std::string, std::deque<Fault>> faults_;
    std::deque<std::string> requestLog_;  // JSON of each call, the last kRequestLogEntries
};

}  // namespace DevServer
