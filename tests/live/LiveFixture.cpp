/*
 * Builds a small playable song out of code and runs the play scene on it. Chart and AddHold make
 * the note data; AddSong writes it with its picture, sound and description files into the content
 * folder and gathers catalogue entries as JSON text, which PublishCatalog parses into the shared
 * asset store. StartPlay publishes, loads the scene and waits for it, so songs have to be added
 * first. The part lookups, AutoPlay, RecordJudgements and RealTimeOfGameMs need that loaded scene.
 * Touches collect in `script` until Drive feeds them in, and judgements collect in `judged`.
 */
#include "live/LiveFixture.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/crypto/Digest.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Screen.h"
#include "levelgen/LevelWriter.h"
#include "live/GameTime.h"
#include "live/LiveAppeal.h"
#include "live/LiveGame.h"
#include "live/LiveLevelDataControl.h"
#include "live/LiveManager.h"
#include "live/LiveNotes.h"
#include "live/LivePerformers.h"
#include "live/LiveResultPanel.h"
#include "live/LiveScenes.h"
#include "live/LiveScore.h"
#include "master/LivesMaster.h"
#include "sounds/PlaceholderAudio.h"

namespace live_test {

namespace {

// Plays the chart through the auto input once per frame, as the debug overlay does.
class AutoPlayer : public engine::Component {
public:
    engine::Ref<LiveAutoInput> input;
    engine::Ref<LiveNoteJudge> judge;
    engine::Ref<LiveManager> manager;

protected:
    void Update() override
    {
        // Frames in which the manager does not report play leave the chart untouched.
        if (input && manager && manager->isGamePlaying()) input->Move(judge.Get(), manager.Get());
    }
};

// Two lower-case digits per byte with the leading zero kept (0x0a gives "0a"), so the text is
// always 40 characters long.
std::string Sha1Hex(const std::string& data)
{
    std::string out;
    for (uint8_t b : engine::crypto::Sha1(engine::crypto::AsBytes(data))) out += fmt::format("{:02x}", b);
    return out;
}

// A file that cannot be opened yields an empty string, not an error.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The string serves as a byte buffer: the length is passed explicitly, so zero bytes in the level
// survive.
std::string Bytes(const LiveLevelData& level)
{
    auto bytes = levelgen::WriteLevel(level);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

// Notes keep the order given and are not sorted. AddHold's search and AddSong's music length both
// rely on time order, so pass them ascending.
LiveLevelData Chart(std::vector<std::pair<int, int>> timeLane, double bpm)
{
    LiveLevelData chart;
    chart.commonHeader.VersionMajor = 1;
    for (auto [t, lane] : timeLane) {
        Cats::LiveNote n;
        n.Time = t;
        n.Lane = lane;
        // Lane 4 selects the special tap: {1000, 0}, {2000, 4} gives a Tap, then a TapSp.
        n.Type = lane == 4 ? Cats::LiveNoteType::TapSp : Cats::LiveNoteType::Tap;
        chart.notes.push_back(n);
    }
    Cats::LiveBpm tempo;
    tempo.BpmValue = bpm;
    tempo.BeatValue = 4;
    tempo.DenomValue = 4;
    chart.bpm.push_back(tempo);
    chart.gameHeader.NoteCount = static_cast<int32_t>(chart.notes.size());
    chart.gameHeader.BpmCount = 1;
    return chart;
}

// Holds on one lane must not overlap, because the linking pairs them purely by order. Lanes must
// lie in 0 to 4, the size of the `open` table.
void AddHold(LiveLevelData& chart, int startMs, int endMs, int lane)
{
    Cats::LiveNote start;
    start.Type = Cats::LiveNoteType::Hold;
    start.Time = startMs;
    start.Lane = lane;
    Cats::LiveNote end = start;
    end.Time = endMs;
    auto& notes = chart.notes;
    // The index just after the last note at or before t. A hold therefore lands behind notes of
    // equal time, and an end equal to its start still follows it.
    auto at = [&](int t) {
        return std::upper_bound(notes.begin(), notes.end(), t, [](int v, const Cats::LiveNote& n) { return v < n.Time; }) -
               notes.begin();
    };
    const auto s = at(startMs);
    notes.insert(notes.begin() + s, start);
    // Searched again because the first insertion shifted the notes. With notes at 1000 and 2000, a
    // hold from 1000 to 1500 puts its start at index 1 and its end at index 2.
    const auto e = at(endMs);
    notes.insert(notes.begin() + e, end);
    // Links by index, after both are in place.
    for (auto& n : notes) {
        n.Prev = -1;
        n.Next = -1;
    }
    // Per lane, the index of a hold start still waiting for its end, or -1. The whole chart is
    // relinked, since the insertions moved the indexes that earlier holds stored.
    std::vector<int> open(5, -1);
    for (int i = 0; i < static_cast<int>(notes.size()); ++i) {
        auto& n = notes[static_cast<size_t>(i)];
        if (n.Type != Cats::LiveNoteType::Hold) continue;
        int& o = open[static_cast<size_t>(n.Lane)];
        if (o < 0) {
            o = i;
        } else {
            notes[static_cast<size_t>(o)].Next = i;
            n.Prev = o;
            o = -1;
        }
    }
    chart.gameHeader.NoteCount = static_cast<int32_t>(notes.size());
}

// The store is a process-wide singleton, so it is emptied after the boot and before it is pointed
// at this test's folder. The master table is dropped too, so rows from an earlier test do not
// carry over.
LiveTest::LiveTest()
{
    engine::ui::Screen::Reset();
    Boot(false);
    auto& store = engine::assets::AssetStore::Shared();
    store.Reset();
    // The test's songs beside the shipped pictures, and the shipped catalogues
    // (the play scene loads through the store, the pictures by key).
    std::filesystem::create_directory_symlink(TN_BINARY_DIR "/content/sprites", content_ / "sprites");
    store.SetContentFolder(content_.Path());
    store.AddShippedCatalogs(TN_BINARY_DIR "/content/catalogs");
    LivesMaster::ResetInstance();
}

LiveTest::~LiveTest()
{
    engine::assets::AssetStore::Shared().Reset();
    LivesMaster::ResetInstance();
    // The time scale goes back to 1 in case a test changed it; the engine may be absent here.
    if (engine_) engine_->GetTime().SetTimeScale(1);
}

// Size and hash are taken from the same bytes that are written, so entry and file agree. Entries
// are joined by commas without the enclosing brackets, which PublishCatalog adds.
void LiveTest::Put(const std::string& key, const std::string& kind, const std::string& file, const std::string& data)
{
    std::ofstream(content_ / file, std::ios::binary) << data;
    nlohmann::json entry = {{"key", key}, {"kind", kind}, {"labels", nlohmann::json::array()},
                            {"size", data.size()}, {"hash", Sha1Hex(data)}, {"location", file}};
    if (!catalogEntries_.empty()) catalogEntries_ += ",";
    catalogEntries_ += entry.dump();
}

void LiveTest::PutFile(const std::string& key, const std::string& kind, const std::string& file)
{
    // The file is read completely before Put opens it for writing, so rewriting it in place keeps
    // its content.
    Put(key, kind, file, ReadAll(content_ / file));
}

// No entry is made under the lyrics key, nor under the score key when song.score is false, yet
// both keys are returned. Without a cutin its name is empty instead.
LivePlay::AssetAddressName LiveTest::AddSong(const std::string& name, const Song& song)
{
    const std::string k = "Test/" + name + "/";
    const std::string f = name + "_";
    // A picture the build made (any PNG will do for a jacket).
    Put(k + "Jacket", "sprite", f + "jacket.png", ReadAll(TN_BINARY_DIR "/content/assets/Android/remote_banner.png"));
    if (!song.cutin.empty()) Put(k + "Cutin", "data", f + "cutin.json", song.cutin);
    if (song.score) {
        Put(k + "Normal", "bytes", f + "normal.bytes", Bytes(song.normal));
        // An empty Hard chart falls back to Normal, so both listed scores exist.
        Put(k + "Hard", "bytes", f + "hard.bytes", Bytes(song.hard.notes.empty() ? song.normal : song.hard));
        Put(k + "Score", "data", f + "score.json",
            nlohmann::json{{"type", "MusicScore"}, {"scores", {k + "Normal", k + "Hard"}}}.dump());
    }
    double seconds = song.musicSeconds;
    if (seconds <= 0) {
        int last = 0;
        for (const auto* c : {&song.normal, &song.hard})
            if (!c->notes.empty()) last = std::max(last, c->notes.back().Time);
        // The later last note of the two charts decides: 3000 ms gives 5 s, and two empty charts
        // give 2 s.
        seconds = last / 1000.0 + 2;
    }
    nlohmann::json sound = {{"type", "LiveSound"}};
    if (song.music) {
        const auto wav = content_ / (f + "music.wav");
        // Silence, 8000 zero samples per second: 5 s makes 40000.
        const auto error = tn_tools::WriteSound(wav, std::vector<float>(static_cast<size_t>(seconds * 8000)), 8000, 1);
        EXPECT_TRUE(error.empty()) << error;
        PutFile(k + "Music", "audio", f + "music.wav");
        sound["bgm"] = k + "Music";
    }
    Put(k + "Sound", "data", f + "sound.json", sound.dump());
    return {k + "Lyrics", k + "Jacket", song.cutin.empty() ? std::string() : k + "Cutin", k + "Score", k + "Sound"};
}

// The gathered entries are not cleared, so publishing again after LeavePlay brings back every song
// added so far.
void LiveTest::PublishCatalog()
{
    std::string error;
    auto catalog = engine::assets::Catalog::Parse("{\"entries\":[" + catalogEntries_ + "]}", "", &error);
    ASSERT_TRUE(catalog) << error;
    engine::assets::AssetStore::Shared().AddCatalog(std::move(*catalog));
}

void LiveTest::StartPlay(const LivePlay::AssetAddressName& names, TN::Data::LiveDifficulty difficulty, int liveId,
                         int comboCnt, int initClearLine)
{
    PublishCatalog();
    LivePlay::SceneArgument argument;
    argument.liveId = liveId;
    argument.difficultyLevel = difficulty;
    argument.comboCnt = comboCnt;
    argument.assetAddressName = names;
    argument.initClearLine = initClearLine;
    Hub().SetSceneArgument(argument);
    Common::LoadScene("LivePlay", true, true);
    // Running out of frames does not fail here; the null check at the end does, with the log's
    // messages attached to show why.
    RunUntil([&] { return PlayScene() != nullptr; }, 600);
    ASSERT_TRUE(SettleLoads());
    std::string logged;
    for (const auto& e : log_.Entries()) logged += e.message + "\n";
    ASSERT_NE(PlayScene(), nullptr) << logged;
}

void LiveTest::LeavePlay()
{
    Common::LoadScene("Logo", false, false);
    RunUntil([&] { return PlayScene() == nullptr; }, 600);
    SettleLoads();
    auto& store = engine::assets::AssetStore::Shared();
    // This removes the shipped catalogues as well, hence their return on the next line. It waits
    // until the scene is gone and its loads have settled.
    store.RemoveAllCatalogs();
    store.AddShippedCatalogs(TN_BINARY_DIR "/content/catalogs");
}

bool LiveTest::WaitUntilPlaying(int maxFrames)
{
    // Playing, and the clock put on the music once it sounds (a frame later).
    const bool playing = RunUntil(
        [&] { return Manager() && Manager()->isGamePlaying() && Manager()->Bgm()->TimeSamples() > 0; }, maxFrames);
    // Runs even when the wait failed; the returned value was taken before this frame.
    Frames(1);
    return playing;
}

engine::Scene* LiveTest::PlayScene() { return Eng().GetSceneManager().GetSceneByPath(LiveScenes::kLivePlayScenePath); }

// Null while the scene is not loaded, which lets callers poll. The search is repeated on each
// call, so nothing stale is kept across a scene change.
template <typename T>
T* Part(engine::Scene* scene)
{
    return scene ? scene->FindComponent<T>(true) : nullptr;
}

LivePlay* LiveTest::Play() { return Part<LivePlay>(PlayScene()); }
LiveManager* LiveTest::Manager() { return Part<LiveManager>(PlayScene()); }
LiveNoteJudge* LiveTest::Judge() { return Part<LiveNoteJudge>(PlayScene()); }
LiveScore* LiveTest::Score() { return Part<LiveScore>(PlayScene()); }
LiveGame* LiveTest::Game() { return Part<LiveGame>(PlayScene()); }
LiveNoteControl* LiveTest::Notes() { return Part<LiveNoteControl>(PlayScene()); }
LiveTapArea* LiveTest::TapArea() { return Part<LiveTapArea>(PlayScene()); }
GameTime* LiveTest::Clock() { return Part<GameTime>(PlayScene()); }
DrawLiveResult* LiveTest::Result() { return Part<DrawLiveResult>(PlayScene()); }
LiveDirectingSkipFunction* LiveTest::Skip() { return Part<LiveDirectingSkipFunction>(PlayScene()); }
Cutin* LiveTest::CutinPanel() { return Part<Cutin>(PlayScene()); }
LiveCatControl* LiveTest::Cats() { return Part<LiveCatControl>(PlayScene()); }

double LiveTest::Now() { return Eng().GetClock().Now(); }

double LiveTest::RealTimeOfGameMs(int ms)
{
    const double outside = Clock()->GetTotalTimeOutSideGame();
    // The offset is cut to whole milliseconds before adding: 12.3456 s outside and ms = 1000 give
    // 13345.5 ms, or 13.3455 s. It is read at the time of the call, so a later change to it makes
    // the result outdated.
    return (std::floor(outside * 1000) + ms + 0.5) / 1000.0;
}

bool LiveTest::Drive(double fps, const std::function<bool()>& until, int maxFrames)
{
    const double delta = 1.0 / fps;
    auto& input = Eng().GetInput();
    // Stable, so touches with equal times keep their scripted order. Sorting happens once per
    // call: a touch added by `until` during the run waits behind those already queued.
    std::stable_sort(script.begin(), script.end(), [](const Touch& a, const Touch& b) { return a.time < b.time; });
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (until && until()) return true;
        const double next = Now() + delta;
        // At 50 fps and time 10.00 the limit is 10.02: a touch at 10.015 goes in now, one at 10.03
        // waits for the next frame.
        while (!script.empty() && script.front().time <= next) {
            // Copied, because the erase below would invalidate a reference.
            const Touch t = script.front();
            script.erase(script.begin());
            if (t.down)
                input.QueueTouchDown(t.finger, t.position, t.time);
            else
                input.QueueTouchUp(t.finger, t.position, t.time);
        }
        Eng().Step(delta);
    }
    // The last step may have met the condition. Without a condition the result is false even
    // though all frames ran.
    return until && until();
}

// Lane 1 is the right half; any other lane, 4 included, maps to the left.
float LiveTest::LaneX(int lane) { return lane == 1 ? engine::ui::Screen::Width() * 0.75f : engine::ui::Screen::Width() * 0.25f; }

// Leave more than 60 ms between taps of one finger, or the second press comes before the first
// release.
void LiveTest::ScriptTap(double t, int finger, float x)
{
    ScriptPress(t, finger, x);
    ScriptRelease(t + 0.06, finger, x);
}

void LiveTest::ScriptPress(double t, int finger, float x) { script.push_back({t, finger, {x, 400}, true}); }
void LiveTest::ScriptRelease(double t, int finger, float x) { script.push_back({t, finger, {x, 400}, false}); }

// The player object lives in the play scene and goes with it, so call this again after each
// StartPlay.
void LiveTest::AutoPlay(int judgeMs)
{
    auto* object = PlayScene()->CreateObject("AutoPlayer");
    auto* input = object->AddComponent<LiveAutoInput>();
    input->judgeTime = judgeMs;
    auto* player = object->AddComponent<AutoPlayer>();
    player->input = engine::Ref<LiveAutoInput>(input);
    player->judge = engine::Ref<LiveNoteJudge>(Judge());
    player->manager = engine::Ref<LiveManager>(Manager());
}

// Subscribes to the current scene's judge: a newly loaded scene needs another call, and a second
// call on the same judge records each judgement twice. `judged` is not emptied here.
void LiveTest::RecordJudgements()
{
    Judge()->NoteJudge.Add([this](LiveNoteJudge::JudgeLevel level, const Cats::LiveNote&, int index, float diff,
                                  bool same) { judged.push_back({level, index, diff, same}); });
}

}  // namespace live_test
