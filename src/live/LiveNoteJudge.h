#pragma once
// LiveNoteJudge: turns the play scene's touches into judgements of the
// chart's notes, in whole milliseconds of game time.
//
// A press is matched to the first unjudged press note (a tap, a special note
// or a hold's start), in chart order from noteIndex, in the touched lane and
// within ±badTime of the touch; a release closes the finger's open hold by
// judging the hold's end. A note never touched is missed (Bad, finger 0) in
// the first frame more than badTime after it. Judgements are queued by the
// touch handlers and the miss rule and reported once each, in queue order,
// from the judge's own per-frame step (never from inside a touch handler),
// through NoteJudge.
//
// Touch times are the touch events' own timestamps (real time since start,
// the clock GameTime runs on), so the frame rate does not change a result.
// The recogniser's touches of a frame are judged in the order they happened
// (by timestamp, then finger), not in the order the recogniser lists its
// fingers: combo and gauge follow the player's own order. A touch counts
// when it arrives while the session plays.
//
// A hold whose start is judged Bad has its end closed at once (it is counted
// with the start: two Bads), so its end can never be counted again.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "live/LevelData.h"

class LiveManager;
class LiveLevelDataControl;
class LiveTapArea;
class TouchGestureRecognizer;

class LiveNoteJudge : public engine::Component {
public:
    // Ordered as grades: None, then Perfect best to Bad worst.
    enum class JudgeLevel {
        None = 0,     // no match
        Perfect = 1,  // |d| <= perfectTime
        Good = 2,     // |d| <= goodTime
        Bad = 3,      // |d| <= badTime, or a miss
    };

    struct JudgementResult {
        JudgeLevel judgeLevel = JudgeLevel::None;
        Cats::LiveNote liveNote;
        int noteIndex = 0;
        int fingerIndex = 0;  // 0 for a miss
        int timeDiff = 0;     // touch game time - note time, ms (positive: late)
    };

    struct InputHoldData {
        int endHoldIndex = 0;
        int fingerIndex = 0;
        bool operator==(const InputHoldData&) const = default;
    };

    // (level, note, note index, time difference in ms, same-time flag)
    using JudgeEvent = engine::Event<JudgeLevel, const Cats::LiveNote&, int, float, bool>;

    /* SCENE REFERENCES */
    engine::Ref<TouchGestureRecognizer> inputManager;
    engine::Ref<LiveManager> liveManager;
    engine::Ref<LiveLevelDataControl> liveLevelDataControl;
    engine::Ref<LiveTapArea> tapArea;

    /* WINDOWS (ms, inclusive on |d|) */
    int PerfectTime() const { return perfectTime; }
    int GoodTime() const { return goodTime; }
    int BadTime() const { return badTime; }

    /* SESSION */
    // The first time: one judged flag per note. Every time: all unjudged, no
    // open hold, no queued result, noteIndex 0.
    void Initialize();
    // Touch handlers (finger index, real-time stamp in seconds, screen
    // pixels): they judge at once. The recogniser's events go through the
    // frame's time-ordered queue to them.
    void OnPressed(int fingerIndex, double time, engine::Vec3 pos);
    void OnReleased(int fingerIndex, double time, engine::Vec3 pos);
    // The next touch comes from the auto player and carries game time.
    void OnAutoInput();
    // The same, with the game time in exact milliseconds for the next touch.
    void OnAutoInput(int gameTimeMilliseconds);

    /* THE RULES */
    // Whether note i is a press candidate for the touch; isBreak when the note
    // (and so every later one) is more than badTime ahead.
    bool IsPressNoteJudgement(int fingerIndex, double time, engine::Vec3 pos, int noteIndex, bool& isBreak);
    JudgeLevel GetJudgementResult(int fingerIndex, double time, int noteIndex, JudgementResult& result);
    int GetLane(int fingerIndex, engine::Vec3 pos, Cats::LiveNoteType type) const;
    // A touch stamp as game-time milliseconds.
    int GetGameTime(double time) const;
    JudgeLevel GetJudgeLevel(int timeDiff) const { return GetJudgeLevel(timeDiff, perfectTime, goodTime, badTime); }
    static JudgeLevel GetJudgeLevel(int timeDiff, int perfect, int good, int bad);

    /* STATE */
    int noteIndex = 0;
    JudgeEvent NoteJudge;
    const std::vector<InputHoldData>& HoldList() const { return currenttHoldList; }
    size_t QueuedCount() const { return judgementResultList.size(); }
    bool IsJudged(int index) const;
    std::vector<bool> isJudgedNote;
    JudgeLevel judgeLevelResult = JudgeLevel::None;  // level of the last handled touch

    int UpdateOrder() const override { return 10; }  // after the recogniser's events of the frame

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct QueuedTouch {
        bool press = true;
        int fingerIndex = 0;
        double time = 0;
        engine::Vec3 pos;
    };
    void QueueTouch(bool press, int fingerIndex, double time, engine::Vec3 pos);
    // Judges the touches queued since the last call, earliest first.
    void JudgeQueuedTouches();
    void Press(int fingerIndex, double time, engine::Vec3 pos);
    void Release(int fingerIndex, double time, engine::Vec3 pos);
    bool Playing() const;
    int NoteCount() const;
    const Cats::LiveNote& Note(int index) const;
    int NoteTime(int index) const;
    void MarkJudged(int index);
    // A Bad hold start closes its end at once.
    void CloseHoldOfBadStart(const Cats::LiveNote& note);

    int perfectTime = 80;
    int goodTime = 150;
    int badTime = 200;
    std::vector<InputHoldData> currenttHoldList;
    std::vector<JudgementResult> judgementResultList;
    std::vector<JudgementResult> reporting_;  // the queue being reported (kept to avoid allocating)
    std::vector<QueuedTouch> touches_;        // the recogniser's touches not yet judged
    std::vector<QueuedTouch> judging_;        // the ones being judged (kept to avoid allocating)
    bool isInitialized = false;
    bool autoMode = false;
    int autoTimeMs = -1;  // exact game time of the next auto touch, when given
    int pressedId_ = 0;
    int releasedId_ = 0;
    int initializedId_ = 0;
};
