#pragma once
// The game behind the local server: the players' accounts in memory, seeded
// fresh at start, and one handler per endpoint. A handler reads the plain
// JSON of a request and answers the plain JSON of a response record; the
// cipher, the HTTP and the faults are the server's business (Server.h).
//
// Server codes (inside a reply with status 200):
//   200       success
//   10000000  unknown account, or a GUID that is not the account's (login)
//   10000001  a missing or stale access token (every call after the login)
//   20000000  a request that is not well formed or not allowed
//   30000000  takeover data that does not match; 30000001 a password of the wrong length
//   40000000  the device is already registered
//   50000000  unknown training; 50000001 not enough stamina
//   51000000  a price that is not the shop's; 51000001 not enough currency; 51000002 unknown product
//   60000000  a gift item the player does not hold
//   70000000  a live that is not unlocked
//   80000000  a mission whose reward cannot be collected
//   90000000  a story that is not unlocked

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Catalog.h"
#include "MasterFiles.h"

namespace DevServer {

struct Call {
    std::string path;     // e.g. "live/result"
    std::string loginId;  // "X-LOGIN-ID" as received
    std::string token;    // "X-USER-TOKEN" as received
    std::string body;     // the deciphered JSON
};

struct Account;

class Game {
public:
    // baseUrl: the server's own address ("http://127.0.0.1:PORT/"); content:
    // the folder whose master/*.json files "master/share/version" lists.
    Game(Catalog catalog, std::string baseUrl, std::filesystem::path content);
    ~Game();

    // The twenty-eight paths the server answers.
    static const std::vector<std::string>& Paths();
    static bool IsPath(const std::string& path);

    // The reply JSON of one call. Safe to call from several threads.
    std::string Handle(const Call& call);

    // A shipped file by its address path ("content/…"); nullptr when there is
    // none. The master tables are served by Masters() instead.
    const std::string* ContentFile(const std::string& urlPath) const;
    // The master tables that "master/share/version" lists (read afresh each time).
    MasterFiles& Masters() { return masters_; }

    // Everything the players hold, as JSON (tests compare it before and after
    // a failed call). Access tokens are left out.
    std::string StateJson() const;

private:
    std::string Dispatch(const Call& call);
    Account* Authenticated(const Call& call);

    Catalog catalog_;
    std::string baseUrl_;
    std::map<std::string, std::string> contentFiles_;  // url path -> text
    MasterFiles masters_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Account>> accounts_;
    long long nextLoginId_ = 100000001;
};

}  // namespace DevServer
