// The handlers of the endpoints, one per path of Game::Endpoints().

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "Account.h"
#include "Clock.h"
#include "Game.h"
#include "engine/crypto/Bytes.h"
#include "engine/crypto/SecureRandom.h"
#include "engine/json/Json.h"
#include "engine/text/DateTime.h"

using namespace TN::Network;
using TN::Data::PresentItemType;
using TN::Data::StoryType;

namespace DevServer {

namespace {

// Wraps a handler's result in the success envelope. The record is taken by value and its error and
// scene code are set here, so handlers fill in only param. Failures never come this way: they
// leave the handler as a Refusal, which Game::Handle turns into the error reply.
template <typename R>
std::string Reply(R response)
{
    response.error = {CommonResponseBody::successCode, ""};
    response.sceneCode = SceneResultCode::Success;
    return engine::json::ToJsonText(response);
}

// Exactly 32 lowercase hex digits, without dashes or braces. Capitals are refused, so one id has
// one spelling and the plain string comparisons of uuids in Regist, LinkProcessing and Login are
// enough.
bool IsGuidN(const std::string& s)
{
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Characters, not bytes, of a UTF-8 text.
size_t CharacterCount(const std::string& s)
{
    // Every byte except a continuation byte (binary 10xxxxxx) starts a character: the four bytes
    // E3 81 82 61 count as 2. Malformed text is counted too, not detected, so callers also need
    // PlainText.
    return static_cast<size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The code points of a UTF-8 text; nothing when it is not UTF-8 (a bad or
// overlong sequence, a surrogate, past U+10FFFF).
std::optional<std::vector<char32_t>> CodePoints(const std::string& s)
{
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many continuation bytes follow, 0 to 3. A stray continuation
        // byte or a lead of F8 and above gives -1.
        const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // The sequence must fit in what is left of the text; this check is what allows the loop
        // below to index up to i + extra.
        if (extra < 0 || s.size() - i <= static_cast<size_t>(extra)) return std::nullopt;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra
        // bytes. E3 81 82 starts as 3, becomes 0xC1 with the second byte and 0x3042 with the
        // third.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        // The smallest code point that needs each length, indexed by the number of extra bytes. C0
        // 80 decodes to 0, which is below 0x80, and is refused as overlong.
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Text a player can type and another can be shown: UTF-8 without control
// characters (NUL, line breaks, C1) and without the marks that turn the
// writing direction of what follows (embeddings, overrides, isolates).
bool PlainText(const std::string& s)
{
    auto points = CodePoints(s);
    // Text that does not decode gives no points and fails. Empty text passes, since none_of holds
    // for an empty range, so a caller that needs some text must check for that itself.
    return points && std::none_of(points->begin(), points->end(), [](char32_t c) {
               return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
           });
}

// A favourite cat: none, or one of the five.
bool ValidCat(TN::Data::CatId cat)
{
    const int c = static_cast<int>(cat);
    return cat == TN::Data::CatId::None ||
           (c >= static_cast<int>(TN::Data::CatId::Tove) && c <= static_cast<int>(TN::Data::CatId::Kelda));
}

// The profile fields of a registration or an edit. A birth year is not given
// (0) or lies from 1900 to next year (the clocks of the world differ).
bool ValidProfile(const std::string& userName, int cityId, const Birth& birth)
{
    // The upper bound follows Now(), so it also moves when a test shifts the clock across a new
    // year. Month 0 is accepted like year 0, and the two are checked independently.
    const bool year = birth.year == 0 || (birth.year >= 1900 && birth.year <= Now().Year() + 1);
    return !userName.empty() && CharacterCount(userName) <= 20 && PlainText(userName) && cityId >= 0 && cityId <= 47 &&
           year && birth.month >= 0 && birth.month <= 12;
}

// 24 random bytes, written as 48 hex digits.
std::string NewToken() { return engine::crypto::ToHex(engine::crypto::SecureRandomBytes(24)); }

// The request record of a call; a body that is not one is a bad request.
template <typename T>
T Read(const Call& call)
{
    // A call without a body is read as an empty object, so endpoints that need no fields accept it
    // and the others judge the default values. Only a JsonError becomes a bad request here.
    try {
        return engine::json::FromJsonText<T>(call.body.empty() ? std::string_view("{}") : std::string_view(call.body));
    } catch (const engine::json::JsonError&) {
        RefuseBadRequest();
    }
}

}  // namespace

/* ------------------------------------------------------------ without an identity */

std::string Game::VersionUrl(const Call&)
{
    VersionUrlResponseBody r;
    r.param.baseUrl = baseUrl_;
    return Reply(r);
}

std::string Game::MasterShareVersion(const Call&)
{
    MasterShareVersionResponseBody r;
    r.param = masters_.List(baseUrl_);
    return Reply(r);
}

std::string Game::Regist(const Call& call)
{
    auto body = Read<RegistRequestBody>(call);
    if (!IsGuidN(body.uuid) || !ValidProfile(body.userName, body.cityId, body.birth) || !ValidCat(body.favoriteCatId))
        RefuseBadRequest();
    // One device has at most one account. The scan comes before the account is made, so a refused
    // registration uses up no login id.
    for (auto& a : accounts_)
        if (a->uuid == body.uuid) Refuse(ServerCode::DeviceRegistered, "この端末はすでに登録されています");
    auto account = std::make_unique<Account>(NewAccount(catalog_));
    account->loginId = std::to_string(nextLoginId_++);
    account->uuid = body.uuid;
    account->name = body.userName;
    account->cityId = body.cityId;
    account->birth = body.birth;
    account->favoriteCatId = body.favoriteCatId;
    // The login id is copied into the reply before the account is moved into accounts_; after the
    // move the local pointer is null.
    RegistResponseBody r;
    r.param.loginId = account->loginId;
    accounts_.push_back(std::move(account));
    return Reply(r);
}

std::string Game::LinkProcessing(const Call& call)
{
    auto body = Read<LinkProcessingRequestBody>(call);
    Account* found = FindByLoginId(body.loginId);
    // A wrong id, a wrong password and a malformed uuid get the same answer. The test for an empty
    // stored password matters: without it an account that never set one through LinkSetting could
    // be taken over by sending an empty password.
    if (!found || found->password.empty() || found->password != body.password || !IsGuidN(body.uuid))
        Refuse(ServerCode::TakeoverMismatch, "引き継ぎ情報が正しくありません");
    // The account being moved is left out of the search, so a device may take over the account it
    // already holds, while a device bound to another account is refused.
    for (auto& a : accounts_)
        if (a.get() != found && a->uuid == body.uuid)
            Refuse(ServerCode::DeviceRegistered, "この端末はすでに登録されています");
    // The account moves to the new device; the old one can no longer log in.
    found->uuid = body.uuid;
    // A transfer password works for one move only. With the token emptied, Authenticated refuses
    // further calls for this account until the new device has logged in.
    found->password.clear();
    found->token.clear();
    return Reply(LinkProcessingResponseBody{});
}

std::string Game::Login(const Call& call)
{
    auto body = Read<LoginRequestBody>(call);
    Account* a = FindByLoginId(call.loginId);
    // The login id comes with the call and the uuid with the body, and both must belong to the
    // same account. This is the check that shuts out the old device after LinkProcessing has
    // replaced the uuid.
    if (!a || a->uuid != body.uuid) Refuse(ServerCode::UnknownAccount, "アカウントが見つかりません");
    // Each login replaces the token, so calls that still carry the earlier one are refused as
    // stale.
    a->token = NewToken();
    LoginResponseBody r;
    r.param.accessToken = a->token;
    r.param.tutorialStep = a->tutorialStep;
    r.param.weather = {800, 801, 500, 800, 802, 600, 800, 801};
    // The number shown to the player is the last six digits of the login id, without leading
    // zeros: 3000012 gives 12. std::stoll throws on text that is not a number, so login ids must
    // stay numeric as Regist makes them.
    r.param.membership = {a->name, a->cityId, a->birth, static_cast<int>(std::stoll(a->loginId) % 1000000),
                          a->favoriteCatId};
    // The date is taken once and used for both the login bonus and the mission day, so the two
    // calls agree on the day even when midnight passes between them.
    const std::string today = Now().Format("yyyy-MM-dd");
    r.param.loginBonus = GiveLoginBonuses(*a, catalog_, today, NowText());
    StartMissionDay(*a, catalog_, today);
    r.param.noticeUrl = baseUrl_ + "notice";
    // The home screen's carousel: the event missions, then the notices.
    r.param.bannerList = {{"Home/Banner/banner_mission", 0}, {"Home/Banner/banner_notice", 1}};
    for (const auto& s : a->stories)
        if (!s.read) r.param.unreadStoryList.push_back({static_cast<int>(s.type), s.id});
    return Reply(r);
}

/* ------------------------------------------------------------ the player's profile */

std::string Game::UserEdit(const Call& call, Account& a)
{
    auto body = Read<UserEditRequestBody>(call);
    // Everything is checked before the first field is written, so a refused edit leaves the old
    // profile whole.
    if (!ValidProfile(body.userName, body.cityId, body.birth) || !ValidCat(body.favoriteCatId)) RefuseBadRequest();
    a.name = body.userName;
    a.cityId = body.cityId;
    a.birth = body.birth;
    // None means no change here: a player can switch to another cat but cannot go back to having
    // none by an edit.
    if (body.favoriteCatId != TN::Data::CatId::None) a.favoriteCatId = body.favoriteCatId;
    return Reply(UserEditResponseBody{});
}

std::string Game::LinkSetting(const Call& call, Account& a)
{
    auto body = Read<LinkSettingRequestBody>(call);
    // The limits are in characters: eight kana take 24 bytes and still count as 8. Text that is
    // not UTF-8 can pass this count and is refused by PlainText below.
    size_t n = CharacterCount(body.password);
    if (n < 8 || n > 16) Refuse(ServerCode::PasswordLength, "パスワードは8文字以上16文字以下で入力してください");
    // Blanks only, or control characters: nothing a player means as a password.
    auto points = CodePoints(body.password);
    // U+3000 is the full-width space of Japanese input. When the text did not decode, blank stays
    // false and the PlainText test refuses it instead.
    const bool blank = points && std::all_of(points->begin(), points->end(), [](char32_t c) { return c == U' ' || c == U'\u3000'; });
    if (!PlainText(body.password) || blank) RefuseBadRequest();
    a.password = body.password;
    return Reply(LinkSettingResponseBody{});
}

std::string Game::TutorialUpdate(const Call& call, Account& a)
{
    auto body = Read<TutorialUpdateRequestBody>(call);
    int step = static_cast<int>(body.step);
    if (step < 0 || step > 63) RefuseBadRequest();  // only the six steps' flags
    // Steps are bit flags and are only ever added: an account at 3 that sends 4 gets 7, and
    // sending 1 again changes nothing. Steps can thus arrive repeatedly or in any order.
    a.tutorialStep |= body.step;
    return Reply(TutorialUpdateResponseBody{});
}

std::string Game::Home(const Call&, Account& a)
{
    HomeResponseBody r;
    auto& p = r.param;
    p.hasNotificate = false;
    p.inPresentBox = !BeforeList(a).empty();
    // The missions are brought up to date first, because hasMission is read from their stored
    // status on the next line.
    UpdateMissions(a, catalog_);
    p.hasMission = std::any_of(a.missions.begin(), a.missions.end(),
                               [](auto& m) { return m.status == MissionStatus::Achieved; });
    p.newLive = false;
    p.newProducts = false;
    p.fanrank = catalog_.FanrankOf(a.fanrankPoints);
    // Both numbers count from the start of the current rank, not from zero. If the rank starts at
    // 100 and the next at 250, a player with 130 points is shown 30 of 150.
    p.curFanrankPoint = a.fanrankPoints - catalog_.RankStart(p.fanrank);
    p.nextFanrankPoint = catalog_.NextRankStart(p.fanrank) - catalog_.RankStart(p.fanrank);
    p.curDokidoki = a.dokidoki;
    p.maxDokidoki = a.maxDokidoki;
    p.shopPoint = a.shopPoint;
    p.normalTicket = a.normalTicket;
    p.followers = a.followers;
    // An event story is still to come while fewer have been given than the catalog holds. The
    // delivery time is then the one set through SetNextDelivery, or else an hour from this call;
    // with nothing left to give it is empty.
    bool eventWaiting = a.eventStoriesGiven.size() < catalog_.eventStories.size();
    p.timeToDelivery = eventWaiting ? nextDelivery_.value_or(Now().AddHours(1)).Format("yyyy-MM-dd HH:mm:ss") : "";
    p.newStoryId = 0;
    return Reply(r);
}

/* ------------------------------------------------------------ presents */

std::string Game::PresentList(const Call&, Account& a)
{
    PresentListResponseBody r;
    r.param.beforeList = BeforeList(a);
    r.param.afterList = AfterList(a);
    return Reply(r);
}

// Why a present is not received (the codes the present box explains).
enum class PresentRefusal : int {
    OverCap = 40000000,          // it would pass what can be held
    Expired = 40000001,          // its time to be received has passed
    Unknown = 40000002,          // there is no such present
    AlreadyReceived = 40000003,  // it was received before (or twice in one request)
};

std::string Game::PresentReceive(const Call& call, Account& a)
{
    auto body = Read<PresentReceiveRequestBody>(call);
    if (body.userPresentIds.empty()) RefuseBadRequest();
    PresentReceiveResponseBody r;
    // One moment is used for the whole request, so presents with the same expiry are judged alike.
    const auto now = Now();
    for (int id : body.userPresentIds) {
        auto it = std::find_if(a.presents.begin(), a.presents.end(), [&](const Present& p) { return p.userPresentId == id; });
        // A present whose expiry text does not parse has no expiry and can still be received. The
        // lookup result is tested first because an unknown id has no entry to read.
        auto expiry = it == a.presents.end() ? std::nullopt : engine::DateTime::Parse(it->expireAt);
        std::optional<PresentRefusal> refused;
        // The order counts: the unknown case must come first, as the later ones read the entry,
        // and a present already received is reported as such even if it has expired since.
        if (it == a.presents.end()) refused = PresentRefusal::Unknown;
        else if (!it->receivedAt.empty()) refused = PresentRefusal::AlreadyReceived;
        else if (expiry && now >= *expiry) refused = PresentRefusal::Expired;
        else if (OverCap(a, it->type, it->num)) refused = PresentRefusal::OverCap;
        // Each id is judged by itself. A refusal adds its code and the loop goes on, so one reply
        // can hold both received presents and error codes.
        if (refused) {
            r.param.errorCodes.push_back(static_cast<int>(*refused));
            continue;
        }
        // The mark is set before the next id is looked at, so the request [5, 5] gives the reward
        // once and then reports 40000003. Likewise OverCap sees the balances as the earlier
        // presents left them.
        it->receivedAt = NowText();
        ApplyReward(a, it->type, it->presentId, it->num);
    }
    r.param.beforeList = BeforeList(a);
    r.param.afterList = AfterList(a);
    r.param.shopPoint = a.shopPoint;
    r.param.normalTicket = a.normalTicket;
    return Reply(r);
}

/* ------------------------------------------------------------ training */

std::string Game::TrainingAdvice(const Call&, Account& a)
{
    RecommendedTrainingsResponseBody r;
    std::vector<const TrainingEntry*> order;
    for (const auto& t : catalog_.trainings) order.push_back(&t);
    // The least played trainings come first, and the stable sort keeps catalog order among equals,
    // so a new player is advised the first two. Indexing trainingPlays adds a zero entry for a
    // training not played yet; StateJson then lists it as well.
    std::stable_sort(order.begin(), order.end(),
                     [&](auto* x, auto* y) { return a.trainingPlays[x->id] < a.trainingPlays[y->id]; });
    for (size_t i = 0; i < order.size() && i < 2; ++i) r.param.trainingIds.push_back(order[i]->id);
    if (const LiveEntry* live = catalog_.Live(a.nextLiveId)) r.param.liveName = live->name;
    r.param.statusValues = a.status;
    for (const auto& t : catalog_.trainings) r.param.list.push_back({t.id, a.trainingPlays[t.id]});
    return Reply(r);
}

std::string Game::TrainingResult(const Call& call, Account& a)
{
    using TN::Data::ResultType;
    auto body = Read<TrainingResultRequestBody>(call);
    const TrainingEntry* t = catalog_.Training(body.trainingId);
    if (!t) Refuse(ServerCode::UnknownTraining, "トレーニングが見つかりません");
    // The player chooses how many of the hearts held to spend (none is
    // allowed); each one multiplies the growth.
    if (body.useDokidoki < 0 || body.successRate < 0 || body.successRate > 100) RefuseBadRequest();
    // The last check before anything changes; the steps after it can rely on the balance not going
    // below zero.
    if (a.dokidoki < body.useDokidoki) Refuse(ServerCode::NotEnoughStamina, "ドキドキが足りません");
    // Both bounds belong to the higher band: 59 fails, 60 succeeds, 89 still only succeeds and 90
    // is a great success.
    const int rate = body.successRate;
    // The client's bands: below 60 a failure, from 90 a great success.
    ResultType result = rate >= 90 ? ResultType::GreatSuccess : rate >= 60 ? ResultType::Success : ResultType::Failed;
    // The enum's number is used in the arithmetic below, so its values must stay 0, 1 and 2. With
    // 25 experience and three hearts, a failure gives 25 * 1 / 2 = 12, times 3 = 36; a great
    // success gives 37 * 3 = 111. The halving rounds down before the hearts multiply.
    int factor = static_cast<int>(result);  // the rewards: none, single or double
    // The hearts are spent and the play is counted on a failure too.
    a.dokidoki -= body.useDokidoki;
    ++a.trainingPlays[t->id];
    ++a.trainingsPlayed;
    TN::Network::StatusValue& s = a.status[static_cast<size_t>(t->status)];
    // Half the experience on a failure, all of it on a success, half again on a great success.
    int gained = t->exp * (factor + 1) / 2 * std::max(1, body.useDokidoki);
    LevelUp(s, catalog_, gained);
    auto rank = AddFanPoints(a, catalog_, 10 * factor);
    AddFollowers(a, 5 * factor);
    // This must follow the counters, points and followers changed above, or missions would be
    // judged on the state before this training.
    UpdateMissions(a, catalog_);
    TrainingResultResponseBody r;
    r.param.successType = result;
    r.param.statusType = t->status;
    r.param.upValue = gained;
    r.param.statusValues = a.status;
    r.param.isFanrankUp = rank.up;
    r.param.fanrankPoint = a.fanrankPoints;
    r.param.follower = a.followers;
    r.param.newStoryId = rank.newStoryId;
    return Reply(r);
}

/* ------------------------------------------------------------ shop */

namespace {

// Callers fill this by position and all three are plain ints, so the compiler would not notice a
// change in the order of the fields.
struct Prices {
    int shopPoint, nTicket, pTicket;
};

// Takes the price of the product in the chosen currency from the balance.
// The client's price is only checked against the shop's own, never used.
void Pay(Account& a, Prices prices, int purchaseType, int price)
{
    // The number is checked before the cast, because the choices below treat whatever is neither
    // shop points nor normal tickets as premium tickets.
    if (purchaseType < static_cast<int>(Currency::ShopPoint) || purchaseType > static_cast<int>(Currency::PremiumTicket))
        RefuseBadRequest();
    auto currency = static_cast<Currency>(purchaseType);
    int ours = currency == Currency::ShopPoint      ? prices.shopPoint
               : currency == Currency::NormalTicket ? prices.nTicket
                                                    : prices.pTicket;
    // A price of 0 or less means the product is not sold in that currency. Without this test a
    // client that also sent 0 would get it for nothing.
    if (ours <= 0 || price != ours) Refuse(ServerCode::WrongPrice, "価格が正しくありません");
    // This is a reference into the account, so the subtraction below reaches the chosen balance.
    // Every refusal comes before it: when Pay throws, the account is unchanged, and callers must
    // pay before they hand anything out.
    int& balance = currency == Currency::ShopPoint      ? a.shopPoint
                   : currency == Currency::NormalTicket ? a.normalTicket
                                                        : a.premiumTicket;
    if (balance < ours) Refuse(ServerCode::NotEnoughCurrency, "ポイントが足りません");
    balance -= ours;
}

}  // namespace

std::string Game::ShopList(const Call&, Account& a)
{
    ShopListResponseBody r;
    const std::string now = NowText();
    const auto today = Now();
    for (const auto& p : catalog_.packs)
        if (p.period.OnSale(now))
            r.param.packs.push_back({p.id, p.shopPoint, p.nTicket, p.pTicket, p.period.startAt, p.period.finishAt});
    for (const auto& i : catalog_.interiors) {
        if (!i.period.OnSale(now)) continue;
        // The mark for new goods starts at newAt itself and ends kNewDays later, that moment
        // excluded. A date that does not parse never marks the product as new.
        auto newAt = engine::DateTime::Parse(i.newAt);
        bool isNew = newAt && *newAt <= today && today < newAt->AddDays(kNewDays);
        // Set only when the interior names a main story (an id above 0) and the player has read
        // that story; having it unlocked is not enough.
        bool storyNew = i.storyId > 0 && std::any_of(a.stories.begin(), a.stories.end(), [&](const Story& s) {
                            return s.type == StoryType::Main && s.id == i.storyId && s.read;
                        });
        r.param.interior.push_back({static_cast<int>(i.id), i.shopPoint, i.nTicket, i.pTicket, i.period.startAt,
                                    i.period.finishAt, isNew, storyNew, i.type, Owned(a, i.id)});
    }
    return Reply(r);
}

std::string Game::ShopPackList(const Call& call, Account&)
{
    auto body = Read<ShopPackListRequestBody>(call);
    // The contents can be looked up outside the pack's sale period as well; only ShopBuyPack asks
    // whether it is on sale.
    const PackEntry* p = catalog_.Pack(body.packId);
    if (!p) Refuse(ServerCode::UnknownProduct, "商品が見つかりません");
    ShopPackListResponseBody r;
    for (const auto& c : p->contents) r.param.itemList.push_back({static_cast<int>(c.giftItem), 1});
    return Reply(r);
}

std::string Game::ShopBuyPack(const Call& call, Account& a)
{
    auto body = Read<ShopBuyPackRequestBody>(call);
    const PackEntry* p = catalog_.Pack(body.packId);
    if (!p || !p->period.OnSale(NowText())) Refuse(ServerCode::UnknownProduct, "商品が見つかりません");
    Pay(a, {p->shopPoint, p->nTicket, p->pTicket}, body.purchaseType, body.price);
    // The draw comes after Pay, which throws on a wrong price or a low balance, so a refused
    // purchase neither draws nor gives a gift.
    std::uint32_t gift = DrawFromPack(a, *p);
    ++a.gifts[gift];
    ShopBuyPackResponseBody r;
    r.param = {static_cast<int>(gift), a.shopPoint, a.normalTicket};
    return Reply(r);
}

std::string Game::ShopBuyInterior(const Call& call, Account& a)
{
    auto body = Read<ShopBuyItemIteriorRequestBody>(call);
    const InteriorEntry* i = catalog_.Interior(static_cast<std::uint32_t>(body.itemId));
    if (!i || !i->period.OnSale(NowText())) Refuse(ServerCode::UnknownProduct, "商品が見つかりません");
    Pay(a, {i->shopPoint, i->nTicket, i->pTicket}, body.purchaseType, body.price);
    AddInterior(a, i->id);
    ShopBuyItemIteriorResponseBody r;
    // Owned is asked after AddInterior, so the reply counts the piece just bought.
    r.param = {Owned(a, i->id), a.shopPoint, a.normalTicket};
    return Reply(r);
}

/* ------------------------------------------------------------ items */

std::string Game::ItemUsesList(const Call&, Account& a)
{
    ItemListUsesResponseBody r;
    // ItemPresent leaves an entry at zero when the last gift is given away, so such entries are
    // skipped here.
    for (auto [id, num] : a.gifts)
        if (num > 0) r.param.itemList.push_back({id, num});
    return Reply(r);
}

std::string Game::ItemInteriorsList(const Call&, Account& a)
{
    ItemListInteriorsResponseBody r;
    // The set gathers the tags of all owned interiors once each, in ascending order, for
    // allTagIds.
    std::set<int> tags;
    for (const auto& c : a.interiors) {
        const InteriorEntry* e = catalog_.Interior(c.mstItemId);
        // An owned interior the catalog does not know stays in the list, only without tags.
        std::vector<int> itemTags = e ? e->tagIds : std::vector<int>{};
        tags.insert(itemTags.begin(), itemTags.end());
        r.param.itemList.push_back({c.mstItemId, c.usrItemId, c.roomNo, c.placedOnce, itemTags});
    }
    r.param.allTagIds.assign(tags.begin(), tags.end());
    return Reply(r);
}

std::string Game::ItemPresent(const Call& call, Account& a)
{
    auto body = Read<PresentItemRequestBody>(call);
    const GiftEntry* g = catalog_.Gift(body.itemId);
    if (body.catId < static_cast<int>(TN::Data::CatId::Tove) || body.catId > static_cast<int>(TN::Data::CatId::Kelda))
        RefuseBadRequest();
    // Looked up with find, not indexed, so asking for a gift the player never had leaves no empty
    // entry behind.
    auto held = a.gifts.find(body.itemId);
    if (!g || held == a.gifts.end() || held->second <= 0) Refuse(ServerCode::GiftNotHeld, "アイテムが足りません");
    --held->second;
    ++a.giftsGiven;
    AddFollowers(a, g->followers);
    auto rank = AddFanPoints(a, catalog_, g->fanPoints);
    PresentItemResponseBody r;
    r.param.curFollower = a.followers;
    r.param.isFanrankUp = rank.up;
    r.param.newStoryList.mainStoryId = rank.newStoryId;
    // The first gift to a cat opens that cat's present story.
    if (a.catsGifted.insert(body.catId).second && body.catId < static_cast<int>(catalog_.presentItemStories.size())) {
        // presentItemStories is indexed by cat id, and the size test above guards this access. The
        // cat is recorded in catsGifted even when the table has no story for it.
        int storyId = catalog_.presentItemStories[static_cast<size_t>(body.catId)];
        if (Unlock(a, StoryType::Present_Item, storyId)) r.param.newStoryList.presentItemStoryId = storyId;
    }
    UpdateMissions(a, catalog_);
    return Reply(r);
}

/* ------------------------------------------------------------ lives */

std::string Game::LiveList(const Call&, Account& a)
{
    LiveListResponseBody r;
    r.param.nextLiveId = a.nextLiveId;
    r.param.pastLives = a.lives;
    return Reply(r);
}

std::string Game::LiveResult(const Call& call, Account& a)
{
    using TN::Data::LiveDifficulty;
    auto body = Read<LiveResultRequestBody>(call);
    const LiveEntry* live = catalog_.Live(body.liveId);
    // Lives open in the order of their ids, so every catalog live up to nextLiveId may be played,
    // old ones included.
    if (!live || body.liveId > a.nextLiveId) Refuse(ServerCode::LiveLocked, "ライブが見つかりません");
    if (body.difficultyLevel != static_cast<int>(LiveDifficulty::Normal) &&
        body.difficultyLevel != static_cast<int>(LiveDifficulty::Hard))
        RefuseBadRequest();
    bool normal = body.difficultyLevel == static_cast<int>(LiveDifficulty::Normal);
    int notes = normal ? live->notesNormal : live->notesHard;
    if (body.combo < 0 || body.combo > notes || body.perfect < 0 || body.perfect > notes) RefuseBadRequest();
    // The notes not perfect break the perfect ones into at most that many + 1
    // runs, so the longest run (a combo) is at least the share of one; and a
    // live is cleared only with notes hit.
    const int runs = notes - body.perfect + 1;
    // The division rounds up. With 100 notes and 90 perfect there are 11 runs, and (90 + 10) / 11
    // = 9: a combo of 8 is refused, 9 passes. With all 100 perfect there is one run, so the combo
    // must be 100.
    if (body.combo < (body.perfect + runs - 1) / runs || (body.isSuccess && notes > 0 && body.combo == 0))
        RefuseBadRequest();
    auto it = std::find_if(a.lives.begin(), a.lives.end(), [&](auto& h) { return h.id == body.liveId; });
    if (it == a.lives.end()) {
        a.lives.push_back(LiveHistory{body.liveId, {live->notesNormal, 0, 0, 0}, {live->notesHard, 0, 0, 0}});
        // push_back may move the vector's storage, so the iterator is taken anew instead of
        // reusing the old one.
        it = a.lives.end() - 1;
    }
    LiveData& d = normal ? it->normal : it->hard;
    // Compared before the bests are raised below, or no play would ever count as a record. Either
    // value alone is enough.
    bool newRecord = body.combo > d.comboCnt || body.perfect > d.perfectCnt;
    // The two bests are kept apart and may come from different plays. They and the play count are
    // updated for a failed live too; only the rewards below need success.
    d.comboCnt = std::max(d.comboCnt, body.combo);
    d.perfectCnt = std::max(d.perfectCnt, body.perfect);
    ++d.playCnt;
    ++a.livesPlayed;
    LiveResultResponseBody r;
    r.param.isNewRecord = newRecord;
    if (body.isSuccess) {
        auto rank = AddFanPoints(a, catalog_, 50);
        AddFollowers(a, 20);
        r.param.isFanrankUp = rank.up;
        r.param.newStoryId = rank.newStoryId;
        // Only clearing the newest open live opens another, one at a time, and not past the
        // catalog's last. Replaying an older live leaves newLiveId at its default.
        if (body.liveId == a.nextLiveId && catalog_.Live(a.nextLiveId + 1)) r.param.newLiveId = ++a.nextLiveId;
    }
    r.param.fanrankPoint = a.fanrankPoints;
    r.param.follower = a.followers;
    UpdateMissions(a, catalog_);
    return Reply(r);
}

/* ------------------------------------------------------------ missions */

std::string Game::MissionsList(const Call&, Account& a)
{
    UpdateMissions(a, catalog_);
    MissionListResponseBody r;
    r.param.dailyList = MissionDataList(a, catalog_, MissionList::Daily);
    r.param.normalList = MissionDataList(a, catalog_, MissionList::Normal);
    r.param.eventList = MissionDataList(a, catalog_, MissionList::Event);
    r.param.gaugeNormal = Gauge(a, catalog_, MissionList::Normal);
    r.param.gaugeEvent = Gauge(a, catalog_, MissionList::Event);
    return Reply(r);
}

std::string Game::MissionReward(const Call& call, Account& a)
{
    auto body = Read<MissionRewardRequestBody>(call);
    if (body.missionIds.empty() || body.type < 0 || body.type > 2) RefuseBadRequest();
    auto list = static_cast<MissionList>(body.type);
    UpdateMissions(a, catalog_);
    // Two passes: every id is checked here and rewards are given only afterwards, so one bad id
    // refuses the whole request with nothing collected. The pointers lead into a.missions, which
    // must not grow or shrink until the second loop is done.
    std::vector<MissionState*> chosen;
    const std::string now = NowText();
    for (int id : body.missionIds) {
        auto it = std::find_if(a.missions.begin(), a.missions.end(), [&](auto& m) { return m.id == id; });
        const MissionEntry* e = catalog_.Mission(id);
        // The search in chosen refuses an id named twice; its status is still Achieved at this
        // point, so the status test alone would let it through.
        if (it == a.missions.end() || !e || e->list != list || !e->period.OnSale(now) ||
            it->status != MissionStatus::Achieved || std::find(chosen.begin(), chosen.end(), &*it) != chosen.end())
            Refuse(ServerCode::MissionRewardRefused, "ミッションの報酬を受け取れません");
        chosen.push_back(&*it);
    }
    MissionRewardResponseBody r;
    for (auto* m : chosen) CollectMission(a, catalog_, *m, r.param.rewardList);
    UpdateMissions(a, catalog_);  // a reward may have achieved another
    r.param.missionList = MissionDataList(a, catalog_, list);
    r.param.missionGauge = Gauge(a, catalog_, list);
    return Reply(r);
}

/* ------------------------------------------------------------ the room */

std::string Game::RoomSetting(const Call& call, Account& a)
{
    auto body = Read<RoomSettingRequestBody>(call);
    // A paper may cover any area the fan-rank table gives.
    const int rooms = catalog_.MaxRooms();
    // The areas stand in a row along x, 30 wide each, the first centred on 0;
    // no area is as high or as deep as it is wide. A position a whole area
    // beyond that is no place in the room.
    constexpr float kArea = 30;
    // NaN and infinity are refused explicitly, so no such value is stored as a position.
    auto within = [](float v, float low, float high) { return std::isfinite(v) && v >= low && v <= high; };
    // Each piece may stand in one place only, so a second mention of the same usrItemId is
    // refused.
    std::set<int> seen;
    for (const auto& item : body.itemList) {
        bool owned = std::any_of(a.interiors.begin(), a.interiors.end(),
                                 [&](auto& c) { return c.usrItemId == item.usrItemId; });
        if (!owned || !seen.insert(item.usrItemId).second || item.roomNo < 0 || item.roomNo >= rooms)
            RefuseBadRequest();
        // With three areas x may run from -30 to 90: the last one is centred on 60 and ends at 75.
        // y and z stay between -30 and 30 whatever the number of areas.
        if (!within(item.pos.x, -kArea, kArea * static_cast<float>(rooms)) || !within(item.pos.y, -kArea, kArea) ||
            !within(item.pos.z, -kArea, kArea))
            RefuseBadRequest();
    }
    // The request describes the whole room: every piece is taken out first (-1), and one that is
    // not listed stays out. This waits until all items have passed the checks, so a refused
    // request keeps the old layout.
    for (auto& c : a.interiors) c.roomNo = -1;
    for (const auto& item : body.itemList)
        for (auto& c : a.interiors)
            if (c.usrItemId == item.usrItemId) {
                c.roomNo = item.roomNo;
                c.x = item.pos.x, c.y = item.pos.y, c.z = item.pos.z;
                // Stays set when the piece is taken out later; ItemInteriorsList reports it.
                c.placedOnce = true;
            }
    RoomSettingResponseBody r;
    r.param.curFollower = a.followers;
    return Reply(r);
}

std::string Game::RoomPlacement(const Call&, Account& a)
{
    InteriorPlacementResponseBody r;
    for (const auto& c : a.interiors)
        if (c.roomNo >= 0) r.param.itemList.push_back({c.mstItemId, c.usrItemId, c.roomNo, c.x, c.y, c.z});
    return Reply(r);
}

/* ------------------------------------------------------------ stories */

std::string Game::StoryEventDecision(const Call&, Account& a)
{
    StoryEventDecisionResponseBody r;
    // Gives the first event story in catalog order that this player has not had, one per call.
    // insert both tests and records it. When all have been given, newStoryId and the delivery time
    // are left alone.
    for (int id : catalog_.eventStories)
        if (a.eventStoriesGiven.insert(id).second) {
            Unlock(a, StoryType::Event, id);
            r.param.newStoryId = id;
            nextDelivery_.reset();  // the next one comes at the usual time
            break;
        }
    return Reply(r);
}

std::string Game::StoryDone(const Call& call, Account& a)
{
    auto body = Read<StoryDoneRequestBody>(call);
    // Type and id are compared together, as the list mixes several kinds of story. A story the
    // player does not hold cannot be finished.
    auto it = std::find_if(a.stories.begin(), a.stories.end(), [&](auto& s) {
        return static_cast<int>(s.type) == body.storyType && s.id == body.storyId;
    });
    if (it == a.stories.end()) Refuse(ServerCode::StoryLocked, "ストーリーが見つかりません");
    StoryDoneResponseBody r;
    // Followers are gained on the first reading only, so sending the same story again earns
    // nothing.
    if (!it->read) {
        it->read = true;
        AddFollowers(a, 10);
    }
    if (it->type == StoryType::Main) {
        auto pos = std::find(catalog_.mainStories.begin(), catalog_.mainStories.end(), body.storyId);
        // The first main story opens the second; later ones come with the fan rank.
        bool first = pos == catalog_.mainStories.begin() && pos + 1 != catalog_.mainStories.end();
        // The id goes into the reply only when Unlock reports success.
        if (first && Unlock(a, StoryType::Main, *(pos + 1))) r.param.newStoryId = *(pos + 1);
    }
    r.param.curFollower = a.followers;
    return Reply(r);
}

}  // namespace DevServer
