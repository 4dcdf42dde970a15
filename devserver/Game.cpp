#include "Game.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/crypto/Bytes.h"
#include "engine/crypto/Digest.h"
#include "engine/crypto/SecureRandom.h"
#include "engine/json/Json.h"
#include "engine/text/DateTime.h"
#include "server/bodies/Bodies.h"

using namespace TN::Network;

namespace DevServer {

/* ------------------------------------------------------------ accounts */

struct InteriorCopy {
    int usrItemId = 0;
    std::uint32_t mstItemId = 0;
    int roomNo = -1;  // -1: not placed
    float x = 0, y = 0, z = 0;
};

struct Present {
    int userPresentId = 0;
    int type = 0;  // TN::Data::PresentItemType
    int presentId = 0;
    int num = 0;
    int messageId = 0;
    std::string expireAt;
    std::string sentAt;
    std::string receivedAt;  // empty while not received
};

struct MissionState {
    int id = 0;
    int curCnt = 0;
    int status = 0;  // 0 in progress, 1 achieved, 2 collected
};

struct Story {
    int type = 0;  // TN::Data::StoryType
    int id = 0;
    bool read = false;
    auto operator<=>(const Story&) const = default;
};

struct Account {
    std::string loginId;
    std::string uuid;  // 32 lower-case hexadecimal digits
    std::string token;
    std::string password;  // the takeover password; empty: none set
    std::string name;
    int cityId = 0;
    Birth birth;
    int favoriteCatId = -1;
    int tutorialStep = 0;
    int shopPoint = 0;
    int normalTicket = 0;
    int premiumTicket = 0;
    int fanrankPoints = 0;
    int followers = 0;
    int dokidoki = 0;
    int maxDokidoki = 0;
    std::map<std::uint32_t, int> gifts;
    std::vector<InteriorCopy> interiors;
    int nextUsrItemId = 1;
    std::vector<Present> presents;
    int nextUserPresentId = 1;
    std::vector<LiveHistory> lives;
    int nextLiveId = 1;
    std::vector<StatusValue> status;
    std::map<int, int> trainingPlays;
    std::vector<MissionState> missions;
    std::vector<Story> stories;
    std::set<int> catsGifted;
    std::set<int> eventStoriesGiven;
    int livesPlayed = 0;
    int trainingsPlayed = 0;
    int giftsGiven = 0;
    int packDraws = 0;
    bool firstLoginDone = false;
    std::string lastBonusDay;
};

namespace {

constexpr int kMaxCoin = 9999999;
constexpr int kMaxTicket = 99999;
constexpr int kRooms = 3;

using Json = nlohmann::ordered_json;

class Refusal {
public:
    Refusal(int code, std::string message) : code(code), message(std::move(message)) {}
    int code;
    std::string message;
};

[[noreturn]] void Refuse(int code, std::string message) { throw Refusal(code, std::move(message)); }

// The server's clock: Japan's wall time.
engine::DateTime Now() { return engine::DateTime::UtcNow().AddHours(9); }
std::string NowText() { return Now().Format("yyyy-MM-dd HH:mm:ss"); }

template <typename R>
std::string Reply(R response)
{
    response.error = {CommonResponseBody::successCode, ""};
    response.sceneCode = SceneResultCode::Success;
    return engine::json::ToJsonText(response);
}

std::string ErrorReply(int code, const std::string& message)
{
    Json j;
    j["error"] = {{"code", code}, {"message", message}};
    j["sceneCode"] = static_cast<int>(SceneResultCode::Failed);
    j["param"] = Json::object();
    return j.dump();
}

template <typename T>
T Read(const std::string& body)
{
    try {
        return engine::json::FromJsonText<T>(body.empty() ? std::string_view("{}") : std::string_view(body));
    } catch (const engine::json::JsonError&) {
        Refuse(20000000, "リクエストの内容が正しくありません");
    }
}

bool IsGuidN(const std::string& s)
{
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Characters, not bytes, of a UTF-8 text.
size_t CharacterCount(const std::string& s)
{
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

int Cap(long long value, int max) { return static_cast<int>(std::clamp<long long>(value, 0, max)); }

std::string NewToken()
{
    auto bytes = engine::crypto::SecureRandomBytes(24);
    return engine::crypto::ToHex(bytes);
}

}  // namespace

/* ------------------------------------------------------------ the game's rules */

namespace {

int Owned(const Account& a, std::uint32_t mstItemId)
{
    return static_cast<int>(std::count_if(a.interiors.begin(), a.interiors.end(),
                                          [&](const InteriorCopy& c) { return c.mstItemId == mstItemId; }));
}

void AddInterior(Account& a, std::uint32_t mstItemId, int count = 1)
{
    for (int i = 0; i < count; ++i) a.interiors.push_back({a.nextUsrItemId++, mstItemId, -1, 0, 0, 0});
}

bool Unlock(Account& a, int type, int id)
{
    for (auto& s : a.stories)
        if (s.type == type && s.id == id) return false;
    a.stories.push_back({type, id, false});
    return true;
}

void ApplyReward(Account& a, int type, int itemId, int num)
{
    switch (type) {
    case 0: a.shopPoint = Cap(static_cast<long long>(a.shopPoint) + num, kMaxCoin); break;
    case 1: a.gifts[static_cast<std::uint32_t>(itemId)] += num; break;
    case 2: AddInterior(a, static_cast<std::uint32_t>(itemId), num); break;
    case 5: a.normalTicket = Cap(static_cast<long long>(a.normalTicket) + num, kMaxTicket); break;
    default: break;  // stamps and frames are not kept by this server
    }
}

void UpdateMissions(Account& a, const Catalog& catalog)
{
    for (auto& m : a.missions) {
        const MissionEntry* entry = catalog.Mission(m.id);
        if (!entry || m.status == 2) continue;
        int progress = m.id == 1 || m.id == 21 ? a.livesPlayed : m.id == 2 ? a.trainingsPlayed : a.giftsGiven;
        m.curCnt = std::min(progress, entry->maxCnt);
        if (m.curCnt >= entry->maxCnt) m.status = 1;
    }
}

struct FanrankChange {
    bool up = false;
    int newStoryId = 0;
};

// Adds fan points; a new rank unlocks the next main story.
FanrankChange AddFanPoints(Account& a, const Catalog& catalog, int points)
{
    FanrankChange change;
    int before = catalog.FanrankOf(a.fanrankPoints);
    a.fanrankPoints = Cap(static_cast<long long>(a.fanrankPoints) + points, kMaxCoin);
    int after = catalog.FanrankOf(a.fanrankPoints);
    if (after > before) {
        change.up = true;
        for (int id : catalog.mainStories)
            if (Unlock(a, 0, id)) {
                change.newStoryId = id;
                break;
            }
    }
    return change;
}

Account NewAccount(const Catalog& catalog)
{
    Account a;
    a.shopPoint = 1000;
    a.normalTicket = 10;
    a.dokidoki = a.maxDokidoki = 30;
    a.gifts[101] = 1;
    AddInterior(a, 1001);
    a.presents.push_back({a.nextUserPresentId++, 0, 0, 300, 1, "2099-12-31 23:59:59", NowText(), ""});
    a.presents.push_back({a.nextUserPresentId++, 2, 1002, 1, 2, "2099-12-31 23:59:59", NowText(), ""});
    a.status.assign(5, StatusValue{1, 0, 0, catalog.statusExpPerLevel.front()});
    for (const auto& m : catalog.missions) a.missions.push_back({m.id, 0, 0});
    if (!catalog.mainStories.empty()) Unlock(a, 0, catalog.mainStories.front());
    return a;
}

std::vector<BeforePresentItem> BeforeList(const Account& a)
{
    std::vector<BeforePresentItem> out;
    for (const auto& p : a.presents)
        if (p.receivedAt.empty())
            out.push_back({p.type, p.presentId, p.userPresentId, p.num, p.messageId, p.expireAt, p.sentAt});
    return out;
}

std::vector<AfterPresentItem> AfterList(const Account& a)
{
    std::vector<AfterPresentItem> out;
    for (const auto& p : a.presents)
        if (!p.receivedAt.empty()) out.push_back({p.type, p.presentId, p.num, p.messageId, p.receivedAt});
    return out;
}

std::vector<MissionData> MissionList(const Account& a, const Catalog& catalog, int list)
{
    std::vector<MissionData> out;
    for (const auto& m : a.missions) {
        const MissionEntry* e = catalog.Mission(m.id);
        if (e && e->list == list) out.push_back({m.id, m.curCnt, e->maxCnt, m.status, ""});
    }
    return out;
}

MissionGauge Gauge(const Account& a, const Catalog& catalog, int list)
{
    MissionGauge g;
    g.maxPoint = 100;
    for (const auto& m : a.missions) {
        const MissionEntry* e = catalog.Mission(m.id);
        if (e && e->list == list && m.status == 2) g.curPoint += 10;
    }
    g.curPoint = std::min(g.curPoint, g.maxPoint);
    g.rewardList = {{0, 0, 1000}};
    return g;
}

void LevelUp(StatusValue& s, const Catalog& catalog, int exp)
{
    s.curExp += exp;
    while (s.curExp >= s.nextExp && s.nextExp > 0) {
        s.curExp -= s.nextExp;
        ++s.curLv;
        size_t index = std::min(static_cast<size_t>(s.curLv - 1), catalog.statusExpPerLevel.size() - 1);
        s.nextExp = catalog.statusExpPerLevel[index];
    }
}

}  // namespace

/* ------------------------------------------------------------ the server */

Game::Game(Catalog catalog, std::string baseUrl, std::filesystem::path content)
    : catalog_(std::move(catalog)), baseUrl_(std::move(baseUrl)), masters_(content / "master")
{
}

Game::~Game() = default;

const std::vector<std::string>& Game::Paths()
{
    static const std::vector<std::string> paths = {
        "version/url",     "regist",          "login",          "user/edit",
        "master/share/version", "link/setting", "link/processing", "home",
        "tutorial/update", "present/list",    "present/receive", "training/advice",
        "training/result", "shop/list",       "shop/pack/list", "shop/buy/pack",
        "shop/buy/interior", "item/uses/list", "item/interiors/list", "item/present",
        "live/list",       "live/result",     "mission/list",   "mission/reward",
        "room/setting",    "room/placement",  "story/event/decision", "story/done",
    };
    return paths;
}

bool Game::IsPath(const std::string& path)
{
    const auto& paths = Paths();
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

const std::string* Game::ContentFile(const std::string& urlPath) const
{
    auto it = contentFiles_.find(urlPath);
    return it == contentFiles_.end() ? nullptr : &it->second;
}

std::string Game::Handle(const Call& call)
{
    std::lock_guard lock(mutex_);
    try {
        return Dispatch(call);
    } catch (const Refusal& r) {
        return ErrorReply(r.code, r.message);
    }
}

Account* Game::Authenticated(const Call& call)
{
    for (auto& a : accounts_)
        if (a->loginId == call.loginId) {
            if (a->token.empty() || a->token != call.token) break;
            return a.get();
        }
    Refuse(10000001, "ログインし直してください");
}

std::string Game::Dispatch(const Call& call)
{
    const std::string& path = call.path;

    /* Calls without an identity */
    if (path == "version/url") {
        VersionUrlResponseBody r;
        r.param.baseUrl = baseUrl_;
        return Reply(r);
    }
    if (path == "master/share/version") {
        MasterShareVersionResponseBody r;
        r.param = masters_.List(baseUrl_);
        return Reply(r);
    }
    if (path == "regist") {
        auto body = Read<RegistRequestBody>(call.body);
        if (!IsGuidN(body.uuid) || body.userName.empty() || CharacterCount(body.userName) > 20 || body.cityId < 0 ||
            body.cityId > 47 || body.birth.month < 0 || body.birth.month > 12)
            Refuse(20000000, "リクエストの内容が正しくありません");
        for (auto& a : accounts_)
            if (a->uuid == body.uuid) Refuse(40000000, "この端末はすでに登録されています");
        auto account = std::make_unique<Account>(NewAccount(catalog_));
        account->loginId = std::to_string(nextLoginId_++);
        account->uuid = body.uuid;
        account->name = body.userName;
        account->cityId = body.cityId;
        account->birth = body.birth;
        account->favoriteCatId = static_cast<int>(body.favoriteCatId);
        RegistResponseBody r;
        r.param.loginId = account->loginId;
        accounts_.push_back(std::move(account));
        return Reply(r);
    }
    if (path == "link/processing") {
        auto body = Read<LinkProcessingRequestBody>(call.body);
        Account* found = nullptr;
        for (auto& a : accounts_)
            if (a->loginId == body.loginId) found = a.get();
        if (!found || found->password.empty() || found->password != body.password || !IsGuidN(body.uuid))
            Refuse(30000000, "引き継ぎ情報が正しくありません");
        for (auto& a : accounts_)
            if (a.get() != found && a->uuid == body.uuid) Refuse(40000000, "この端末はすでに登録されています");
        // The account moves to the new device; the old one can no longer log in.
        found->uuid = body.uuid;
        found->password.clear();
        found->token.clear();
        return Reply(LinkProcessingResponseBody{});
    }
    if (path == "login") {
        auto body = Read<LoginRequestBody>(call.body);
        Account* a = nullptr;
        for (auto& candidate : accounts_)
            if (candidate->loginId == call.loginId) a = candidate.get();
        if (!a || a->uuid != body.uuid) Refuse(10000000, "アカウントが見つかりません");
        a->token = NewToken();
        LoginResponseBody r;
        r.param.accessToken = a->token;
        r.param.tutorialStep = static_cast<TN::Data::TutorialStepType>(a->tutorialStep);
        r.param.weather = {800, 801, 500, 800, 802, 600, 800, 801};
        r.param.membership = {a->name, a->cityId, a->birth, static_cast<int>(std::stoll(a->loginId) % 1000000),
                              static_cast<TN::Data::CatId>(a->favoriteCatId)};
        using Info = LoginResponseBody::LoginBonus::Info;
        if (!a->firstLoginDone) {
            a->firstLoginDone = true;
            r.param.loginBonus.first = LoginResponseBody::LoginBonus::Bonus{
                {Info{TN::Data::PresentItemType::Coin, 0, 500}}, {Info{TN::Data::PresentItemType::NTicket, 0, 1}}, 1};
            ApplyReward(*a, 0, 0, 500);
        }
        std::string today = Now().Format("yyyy-MM-dd");
        if (a->lastBonusDay != today) {
            a->lastBonusDay = today;
            r.param.loginBonus.normal = LoginResponseBody::LoginBonus::Bonus{
                {Info{TN::Data::PresentItemType::Coin, 0, 100}}, {Info{TN::Data::PresentItemType::Coin, 0, 100}}, 2};
            ApplyReward(*a, 0, 0, 100);
        }
        r.param.noticeUrl = baseUrl_ + "notice";
        for (const auto& s : a->stories)
            if (!s.read) r.param.unreadStoryList.push_back({s.type, s.id});
        return Reply(r);
    }

    if (!IsPath(path)) Refuse(20000000, "リクエストの内容が正しくありません");
    Account& a = *Authenticated(call);

    if (path == "user/edit") {
        auto body = Read<UserEditRequestBody>(call.body);
        if (body.userName.empty() || CharacterCount(body.userName) > 20 || body.cityId < 0 || body.cityId > 47 ||
            body.birth.month < 0 || body.birth.month > 12)
            Refuse(20000000, "リクエストの内容が正しくありません");
        a.name = body.userName;
        a.cityId = body.cityId;
        a.birth = body.birth;
        if (body.favoriteCatId != TN::Data::CatId::None) a.favoriteCatId = static_cast<int>(body.favoriteCatId);
        return Reply(UserEditResponseBody{});
    }
    if (path == "link/setting") {
        auto body = Read<LinkSettingRequestBody>(call.body);
        size_t n = CharacterCount(body.password);
        if (n < 8 || n > 16) Refuse(30000001, "パスワードは8文字以上16文字以下で入力してください");
        a.password = body.password;
        return Reply(LinkSettingResponseBody{});
    }
    if (path == "tutorial/update") {
        auto body = Read<TutorialUpdateRequestBody>(call.body);
        int step = static_cast<int>(body.step);
        if (step < 0 || step > 63) Refuse(20000000, "リクエストの内容が正しくありません");
        a.tutorialStep |= step;
        return Reply(TutorialUpdateResponseBody{});
    }
    if (path == "home") {
        HomeResponseBody r;
        auto& p = r.param;
        p.hasNotificate = false;
        p.inPresentBox = !BeforeList(a).empty();
        UpdateMissions(a, catalog_);
        p.hasMission = std::any_of(a.missions.begin(), a.missions.end(), [](auto& m) { return m.status == 1; });
        p.newLive = false;
        p.newProducts = false;
        p.fanrank = catalog_.FanrankOf(a.fanrankPoints);
        p.curFanrankPoint = a.fanrankPoints - catalog_.RankStart(p.fanrank);
        p.nextFanrankPoint = catalog_.NextRankStart(p.fanrank) - catalog_.RankStart(p.fanrank);
        p.curDokidoki = a.dokidoki;
        p.maxDokidoki = a.maxDokidoki;
        p.shopPoint = a.shopPoint;
        p.normalTicket = a.normalTicket;
        p.followers = a.followers;
        bool eventWaiting = a.eventStoriesGiven.size() < catalog_.eventStories.size();
        p.timeToDelivery = eventWaiting ? Now().AddHours(1).Format("yyyy-MM-dd HH:mm:ss") : "";
        p.newStoryId = 0;
        return Reply(r);
    }
    if (path == "present/list") {
        PresentListResponseBody r;
        r.param.beforeList = BeforeList(a);
        r.param.afterList = AfterList(a);
        return Reply(r);
    }
    if (path == "present/receive") {
        auto body = Read<PresentReceiveRequestBody>(call.body);
        PresentReceiveResponseBody r;
        std::set<int> seen;
        for (int id : body.userPresentIds) {
            auto it = std::find_if(a.presents.begin(), a.presents.end(),
                                   [&](const Present& p) { return p.userPresentId == id && p.receivedAt.empty(); });
            if (it == a.presents.end() || !seen.insert(id).second) {
                r.param.errorCodes.push_back(1);
                continue;
            }
            it->receivedAt = NowText();
            ApplyReward(a, it->type, it->presentId, it->num);
        }
        r.param.beforeList = BeforeList(a);
        r.param.afterList = AfterList(a);
        r.param.shopPoint = a.shopPoint;
        r.param.normalTicket = a.normalTicket;
        return Reply(r);
    }
    if (path == "training/advice") {
        RecommendedTrainingsResponseBody r;
        std::vector<const TrainingEntry*> order;
        for (const auto& t : catalog_.trainings) order.push_back(&t);
        std::stable_sort(order.begin(), order.end(),
                         [&](auto* x, auto* y) { return a.trainingPlays[x->id] < a.trainingPlays[y->id]; });
        for (size_t i = 0; i < order.size() && i < 2; ++i) r.param.trainingIds.push_back(order[i]->id);
        if (const LiveEntry* live = catalog_.Live(a.nextLiveId)) r.param.liveName = live->name;
        r.param.statusValues = a.status;
        for (const auto& t : catalog_.trainings) r.param.list.push_back({t.id, a.trainingPlays[t.id]});
        return Reply(r);
    }
    if (path == "training/result") {
        auto body = Read<TrainingResultRequestBody>(call.body);
        const TrainingEntry* t = catalog_.Training(body.trainingId);
        if (!t) Refuse(50000000, "トレーニングが見つかりません");
        // The stamina is the server's own price of the training.
        if (body.useDokidoki != t->dokidoki) Refuse(20000000, "リクエストの内容が正しくありません");
        if (a.dokidoki < t->dokidoki) Refuse(50000001, "ドキドキが足りません");
        int rate = std::clamp(body.successRate, 0, 100);
        int kind = rate >= 90 ? 2 : rate >= 50 ? 1 : 0;
        a.dokidoki -= t->dokidoki;
        ++a.trainingPlays[t->id];
        ++a.trainingsPlayed;
        StatusValue& s = a.status[static_cast<size_t>(t->status)];
        int gained = t->exp * kind;
        LevelUp(s, catalog_, gained);
        auto rank = AddFanPoints(a, catalog_, 10 * kind);
        a.followers = Cap(static_cast<long long>(a.followers) + 5 * kind, kMaxCoin);
        UpdateMissions(a, catalog_);
        TrainingResultResponseBody r;
        r.param.successType = static_cast<TN::Data::ResultType>(kind);
        r.param.statusType = static_cast<TN::Data::StatusType>(t->status);
        r.param.upValue = gained;
        r.param.statusValues = a.status;
        r.param.isFanrankUp = rank.up;
        r.param.fanrankPoint = a.fanrankPoints;
        r.param.follower = a.followers;
        r.param.newStoryId = rank.newStoryId;
        return Reply(r);
    }
    if (path == "shop/list") {
        ShopListResponseBody r;
        for (const auto& p : catalog_.packs) r.param.packs.push_back({p.id, p.shopPoint, p.nTicket, p.pTicket, "", ""});
        for (const auto& i : catalog_.interiors)
            r.param.interior.push_back({static_cast<int>(i.id), i.shopPoint, i.nTicket, i.pTicket, "", "", false,
                                        false, i.type, Owned(a, i.id)});
        return Reply(r);
    }
    if (path == "shop/pack/list") {
        auto body = Read<ShopPackListRequestBody>(call.body);
        const PackEntry* p = catalog_.Pack(body.packId);
        if (!p) Refuse(51000002, "商品が見つかりません");
        ShopPackListResponseBody r;
        for (auto id : p->giftItems) r.param.itemList.push_back({static_cast<int>(id), 1});
        return Reply(r);
    }
    if (path == "shop/buy/pack" || path == "shop/buy/interior") {
        bool pack = path == "shop/buy/pack";
        int id = 0, purchaseType = 0, price = 0;
        if (pack) {
            auto body = Read<ShopBuyPackRequestBody>(call.body);
            id = body.packId, purchaseType = body.purchaseType, price = body.price;
        } else {
            auto body = Read<ShopBuyItemIteriorRequestBody>(call.body);
            id = body.itemId, purchaseType = body.purchaseType, price = body.price;
        }
        const PackEntry* p = pack ? catalog_.Pack(id) : nullptr;
        const InteriorEntry* i = pack ? nullptr : catalog_.Interior(static_cast<std::uint32_t>(id));
        if (!p && !i) Refuse(51000002, "商品が見つかりません");
        int prices[3] = {p ? p->shopPoint : i->shopPoint, p ? p->nTicket : i->nTicket, p ? p->pTicket : i->pTicket};
        if (purchaseType < 0 || purchaseType > 2) Refuse(20000000, "リクエストの内容が正しくありません");
        int ours = prices[purchaseType];
        // The client's price is only checked against the shop's own, never used.
        if (ours <= 0 || price != ours) Refuse(51000000, "価格が正しくありません");
        int* balance = purchaseType == 0 ? &a.shopPoint : purchaseType == 1 ? &a.normalTicket : &a.premiumTicket;
        if (*balance < ours) Refuse(51000001, "ポイントが足りません");
        *balance -= ours;
        if (pack) {
            std::uint32_t gift = p->giftItems[static_cast<size_t>(a.packDraws++) % p->giftItems.size()];
            ++a.gifts[gift];
            ShopBuyPackResponseBody r;
            r.param = {static_cast<int>(gift), a.shopPoint, a.normalTicket};
            return Reply(r);
        }
        AddInterior(a, i->id);
        ShopBuyItemIteriorResponseBody r;
        r.param = {Owned(a, i->id), a.shopPoint, a.normalTicket};
        return Reply(r);
    }
    if (path == "item/uses/list") {
        ItemListUsesResponseBody r;
        for (auto [id, num] : a.gifts)
            if (num > 0) r.param.itemList.push_back({id, num});
        return Reply(r);
    }
    if (path == "item/interiors/list") {
        ItemListInteriorsResponseBody r;
        std::set<int> tags;
        for (const auto& c : a.interiors) {
            const InteriorEntry* e = catalog_.Interior(c.mstItemId);
            std::vector<int> itemTags = e ? e->tagIds : std::vector<int>{};
            tags.insert(itemTags.begin(), itemTags.end());
            r.param.itemList.push_back({c.mstItemId, c.usrItemId, c.roomNo, c.roomNo >= 0, itemTags});
        }
        r.param.allTagIds.assign(tags.begin(), tags.end());
        return Reply(r);
    }
    if (path == "item/present") {
        auto body = Read<PresentItemRequestBody>(call.body);
        const GiftEntry* g = catalog_.Gift(body.itemId);
        if (body.catId < 0 || body.catId > 4) Refuse(20000000, "リクエストの内容が正しくありません");
        if (!g || a.gifts[body.itemId] <= 0) Refuse(60000000, "アイテムが足りません");
        --a.gifts[body.itemId];
        ++a.giftsGiven;
        a.followers = Cap(static_cast<long long>(a.followers) + g->followers, kMaxCoin);
        auto rank = AddFanPoints(a, catalog_, g->followers);
        PresentItemResponseBody r;
        r.param.curFollower = a.followers;
        r.param.isFanrankUp = rank.up;
        r.param.newStoryList.mainStoryId = rank.newStoryId;
        if (a.catsGifted.insert(body.catId).second && body.catId < static_cast<int>(catalog_.presentItemStories.size())) {
            int story = catalog_.presentItemStories[static_cast<size_t>(body.catId)];
            if (Unlock(a, 1, story)) r.param.newStoryList.presentItemStoryId = story;
        }
        UpdateMissions(a, catalog_);
        return Reply(r);
    }
    if (path == "live/list") {
        LiveListResponseBody r;
        r.param.nextLiveId = a.nextLiveId;
        r.param.pastLives = a.lives;
        return Reply(r);
    }
    if (path == "live/result") {
        auto body = Read<LiveResultRequestBody>(call.body);
        const LiveEntry* live = catalog_.Live(body.liveId);
        if (!live || body.liveId > a.nextLiveId) Refuse(70000000, "ライブが見つかりません");
        if (body.difficultyLevel < 0 || body.difficultyLevel > 1) Refuse(20000000, "リクエストの内容が正しくありません");
        int notes = body.difficultyLevel == 0 ? live->notesNormal : live->notesHard;
        if (body.combo < 0 || body.combo > notes || body.perfect < 0 || body.perfect > notes)
            Refuse(20000000, "リクエストの内容が正しくありません");
        auto it = std::find_if(a.lives.begin(), a.lives.end(), [&](auto& h) { return h.id == body.liveId; });
        if (it == a.lives.end()) {
            a.lives.push_back(LiveHistory{body.liveId, {live->notesNormal, 0, 0, 0}, {live->notesHard, 0, 0, 0}});
            it = a.lives.end() - 1;
        }
        LiveData& d = body.difficultyLevel == 0 ? it->normal : it->hard;
        bool newRecord = body.combo > d.comboCnt || body.perfect > d.perfectCnt;
        d.comboCnt = std::max(d.comboCnt, body.combo);
        d.perfectCnt = std::max(d.perfectCnt, body.perfect);
        ++d.playCnt;
        ++a.livesPlayed;
        LiveResultResponseBody r;
        r.param.isNewRecord = newRecord;
        if (body.isSuccess) {
            auto rank = AddFanPoints(a, catalog_, 50);
            a.followers = Cap(static_cast<long long>(a.followers) + 20, kMaxCoin);
            r.param.isFanrankUp = rank.up;
            r.param.newStoryId = rank.newStoryId;
            if (body.liveId == a.nextLiveId && catalog_.Live(a.nextLiveId + 1)) r.param.newLiveId = ++a.nextLiveId;
        }
        r.param.fanrankPoint = a.fanrankPoints;
        r.param.follower = a.followers;
        UpdateMissions(a, catalog_);
        return Reply(r);
    }
    if (path == "mission/list") {
        UpdateMissions(a, catalog_);
        MissionListResponseBody r;
        r.param.dailyList = MissionList(a, catalog_, 0);
        r.param.normalList = MissionList(a, catalog_, 1);
        r.param.eventList = MissionList(a, catalog_, 2);
        r.param.gaugeNormal = Gauge(a, catalog_, 1);
        r.param.gaugeEvent = Gauge(a, catalog_, 2);
        return Reply(r);
    }
    if (path == "mission/reward") {
        auto body = Read<MissionRewardRequestBody>(call.body);
        UpdateMissions(a, catalog_);
        std::vector<MissionState*> chosen;
        for (int id : body.missionIds) {
            auto it = std::find_if(a.missions.begin(), a.missions.end(), [&](auto& m) { return m.id == id; });
            const MissionEntry* e = catalog_.Mission(id);
            if (it == a.missions.end() || !e || e->list != body.type || it->status != 1 ||
                std::find(chosen.begin(), chosen.end(), &*it) != chosen.end())
                Refuse(80000000, "ミッションの報酬を受け取れません");
            chosen.push_back(&*it);
        }
        MissionRewardResponseBody r;
        for (auto* m : chosen) {
            const MissionEntry* e = catalog_.Mission(m->id);
            m->status = 2;
            ApplyReward(a, e->rewardType, e->rewardItemId, e->rewardNum);
            r.param.rewardList.push_back({e->rewardType, e->rewardItemId, e->rewardNum});
        }
        r.param.missionList = MissionList(a, catalog_, body.type);
        r.param.missionGauge = Gauge(a, catalog_, body.type);
        return Reply(r);
    }
    if (path == "room/setting") {
        auto body = Read<RoomSettingRequestBody>(call.body);
        std::set<int> seen;
        for (const auto& item : body.itemList) {
            bool owned = std::any_of(a.interiors.begin(), a.interiors.end(),
                                     [&](auto& c) { return c.usrItemId == item.usrItemId; });
            if (!owned || !seen.insert(item.usrItemId).second || item.roomNo < 0 || item.roomNo >= kRooms)
                Refuse(20000000, "リクエストの内容が正しくありません");
        }
        for (auto& c : a.interiors) c.roomNo = -1;
        for (const auto& item : body.itemList)
            for (auto& c : a.interiors)
                if (c.usrItemId == item.usrItemId) {
                    c.roomNo = item.roomNo;
                    c.x = item.pos.x, c.y = item.pos.y, c.z = item.pos.z;
                }
        RoomSettingResponseBody r;
        r.param.curFollower = a.followers;
        return Reply(r);
    }
    if (path == "room/placement") {
        InteriorPlacementResponseBody r;
        for (const auto& c : a.interiors)
            if (c.roomNo >= 0) r.param.itemList.push_back({c.mstItemId, c.usrItemId, c.roomNo, c.x, c.y, c.z});
        return Reply(r);
    }
    if (path == "story/event/decision") {
        StoryEventDecisionResponseBody r;
        for (int id : catalog_.eventStories)
            if (a.eventStoriesGiven.insert(id).second) {
                Unlock(a, 3, id);
                r.param.newStoryId = id;
                break;
            }
        return Reply(r);
    }
    if (path == "story/done") {
        auto body = Read<StoryDoneRequestBody>(call.body);
        auto it = std::find_if(a.stories.begin(), a.stories.end(),
                               [&](auto& s) { return s.type == body.storyType && s.id == body.storyId; });
        if (it == a.stories.end()) Refuse(90000000, "ストーリーが見つかりません");
        StoryDoneResponseBody r;
        if (!it->read) {
            it->read = true;
            a.followers = Cap(static_cast<long long>(a.followers) + 10, kMaxCoin);
        }
        if (body.storyType == 0) {
            auto pos = std::find(catalog_.mainStories.begin(), catalog_.mainStories.end(), body.storyId);
            // The first main story opens the second; later ones come with the fan rank.
            bool first = pos == catalog_.mainStories.begin() && pos + 1 != catalog_.mainStories.end();
            if (first && Unlock(a, 0, *(pos + 1))) r.param.newStoryId = *(pos + 1);
        }
        r.param.curFollower = a.followers;
        return Reply(r);
    }
    Refuse(20000000, "リクエストの内容が正しくありません");
}

std::string Game::StateJson() const
{
    std::lock_guard lock(mutex_);
    Json all = Json::array();
    for (const auto& a : accounts_) {
        Json j;
        j["loginId"] = a->loginId;
        j["uuid"] = a->uuid;
        j["password"] = !a->password.empty();
        j["profile"] = {a->name, a->cityId, a->birth.year, a->birth.month, a->favoriteCatId, a->tutorialStep};
        j["balances"] = {a->shopPoint, a->normalTicket, a->premiumTicket, a->fanrankPoints, a->followers, a->dokidoki};
        j["gifts"] = Json::array();
        for (auto [id, n] : a->gifts) j["gifts"].push_back({id, n});
        j["interiors"] = Json::array();
        for (const auto& c : a->interiors)
            j["interiors"].push_back({c.usrItemId, c.mstItemId, c.roomNo, c.x, c.y, c.z});
        j["presents"] = Json::array();
        for (const auto& p : a->presents) j["presents"].push_back({p.userPresentId, !p.receivedAt.empty()});
        j["lives"] = Json::parse(engine::json::ToJsonText(LiveListResponseBody::Body{a->nextLiveId, a->lives}));
        j["status"] = Json::array();
        for (const auto& s : a->status) j["status"].push_back({s.curLv, s.curExp, s.nextExp});
        j["trainings"] = Json::array();
        for (auto [id, n] : a->trainingPlays) j["trainings"].push_back({id, n});
        j["missions"] = Json::array();
        for (const auto& m : a->missions) j["missions"].push_back({m.id, m.curCnt, m.status});
        j["stories"] = Json::array();
        for (const auto& s : a->stories) j["stories"].push_back({s.type, s.id, s.read});
        j["counters"] = {a->livesPlayed, a->trainingsPlayed, a->giftsGiven, a->packDraws};
        all.push_back(std::move(j));
    }
    return all.dump();
}

}  // namespace DevServer
