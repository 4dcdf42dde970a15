#pragma once
// The "TrainingResult" screen: reports the finished training to the server
// ("training/result"), stores the new status values and unlocks in the
// player data, then shows the result: the training's name, the success band
// with its jingle and a cat voice, the status that went up, the score gauge
// draining into the status gauge with level-ups, and the distance to the
// next main-story quota. OK leads back to the training select, or to the
// screen the answer calls for.
//
//   TrainingResult         the controller and the report
//   TrainingResultDisplay  texts, result animation, sounds, skip
//   TrainingResultGaugeMove the score and status gauges

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "frame/Common.h"
#include "master/StatusLevelTable.h"
#include "server/bodies/GameBodies.h"
#include "training/MiniGameRecords.h"
#include "training/StatusCheck.h"
#include "ui/audio/SoundInfo.h"

namespace engine::ui {
class Button;
class Canvas;
class CanvasGroup;
class Slider;
class Text;
}  // namespace engine::ui
class NextQuotaJudgment;
class ScoreMeter;
class TrainingResultDisplay;
class TrainingResultGaugeMove;

enum class ResultBand { Failure, Success, GreatSuccess };
// < 60 failure, 60 to < 90 success, >= 90 great success.
ResultBand BandOf(float scorePercentage);

class TrainingResult : public engine::Component {
public:
    using SceneArgument = TrainingResultSceneArgument;

    engine::Ref<TrainingResultDisplay> trainingResultDisplay;
    engine::Ref<TrainingResultGaugeMove> trainingResultGaugeMove;
    engine::Ref<NextQuotaJudgment> nextQuotaJudgment;
    engine::Ref<ScoreMeter> scoreMeter;
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::ui::Button> okButton;
    engine::Ref<engine::ui::Button> skipButton;
    engine::audio::AudioClipPtr bgm;

    bool GagueMoveStartFlag() const { return gagueMoveStartFlag; }
    void SetGagueMoveStartFlag(bool value) { gagueMoveStartFlag = value; }
    const std::vector<TN::Network::StatusValue>& OriginalStatusValues() const { return originalStatusValues; }
    int MainStoryConditionsIndex() const { return mainStoryConditionsIndex; }
    const std::array<int, 5>& QuotaLevels() const { return quotaLevels; }
    int ExperiencePoint() const { return experiencePoint; }
    const Common::StoryLiveDecision& Decision() const { return storyLiveDecision; }
    // The start routine has reached the "Ok" state (or left the screen).
    bool IsFinished() const { return finished_; }
    const StatusLevelTable& Levels() const { return levels_; }

    static int GetStatusType(int id);
    // Experience gained by one status from `before` to `after`, by the level table.
    static int GetExperiencePoint(const TN::Network::StatusValue& before, const TN::Network::StatusValue& after,
                                  const StatusLevelTable& levels);
    void OnOkButtonClicked();

protected:
    void Start() override;

private:
    engine::Task<void> StartRoutine();
    engine::Task<void> OkRoutine();

    int id = 0;
    int experiencePoint = 0;
    int useDokidoki = 0;
    float scorePercentage = 0;
    bool gagueMoveStartFlag = false;
    std::vector<TN::Network::StatusValue> originalStatusValues;
    Common::StoryLiveDecision storyLiveDecision;
    int mainStoryConditionsIndex = 0;
    std::array<int, 5> quotaLevels{};
    StatusLevelTable levels_;
    bool finished_ = false;
    bool okPressed_ = false;
};

class TrainingResultDisplay : public engine::Component {
public:
    engine::Ref<TrainingResult> trainingResult;
    engine::Ref<TrainingResultGaugeMove> trainingResultGaugeMove;
    engine::Ref<engine::ui::Text> miniGameNameText;
    engine::Ref<engine::ui::Text> upStatusText;
    engine::Ref<engine::ui::Text> nextGoalText;
    std::array<engine::Ref<engine::ui::CanvasGroup>, 5> gaugeCanvasGroups;
    std::array<SoundInfo, 3> evaluationSounds;  // great success, success, failure
    std::array<SoundInfo, 5> greatSuccessVoices, successVoices, failureVoices;
    engine::Ref<engine::Animator> resultWindowAnim;

    int StatusType() const { return statusType; }
    const std::string& GameName() const { return gameName; }
    const std::string& StatusName() const { return statusName; }
    float ScorePercentage() const { return scorePercentage; }
    int UpStatus() const { return upStatus; }
    int UseDokidoki() const { return useDokidoki; }
    bool DirectingSkipFlag() const { return directingSkipFlag; }
    engine::Animator* ResultWindowAnim() const { return resultWindowAnim.Get(); }

    void SetResultValue(int id, float percentage, int upStatus, int useDokidoki);
    engine::Task<void> ResultDisplay();
    engine::Task<void> PlayResultSound(SoundInfo soundInfo, std::array<SoundInfo, 5> voiceInfos);
    void SetNextGoalText();
    void DirectingSkipButton();
    // The up-status text of a band: the marks are one "!" per heart.
    static std::string UpStatusText(const std::string& statusName, ResultBand band, int useDokidoki);

protected:
    void Start() override;

private:
    std::vector<TN::Network::StatusValue> statusValues;
    int originalStatusLevel = 0;
    int statusType = 0;
    std::string gameName;
    std::string statusName;
    float scorePercentage = 0;
    int upStatus = 0;
    int useDokidoki = 0;
    bool directingSkipFlag = false;
    int result2Hash = 0, idleHash = 0, enterId = 0, skipId = 0, okId = 0;
};

class TrainingResultGaugeMove : public engine::Component {
public:
    engine::Ref<TrainingResult> trainingResult;
    engine::Ref<TrainingResultDisplay> trainingResultDisplay;
    std::vector<StatusGaugeInfo> statusGaugeInfos;
    engine::Ref<engine::ui::Slider> scoreSlider;
    int judgmentSplit = 10;
    float maxTime = 5;
    float moveTime = 5;
    std::array<SoundInfo, 5> statusIncreaseSounds;
    SoundInfo levelUpSound, allGoalAchievementSound, skipSound;

    float MoveTime() const { return moveTime; }
    int AchievementLevel() const { return achievementLevel; }
    int UpStatus() const { return upStatus; }
    int StatusIncreaseSoundNum() const { return statusIncreaseSoundNum; }
    bool GameGaugeMoving() const { return gameGaugeMoveFlag; }
    bool StatusGaugeMoving() const { return statusGaugeMoveFlag; }
    // The trained status's level in the animation (raised at each level-up
    // it shows; a skip shows the final level without raising it).
    int ShownLevel() const;
    int LevelUpSoundsPlayed() const { return levelUps_; }
    int AllGoalSoundsPlayed() const { return allGoals_; }

    void Initialize();
    void SetGagueMoveTime();
    void SetResultStatusGauge(int lv, float mainGauge, float mainGaugeMaxValue = 1);
    void OnClickSkipButton();
    // The duration for a score: 0.5 s for every started 10 % with the defaults.
    float MoveTimeFor(float percentage) const;

protected:
    void Update() override;

private:
    void StepScoreGauge(double now);
    void StepStatusGauge(double now);
    void LevelUpSound();
    double Now() const;
    int64_t Need(int level) const;

    std::vector<TN::Network::StatusValue> statusValues;
    std::vector<TN::Network::StatusValue> originalStatusValues;
    int statusType = 0;
    int upStatus = 0;
    float scorePercentage = 0;
    std::vector<float> moveTimes;
    double gameGaugeStartTime = 0, statusGaugeStartTime = 0;
    float gameGaugeProgress = 0, statusGaugeProgress = 0;
    bool gameGaugeMoveFlag = false, statusGaugeMoveFlag = false;
    int experiencePointCount = 0;
    float remainingPoints = 0;
    int achievementLevel = 0;
    int statusIncreaseSoundNum = 0;
    bool allGoalAchievementSoundFlag = false, levelUpFlag = false;
    bool atTop_ = false;
    int levelUps_ = 0, allGoals_ = 0;
};
