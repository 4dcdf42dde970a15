#pragma once
// The game behind the local server: the players' accounts in memory, seeded
// fresh at start, and one handler per endpoint in a path -> handler table. A
// handler reads the plain JSON of a request and answers the plain JSON of a
// response record; the cipher, the HTTP and the faults are the server's
// business (HttpServer.h). A refused call changes nothing and answers an
// error reply with its ServerCode (inside a reply with status 200).

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Catalog.h"
#include "engine/text/DateTime.h"
#include "MasterFiles.h"

namespace DevServer {

enum class ServerCode : int {
    Success = 200,
    UnknownAccount = 10000000,      // unknown account, or a GUID that is not the account's (login)
    StaleToken = 10000001,          // a missing or stale access token (every call after the login)
    BadRequest = 20000000,          // a request that is not well formed or not allowed
    TakeoverMismatch = 30000000,    // takeover data that does not match
    PasswordLength = 30000001,      // a takeover password of the wrong length
    DeviceRegistered = 40000000,    // the device is already registered
    UnknownTraining = 50000000,
    NotEnoughStamina = 50000001,
    WrongPrice = 51000000,          // a price that is not the shop's
    NotEnoughCurrency = 51000001,
    UnknownProduct = 51000002,
    GiftNotHeld = 60000000,         // a gift item the player does not hold
    LiveLocked = 70000000,          // a live that is not unlocked
    MissionRewardRefused = 80000000,  // a mission whose reward cannot be collected
    StoryLocked = 90000000,         // a story that is not unlocked
};

// Thrown by a handler to refuse its call; Game::Handle answers it.
struct Refusal {
    ServerCode code;
    std::string message;
};
[[noreturn]] inline void Refuse(ServerCode code, std::string message) { throw Refusal{code, std::move(message)}; }
[[noreturn]] void RefuseBadRequest();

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

    // The paths the server answers, in the order of the endpoint table.
    static const std::vector<std::string>& Paths();
    static bool IsPath(std::string_view path);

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

    // The next event story's delivery (the control plane): every home reply
    // names `at` while an event story waits, until a decision hands one out.
    // Without it, each home reply names an hour after that call.
    void SetNextDelivery(engine::DateTime at);

private:
    // A handler of a call without an identity, and one of a signed-in player's call.
    using OpenHandler = std::string (Game::*)(const Call&);
    using PlayerHandler = std::string (Game::*)(const Call&, Account&);
    struct Endpoint {
        std::string_view path;
        std::variant<OpenHandler, PlayerHandler> handler;
    };
    static std::span<const Endpoint> Endpoints();

    Account& Authenticated(const Call& call);
    Account* FindByLoginId(std::string_view loginId);

    /* ENDPOINTS (Endpoints.cpp) */
    std::string VersionUrl(const Call& call);
    std::string MasterShareVersion(const Call& call);
    std::string Regist(const Call& call);
    std::string LinkProcessing(const Call& call);
    std::string Login(const Call& call);
    std::string UserEdit(const Call& call, Account& a);
    std::string LinkSetting(const Call& call, Account& a);
    std::string TutorialUpdate(const Call& call, Account& a);
    std::string Home(const Call& call, Account& a);
    std::string PresentList(const Call& call, Account& a);
    std::string PresentReceive(const Call& call, Account& a);
    std::string TrainingAdvice(const Call& call, Account& a);
    std::string TrainingResult(const Call& call, Account& a);
    std::string ShopList(const Call& call, Account& a);
    std::string ShopPackList(const Call& call, Account& a);
    std::string ShopBuyPack(const Call& call, Account& a);
    std::string ShopBuyInterior(const Call& call, Account& a);
    std::string ItemUsesList(const Call& call, Account& a);
    std::string ItemInteriorsList(const Call& call, Account& a);
    std::string ItemPresent(const Call& call, Account& a);
    std::string LiveList(const Call& call, Account& a);
    std::string LiveResult(const Call& call, Account& a);
    std::string MissionsList(const Call& call, Account& a);
    std::string MissionReward(const Call& call, Account& a);
    std::string RoomSetting(const Call& call, Account& a);
    std::string RoomPlacement(const Call& call, Account& a);
    std::string StoryEventDecision(const Call& call, Account& a);
    std::string StoryDone(const Call& call, Account& a);

    Catalog catalog_;
    std::string baseUrl_;
    std::map<std::string, std::string> contentFiles_;  // url path -> text
    MasterFiles masters_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Account>> accounts_;
    std::optional<engine::DateTime> nextDelivery_;  // set by the control plane
    long long nextLoginId_ = 100000001;
};

}  // namespace DevServer
