// tn-mastergen: writes the game's master tables, one JSON file per table
// (content/master/<fileName>.json), from the records below. The files are
// committed; `tn-mastergen --check DIR` fails when a file differs from what
// this program makes, so the content is never edited by hand.
//
//   tn-mastergen OUT_DIR            write every table
//   tn-mastergen --check DIR        compare, exit 1 on a difference
//
// A table file is a JSON array with one record per line, keys in the order of
// the row's Data record.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/JsonDefine.h"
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
#include "master/MasterTables.h"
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

using Files = std::map<std::string, std::string>;  // file name -> text

// Files are keyed by table name, so a second Put for the same table would replace the first one's
// text, not add to it. A table's records therefore have to be gathered before the call.
template <typename TTable>
void Put(Files& files, const std::vector<typename TTable::Row::Data>& records)
{
    std::string text = "[";
    for (std::size_t i = 0; i < records.size(); ++i) {
        engine::json::Json j;
        engine::json::Write(j, records[i]);
        // The separator goes before a record, not after it, which leaves no trailing comma. Two
        // records give "[", a line ending in a comma, a line without one, and "]".
        text += (i ? ",\n" : "\n") + j.dump();
    }
    // An empty table becomes "[]" on one line. Either way the text ends in a newline, so it is
    // never empty.
    text += records.empty() ? "]\n" : "\n]\n";
    files[std::string(TTable::fileName) + ".json"] = text;
}

// The position is the cat index 0 to 4 used throughout: by the columns filled from Likes, the
// present stories, and the login lines and voices. Reordering the names here alone would pair them
// with the wrong cats.
const char* const kCatNames[] = {"トーヴェ", "オーラ", "ナンセ", "ペル", "ケルダ"};

// Cat affinities: cat c likes the item when (item id + c) is divisible by 3.
int Likes(int id, int cat) { return (id + cat) % 3 == 0 ? 1 : 0; }

/* 4.106: cities, fan ranks, status levels, present-box messages */

void Cities(Files& files)
{
    // The position decides both id and code: the first name gets id 1 and code "01", the last id
    // 47 and code "47". Inserting a name would renumber all that follow.
    const char* const names[] = {"北海道", "青森県", "岩手県", "宮城県", "秋田県", "山形県",   "福島県", "茨城県",
                                 "栃木県", "群馬県", "埼玉県", "千葉県", "東京都", "神奈川県", "新潟県", "富山県",
                                 "石川県", "福井県", "山梨県", "長野県", "岐阜県", "静岡県",   "愛知県", "三重県",
                                 "滋賀県", "京都府", "大阪府", "兵庫県", "奈良県", "和歌山県", "鳥取県", "島根県",
                                 "岡山県", "広島県", "山口県", "徳島県", "香川県", "愛媛県",   "高知県", "福岡県",
                                 "佐賀県", "長崎県", "熊本県", "大分県", "宮崎県", "鹿児島県", "沖縄県"};
    std::vector<CitiesMasterData::Data> rows;
    // The bound has to match the number of names above, since it is not taken from the array.
    for (int i = 0; i < 47; ++i) {
        // Room for two digits and the terminator, which is enough up to 99.
        char code[3];
        std::snprintf(code, sizeof code, "%02d", i + 1);
        rows.push_back({i + 1, names[i], code});
    }
    Put<CitiesMaster>(files, rows);
}

void Fanranks(Files& files)
{
    std::vector<FanranksMasterData::Data> rows;
    for (int rank = 1; rank <= 30; ++rank) {
        // Room ranks change at fan ranks 5, 10, 15 and 20: rank 4 is still in room rank 1, rank 5
        // is in 2, and everything from 20 up is in 5.
        int roomRank = rank < 5 ? 1 : rank < 10 ? 2 : rank < 15 ? 3 : rank < 20 ? 4 : 5;
        // Rises by 20 a rank and by another 50 where the room rank steps up. Rank 12 has room rank
        // 3, so 100 + 220 + 100 = 420; going from rank 4 to 5 adds 70.
        int roomCost = 100 + 20 * (rank - 1) + 50 * (roomRank - 1);
        // The third value starts at 0 and grows by 100 times the current rank: 0, 100, 300, 600
        // for ranks 1 to 4, and 43500 at rank 30.
        rows.push_back({rank, rank, 50 * rank * (rank - 1), roomRank, roomCost});
    }
    Put<FanranksMaster>(files, rows);
}

void StatusLevels(Files& files)
{
    std::vector<CharacterStatusLevelsMasterData::Data> rows;
    // Same shape as the fan ranks at a fifth of the size: 0, 20, 60 for levels 1 to 3, and 24500
    // at level 50.
    for (int lv = 1; lv <= 50; ++lv) rows.push_back({lv, lv, 10 * lv * (lv - 1)});
    Put<CharacterStatusLevelsMaster>(files, rows);
}

void PresentBoxMessages(Files& files)
{
    Put<PresentBoxMessagesMaster>(files, {{1, "ログインボーナスです"},
                                          {2, "ミッション達成の報酬です"},
                                          {3, "ファンランクアップのお祝いです"},
                                          {4, "イベントの報酬です"},
                                          {5, "ショップでのお買い物の特典です"},
                                          {6, "チュートリアル達成の報酬です"},
                                          {7, "メンテナンスのお詫びです"},
                                          {8, "いつも遊んでくれてありがとう！"}});
}

/* 4.107, 4.108: stories and their conditions */

void Stories(Files& files)
{
    // Story 1 has no row in the conditions table that follows, whose story ids begin at 2.
    Put<MainStoriesMaster>(files, {{1, "はじまりの日", "はじまりのひ", "Tutorial1", 0, 0},
                                   {2, "はじめてのレッスン", "はじめてのれっすん", "MainStory02", 20, 50},
                                   {3, "ステージの光", "すてーじのひかり", "MainStory03", 30, 100},
                                   {4, "すれちがう気持ち", "すれちがうきもち", "MainStory04", 40, 150},
                                   {5, "五つの声", "いつつのこえ", "MainStory05", 50, 300}});
    // Quota k leads to main story k + 2; the levels run vocal, teamwork,
    // performance, mental, intelligence.
    Put<MainStoryConditionsMaster>(files, {{1, 2, 0, 2, 0, 2, 2, 2, 2, 2},
                                           {2, 3, 1, 4, 100, 4, 3, 4, 3, 3},
                                           {3, 4, 2, 7, 500, 6, 6, 5, 5, 6},
                                           {4, 5, 3, 10, 1500, 8, 8, 8, 8, 8}});
    Put<EventStoriesMaster>(files, {{1, "夏祭りライブ", "なつまつりらいぶ", "EventStory01", 30, 200},
                                    {2, "星降る夜の約束", "ほしふるよるのやくそく", "EventStory02", 30, 200}});
    // The last two times of the first row are also the period of the event mission, the third
    // login bonus and the event login message in Missions. Moving the summer event means changing
    // all of them together.
    Put<EventStoryConditionsMaster>(files,
                                    {{1, 1, "2026-07-01 12:00:00", "2026-07-20 12:00:00", "2026-08-31 23:59:59"},
                                     {2, 2, "2026-12-01 12:00:00", "2026-12-20 12:00:00", "2026-12-31 23:59:59"}});

    std::vector<PresentItemStoryData::Data> itemStories;
    std::vector<PresentItemStoryConditionsMasterData::Data> itemConditions;
    // Story, condition and gift ids count from 1, while the cat column keeps the index from 0. Cat
    // 2 thus gets story 3, scene "PresentItem03" and gift 3.
    for (int cat = 0; cat < 5; ++cat) {
        char scene[32];
        std::snprintf(scene, sizeof scene, "PresentItem%02d", cat + 1);
        // The cat names are katakana and the rest is hiragana, so the one string can serve as both
        // title and reading.
        std::string title = std::string(kCatNames[cat]) + "へのおくりもの";
        itemStories.push_back({cat + 1, title, title, scene, 10, 30});
        // Gift item cat + 1 given to that cat.
        itemConditions.push_back({cat + 1, cat + 1, cat + 1, cat});
    }
    Put<PresentItemStoriesMaster>(files, itemStories);
    Put<PresentItemStoryConditionsMaster>(files, itemConditions);

    Put<PresentGradeStoriesMaster>(files, {{1, "小さなしあわせ", "ちいさなしあわせ", "PresentGrade01", 10, 30},
                                           {2, "とっておきの日", "とっておきのひ", "PresentGrade02", 20, 60},
                                           {3, "宝物", "たからもの", "PresentGrade03", 30, 100}});
    Put<PresentGradeStoryConditionsMaster>(files, {{1, 1, 1, 5, 0}, {2, 2, 2, 5, 2}, {3, 3, 3, 3, 4}});
}

/* 4.109: shop, packs, gift items */

struct GiftSpec {
    // The id is also the number in the asset name, and it decides through Likes which cats like
    // the gift.
    int id;
    // Scales the last two values of the gift's row: grade 3 gives 15 and 30.
    int grade;
    const char* name;
    const char* kana;
    const char* description;
};
// Pack items, the present story conditions and the login rewards refer to these gifts by bare id.
// Renumbering one means changing those rows as well, as nothing here checks the references.
const GiftSpec kGifts[] = {
    {1, 1, "ねこじゃらし", "ねこじゃらし", "ふわふわ揺れる定番のおもちゃ。"},
    {2, 1, "毛糸玉", "けいとだま", "転がすと止まらない。"},
    {3, 1, "かつおぶし", "かつおぶし", "香りだけでうっとり。"},
    {4, 2, "またたび", "またたび", "とっておきのごほうび。"},
    {5, 2, "リボン", "りぼん", "おめかし用の赤いリボン。"},
    {6, 2, "鈴の首輪", "すずのくびわ", "歩くたびに澄んだ音がする。"},
    {7, 3, "高級ツナ缶", "こうきゅうつなかん", "特別な日のごちそう。"},
    {8, 3, "星のブローチ", "ほしのぶろーち", "ステージで輝くアクセサリー。"},
};

void Shop(Files& files)
{
    std::vector<GiftItem::Data> gifts;
    for (const auto& g : kGifts) {
        char asset[16];
        std::snprintf(asset, sizeof asset, "gift_%03d", g.id);
        // The five flags follow the cat index. Gift 1 is liked by cat 2 alone (1 + 2 = 3), gift 2
        // by cats 1 and 4, gift 3 by cats 0 and 3.
        gifts.push_back({g.id, g.grade, g.name, g.kana, g.description, asset, Likes(g.id, 0), Likes(g.id, 1),
                         Likes(g.id, 2), Likes(g.id, 3), Likes(g.id, 4), 5 * g.grade, 10 * g.grade});
    }
    Put<GiftItemMaster>(files, gifts);

    // The descriptions have to stay true to the rates in the next table: pack 1 holds only grades
    // 1 and 2, pack 2 gives grade 2 or better in 750 of 1000 draws, and pack 3 gives grade 3 in
    // 400 of 1000.
    Put<ItemPackMaster>(
        files,
        {{1, "ノーマルパック", "のーまるぱっく", "グレード1と2のアイテムが出るパック。", "ThumbnailPack/pack_001", 0},
         {2, "スペシャルパック", "すぺしゃるぱっく", "グレード2以上が出やすいパック。", "ThumbnailPack/pack_002", 1},
         {3, "プレミアムパック", "ぷれみあむぱっく", "グレード3のアイテムが出るかも。", "ThumbnailPack/pack_003", 2}});
    // Rates in tenths of a percent; each pack sums to 1000.
    Put<PackItemsMaster>(files, {{1, 1, 1, 300},
                                 {2, 1, 2, 250},
                                 {3, 1, 3, 200},
                                 {4, 1, 4, 150},
                                 {5, 1, 5, 100},
                                 {6, 2, 2, 125},
                                 {7, 2, 3, 125},
                                 {8, 2, 4, 250},
                                 {9, 2, 5, 250},
                                 {10, 2, 6, 200},
                                 {11, 2, 7, 50},
                                 {12, 3, 5, 300},
                                 {13, 3, 6, 300},
                                 {14, 3, 7, 250},
                                 {15, 3, 8, 150}});
}

/* 4.110: interior items and hashtags */

struct InteriorSpec {
    // Ids are grouped by type in thousands. Some are named again in Interiors for their sale
    // times, and 1001 and 6001 are login rewards too.
    int id;
    InteriorType type;
    const char* name;
    const char* kana;
    // One number drives several columns: the shop price is 30 times the cost, and a cost of 40 or
    // more also raises two other shop values.
    int cost;
    // Ids from the hashtags table written at the end of Interiors, 1 to 5. Each one becomes a link
    // row of its own.
    std::vector<int> hashtags;
};
const InteriorSpec kInteriors[] = {
    {1001, InteriorType::Floor, "木のテーブル", "きのてーぶる", 10, {1}},
    {1002, InteriorType::Floor, "ふかふかソファ", "ふかふかそふぁ", 20, {2}},
    {1003, InteriorType::Floor, "キャットタワー", "きゃっとたわー", 40, {2, 5}},
    {2001, InteriorType::Wall, "壁掛け時計", "かべかけどけい", 10, {3}},
    {2002, InteriorType::Wall, "ライブのポスター", "らいぶのぽすたー", 15, {2}},
    {3001, InteriorType::Rug, "丸いラグ", "まるいらぐ", 10, {1}},
    {3002, InteriorType::Rug, "肉球ラグ", "にくきゅうらぐ", 15, {2}},
    {4001, InteriorType::WallPaper, "ストライプの壁紙", "すとらいぷのかべがみ", 5, {3}},
    {4002, InteriorType::WallPaper, "花柄の壁紙", "はながらのかべがみ", 5, {2}},
    {5001, InteriorType::Ceiling, "ペンダントライト", "ぺんだんとらいと", 10, {3}},
    {5002, InteriorType::Ceiling, "シャンデリア", "しゃんでりあ", 50, {5}},
    {6001, InteriorType::CeilPaper, "星空の天井", "ほしぞらのてんじょう", 5, {5}},
    {6002, InteriorType::CeilPaper, "木目の天井", "もくめのてんじょう", 5, {1, 4}},
    {8001, InteriorType::FloorPaper, "フローリング", "ふろーりんぐ", 5, {1}},
    {8002, InteriorType::FloorPaper, "畳", "たたみ", 5, {4}},
};

// Items, hashtag links and shop rows are built in one pass over the specs. Link and shop ids come
// from the running row counts, so inserting a spec anywhere but at the end renumbers the rows of
// those after it; new interiors are best appended.
void Interiors(Files& files)
{
    std::vector<InteriorItem::Data> items;
    std::vector<InteriorHashtagsMasterData::Data> links;
    // These hand-written rows take shop ids 1 to 3 and have 0 in the second column, where the
    // interiors have 1. Adding a row here shifts the id of every interior's shop row.
    std::vector<ShopItem::Data> shops = {
        {1, 0, 1, 300, 1, 0, 1, "2026-01-01 00:00:00", "", "2026-01-01 00:00:00"},
        {2, 0, 2, 1000, 3, 0, 3, "2026-01-01 00:00:00", "", ""},
        {3, 0, 3, 3000, 10, 0, 5, "2026-01-01 00:00:00", "2026-12-31 23:59:59", ""},
    };
    for (const auto& s : kInteriors) {
        char asset[16];
        // Id 1001 gives "itr1001a".
        std::snprintf(asset, sizeof asset, "itr%da", s.id);
        // The division is exact because the costs are multiples of 5: cost 15 ends the row with 3
        // and 15. A cost below 5 would give 0.
        items.push_back({s.id, s.name, s.kana, std::string(s.name) + "。お部屋に置けるインテリア。", asset,
                         static_cast<int>(s.type), static_cast<int>(s.type) + 1, s.cost, Likes(s.id, 0), Likes(s.id, 1),
                         Likes(s.id, 2), Likes(s.id, 3), Likes(s.id, 4), s.cost / 5, s.cost});
        // The size is read before the row is added, so ids run on from 1 across items. Item 1003
        // with its two hashtags gets links 3 and 4.
        for (int tag : s.hashtags) links.push_back({static_cast<int>(links.size()) + 1, s.id, tag});
        // Starts at 4, after the three rows already in the list.
        int shopId = static_cast<int>(shops.size()) + 1;
        // A few of them on sale for a season, new, or new with a story.
        const char* start = s.id == 1003 || s.id == 5002 ? "2026-12-01 00:00:00" : "2026-01-01 00:00:00";
        // Only 1003 and 5002 have a finish time, the same two that start later than the rest.
        const char* finish = s.id == 1003 ? "2027-03-31 23:59:59" : s.id == 5002 ? "2027-06-30 23:59:59" : "";
        const char* isNew = s.id == 3002 || s.id == 6001 ? "2026-12-20 00:00:00" : "";
        int storyId = s.id == 8002 ? 2 : 0;
        // Cost 40 gives a price of 1200 with the values 2 and 5; cost 20 gives 600 with 0 and 1.
        shops.push_back({shopId, 1, s.id, 30 * s.cost, s.cost >= 40 ? 2 : 0, storyId, s.cost >= 40 ? 5 : 1, start,
                         finish, isNew});
    }
    Put<InteriorItemMaster>(files, items);
    Put<InteriorHashtagsMaster>(files, links);
    Put<ShopItemMaster>(files, shops);
    Put<HashtagsMaster>(files, {{1, "ナチュラル", "なちゅらる", 1},
                                {2, "かわいい", "かわいい", 2},
                                {3, "クール", "くーる", 3},
                                {4, "和風", "わふう", 4},
                                {5, "ゴージャス", "ごーじゃす", 5}});
}

/* 4.111: photo frames and stamps */

void Photos(Files& files)
{
    // Frame 1 here and stamp 1 in the next table are also given as login rewards, so their ids
    // have to stay.
    Put<PhotoFramesMaster>(files, {{1, "シンプルフレーム", "しんぷるふれーむ", 0, 1, 0},
                                   {2, "肉球フレーム", "にくきゅうふれーむ", 2, 3, 100},
                                   {3, "ステージフレーム", "すてーじふれーむ", 3, 7, 500}});
    Put<PhotoStampsMaster>(
        files,
        {{1, "ハート", "はーと", 0, 1, 0}, {2, "音符", "おんぷ", 2, 3, 100}, {3, "王冠", "おうかん", 4, 10, 1500}});
}

/* 4.112: songs and trainings */

void Songs(Files& files)
{
    struct Song {
        int id;
        int releaseOrder;
        const char* name;
        const char* category;
        // A reading in hiragana without voiced and semi-voiced marks, so that such kana sort with
        // their plain forms. A new song's name has to be folded the same way.
        const char* sortName;
        // The level generator's SongPlan holds the note counts of this row, so changing them here
        // calls for the same change there and newly written charts.
        int notesNormal;
        int notesHard;
        int previewStart;
        int previewEnd;
    };
    // Each song has twice as many Hard notes as Normal ones and a preview 15000 long.
    const Song songs[] = {
        {1, 0, "はじめてのステージ", "ファーストライブ", "はしめてのすてーし", 120, 240, 30000, 45000},
        {2, 1, "にゃんだふる・デイズ", "ファーストライブ", "にゃんたふるていす", 150, 300, 42000, 57000},
        {3, 2, "月夜のセレナーデ", "セカンドライブ", "つきよのせれなーて", 180, 360, 25000, 40000},
        {4, 3, "しっぽでリズム", "セカンドライブ", "しっほてりすむ", 200, 400, 36000, 51000},
        {5, 4, "五つ星ハーモニー", "サードライブ", "いつつほしはーもにー", 240, 480, 48000, 63000},
    };
    std::vector<LivesMasterData::Data> rows;
    for (const auto& s : songs) {
        char key[16];
        // Song 1 gives "live_001", the stem its chart files start with as well, as in
        // "live_001_normal.bytes". The five resource paths differ only in their folder.
        std::snprintf(key, sizeof key, "live_%03d", s.id);
        std::string k = key;
        // Song 3 gets 40 and 80 from its id, so these two values climb with the id and not with
        // the release order.
        rows.push_back({s.id, s.releaseOrder, s.name, s.category, s.sortName, 10 * (s.id + 1), 20 * (s.id + 1),
                        s.notesNormal, s.notesHard, "Live/Lyrics/" + k, "Live/Jacket/" + k, "Live/Cutin/" + k,
                        "Live/Score/" + k, "Live/Sound/" + k, s.previewStart, s.previewEnd});
    }
    Put<LivesMaster>(files, rows);
    // Levels in the order vocal, teamwork, performance, mental, intelligence.
    Put<LiveConditionsMaster>(files, {{1, 2, 2, 2, 0, 2, 2, 2, 1, 1},
                                      {2, 3, 3, 4, 100, 4, 3, 3, 3, 3},
                                      {3, 4, 3, 5, 300, 5, 5, 6, 4, 4},
                                      {4, 4, 4, 6, 500, 6, 5, 6, 5, 5},
                                      {5, 5, 4, 8, 1000, 8, 8, 8, 7, 8},
                                      {6, 5, 5, 9, 1500, 9, 9, 9, 9, 9}});
}

// The sixth value of a training is its status type, and each of the five types is used exactly
// once.
void Trainings(Files& files)
{
    // Status types: Vocal 0, Performance 1, Teamwork 2, Mental 3, Intelligence 4.
    Put<TrainingsMaster>(files, {{1, "ダンスレッスン", "だんすれっすん", "TrainingDance",
                                  "Assets/Scenes/Training/Dance.unity", 1, 5, 10, "2026-01-01 00:00:00"},
                                 {2, "滝行", "たきぎょう", "TrainingWaterfall",
                                  "Assets/Scenes/Training/Waterfall.unity", 3, 5, 10, "2026-01-01 00:00:00"},
                                 {3, "なわとび", "なわとび", "TrainingRopeJump",
                                  "Assets/Scenes/Training/RopeJump.unity", 2, 5, 10, "2026-01-01 00:00:00"},
                                 {4, "音階レッスン", "おんかいれっすん", "TrainingMusicalScale",
                                  "Assets/Scenes/Training/MusicalScale.unity", 0, 5, 10, "2026-01-01 00:00:00"},
                                 {5, "マナー教室", "まなーきょうしつ", "TrainingEtiquette",
                                  "Assets/Scenes/Training/Etiquette.unity", 4, 5, 10, "2026-01-01 00:00:00"}});
    // Fifteen rows, three per training, with ids in loop order: training 2 with success 1 gets id
    // 5. Success 0, 1 and 2 give 0, 40 and 80, then 5, 10 and 15. Swapping the loops would
    // renumber the rows.
    std::vector<TrainingGrowthsMasterData::Data> growths;
    for (int training = 1; training <= 5; ++training)
        for (int success = 0; success < 3; ++success)
            growths.push_back({static_cast<int>(growths.size()) + 1, training, success, 40 * success, 5 + 5 * success});
    Put<TrainingGrowthsMaster>(files, growths);
}

/* 4.113: missions and login bonuses */

void Missions(Files& files)
{
    Put<MissionsMaster>(files, {{1, 1, 0, 0, 0, 1, 1, 10, "ライブを1回プレイしよう", "2026-01-01 00:00:00", ""},
                                {2, 2, 0, 0, 1, 1, 1, 10, "トレーニングを1回プレイしよう", "2026-01-01 00:00:00", ""},
                                {3, 3, 0, 0, 2, 1, 1, 5, "ネコにプレゼントを贈ろう", "2026-01-01 00:00:00", ""},
                                {4, 1, 1, 1, 0, 10, 10, 30, "ライブを10回プレイしよう", "2026-01-01 00:00:00", ""},
                                {5, 2, 1, 1, 3, 5, 5, 30, "ファンランクを5にしよう", "2026-01-01 00:00:00", ""},
                                {6, 1, 2, 1, 0, 3, 3, 50, "イベント期間中にライブを3回プレイしよう",
                                 "2026-07-20 12:00:00", "2026-08-31 23:59:59"}});
    Put<LoginBonusesMaster>(files, {{1, 0, false, "2026-01-01 00:00:00", ""},
                                    {2, 1, true, "2026-01-01 00:00:00", ""},
                                    {3, 2, false, "2026-07-20 12:00:00", "2026-08-31 23:59:59"}});
    // Item types: Coin 0, Item 1, Interior 2, Stamp 3, Frame 4, NTicket 5.
    struct Reward {
        // What item refers to depends on type: a gift, interior, stamp or frame id, and 0 for
        // coins and tickets, which need none.
        int bonus, type, item, num;
    };
    // The order of a bonus's rows is the order of its days. Bonuses 1 and 2 run for seven days and
    // bonus 3 for three. Inserting a row moves that bonus's later rewards back by a day and shifts
    // the reward ids after it.
    const Reward days[] = {
        {1, 0, 0, 500}, {1, 1, 1, 3},   {1, 2, 1001, 1}, {1, 5, 0, 3},    {1, 1, 4, 2}, {1, 4, 1, 1},
        {1, 5, 0, 10},  {2, 0, 0, 100}, {2, 1, 2, 1},    {2, 0, 0, 200},  {2, 1, 3, 1}, {2, 0, 0, 300},
        {2, 3, 1, 1},   {2, 5, 0, 1},   {3, 1, 8, 1},    {3, 2, 6001, 1}, {3, 5, 0, 5},
    };
    std::vector<LoginBonusRewardsMasterData::Data> rewards;
    // Counts the days per bonus. A bonus seen for the first time starts at 0 and is incremented
    // before use, so its first reward falls on day 1 even when rows of other bonuses come before
    // it.
    std::map<int, int> dayOfBonus;
    for (const auto& r : days)
        rewards.push_back(
            {static_cast<int>(rewards.size()) + 1, r.bonus, r.type, r.item, r.num, ++dayOfBonus[r.bonus]});
    Put<LoginBonusRewardsMaster>(files, rewards);

    std::vector<LoginBonusMessagesMasterData::Data> messages;
    const char* const lines[] = {"今日も来てくれたんだね！", "待ってたよ、はいこれ！", "いっしょにレッスンしよう！",
                                 "ふふん、今日のごほうびだよ。", "会えてうれしいな。"};
    // In the order of kCatNames, since the same index picks the line and the voice: cat 3 says the
    // fourth line with "login_pell_01".
    const char* const voices[] = {"tove", "orla", "nanse", "pell", "kelda"};
    for (int cat = 0; cat < 5; ++cat)
        messages.push_back(
            {cat + 1, 2, cat, lines[cat], std::string("login_") + voices[cat] + "_01", "2026-01-01 00:00:00", ""});
    // Ids 6 and 7 are written out by hand and follow the five from the loop, so a sixth cat there
    // would collide with them.
    messages.push_back({6, 1, 0, "はじめまして！これからよろしくね！", "login_tove_first", "", ""});
    messages.push_back(
        {7, 3, 3, "夏祭りイベント開催中だよ！", "login_pell_event", "2026-07-20 12:00:00", "2026-08-31 23:59:59"});
    Put<LoginBonusMessagesMaster>(files, messages);
}

// The builders do not read each other's tables, and the map sorts by file name, so their order
// here does not affect the output. A new builder has to be called here, or the count check in main
// fails.
Files MakeAll()
{
    Files files;
    Cities(files);
    Fanranks(files);
    StatusLevels(files);
    PresentBoxMessages(files);
    Stories(files);
    Shop(files);
    Interiors(files);
    Photos(files);
    Songs(files);
    Trainings(files);
    Missions(files);
    return files;
}

// A file that cannot be opened reads as empty text. No table's text is empty, so in a check a
// missing file counts as a difference.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv)
{
    bool check = argc == 3 && std::string(argv[1]) == "--check";
    // A single argument starting with '-' is refused, so "--check" without a folder prints the
    // usage and does not create a folder of that name.
    if (!(argc == 2 && argv[1][0] != '-') && !check) {
        std::cerr << "usage: tn-mastergen OUT_DIR | tn-mastergen --check DIR\n";
        return 2;
    }
    // The folder is the last argument in both forms.
    std::filesystem::path dir = argv[argc - 1];
    Files files = MakeAll();
    // Runs before any file is touched. It catches a table that has no builder, and also two Puts
    // for one table, which leave a single entry in the map.
    if (files.size() != MasterTables::FileNames().size()) {
        std::cerr << "tn-mastergen: " << files.size() << " tables made, " << MasterTables::FileNames().size()
                  << " expected\n";
        return 1;
    }
    int differences = 0;
    for (const auto& [name, text] : files) {
        if (check) {
            // The comparison is byte for byte, so a changed space or line end counts too. The loop
            // goes on after a difference, and one run names every stale file.
            if (ReadFile(dir / name) != text) {
                std::cerr << "tn-mastergen: " << (dir / name).string() << " differs from what tn-mastergen makes\n";
                ++differences;
            }
        } else {
            // Repeating this for each file is harmless, as an existing folder is left alone.
            std::filesystem::create_directories(dir);
            std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
            out << text;
            if (!out) {
                std::cerr << "tn-mastergen: cannot write " << (dir / name).string() << "\n";
                // Stops at the first failure. Tables earlier in name order have been written by
                // then and stay in place.
                return 1;
            }
        }
    }
    if (check && differences == 0) std::cout << "tn-mastergen: " << files.size() << " tables are current\n";
    // Only the check counts differences, so a completed write run returns 0.
    return differences == 0 ? 0 : 1;
}
