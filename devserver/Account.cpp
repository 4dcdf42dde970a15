/*
 * Applies the game's rules to an Account held in memory, reading goals, rewards and thresholds
 * from a Catalog and changing the account in place. Login bonuses and filled gauges pay out
 * through ApplyReward, which holds the balances to their caps. Missions work from running counters
 * such as livesPlayed: StartMissionDay notes where the counters stand, UpdateMissions turns them
 * into progress, and CollectMission pays out, in that order. The list functions at the end only
 * copy state into reply form. Nothing here locks, so one account must not be changed from two
 * threads at once.
 */
#include "Account.h"

#include <algorithm>

#include "Clock.h"

using namespace TN::Network;
using TN::Data::PresentItemType;
using TN::Data::StoryType;

namespace DevServer {

// Takes a long long so that callers can add two ints without overflow before the clamp; a negative
// sum becomes 0.
int Cap(long long value, int max) { return static_cast<int>(std::clamp<long long>(value, 0, max)); }

int Owned(const Account& a, std::uint32_t mstItemId)
{
    return static_cast<int>(std::count_if(a.interiors.begin(), a.interiors.end(),
                                          [&](const InteriorCopy& c) { return c.mstItemId == mstItemId; }));
}

void AddInterior(Account& a, std::uint32_t mstItemId, int count)
{
    // Each copy gets its own usrItemId and starts unplaced; a count of zero or less adds none.
    for (int i = 0; i < count; ++i) a.interiors.push_back({a.nextUsrItemId++, mstItemId, -1, 0, 0, 0, false});
}

bool Unlock(Account& a, StoryType type, int id)
{
    // Type and id together are the key, so one id may exist once per story type.
    for (auto& s : a.stories)
        if (s.type == type && s.id == id) return false;
    a.stories.push_back({type, id, false});
    return true;
}

void ApplyReward(Account& a, PresentItemType type, int itemId, int num)
{
    // Coins and tickets past their cap are dropped silently, so a caller that must not lose them
    // has to ask OverCap first.
    switch (type) {
    case PresentItemType::Coin: a.shopPoint = Cap(static_cast<long long>(a.shopPoint) + num, kMaxCoin); break;
    case PresentItemType::Item: a.gifts[static_cast<std::uint32_t>(itemId)] += num; break;
    case PresentItemType::Interior: AddInterior(a, static_cast<std::uint32_t>(itemId), num); break;
    case PresentItemType::NTicket: a.normalTicket = Cap(static_cast<long long>(a.normalTicket) + num, kMaxTicket); break;
    default: break;  // stamps and frames are not kept by this server
    }
}

bool OverCap(const Account& a, PresentItemType type, int num)
{
    // Strictly greater, so reaching the cap exactly is allowed: 9999900 coins plus 99 fits, plus
    // 100 does not.
    if (type == PresentItemType::Coin) return static_cast<long long>(a.shopPoint) + num > kMaxCoin;
    if (type == PresentItemType::NTicket) return static_cast<long long>(a.normalTicket) + num > kMaxTicket;
    return false;
}

void StartMissionDay(Account& a, const Catalog& catalog, const std::string& today)
{
    if (a.missionDay == today) return;
    a.missionDay = today;
    // The running counters are not reset; their present values become the baseline that
    // UpdateMissions subtracts for daily missions. On a new day this must run before
    // UpdateMissions, or earlier days' plays would count again.
    a.dayLives = a.livesPlayed;
    a.dayTrainings = a.trainingsPlayed;
    a.dayGifts = a.giftsGiven;
    for (auto& m : a.missions)
        if (const MissionEntry* e = catalog.Mission(m.id); e && e->list == MissionList::Daily) {
            m.curCnt = 0;
            m.status = MissionStatus::InProgress;
        }
}

void UpdateMissions(Account& a, const Catalog& catalog)
{
    for (auto& m : a.missions) {
        const MissionEntry* entry = catalog.Mission(m.id);
        // Without this skip a collected mission would turn Achieved again and could pay twice; a
        // daily one reopens through StartMissionDay.
        if (!entry || m.status == MissionStatus::Collected) continue;
        const bool daily = entry->list == MissionList::Daily;
        int progress = 0;
        switch (entry->counts) {
        case MissionCount::Lives: progress = a.livesPlayed - (daily ? a.dayLives : 0); break;
        case MissionCount::Trainings: progress = a.trainingsPlayed - (daily ? a.dayTrainings : 0); break;
        case MissionCount::Gifts: progress = a.giftsGiven - (daily ? a.dayGifts : 0); break;
        case MissionCount::Fanrank: progress = catalog.FanrankOf(a.fanrankPoints); break;
        }
        // With livesPlayed 12, dayLives 10 and a goal of 1, a daily mission has progress 2, is
        // held at 1 and becomes Achieved.
        m.curCnt = std::clamp(progress, 0, entry->maxCnt);
        if (m.curCnt >= entry->maxCnt) m.status = MissionStatus::Achieved;
    }
}

void CollectMission(Account& a, const Catalog& catalog, MissionState& m, std::vector<MissionReward>& granted)
{
    const MissionEntry* entry = catalog.Mission(m.id);
    if (!entry) return;
    // The old status is not tested here, so the caller must pass only a mission that is Achieved
    // and not yet collected.
    m.status = MissionStatus::Collected;
    const bool event = entry->list == MissionList::Event;
    int& points = event ? a.gaugeEvent : a.gaugeNormal;
    const MissionGaugeEntry& gauge = event ? catalog.eventGauge : catalog.normalGauge;
    points += entry->gaugePoint;
    // Points beyond a full gauge carry over: 80 plus 30 against a maximum of 100 gives one reward
    // and leaves 10. The maxPoint test also keeps a gauge of 0 from looping forever.
    while (gauge.maxPoint > 0 && points >= gauge.maxPoint) {
        points -= gauge.maxPoint;
        ApplyReward(a, gauge.reward.type == 1 ? PresentItemType::NTicket : PresentItemType::Coin, 0, gauge.reward.num);
        granted.push_back({gauge.reward.type, 0, gauge.reward.num});
    }
}

std::uint32_t DrawFromPack(Account& a, const PackEntry& pack)
{
    int total = 0;
    for (const auto& c : pack.contents) total += std::max(0, c.rate);
    // An empty pack returns 0 before packDraws moves, so it does not shift the sequence of later
    // draws.
    if (pack.contents.empty()) return 0;
    // A small mixing of the draw count: reproducible for a test, spread by the rates.
    std::uint32_t x = static_cast<std::uint32_t>(++a.packDraws) * 2654435761u;
    x ^= x >> 16;
    // The pick falls in [0, total) and the loop walks the rates until it lands. With rates 300,
    // 250, 200, 150, 100 the account's first draw picks 878, which drops to 578, 328 and 128, and
    // 128 is under 150, so the fourth item is given. Negative rates count as 0 in both loops,
    // which keeps the total and the walk in step.
    int pick = total > 0 ? static_cast<int>(x % static_cast<std::uint32_t>(total)) : 0;
    for (const auto& c : pack.contents) {
        if (pick < std::max(0, c.rate)) return c.giftItem;
        pick -= std::max(0, c.rate);
    }
    // Reached when no rate is above zero: the first item is given.
    return pack.contents.front().giftItem;
}

LoginResponseBody::LoginBonus GiveLoginBonuses(Account& a, const Catalog& catalog, const std::string& today,
                                               const std::string& now)
{
    using Bonus = LoginResponseBody::LoginBonus::Bonus;
    using Info = LoginResponseBody::LoginBonus::Info;
    using Kind = LoginBonusEntry::Kind;
    LoginResponseBody::LoginBonus out;
    if (a.lastBonusDay == today) return out;
    // Set before the rewards are given, so another call with the same day returns an empty result
    // and gives nothing.
    a.lastBonusDay = today;
    for (const auto& bonus : catalog.loginBonuses) {
        if (!bonus.period.OnSale(now) || bonus.days.empty()) continue;
        int& given = a.bonusDays[bonus.id];
        const int count = static_cast<int>(bonus.days.size());
        if (!bonus.loop && given >= count) continue;  // done
        // The stored count of days given picks the reward. A looping bonus of 2 days with 3 given
        // yields index 1, the second reward, and announces index 0 as next. A bonus that does not
        // loop announces nothing on its last day.
        const int day = given % count;
        ++given;
        const LoginReward& reward = bonus.days[static_cast<size_t>(day)];
        ApplyReward(a, reward.type, reward.itemId, reward.num);
        Bonus b;
        b.cur = std::vector<Info>{Info{reward.type, reward.itemId, reward.num}};
        int next = day + 1;
        if (next < count || bonus.loop) {
            const LoginReward& coming = bonus.days[static_cast<size_t>(next % count)];
            b.next = std::vector<Info>{Info{coming.type, coming.itemId, coming.num}};
        }
        b.messageId = bonus.messageIds.empty() ? -1 : bonus.messageIds[static_cast<size_t>(day) % bonus.messageIds.size()];
        (bonus.kind == Kind::First ? out.first : bonus.kind == Kind::Normal ? out.normal : out.event) = std::move(b);
    }
    return out;
}

FanrankChange AddFanPoints(Account& a, const Catalog& catalog, int points)
{
    FanrankChange change;
    int before = catalog.FanrankOf(a.fanrankPoints);
    a.fanrankPoints = Cap(static_cast<long long>(a.fanrankPoints) + points, kMaxCoin);
    int after = catalog.FanrankOf(a.fanrankPoints);
    if (after > before) {
        change.up = true;
        // Unlock returns false for stories already held, so this stops at the first locked one in
        // catalog order. One call opens at most one story, even if the points cross several ranks;
        // newStoryId stays 0 when none is left.
        for (int id : catalog.mainStories)
            if (Unlock(a, StoryType::Main, id)) {
                change.newStoryId = id;
                break;
            }
    }
    return change;
}

void AddFollowers(Account& a, int followers)
{
    a.followers = Cap(static_cast<long long>(a.followers) + followers, kMaxCoin);
}

int NextExp(const Catalog& catalog, int level)
{
    // Levels below 1 are read as level 1, since the table starts there at index 0.
    size_t index = static_cast<size_t>(std::max(1, level) - 1);
    return index < catalog.statusExpPerLevel.size() ? catalog.statusExpPerLevel[index] : 0;
}

void LevelUp(StatusValue& s, const Catalog& catalog, int exp)
{
    s.curExp += exp;
    // The remainder carries through several levels: 260 points at level 1 with steps of 100 and
    // 150 end at level 3 with 10 left. A nextExp of 0 marks the top and ends the loop, while
    // curExp goes on growing.
    while (s.curExp >= s.nextExp && s.nextExp > 0) {
        s.curExp -= s.nextExp;
        ++s.curLv;
        s.nextExp = NextExp(catalog, s.curLv);
    }
}

Account NewAccount(const Catalog& catalog)
{
    Account a;
    a.shopPoint = 1000;
    a.normalTicket = 10;
    a.dokidoki = a.maxDokidoki = 30;
    a.gifts[1] = 1;
    AddInterior(a, 1001);
    // The welcome presents: coins, a sofa, a gift item and tickets (the message ids are the present message table's).
    a.presents.push_back({a.nextUserPresentId++, PresentItemType::Coin, 0, 300, 6, "2099-12-31 23:59:59", NowText(), ""});
    a.presents.push_back(
        {a.nextUserPresentId++, PresentItemType::Interior, 1002, 1, 8, "2099-12-31 23:59:59", NowText(), ""});
    a.presents.push_back({a.nextUserPresentId++, PresentItemType::Item, 4, 2, 8, "2099-12-31 23:59:59", NowText(), ""});
    a.presents.push_back({a.nextUserPresentId++, PresentItemType::NTicket, 0, 3, 8, "", NowText(), ""});
    a.status.assign(5, StatusValue{1, 0, 0, NextExp(catalog, 1)});
    // Mission states are made only here, so a mission that joins the catalog later has no state in
    // accounts that already exist.
    for (const auto& m : catalog.missions) a.missions.push_back({m.id, 0, MissionStatus::InProgress});
    if (!catalog.mainStories.empty()) Unlock(a, StoryType::Main, catalog.mainStories.front());
    return a;
}

std::vector<BeforePresentItem> BeforeList(const Account& a)
{
    std::vector<BeforePresentItem> out;
    // An empty receivedAt is the only test, so a present moves from this list to AfterList once
    // that field is filled.
    for (const auto& p : a.presents)
        if (p.receivedAt.empty())
            out.push_back({static_cast<int>(p.type), p.presentId, p.userPresentId, p.num, p.messageId, p.expireAt,
                           p.sentAt});
    return out;
}

std::vector<AfterPresentItem> AfterList(const Account& a)
{
    std::vector<AfterPresentItem> out;
    for (const auto& p : a.presents)
        if (!p.receivedAt.empty())
            out.push_back({static_cast<int>(p.type), p.presentId, p.num, p.messageId, p.receivedAt});
    return out;
}

std::vector<MissionData> MissionDataList(const Account& a, const Catalog& catalog, MissionList list)
{
    std::vector<MissionData> out;
    const std::string now = NowText();
    // Shows the counts as UpdateMissions last left them, so that has to run first for fresh
    // numbers. Missions outside their period keep their state but are hidden.
    for (const auto& m : a.missions) {
        const MissionEntry* e = catalog.Mission(m.id);
        if (e && e->list == list && e->period.OnSale(now))
            out.push_back({m.id, m.curCnt, e->maxCnt, static_cast<int>(m.status), e->period.finishAt});
    }
    return out;
}

MissionGauge Gauge(const Account& a, const Catalog& catalog, MissionList list)
{
    const bool event = list == MissionList::Event;
    const MissionGaugeEntry& gauge = event ? catalog.eventGauge : catalog.normalGauge;
    MissionGauge g;
    g.maxPoint = gauge.maxPoint;
    g.curPoint = event ? a.gaugeEvent : a.gaugeNormal;
    g.rewardList = {{gauge.reward.type, 0, gauge.reward.num}};
    return g;
}

}  // namespace DevServer
