#include "Account.h"

#include <algorithm>

#include "Clock.h"

using namespace TN::Network;
using TN::Data::PresentItemType;
using TN::Data::StoryType;

namespace DevServer {

int Cap(long long value, int max) { return static_cast<int>(std::clamp<long long>(value, 0, max)); }

int Owned(const Account& a, std::uint32_t mstItemId)
{
    return static_cast<int>(std::count_if(a.interiors.begin(), a.interiors.end(),
                                          [&](const InteriorCopy& c) { return c.mstItemId == mstItemId; }));
}

void AddInterior(Account& a, std::uint32_t mstItemId, int count)
{
    for (int i = 0; i < count; ++i) a.interiors.push_back({a.nextUsrItemId++, mstItemId, -1, 0, 0, 0});
}

bool Unlock(Account& a, StoryType type, int id)
{
    for (auto& s : a.stories)
        if (s.type == type && s.id == id) return false;
    a.stories.push_back({type, id, false});
    return true;
}

void ApplyReward(Account& a, PresentItemType type, int itemId, int num)
{
    switch (type) {
    case PresentItemType::Coin: a.shopPoint = Cap(static_cast<long long>(a.shopPoint) + num, kMaxCoin); break;
    case PresentItemType::Item: a.gifts[static_cast<std::uint32_t>(itemId)] += num; break;
    case PresentItemType::Interior: AddInterior(a, static_cast<std::uint32_t>(itemId), num); break;
    case PresentItemType::NTicket: a.normalTicket = Cap(static_cast<long long>(a.normalTicket) + num, kMaxTicket); break;
    default: break;  // stamps and frames are not kept by this server
    }
}

void UpdateMissions(Account& a, const Catalog& catalog)
{
    for (auto& m : a.missions) {
        const MissionEntry* entry = catalog.Mission(m.id);
        if (!entry || m.status == MissionStatus::Collected) continue;
        int progress = entry->counts == MissionCount::Lives       ? a.livesPlayed
                       : entry->counts == MissionCount::Trainings ? a.trainingsPlayed
                                                                  : a.giftsGiven;
        m.curCnt = std::min(progress, entry->maxCnt);
        if (m.curCnt >= entry->maxCnt) m.status = MissionStatus::Achieved;
    }
}

FanrankChange AddFanPoints(Account& a, const Catalog& catalog, int points)
{
    FanrankChange change;
    int before = catalog.FanrankOf(a.fanrankPoints);
    a.fanrankPoints = Cap(static_cast<long long>(a.fanrankPoints) + points, kMaxCoin);
    int after = catalog.FanrankOf(a.fanrankPoints);
    if (after > before) {
        change.up = true;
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
    size_t index = static_cast<size_t>(std::max(1, level) - 1);
    return index < catalog.statusExpPerLevel.size() ? catalog.statusExpPerLevel[index] : 0;
}

void LevelUp(StatusValue& s, const Catalog& catalog, int exp)
{
    s.curExp += exp;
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
    a.gifts[101] = 1;
    AddInterior(a, 1001);
    a.presents.push_back({a.nextUserPresentId++, PresentItemType::Coin, 0, 300, 1, "2099-12-31 23:59:59", NowText(), ""});
    a.presents.push_back(
        {a.nextUserPresentId++, PresentItemType::Interior, 1002, 1, 2, "2099-12-31 23:59:59", NowText(), ""});
    a.status.assign(5, StatusValue{1, 0, 0, NextExp(catalog, 1)});
    for (const auto& m : catalog.missions) a.missions.push_back({m.id, 0, MissionStatus::InProgress});
    if (!catalog.mainStories.empty()) Unlock(a, StoryType::Main, catalog.mainStories.front());
    return a;
}

std::vector<BeforePresentItem> BeforeList(const Account& a)
{
    std::vector<BeforePresentItem> out;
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
    for (const auto& m : a.missions) {
        const MissionEntry* e = catalog.Mission(m.id);
        if (e && e->list == list) out.push_back({m.id, m.curCnt, e->maxCnt, static_cast<int>(m.status), ""});
    }
    return out;
}

MissionGauge Gauge(const Account& a, const Catalog& catalog, MissionList list)
{
    MissionGauge g;
    g.maxPoint = 100;
    for (const auto& m : a.missions) {
        const MissionEntry* e = catalog.Mission(m.id);
        if (e && e->list == list && m.status == MissionStatus::Collected) g.curPoint += 10;
    }
    g.curPoint = std::min(g.curPoint, g.maxPoint);
    g.rewardList = {{0, 0, 1000}};
    return g;
}

}  // namespace DevServer
