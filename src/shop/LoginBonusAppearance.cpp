/*
 * Plays the steps of the login bonus screen by setting animator parameters and waiting for the
 * states they lead to. InitialSetting and GetVoiceDatas load the art and voices first; then
 * CurrentBonusAnimation shows a kind's message and today's rewards, and NextBonusAnimation its
 * next one. Two flags link the buttons to the running coroutines: skipFlag is both the skip of the
 * opening and the tap that moves on, and messageFlag runs the typing. The steps share these flags
 * and one animator, so they must run one after the other.
 */
#include "shop/LoginBonusAppearance.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "master/InteriorItemMaster.h"
#include "savedata/UserData.h"
#include "ui/AdjustItemName.h"
#include "ui/audio/AudioManager.h"

namespace {

using engine::Animator;

// Null before there is a hub with player data. The pointer leads into that data, so it is fetched
// when needed and not kept.
const TN::Data::GameStateInfo* State()
{
    auto* hub = Common::Instance();
    auto* data = hub ? hub->UserData() : nullptr;
    return data ? &data->StateInfo : nullptr;
}

::AudioManager* Audio()
{
    auto* hub = Common::Instance();
    return hub ? hub->AudioManager() : nullptr;
}

// The record of a kind when that kind exists (a record with rewards today).
const LoginBonusAppearance::Bonus* Existing(const std::optional<LoginBonusAppearance::Bonus>& bonus)
{
    // Points into the optional passed in, so it is valid only as long as that record is.
    return bonus && !bonus->cur.empty() ? &*bonus : nullptr;
}

void ShowSprite(engine::ui::Image* image, std::shared_ptr<const engine::ui::Sprite> sprite)
{
    if (!image) return;
    // Tested before the next line moves the sprite away; after the move the pointer would be null
    // and the image would be hidden.
    image->SetEnabled(sprite != nullptr);  // no picture: nothing drawn rather than a plain square
    image->SetSprite(std::move(sprite));
}

}  // namespace

/* ------------------------------------------------------------ waking */

void LoginBonusAppearance::Awake()
{
    // Bare names are animator parameters; the ones with a layer name are full state paths. A state
    // hash has to be awaited on its own layer: 0 for Base, 2 for Balloon, 3 for Bonus and 4 for
    // NextBonus.
    enterId = Animator::StringToHash("Enter");
    speakId = Animator::StringToHash("Speak");
    bonusId = Animator::StringToHash("Bonus");
    nextBonusId = Animator::StringToHash("NextBonus");
    baseSkipId = Animator::StringToHash("BaseSkip");
    balloonSkipId = Animator::StringToHash("BalloonSkip");
    enterIdleHash = Animator::StringToHash("Base Layer.Idle");
    balloonIdleHash = Animator::StringToHash("Balloon Layer.Idle");
    balloonOffHash = Animator::StringToHash("Balloon Layer.Off");
    bonusIdleHash = Animator::StringToHash("Bonus Layer.Idle");
    bonusOffHash = Animator::StringToHash("Bonus Layer.Off");
    nextBonusIdleHash = Animator::StringToHash("NextBonus Layer.Idle");
    nextBonusOffHash = Animator::StringToHash("NextBonus Layer.Off");
    touchEntryId = Animator::StringToHash("Entry");
    // The voices start without a clip, so a kind whose voice is not loaded stays silent in
    // PlayVoice.
    for (SoundInfo* voice : {&firstVoice, &normalVoice, &eventVoice})
        *voice = SoundInfo(nullptr, SoundInfo::AudioSourceType::AudioSourceName_VoiceMenu);
}

void LoginBonusAppearance::OnDestroy()
{
    if (loginBonusItems) loginBonusItems->Release();
    // Each loaded voice has its own asset set, kept until now because the clips are played long
    // after loading.
    for (auto& set : voiceAssets_) set.Release();
    voiceAssets_.clear();
}

/* ------------------------------------------------------------ preparing */

engine::Task<void> LoginBonusAppearance::InitialSetting(MessageRows rows)
{
    // Loaded before the character is set, because SetCharacterImage takes its sprites from
    // loginBonusItems.
    loginBonusItems = co_await LoadLoginBonusItems(kLoginBonusItemsAddress);
    if (const auto* state = State()) {
        const auto& bonus = state->LoginBonus;
        // The first kind with rewards today picks the cat for the whole screen; the later kinds
        // keep its picture and typing sound. With a normal and an event bonus, the normal one's
        // message decides.
        for (const auto* kind : {&bonus.first, &bonus.normal, &bonus.event})
            if (const Bonus* b = Existing(*kind)) {
                characterId = SetCharacterImage(rows, *b);
                break;
            }
    }
    if (auto* text = messageText.Get()) text->SetText("");
    if (auto* plus = plusIconImage.Get()) plus->Owner()->SetActive(false);
    Show(directingSkipButton, false);
    Show(messageSkipButton, false);
}

engine::Task<void> LoginBonusAppearance::GetVoiceDatas(MessageRows rows, LoginBonus loginBonus)
{
    // The table points into the loginBonus parameter. That is a copy held by the coroutine, so the
    // pointers stay valid across the loads below.
    const std::pair<const std::optional<Bonus>*, SoundInfo*> kinds[] = {
        {&loginBonus.first, &firstVoice}, {&loginBonus.normal, &normalVoice}, {&loginBonus.event, &eventVoice}};
    for (const auto& [kind, voice] : kinds) {
        const Bonus* bonus = Existing(*kind);
        const auto* row = bonus ? FindMessage(rows, *bonus) : nullptr;
        // No rewards today or no message row: the kind keeps the empty voice from Awake.
        if (!row) continue;
        auto clip = co_await LoadLoginBonusVoice(voicePath + row->voice_id);
        *voice = SoundInfo(std::move(clip), SoundInfo::AudioSourceType::AudioSourceName_VoiceMenu);
    }
}

engine::Task<std::shared_ptr<LoginBonusItems>> LoginBonusAppearance::LoadLoginBonusItems(std::string address)
{
    std::string error;
    auto items = co_await LoginBonusItems::Load(address, &error);
    // A load error is logged and not passed on; the callers check for null art and show the texts
    // without it.
    if (!error.empty()) engine::Log::Warning("ログインボーナスの絵: {}", error);
    co_return items;
}

engine::Task<engine::audio::AudioClipPtr> LoginBonusAppearance::LoadLoginBonusVoice(std::string address)
{
    TrainingAssets::AssetSet set;
    engine::audio::AudioClipPtr clip;
    set.Clip(address, &clip);
    std::string error;
    if (!co_await set.Wait(&error)) engine::Log::Warning("ログインボーナスの声: {}", error);
    // The set is stored even when the load failed, so OnDestroy releases it in either case.
    voiceAssets_.push_back(std::move(set));
    co_return clip;
}

/* ------------------------------------------------------------ the parts */

const LoginBonusMessagesMasterData* LoginBonusAppearance::FindMessage(const MessageRows& rows, const Bonus& bonus)
{
    // A negative id is refused before the cast below, which would turn -1 into 4294967295. The
    // returned row lies inside rows and must not outlive it.
    if (!rows || bonus.messageId < 0) return nullptr;
    for (const auto& row : *rows)
        if (row.Id() == static_cast<std::uint32_t>(bonus.messageId)) return &row;
    return nullptr;
}

int LoginBonusAppearance::SetCharacterImage(const MessageRows& rows, const Bonus& bonus)
{
    const auto* row = FindMessage(rows, bonus);
    // Without a row the pictures stay as they are, and -1 tells PlayMessageSound to play nothing.
    if (!row) return -1;
    const int cat = row->cat_id;
    const auto* items = loginBonusItems.get();
    ShowSprite(characterImage.Get(), items ? items->Character(cat) : nullptr);
    ShowSprite(characterHandImage.Get(), items ? items->CharacterHand(cat) : nullptr);
    return cat;
}

std::string LoginBonusAppearance::SetMessageText(const MessageRows& rows, const Bonus& bonus)
{
    const auto* row = FindMessage(rows, bonus);
    return row ? row->text : std::string();
}

void LoginBonusAppearance::SetLoginBonusAppearance(const LoginBonusItems* items, const std::vector<Info>& rewards,
                                                   size_t index, engine::ui::Image* image, engine::ui::Text* numText,
                                                   engine::ui::Text* nameText)
{
    if (index >= rewards.size()) return;
    const Info& reward = rewards[index];
    // Without the art the panel still tells the count (and an interior's name).
    static const LoginBonusItems::Items kNoArt;
    // With art loaded, the art decides which reward types are known. Without it, a known type gets
    // the blank record, so the count can still be written.
    const auto* record = items ? items->ForType(static_cast<int>(reward.type))
                               : LoginBonusItems::IsRewardType(static_cast<int>(reward.type)) ? &kNoArt : nullptr;
    if (!record) return;  // a kind the art does not know: the panel stays as it was
    // Writes the kind's general name first; for an interior item the code below replaces it with
    // the item's own name if the table has it.
    SetAppearance(*record, rewards, index, image, numText, nameText);
    if (reward.type != TN::Data::PresentItemType::Interior || !nameText) return;
    // An interior item shows its own name; one the table lacks keeps the kind's name.
    auto row = reward.itemId >= 0 ? InteriorItemMaster::Instance().FindItem(static_cast<std::uint32_t>(reward.itemId))
                                  : std::nullopt;
    if (!row) {
        engine::Log::Warning("ログインボーナスのインテリア {} がマスターにありません", reward.itemId);
        return;
    }
    if (auto* fit = adjustItemName.Get()) fit->OptimizeAndDisplay(row->Name, *nameText, true);
    else nameText->SetText(row->Name);
}

void LoginBonusAppearance::SetAppearance(const LoginBonusItems::Items& record, const std::vector<Info>& rewards,
                                         size_t index, engine::ui::Image* image, engine::ui::Text* numText,
                                         engine::ui::Text* nameText)
{
    if (index >= rewards.size()) return;
    const Info& reward = rewards[index];
    if (image && record.rewardImage) ShowSprite(image, record.rewardImage);
    // A count of 3 reads "×3"; a count of 0 or less writes nothing.
    if (numText && reward.num > 0) numText->SetText("×" + std::to_string(reward.num));
    if (nameText && !record.name.empty()) {
        if (auto* fit = adjustItemName.Get()) fit->OptimizeAndDisplay(record.name, *nameText, true);
        else nameText->SetText(record.name);
    }
}

void LoginBonusAppearance::SetTitleTelop()
{
    if (auto* telop = titleTelopImage.Get()) ShowSprite(telop, loginbonusTitleTelop);
}

const SoundInfo& LoginBonusAppearance::Voice(BonusType type) const
{
    // Whatever is neither First nor Normal gets the event voice.
    return type == BonusType::First ? firstVoice : type == BonusType::Normal ? normalVoice : eventVoice;
}

void LoginBonusAppearance::PlayVoice(BonusType type)
{
    const SoundInfo& voice = Voice(type);
    if (voice.clip) Play(voice);
}

/* ------------------------------------------------------------ typing */

engine::Task<void> LoginBonusAppearance::TextDisplay(std::string message, int catId)
{
    auto* text = messageText.Get();
    // True while the text is being typed. SkipMessage clears it from outside, which ends both the
    // current delay and the loop.
    messageFlag = true;
    messageCount = 0;
    if (text) text->SetText("");
    // Counted in characters, so a character is never shown in halves.
    const size_t length = engine::CodePointCount(message);
    if (length == 0) {  // nothing to type
        messageFlag = false;
        co_return;
    }
    while (messageFlag) {
        ++messageCount;
        if (auto* t = messageText.Get()) t->SetText(std::string(engine::CodePointPrefix(message, messageCount)));
        PlayMessageSound(catId);
        co_await DelaySkippable(textPlaybackSpeed * 1000.0, [this] { return !messageFlag; });
        // Stops one character early because the full message is set after the loop. For three
        // characters, the loop shows one, then two, and 2 + 1 >= 3 ends it; the last step shows
        // all three. A skip takes the same way out, so the whole message is shown then too.
        if (messageCount + 1 >= length) messageFlag = false;
    }
    if (auto* t = messageText.Get()) t->SetText(message);
    PlayMessageSound(catId);
}

engine::Task<void> LoginBonusAppearance::DelaySkippable(double milliseconds, std::function<bool()> condition)
{
    // The end time is fixed once, in scaled time: at a time scale of 0 only the condition can end
    // the wait. A textPlaybackSpeed of 0.05 arrives as 50 milliseconds and becomes 0.05 seconds
    // again here.
    const double end = engine::Now(engine::DelayType::Scaled) + milliseconds / 1000.0;
    auto wait = engine::WaitUntil([end, condition = std::move(condition)] {
        return (condition && condition()) || engine::Now(engine::DelayType::Scaled) >= end;
    });
    co_await wait;
}

void LoginBonusAppearance::SkipMessage() { messageFlag = false; }

/* ------------------------------------------------------------ one bonus kind */

engine::Task<void> LoginBonusAppearance::CurrentBonusAnimation(MessageRows rows, Bonus bonus, BonusType type)
{
    skipFlag = false;
    num = 0;
    if (auto* plus = plusIconImage.Get()) plus->Owner()->SetActive(false);
    SetEntry(false);

    // The kind before is still on screen: it closes first.
    if (GetBool(speakId) || GetBool(bonusId) || GetBool(nextBonusId)) {
        if (auto* audio = Audio()) audio->StopAll(AudioManager::AudioSourceName_SeMenu);
        // All three are lowered before the first wait, so the layers close side by side and not
        // one after another. The waits then make sure the old panels are off before their contents
        // change.
        SetBool(speakId, false);
        SetBool(bonusId, false);
        SetBool(nextBonusId, false);
        co_await WaitForState(balloonOffHash, 2);
        co_await WaitForState(bonusOffHash, 3);
        co_await WaitForState(nextBonusOffHash, 4);
    }

    if (auto* text = messageText.Get()) text->SetText("");
    // The first reward is filled in while its panel is still closed; the loop below therefore
    // changes the contents only from the second reward on.
    SetLoginBonusAppearance(loginBonusItems.get(), bonus.cur, 0, rewardImage.Get(), rewardNumText.Get(),
                            rewardNameText.Get());
    SetTitleTelop();

    Show(directingSkipButton, true);
    SetTrigger(enterId);
    // skipFlag is passed by value, so this looks at a tap made before the call. A tap during this
    // wait makes the balloon wait below return at once.
    co_await WaitForOrSkipAnimation(enterIdleHash, 0, skipFlag);

    PlayVoice(type);
    SetBool(speakId, true);
    co_await WaitForOrSkipAnimation(balloonIdleHash, 2, skipFlag);

    // A tap that skipped the opening is used up here. The message gets its own button, so skipping
    // the typing does not also skip a reward.
    skipFlag = false;
    Show(directingSkipButton, false);
    Show(messageSkipButton, true);
    co_await TextDisplay(SetMessageText(rows, bonus), characterId);
    Show(messageSkipButton, false);
    Show(directingSkipButton, true);

    const size_t count = bonus.cur.size();
    // Each reward waits for its own tap. With two rewards and no next ones, the first tap plays
    // the change sound, closes the panel and opens it with the second; the second tap plays both
    // sounds, pauses and ends.
    for (num = 0; num < count; ++num) {
        const bool last = num + 1 == count;
        if (num > 0) {
            SetBool(bonusId, false);
            co_await WaitForState(bonusOffHash, 3);
            SetLoginBonusAppearance(loginBonusItems.get(), bonus.cur, num, rewardImage.Get(), rewardNumText.Get(),
                                    rewardNameText.Get());
            Show(directingSkipButton, true);
        }
        SetBool(bonusId, true);
        co_await WaitForState(bonusIdleHash, 3);
        // Cleared once the panel stands open, so a tap made during its opening does not count as
        // the tap that leaves it.
        skipFlag = false;
        // The touch icon appears when this is the last thing the kind shows. If there are next
        // rewards, NextBonusAnimation turns it on.
        if (last && bonus.next.empty()) SetEntry(true);
        co_await WaitForSkip();
        Play(rewardChangeSE);
        if (last && bonus.next.empty()) {
            Play(textChangeSE);
            co_await engine::Delay(kClosingPauseMs);
            SetEntry(false);
        }
        Show(directingSkipButton, false);
        skipFlag = false;
    }
    Show(directingSkipButton, false);
}

engine::Task<void> LoginBonusAppearance::NextBonusAnimation(Bonus bonus)
{
    skipFlag = false;
    // Just the first next reward has a panel, and it has no name text, hence the nullptr.
    SetLoginBonusAppearance(loginBonusItems.get(), bonus.next, 0, nextRewardImage.Get(), nextRewardNumText.Get(),
                            nullptr);
    Show(directingSkipButton, true);
    SetBool(nextBonusId, true);
    co_await WaitForState(nextBonusIdleHash, 4);
    // Stands for the rewards that are not shown: one next reward has no plus, two or more do.
    if (auto* plus = plusIconImage.Get()) plus->Owner()->SetActive(bonus.next.size() > 1);
    skipFlag = false;
    SetEntry(true);
    co_await WaitForSkip();
    Play(textChangeSE);
    co_await engine::Delay(kClosingPauseMs);
    Show(directingSkipButton, false);
    skipFlag = false;
}

void LoginBonusAppearance::SkipBonusDirecting()
{
    // Besides the flag, this drives the animator ahead: the balloon is raised here already, and
    // CurrentBonusAnimation sets the same parameter again without harm.
    skipFlag = true;
    SetTrigger(enterId);
    SetTrigger(baseSkipId);
    SetBool(speakId, true);
    SetTrigger(balloonSkipId);
}

/* ------------------------------------------------------------ waits */

engine::Task<void> LoginBonusAppearance::WaitForOrSkipAnimation(int stateHash, int layer, bool flag)
{
    if (flag) co_return;
    co_await WaitForState(stateHash, layer);
}

engine::Task<void> LoginBonusAppearance::WaitForState(int stateHash, int layer)
{
    auto* animator = loginBonusAnimator.Get();
    // Without an animator the wait ends at once, so the texts and taps still run through. With
    // one, it is bounded by kStateWaitSeconds and a state that is not reached cannot hold the
    // screen for good.
    if (!animator) co_return;
    auto reached = engine::WaitForState(engine::Ref<Animator>(animator), stateHash, engine::kStateWaitSeconds,
                                        "ログインボーナスの演出", layer);
    co_await reached;
}

engine::Task<void> LoginBonusAppearance::WaitForSkip()
{
    // The player's tap: as long as the player takes.
    waitingForTap_ = true;
    // Has no time limit. The caller clears skipFlag beforehand; a flag left over from an earlier
    // tap would end this wait immediately.
    auto tapped = engine::WaitUntil([this] { return skipFlag; });
    co_await tapped;
    waitingForTap_ = false;
}

/* ------------------------------------------------------------ small helpers */

void LoginBonusAppearance::Show(const engine::Ref<engine::ui::Button>& control, bool shown)
{
    if (auto* button = control.Get()) button->Owner()->SetActive(shown);
}

void LoginBonusAppearance::SetBool(int id, bool value)
{
    if (auto* animator = loginBonusAnimator.Get()) animator->SetBool(id, value);
}

void LoginBonusAppearance::SetTrigger(int id)
{
    if (auto* animator = loginBonusAnimator.Get()) animator->SetTrigger(id);
}

bool LoginBonusAppearance::GetBool(int id) const
{
    auto* animator = loginBonusAnimator.Get();
    // False without an animator, so CurrentBonusAnimation then skips the closing of a previous
    // kind.
    return animator && animator->GetBool(id);
}

void LoginBonusAppearance::SetEntry(bool on)
{
    // Written only on a change, so repeated calls with the same value leave the touch icon's
    // animator alone.
    if (auto* animator = touchIconAnimator.Get(); animator && animator->GetBool(touchEntryId) != on)
        animator->SetBool(touchEntryId, on);
}

void LoginBonusAppearance::Play(const SoundInfo& sound)
{
    if (auto* audio = Audio(); audio && sound.clip) audio->Play(sound, -1);
}

void LoginBonusAppearance::PlayMessageSound(int catId)
{
    // The range check also catches the -1 that stands for no cat.
    if (catId >= 0 && catId < static_cast<int>(messageSounds.size())) Play(messageSounds[static_cast<size_t>(catId)]);
}
