#pragma once
// The login bonus screen ("LoginBonus"): the day's bonuses as the login
// reported them, first-login, normal and event in that order, each presented
// by LoginBonusAppearance, then the home screen. It asks the server nothing.
//
// LoginBonusAppearance presents one kind at a time: a cat with its hand, a
// balloon whose text is typed with a sound, the cat's voice, a title telop,
// a panel per reward (a tap for each) and a panel with the next login's
// reward. The motion is the animator's; the component sets its parameters
// and waits for its states (each wait bounded, logged when it passes), and
// for the player's taps.
//
// The art comes from the data asset "LoginBonusItems" ({"characters": [sprite
// key by cat id], "characterHands": […], "coin"/"item"/"interior"/"stamp"/
// "frame"/"nTicket": {"name", "rewardImage", "nextRewardImage"}}); a voice
// from "Assets/Sounds/VOICE/" + the message row's voice id. Art or a voice
// that does not load leaves that part out.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "master/LoginBonusMessagesMaster.h"
#include "server/bodies/AccountBodies.h"
#include "ui/audio/SoundInfo.h"

class AdjustItemName;
namespace engine {
class Animator;
namespace ui {
class Canvas;
class Image;
class Sprite;
class Text;
}  // namespace ui
}  // namespace engine

// The art of the login bonus, as its data asset names it, with its sprites.
struct LoginBonusItems {
    struct Items {
        std::string name;
        std::shared_ptr<const engine::ui::Sprite> rewardImage;
        std::shared_ptr<const engine::ui::Sprite> nextRewardImage;
    };
    std::vector<std::shared_ptr<const engine::ui::Sprite>> characters;      // by cat id
    std::vector<std::shared_ptr<const engine::ui::Sprite>> characterHands;  // by cat id
    Items coin, item, interior, stamp, frame, nTicket;

    // The record of a reward kind (TN::Data::PresentItemType); nullptr for another value.
    const Items* ForType(int type) const;
    // From the asset's JSON: sprites by key from the shipped pictures; nullopt for text that is no such record.
    static std::optional<LoginBonusItems> Parse(std::string_view json);
};

class LoginBonusAppearance : public engine::Component {
public:
    using MessageRows = std::vector<LoginBonusMessagesMasterData>;
    using Bonus = TN::Network::LoginResponseBody::LoginBonus::Bonus;
    using Info = TN::Network::LoginResponseBody::LoginBonus::Info;

    enum class BonusType { First = 0, Normal = 1, Event = 2 };

    static constexpr const char* ItemsAddress = "LoginBonusItems";
    static constexpr double kLoadWaitSeconds = 10;  // an asset that does not come by then is left out

    /* SET BY THE SCENE */
    engine::Ref<AdjustItemName> adjustItemName;
    engine::Ref<engine::SceneObject> directingSkipButton;  // the advance control
    engine::Ref<engine::SceneObject> messageSkipButton;
    engine::Ref<engine::ui::Text> messageText;
    engine::Ref<engine::ui::Image> characterImage;
    engine::Ref<engine::ui::Image> characterHandImage;
    engine::Ref<engine::ui::Image> rewardImage;
    engine::Ref<engine::ui::Text> rewardNumText;
    engine::Ref<engine::ui::Text> rewardNameText;
    engine::Ref<engine::ui::Image> nextRewardImage;
    engine::Ref<engine::ui::Text> nextRewardNumText;
    engine::Ref<engine::ui::Image> plusIconImage;
    engine::Ref<engine::ui::Image> titleTelopImage;
    std::shared_ptr<const engine::ui::Sprite> loginbonusTitleTelop;
    engine::Ref<engine::Animator> loginBonusAnimator;
    engine::Ref<engine::Animator> touchIconAnimator;
    float textPlaybackSpeed = 0.5f;  // seconds after each typed character
    std::string voicePath = "Assets/Sounds/VOICE/";
    std::array<std::optional<SoundInfo>, 5> messageSounds;  // typing sound by cat id
    std::optional<SoundInfo> textChangeSE;
    std::optional<SoundInfo> rewardChangeSE;

    /* CALLED BY THE SCENE */
    engine::Task<void> InitialSetting(MessageRows items);
    engine::Task<void> GetVoiceDatas(MessageRows items, TN::Network::LoginResponseBody::LoginBonus loginBonus);
    engine::Task<void> CurrentBonusAnimation(MessageRows items, Bonus bonus, BonusType type);
    engine::Task<void> NextBonusAnimation(Bonus bonus);

    /* CALLED BY THE CONTROLS */
    void SkipBonusDirecting();
    void SkipMessage();

    /* STATE */
    int CharacterId() const { return characterId; }
    bool IsTyping() const { return messageFlag; }
    const std::shared_ptr<const LoginBonusItems>& Items() const { return loginBonusItems; }
    const std::optional<SoundInfo>& Voice(BonusType type) const;

    // The message row of a bonus: the first row whose Id is its messageId.
    static const LoginBonusMessagesMasterData* MessageRow(const MessageRows& rows, const Bonus& bonus);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int SetCharacterImage(const MessageRows& rows, const Bonus& bonus);
    void SetLoginBonusAppearance(const std::vector<Info>& rewards, size_t index, engine::ui::Image* image,
                                 engine::ui::Text* countText, engine::ui::Text* nameText);
    void SetTitleTelop();
    void PlayVoice(BonusType type);
    void PlaySound(const std::optional<SoundInfo>& sound);
    engine::Task<void> TextDisplay(std::string message, int catId);
    engine::Task<void> WaitForOrSkipAnimation(int stateHash, int layer, bool flag, std::string what);
    engine::Task<void> WaitForState(int stateHash, int layer, std::string what);
    engine::Task<void> WaitForTap();
    void Show(const engine::Ref<engine::SceneObject>& control, bool shown);
    void SetEntry(bool on);

    std::shared_ptr<const LoginBonusItems> loginBonusItems;
    int enterId = 0, speakId = 0, bonusId = 0, nextBonusId = 0, baseSkipId = 0, balloonSkipId = 0;
    int enterIdleHash = 0, balloonIdleHash = 0, balloonOffHash = 0, bonusIdleHash = 0, bonusOffHash = 0;
    int nextBonusIdleHash = 0, nextBonusOffHash = 0, touchEntryId = 0;
    size_t num = 0;
    bool skipFlag = false;
    int characterId = -1;
    size_t messageCount = 0;
    bool messageFlag = false;
    std::string typedMessage_;
    std::optional<engine::CancellationSource> messageSkip_;  // ends the pause of the typing
    std::optional<SoundInfo> firstVoice, normalVoice, eventVoice;
};

class LoginBonus : public engine::Component {
public:
    static constexpr double kTableWaitSeconds = 30;

    /* SET BY THE SCENE */
    engine::Ref<LoginBonusAppearance> loginBonusAppearance;
    engine::Ref<engine::ui::Canvas> canvas;
    engine::audio::AudioClipPtr bgm;

    bool IsDone() const { return done_; }

protected:
    void Start() override;

private:
    engine::Task<void> Sequence();
    bool done_ = false;
};
