#pragma once
// LiveTest: the hub (its persistent scene), the play scene registered, and a
// content folder of the test's own with a catalogue the test fills with
// songs. StartPlay loads "LivePlay" with a song's scene argument; Drive steps
// frames at a chosen rate and hands the scripted touches to the input
// system with their own timestamps, a frame ahead of the frame that applies
// them.

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "live/LevelData.h"
#include "live/LivePlay.h"
#include "live/LiveNoteJudge.h"
#include "support/game/GameFixture.h"

class LiveManager;
class LiveScore;
class LiveGame;
class LiveNoteControl;
class LiveTapArea;
class GameTime;
class LiveLevelDataControl;
class DrawLiveResult;
class LiveDirectingSkipFunction;
class Cutin;
class LiveCatControl;

namespace live_test {

// A chart from note times and lanes, one tempo of `bpm` from 0 ms.
LiveLevelData Chart(std::vector<std::pair<int, int>> timeLane, double bpm = 120);
// Adds a hold (start and end on one lane) to a chart kept in time order.
void AddHold(LiveLevelData& chart, int startMs, int endMs, int lane);

struct Song {
    LiveLevelData normal;
    LiveLevelData hard;
    double musicSeconds = 0;  // 0: the last note plus 2 s
    bool music = true;        // the sound set names a music clip
    bool score = true;        // the song's chart set exists
    std::string cutin = R"({"length":6,"frameRate":30,"prepareSeconds":0.5})";  // empty: no video
};

// A song of one chart (Hard plays the same).
inline Song SongOf(LiveLevelData chart)
{
    Song s;
    s.normal = std::move(chart);
    return s;
}

struct Touch {
    double time;  // real time, seconds (the engine clock)
    int finger;
    engine::Vec2 position;
    bool down;
};

// A judgement as the judge reported it.
struct Judged {
    LiveNoteJudge::JudgeLevel level;
    int noteIndex;
    float timeDiff;
    bool sameTime;
};

class LiveTest : public tn_test::GameTest {
protected:
    LiveTest();
    ~LiveTest() override;

    // Writes the song's assets and catalogue entries under "Test/<name>/…".
    LivePlay::AssetAddressName AddSong(const std::string& name, const Song& song);
    // Puts the catalogue in the store (after the songs were added).
    void PublishCatalog();
    // The song's argument, then the play scene; settles the load.
    void StartPlay(const LivePlay::AssetAddressName& names,
                   TN::Data::LiveDifficulty difficulty = TN::Data::LiveDifficulty::Normal, int liveId = 1,
                   int comboCnt = 0, int initClearLine = 0);
    // Leaves the play scene for the logo screen and forgets the songs'
    // catalogue, so that the next StartPlay starts afresh.
    void LeavePlay();
    // Steps until the session plays (false when it does not within the bound).
    bool WaitUntilPlaying(int maxFrames = 1200);

    /* PARTS OF THE PLAY SCENE */
    engine::Scene* PlayScene();
    LivePlay* Play();
    LiveManager* Manager();
    LiveNoteJudge* Judge();
    LiveScore* Score();
    LiveGame* Game();
    LiveNoteControl* Notes();
    LiveTapArea* TapArea();
    GameTime* Clock();
    DrawLiveResult* Result();
    LiveDirectingSkipFunction* Skip();
    Cutin* CutinPanel();
    LiveCatControl* Cats();

    /* TIME AND TOUCHES */
    double Now();
    // The real time at which the judge sees game time `ms` exactly (+0.5 ms
    // of margin against binary rounding).
    double RealTimeOfGameMs(int ms);
    // Frames of 1/fps seconds until `until` holds (tested before each) or
    // maxFrames passed; scripted touches due by each frame are queued for it.
    bool Drive(double fps, const std::function<bool()>& until, int maxFrames = 200000);
    // A tap of `finger` at x on the screen: down at t, up 60 ms later.
    void ScriptTap(double t, int finger, float x);
    void ScriptPress(double t, int finger, float x);
    void ScriptRelease(double t, int finger, float x);
    // Screen x of a lane's half.
    static float LaneX(int lane);

    // From now on the chart plays itself: every note exactly `judgeMs` late.
    void AutoPlay(int judgeMs = 0);
    // Records every reported judgement from now on.
    void RecordJudgements();
    std::vector<Judged> judged;
    std::vector<Touch> script;

    tn_test::TempDir content_;
    std::string catalogEntries_;

private:
    void Put(const std::string& key, const std::string& kind, const std::string& file, const std::string& data);
    void PutFile(const std::string& key, const std::string& kind, const std::string& file);
};

}  // namespace live_test
