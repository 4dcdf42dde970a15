#pragma once
// LoginBonusAppearance: the presentation of the login bonus screen, one bonus
// kind at a time. A cat idol with its hand enters, a balloon opens and its
// text is typed with a typing sound while the cat's voice plays, then a
// reward panel shows today's rewards one by one (icon, "×" count, name), each
// left with a tap on the advance control, and, when the next login brings
// rewards, a panel with the first of them.
//
//   co_await appearance->InitialSetting(rows);
//   co_await appearance->GetVoiceDatas(rows, loginBonus);
//   co_await appearance->CurrentBonusAnimation(rows, *loginBonus.normal, BonusType::Normal);
//   co_await appearance->NextBonusAnimation(*loginBonus.normal);
//
// All motion belongs to the animators: this component sets their parameters
// and waits for their states (each such wait bounded by
// engine::kStateWaitSeconds, so a broken animation only costs time):
//
//   loginBonusAnimator  triggers "Enter", "BaseSkip", "BalloonSkip"; bools
//                       "Speak", "Bonus", "NextBonus"; states "Base Layer.Idle"
//                       (layer 0), "Balloon Layer.Idle"/"Off" (2), "Bonus
//                       Layer.Idle"/"Off" (3), "NextBonus Layer.Idle"/"Off" (4)
//   touchIconAnimator   bool "Entry": the tap prompt shows
//
// The waits for the player's taps have no bound: the screen stays until the
// player has tapped through every reward.
//
// Missing pieces never stop the screen: without the art asset the pictures
// stay hidden, without a voice the cat is silent, a message row that is
// missing gives an empty balloon, a cat id or reward type outside the art's
// lists shows no picture.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "master/LoginBonusMessagesMaster.h"
#include "server/bodies/AccountBodies.h"
#include "shop/LoginBonusItems.h"
#include "ui/audio/SoundInfo.h"

class AdjustItemName;
namespace engine {
class Animator;
namespace ui {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace ui
}  // namespace engine

class LoginBonusAppearance : public engine::Component {
public:
    using LoginBonus = TN::Network::LoginResponseBody::LoginBonus;
    using Bonus = LoginBonus::Bonus;
    using Info = LoginBonus::Info;
    // The message table's rows (none: no rows).
    using MessageRows = std::shared_ptr<const std::vector<LoginBonusMessagesMasterData>>;

    enum class BonusType {
        First = 0,   // the first logins' bonus
        Normal = 1,  // the daily bonus
        Event = 2,   // an event's bonus
    };

    LoginBonusAppearance() = default;
    LoginBonusAppearance(const LoginBonusAppearance&) = delete;  // it holds its loaded assets

    static constexpr const char* kLoginBonusItemsAddress = "LoginBonusItems";
    static constexpr double kClosingPauseMs = 200;  // after the closing sound of a bonus

    /* SET BY THE SCENE */
    engine::Ref<AdjustItemName> adjustItemName;
    engine::Ref<engine::ui::Button> directingSkipButton;  // the advance control
    engine::Ref<engine::ui::Button> messageSkipButton;    // shown while the balloon types
    engine::Ref<engine::ui::Text> messageText;
    engine::Ref<engine::ui::Image> characterImage;
    engine::Ref<engine::ui::Image> characterHandImage;
    engine::Ref<engine::ui::Image> rewardImage;
    engine::Ref<engine::ui::Text> rewardNumText;
    engine::Ref<engine::ui::Text> rewardNameText;
    engine::Ref<engine::ui::Image> nextRewardImage;
    engine::Ref<engine::ui::Text> nextRewardNumText;
    engine::Ref<engine::ui::Image> plusIconImage;  // more than one reward next time
    engine::Ref<engine::ui::Image> titleTelopImage;
    std::shared_ptr<const engine::ui::Sprite> loginbonusTitleTelop;
    engine::Ref<engine::Animator> loginBonusAnimator;
    engine::Ref<engine::Animator> touchIconAnimator;
    float textPlaybackSpeed = 0.5f;                 // seconds of scaled time after each typed character
    std::string voicePath = "Assets/Sounds/VOICE/";  // the voices' keys start so
    std::vector<SoundInfo> messageSounds = std::vector<SoundInfo>(5);  // the typing sound, by cat id
    SoundInfo textChangeSE;    // a bonus closes
    SoundInfo rewardChangeSE;  // after each reward's tap

    /* THE SCENE'S SEQUENCE */
    // Loads the art and shows the cat of the first bonus kind that exists.
    engine::Task<void> InitialSetting(MessageRows rows);
    // Loads the voice of each bonus kind that exists.
    engine::Task<void> GetVoiceDatas(MessageRows rows, LoginBonus loginBonus);
    // Presents today's rewards of one kind; ends after the tap on the last.
    engine::Task<void> CurrentBonusAnimation(MessageRows rows, Bonus bonus, BonusType type);
    // Presents the first of the next login's rewards; ends after its tap.
    engine::Task<void> NextBonusAnimation(Bonus bonus);

    /* THE SCENE'S CONTROLS */
    // The advance control: skips the entrance and the balloon's opening and
    // answers the wait for a tap.
    void SkipBonusDirecting();
    // The message skip control: the whole text at once.
    void SkipMessage();

    /* PARTS OF THE SEQUENCE */
    // The first row with the bonus's messageId; nullptr for none (a negative id matches none).
    static const LoginBonusMessagesMasterData* FindMessage(const MessageRows& rows, const Bonus& bonus);
    // Shows the cat and its hand of the bonus's message row; its cat id, or -1 without a row.
    int SetCharacterImage(const MessageRows& rows, const Bonus& bonus);
    // The balloon text of the bonus's message row; empty without one.
    static std::string SetMessageText(const MessageRows& rows, const Bonus& bonus);
    // Shows reward `index` of `rewards` in the given parts (each may be empty).
    void SetLoginBonusAppearance(const LoginBonusItems* items, const std::vector<Info>& rewards, size_t index,
                                 engine::ui::Image* image, engine::ui::Text* numText, engine::ui::Text* nameText);
    void SetAppearance(const LoginBonusItems::Items& record, const std::vector<Info>& rewards, size_t index,
                       engine::ui::Image* image, engine::ui::Text* numText, engine::ui::Text* nameText);
    void SetTitleTelop();
    void PlayVoice(BonusType type);
    // Types the message into the balloon (see the class comment).
    engine::Task<void> TextDisplay(std::string message, int catId);
    // Waits until the layer is in the state, at once when `flag` is set.
    engine::Task<void> WaitForOrSkipAnimation(int stateHash, int layer, bool flag);
    // Waits `milliseconds` of scaled time or until `condition` holds, whichever comes first.
    static engine::Task<void> DelaySkippable(double milliseconds, std::function<bool()> condition);
    engine::Task<std::shared_ptr<LoginBonusItems>> LoadLoginBonusItems(std::string address);
    engine::Task<engine::audio::AudioClipPtr> LoadLoginBonusVoice(std::string address);

    /* STATE (read by tests and the scene) */
    const std::shared_ptr<LoginBonusItems>& Items() const { return loginBonusItems; }
    int CharacterId() const { return characterId; }
    bool SkipFlag() const { return skipFlag; }
    bool IsTyping() const { return messageFlag; }
    // The sequence waits for the player's tap on the advance control.
    bool IsWaitingForTap() const { return waitingForTap_; }
    const SoundInfo& Voice(BonusType type) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Task<void> WaitForState(int stateHash, int layer);
    engine::Task<void> WaitForSkip();
    void Show(const engine::Ref<engine::ui::Button>& control, bool shown);
    void SetBool(int id, bool value);
    void SetTrigger(int id);
    bool GetBool(int id) const;
    void SetEntry(bool on);
    void Play(const SoundInfo& sound);
    void PlayMessageSound(int catId);

    std::shared_ptr<LoginBonusItems> loginBonusItems;
    std::vector<TrainingAssets::AssetSet> voiceAssets_;
    size_t num = 0;
    bool skipFlag = false;
    int characterId = -1;
    size_t messageCount = 0;
    bool messageFlag = false;
    bool waitingForTap_ = false;
    SoundInfo firstVoice, normalVoice, eventVoice;

    int enterId = 0, speakId = 0, bonusId = 0, nextBonusId = 0, baseSkipId = 0, balloonSkipId = 0;
    int enterIdleHash = 0, balloonIdleHash = 0, balloonOffHash = 0, bonusIdleHash = 0, bonusOffHash = 0;
    int nextBonusIdleHash = 0, nextBonusOffHash = 0, touchEntryId = 0;
};
