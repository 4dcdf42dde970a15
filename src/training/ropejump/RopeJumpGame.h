#pragma once
// The rope jump training. A long rope turns in time with the music, each turn
// ending with the rope passing under the character at one note's time; a tap
// makes the character jump. A pass is good when it falls in the middle part of
// the jump (not in its first frontJumpPercent nor its last backJumpPercent);
// a good jump on a Perform note is a special jump. After the k-th tempo change
// the jump lasts zone k's Parameter (ms).
//
//   LargeRopeJumpGame   input, judgement, booking, sounds
//   LargeRopeCharacter  the character's small state machine (it stands still while the game is paused)
//   Rope                the rope's turn speed and colour cue
//   NoteSpan            the duration of the turn that ends at each note

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tasks/Task.h"
#include "live/LevelData.h"
#include "training/MiniGameRecords.h"
#include "ui/audio/SoundInfo.h"

namespace engine::ui {
class Image;
}
namespace engine::media {
class ParticleSystem;
}
class MiniGameManager;
class SimpleAnimationPlayer;
class TouchGestureRecognizer;

struct LargeJumpRopeLevel {
    struct CharacterVoices {
        SoundInfo jumpVoice, jumpFailureVoice, jumpPoseVoice;
    };
    MiniGameCommonData miniGameCommonData;
    SoundInfo jumpSound, windnoiseSound, rotationSound, specialDirectingSound, jumpSuccess, jumpFailure, electricitySound;
    std::array<CharacterVoices, 5> voices;  // Tove .. Kelda
};

class NoteSpan {
public:
    explicit NoteSpan(float firstNoteWaitTime = 0) : firstNoteWaitTime(firstNoteWaitTime) {}
    // From the note times in ms (with the timing offset applied).
    void Create(const std::vector<int>& noteTimes);
    void Create(const MiniGameLevelData& level);
    const std::vector<float>& Spans() const { return spans; }

private:
    float firstNoteWaitTime;
    std::vector<float> spans;
};

class Rope : public engine::Component {
public:
    engine::Ref<engine::Animator> ropeAnimator;   // "Speed"; "Start", "Stop"; states "MoveRope", "StopRope"
    engine::Ref<engine::ui::Image> ropeRenderer;
    float ropeAnimationClipLength = 1.0f;         // one full turn at speed 1
    engine::Color normal{0.55f, 0.35f, 0.2f, 1};
    engine::Color jump{1, 0.3f, 0.45f, 1};

    void SetRopeAnimationSpeed(float animationTime);
    void SkipPlayAnimationRope(float animationTime);
    void PlayRopeAnimation();
    void StopRopeAnimation();
    void SetMaterialNormal();
    void SetMaterialSpecial();
    bool IsMoveingRope() const;
    bool IsSpecialMaterial() const;
};

class LargeRopeCharacter : public engine::Component {
public:
    enum class Status { Idle = 0, Jump = 1, Failed = 2, CoolTime = 3 };

    engine::Ref<MiniGameManager> miniGameManager;
    engine::Ref<engine::Animator> characterAnimator;  // "Speed"; "Jump", "Jump_SP", "Failed"
    float jumpAnimationClipLength = 1.0f;
    float failedAnimationClipLength = 1.0f;
    engine::Ref<engine::media::ParticleSystem> specialParticle;
    std::vector<engine::Ref<engine::Animator>> jumpEffects, failedEffects;
    float coolTime = 0.1f;

    Status GetStatus() const { return status; }
    float JumpTime() const { return jumpTime; }

    void MoveJump(bool isSpecialJump);
    void SetFailed(float bgmTime);
    void SetCoolTime(float span);
    void UpdateStatus();
    void PlayAnimation(const std::string& conditionName, float animationSpeed);
    void SetJumpAnimationSpeed(float jumpTime);
    void SetFailedAnimationSpeed(float failedTime);

protected:
    void Update() override { UpdateStatus(); }

private:
    double Now() const;

    Status status = Status::Idle;
    float jumpTime = 0.5f;
    float failedTime = 0.5f;
    double startStateTime = 0;
    float jumpSpeed = 1, failedSpeed = 1;
};

class LargeRopeJumpGame : public engine::Component {
public:
    static constexpr int kPerform = static_cast<int>(Cats::MiniGameNoteType::Perform);

    engine::Ref<MiniGameManager> miniGameManager;
    engine::Ref<LargeRopeCharacter> character;
    engine::Ref<Rope> rope;
    engine::Ref<TouchGestureRecognizer> inputManager;
    engine::Ref<SimpleAnimationPlayer> bigNoteEffect;
    std::vector<engine::Ref<engine::Animator>> successEffects;
    engine::Ref<engine::media::ParticleSystem> clearEffect;
    bool isRopeAnimationSkip = false;
    float failedTime = 0.4f;
    float frontJumpPercent = 20;
    float backJumpPercent = 20;

    SoundInfo JumpSound, WindnoiseSound, RotationSound, SpecialDirectingSound, JumpSuccess, JumpFailure;
    std::array<LargeJumpRopeLevel::CharacterVoices, 5> Voices;

    Rope* GetRope() const { return rope.Get(); }
    bool IsJumpSuccess() const { return isJumpSuccess; }
    int CurrentNoteIndex() const { return currentNoteIndex; }
    const NoteSpan& Spans() const { return noteSpan; }
    MiniGameManager* Manager() const { return miniGameManager.Get(); }

    // Why the level cannot be played: no zone, too few zones for its tempo
    // changes, or two notes at one time (a turn of no length).
    static std::string CheckLevel(const MiniGameLevelData& level);
    void Initialize();
    void GameReset();
    engine::Task<void> StartGame(int waitTime);
    void OnPressed(int fingerIndex, double time, engine::Vec3 pos);
    void MoveJump();
    bool IsSuccessJump() const;
    void MoveTempoUp(const Cats::MiniGameBpm& bpm);
    void MoveClear();
    void GameFinish();

protected:
    void Start() override;
    void Update() override;

private:
    double Clock() const;
    float NoteTime(int index) const;
    void SetNextRotationRope();
    void Success();
    void Miss();
    void AddCurrentNoteIndex();
    void PlayCharacterVoice(SoundInfo LargeJumpRopeLevel::CharacterVoices::*voice);
    void Play(const SoundInfo& sound);
    void SetRopeSpeedFor(int index);

    int nextTempoUpCount = 1;
    bool isJumpSuccess = false;
    NoteSpan noteSpan;
    int currentNoteIndex = 0;
    bool isNoteIndexFinish = false;
};
