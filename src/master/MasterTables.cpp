/*
 * Runs one operation over the whole set of master tables by expanding a compile-time list of their
 * types. AllTables is the single place where a table joins the set: the names, the loading, the
 * text check and the reset all expand from it, in its order. Loading collects one task per table
 * and awaits them together, while the text check picks a table by name and parses the text as that
 * table's record type.
 */
#include "master/MasterTables.h"

#include "engine/tasks/WhenAll.h"
#include "master/CharacterStatusLevelsMaster.h"
#include "master/CitiesMaster.h"
#include "master/EventStoriesMaster.h"
#include "master/EventStoryConditionsMaster.h"
#include "master/FanranksMaster.h"
#include "master/GiftItemMaster.h"
#include "master/HashtagsMaster.h"
#include "master/InteriorHashtagsMaster.h"
#include "master/InteriorItemMaster.h"
#include "master/ItemPackMaster.h"
#include "master/LiveConditionsMaster.h"
#include "master/LivesMaster.h"
#include "master/LoginBonusMessagesMaster.h"
#include "master/LoginBonusRewardsMaster.h"
#include "master/LoginBonusesMaster.h"
#include "master/MainStoriesMaster.h"
#include "master/MainStoryConditionsMaster.h"
#include "master/MasterLoad.h"
#include "master/MissionsMaster.h"
#include "master/PackItemsMaster.h"
#include "master/PhotoFramesMaster.h"
#include "master/PhotoStampsMaster.h"
#include "master/PresentBoxMessagesMaster.h"
#include "master/PresentGradeStoriesMaster.h"
#include "master/PresentGradeStoryConditionsMaster.h"
#include "master/PresentItemStoriesMaster.h"
#include "master/PresentItemStoryConditionsMaster.h"
#include "master/ShopItemMaster.h"
#include "master/TrainingGrowthsMaster.h"
#include "master/TrainingsMaster.h"

namespace {

// Its members expand over Tables, so a listed type must offer fileName, Instance, ResetInstance,
// LoadFromServerCache and Row::Data.
template <typename... Tables>
struct TableList {
    static std::vector<std::string> FileNames() { return {Tables::fileName...}; }
    static engine::Task<void> LoadAll()
    {
        const std::string cache = MasterSupport::CacheDirectory();
        std::vector<engine::Task<void>> loads;
        loads.reserve(sizeof...(Tables));
        (loads.push_back(Tables::Instance().LoadFromServerCache(cache)), ...);
        co_await engine::WhenAll(std::move(loads));
    }
    static void ResetAll() { (Tables::ResetInstance(), ...); }
    // True when one of the tables is named mstName; `reads` tells whether text reads as it.
    static bool Find(const std::string& mstName, std::string_view text, bool& reads)
    {
        // The || fold stops at the first name that matches. The trailing true marks the table as
        // found even when parsing fails: a broken text for mst_missions returns true with reads
        // set to false.
        return ((mstName == Tables::fileName && (reads = Parses<typename Tables::Row::Data>(text), true)) || ...);
    }
    template <typename TData>
    static bool Parses(std::string_view text)
    {
        try {
            // The parsed records are dropped; what counts is whether a JsonError is thrown.
            // Exceptions of other types pass through to the caller.
            MasterSupport::ParseRecords<TData>(text);
            return true;
        } catch (const engine::json::JsonError&) {
            return false;
        }
    }
};

using AllTables =
    TableList<CitiesMaster, FanranksMaster, CharacterStatusLevelsMaster, PresentBoxMessagesMaster, MainStoriesMaster,
              MainStoryConditionsMaster, EventStoriesMaster, EventStoryConditionsMaster, PresentItemStoriesMaster,
              PresentItemStoryConditionsMaster, PresentGradeStoriesMaster, PresentGradeStoryConditionsMaster,
              ShopItemMaster, ItemPackMaster, PackItemsMaster, GiftItemMaster, InteriorItemMaster,
              InteriorHashtagsMaster, HashtagsMaster, PhotoFramesMaster, PhotoStampsMaster, LivesMaster,
              LiveConditionsMaster, TrainingsMaster, TrainingGrowthsMaster, MissionsMaster, LoginBonusesMaster,
              LoginBonusRewardsMaster, LoginBonusMessagesMaster>;

}  // namespace

const std::vector<std::string>& MasterTables::FileNames()
{
    static const std::vector<std::string> names = AllTables::FileNames();
    return names;
}

engine::Task<void> MasterTables::LoadAllFromServerCache() { co_await AllTables::LoadAll(); }

bool MasterTables::ReadsAsTable(const std::string& mstName, std::string_view text)
{
    bool reads = false;
    // A known name settles the answer here, so a failed parse does not fall back to the looser
    // record-array check.
    if (AllTables::Find(mstName, text, reads)) return reads;
    return MasterSupport::ReadsAsRecordArray(text);
}

void MasterTables::ResetAll() { AllTables::ResetAll(); }
