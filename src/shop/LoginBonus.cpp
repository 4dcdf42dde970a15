#include "shop/LoginBonus.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "frame/Common.h"
#include "master/InteriorItemMaster.h"
#include "savedata/UserData.h"
#include "ui/AdjustItemName.h"
#include "ui/TopScreenLayer.h"
#include "ui/audio/AudioManager.h"

namespace {

using TN::Data::PresentItemType;
using Bonus = LoginBonusAppearance::Bonus;

AudioManager* Audio()
{
    auto* hub = Common::Instance();
    return hub ? hub->AudioManager() : nullptr;
}

// Loads one asset by key and waits for it, bounded: nullptr when it fails or does not come.
template <typename T>
engine::Task<typename engine::assets::detail::AssetOf<T>::Ptr> LoadBounded(std::string key, double seconds)
{
    auto& store = engine::assets::AssetStore::Shared();
    auto handle = store.LoadAssetAsync<T>(key);
    auto done = engine::WaitUntil([handle] { return handle.IsDone(); },
                                  engine::WaitBound(seconds, engine::DelayType::Unscaled, key));
    co_await done;
    auto result = handle.IsDone() && handle.Status() == engine::assets::OperationStatus::Succeeded ? handle.Result()
                                                                                                  : nullptr;
    if (!result) engine::Log::Warning("ログインボーナス: {} を読めません", key);
    store.Release(handle);
    co_return result;
}

}  // namespace

/* ------------------------------------------------------------ the art */

const LoginBonusItems::Items* LoginBonusItems::ForType(int type) const
{
    switch (static_cast<PresentItemType>(type)) {
    case PresentItemType::Coin: return &coin;
    case PresentItemType::Item: return &item;
    case PresentItemType::Interior: return &interior;
    case PresentItemType::Stamp: return &stamp;
    case PresentItemType::Frame: return &frame;
    case PresentItemType::NTicket: return &nTicket;
    }
    return nullptr;
}

std::optional<LoginBonusItems> LoginBonusItems::Parse(std::string_view json)
{
    auto j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    auto sprite = [](const nlohmann::json& key) {
        return key.is_string() ? engine::assets::ShippedSprite(key.get<std::string>()) : nullptr;
    };
    auto sprites = [&](const char* field) {
        std::vector<std::shared_ptr<const engine::ui::Sprite>> out;
        if (auto it = j.find(field); it != j.end() && it->is_array())
            for (const auto& key : *it) out.push_back(sprite(key));
        return out;
    };
    auto items = [&](const char* field) {
        Items out;
        if (auto it = j.find(field); it != j.end() && it->is_object()) {
            out.name = it->value("name", std::string());
            out.rewardImage = sprite(it->value("rewardImage", nlohmann::json()));
            out.nextRewardImage = sprite(it->value("nextRewardImage", nlohmann::json()));
        }
        return out;
    };
    LoginBonusItems art;
    art.characters = sprites("characters");
    art.characterHands = sprites("characterHands");
    art.coin = items("coin");
    art.item = items("item");
    art.interior = items("interior");
    art.stamp = items("stamp");
    art.frame = items("frame");
    art.nTicket = items("nTicket");
    return art;
}

/* ------------------------------------------------------------ the presentation */

void LoginBonusAppearance::Awake()
{
    using engine::Animator;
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
    firstVoice = normalVoice = eventVoice = SoundInfo{};
}

void LoginBonusAppearance::OnDestroy()
{
    loginBonusItems.reset();
    firstVoice = normalVoice = eventVoice = std::nullopt;
}

const std::optional<SoundInfo>& LoginBonusAppearance::Voice(BonusType type) const
{
    return type == BonusType::First ? firstVoice : type == BonusType::Normal ? normalVoice : eventVoice;
}

const LoginBonusMessagesMasterData* LoginBonusAppearance::MessageRow(const MessageRows& rows, const Bonus& bonus)
{
    if (bonus.messageId < 0) return nullptr;
    for (const auto& row : rows)
        if (row.Id() == static_cast<std::uint32_t>(bonus.messageId)) return &row;
    return nullptr;
}

int LoginBonusAppearance::SetCharacterImage(const MessageRows& rows, const Bonus& bonus)
{
    auto* row = MessageRow(rows, bonus);
    if (!row) return -1;
    const size_t cat = row->cat_id;
    if (loginBonusItems) {
        auto pick = [cat](const auto& sprites) { return cat < sprites.size() ? sprites[cat] : nullptr; };
        if (auto* image = characterImage.Get()) image->SetSprite(pick(loginBonusItems->characters));
        if (auto* image = characterHandImage.Get()) image->SetSprite(pick(loginBonusItems->characterHands));
    }
    return row->cat_id;
}

engine::Task<void> LoginBonusAppearance::InitialSetting(MessageRows items)
{
    engine::Ref<LoginBonusAppearance> self(this);
    auto loading = LoadBounded<engine::assets::TextAsset>(ItemsAddress, kLoadWaitSeconds);
    auto text = co_await loading;
    if (!self) co_return;
    if (text)
        if (auto art = LoginBonusItems::Parse(text->text)) loginBonusItems = std::make_shared<const LoginBonusItems>(*art);
    auto* hub = Common::Instance();
    auto* data = hub ? hub->UserData() : nullptr;
    if (data) {
        const auto& bonus = data->StateInfo.LoginBonus;
        const std::optional<Bonus>* kinds[] = {&bonus.first, &bonus.normal, &bonus.event};
        for (auto* kind : kinds)
            if (*kind && !(*kind)->cur.empty()) {
                characterId = SetCharacterImage(items, **kind);
                break;
            }
    }
    if (auto* t = messageText.Get()) t->SetText("");
    if (auto* plus = plusIconImage.Get()) plus->Owner()->SetActive(false);
    Show(directingSkipButton, false);
    Show(messageSkipButton, false);
}

engine::Task<void> LoginBonusAppearance::GetVoiceDatas(MessageRows items, TN::Network::LoginResponseBody::LoginBonus loginBonus)
{
    engine::Ref<LoginBonusAppearance> self(this);
    struct Kind {
        const std::optional<Bonus>* bonus;
        std::optional<SoundInfo>* voice;
    };
    const Kind kinds[] = {{&loginBonus.first, &firstVoice}, {&loginBonus.normal, &normalVoice},
                          {&loginBonus.event, &eventVoice}};
    for (const auto& k : kinds) {
        if (!*k.bonus || (*k.bonus)->cur.empty()) continue;
        auto* row = MessageRow(items, **k.bonus);
        if (!row || row->voice_id.empty()) continue;
        auto loading = LoadBounded<engine::audio::AudioClip>(voicePath + row->voice_id, kLoadWaitSeconds);
        auto clip = co_await loading;
        if (!self) co_return;
        SoundInfo voice;
        voice.clip = clip;
        voice.sourceType = SoundInfo::AudioSourceType::AudioSourceName_VoiceMenu;
        *k.voice = voice;
    }
}

void LoginBonusAppearance::PlaySound(const std::optional<SoundInfo>& sound)
{
    if (auto* audio = Audio(); audio && sound && sound->clip) audio->Play(*sound, -1);
}

void LoginBonusAppearance::PlayVoice(BonusType type) { PlaySound(Voice(type)); }

void LoginBonusAppearance::SetTitleTelop()
{
    if (auto* image = titleTelopImage.Get()) image->SetSprite(loginbonusTitleTelop);
}

void LoginBonusAppearance::SetLoginBonusAppearance(const std::vector<Info>& rewards, size_t index,
                                                   engine::ui::Image* image, engine::ui::Text* countText,
                                                   engine::ui::Text* nameText)
{
    if (index >= rewards.size() || !loginBonusItems) return;
    const Info& reward = rewards[index];
    const auto* record = loginBonusItems->ForType(static_cast<int>(reward.type));
    if (!record) return;  // a kind of reward the art does not know leaves the panel as it was
    auto* fitter = adjustItemName.Get();
    auto showName = [&](const std::string& name) {
        if (!nameText || name.empty()) return;
        if (fitter) fitter->OptimizeAndDisplay(name, *nameText, true);
        else nameText->SetText(name);
    };
    if (image && record->rewardImage) image->SetSprite(record->rewardImage);
    if (countText && reward.num > 0) countText->SetText("×" + std::to_string(reward.num));
    showName(record->name);
    if (reward.type == PresentItemType::Interior && nameText) {
        auto& table = InteriorItemMaster::Instance();
        auto row = reward.itemId >= 0 && table.Items ? table.FindItem(static_cast<std::uint32_t>(reward.itemId)) : std::nullopt;
        if (row) showName(row->Name);
    }
}

void LoginBonusAppearance::Show(const engine::Ref<engine::SceneObject>& control, bool shown)
{
    if (auto* c = control.Get()) c->SetActive(shown);
}

void LoginBonusAppearance::SetEntry(bool on)
{
    if (auto* icon = touchIconAnimator.Get()) icon->SetBool("Entry", on);
}

engine::Task<void> LoginBonusAppearance::WaitForState(int stateHash, int layer, std::string what)
{
    auto wait = engine::WaitForState(loginBonusAnimator, stateHash, engine::kStateWaitSeconds, std::move(what), layer);
    co_await wait;
}

engine::Task<void> LoginBonusAppearance::WaitForOrSkipAnimation(int stateHash, int layer, bool flag, std::string what)
{
    if (flag) co_return;
    auto wait = WaitForState(stateHash, layer, std::move(what));
    co_await wait;
}

engine::Task<void> LoginBonusAppearance::WaitForTap()
{
    engine::Ref<LoginBonusAppearance> self(this);
    // The player's tap: no bound.
    auto tapped = engine::WaitUntil([self] { return !self || self->skipFlag; });
    co_await tapped;
}

engine::Task<void> LoginBonusAppearance::TextDisplay(std::string message, int catId)
{
    engine::Ref<LoginBonusAppearance> self(this);
    const std::optional<SoundInfo> none;
    const auto& sound = catId >= 0 && catId < static_cast<int>(messageSounds.size())
                            ? messageSounds[static_cast<size_t>(catId)]
                            : none;
    auto show = [this](size_t n) {
        if (auto* t = messageText.Get()) t->SetText(std::string(engine::CodePointPrefix(typedMessage_, n)));
    };
    typedMessage_ = std::move(message);
    messageCount = 0;
    show(0);
    const size_t length = engine::CodePointCount(typedMessage_);
    // An empty message types nothing.
    if (length == 0) co_return;
    messageFlag = true;
    while (messageFlag) {
        show(++messageCount);
        PlaySound(sound);
        // The pause after the character, or until the skip control's tap.
        messageSkip_.emplace();
        try {
            auto pause = engine::Delay(textPlaybackSpeed * 1000.0, engine::DelayType::Scaled, messageSkip_->Token());
            co_await pause;
        } catch (const engine::OperationCanceled&) {
        }
        if (!self) co_return;
        if (messageCount + 1 >= length) messageFlag = false;
    }
    show(length);
    PlaySound(sound);
}

engine::Task<void> LoginBonusAppearance::CurrentBonusAnimation(MessageRows items, Bonus bonus, BonusType type)
{
    engine::Ref<LoginBonusAppearance> self(this);
    auto* animator = loginBonusAnimator.Get();
    skipFlag = false;
    num = 0;
    if (auto* plus = plusIconImage.Get()) plus->Owner()->SetActive(false);
    if (auto* icon = touchIconAnimator.Get(); icon && icon->GetBool("Entry")) icon->SetBool("Entry", false);
    if (animator && (animator->GetBool("Speak") || animator->GetBool("Bonus") || animator->GetBool("NextBonus"))) {
        if (auto* audio = Audio()) audio->StopAll(AudioManager::AudioSourceName_SeMenu);
        animator->SetBool(speakId, false);
        animator->SetBool(bonusId, false);
        animator->SetBool(nextBonusId, false);
        auto balloon = WaitForState(balloonOffHash, 2, "the login bonus balloon closing");
        co_await balloon;
        auto panel = WaitForState(bonusOffHash, 3, "the login bonus reward panel closing");
        co_await panel;
        auto next = WaitForState(nextBonusOffHash, 4, "the login bonus next panel closing");
        co_await next;
        if (!self) co_return;
    }
    if (auto* t = messageText.Get()) t->SetText("");
    SetLoginBonusAppearance(bonus.cur, 0, rewardImage.Get(), rewardNumText.Get(), rewardNameText.Get());
    SetTitleTelop();

    Show(directingSkipButton, true);
    if (animator) animator->SetTrigger(enterId);
    auto entered = WaitForOrSkipAnimation(enterIdleHash, 0, skipFlag, "the login bonus entrance");
    co_await entered;
    if (!self) co_return;
    PlayVoice(type);
    if (animator) animator->SetBool(speakId, true);
    auto balloon = WaitForOrSkipAnimation(balloonIdleHash, 2, skipFlag, "the login bonus balloon");
    co_await balloon;
    if (!self) co_return;

    skipFlag = false;
    Show(directingSkipButton, false);
    Show(messageSkipButton, true);
    auto* row = MessageRow(items, bonus);
    auto typing = TextDisplay(row ? row->text : std::string(), characterId);
    co_await typing;
    if (!self) co_return;
    Show(messageSkipButton, false);
    Show(directingSkipButton, true);

    const bool noNext = bonus.next.empty();
    for (num = 0; num < bonus.cur.size(); ++num) {
        const bool last = num + 1 == bonus.cur.size();
        if (num > 0) {
            if (animator) animator->SetBool(bonusId, false);
            auto closed = WaitForState(bonusOffHash, 3, "the login bonus reward panel closing");
            co_await closed;
            if (!self) co_return;
            SetLoginBonusAppearance(bonus.cur, num, rewardImage.Get(), rewardNumText.Get(), rewardNameText.Get());
            Show(directingSkipButton, true);
        }
        if (animator) animator->SetBool(bonusId, true);
        auto opened = WaitForState(bonusIdleHash, 3, "the login bonus reward panel");
        co_await opened;
        if (!self) co_return;
        skipFlag = false;
        if (last && noNext) SetEntry(true);
        auto tap = WaitForTap();
        co_await tap;
        if (!self) co_return;
        PlaySound(rewardChangeSE);
        if (last && noNext) {
            PlaySound(textChangeSE);
            auto pause = engine::Delay(200);
            co_await pause;
            if (!self) co_return;
            SetEntry(false);
        }
        Show(directingSkipButton, false);
        skipFlag = false;
    }
    Show(directingSkipButton, false);
}

engine::Task<void> LoginBonusAppearance::NextBonusAnimation(Bonus bonus)
{
    engine::Ref<LoginBonusAppearance> self(this);
    auto* animator = loginBonusAnimator.Get();
    skipFlag = false;
    SetLoginBonusAppearance(bonus.next, 0, nextRewardImage.Get(), nextRewardNumText.Get(), nullptr);
    Show(directingSkipButton, true);
    if (animator) animator->SetBool(nextBonusId, true);
    auto opened = WaitForState(nextBonusIdleHash, 4, "the login bonus next panel");
    co_await opened;
    if (!self) co_return;
    if (auto* plus = plusIconImage.Get()) plus->Owner()->SetActive(bonus.next.size() > 1);
    skipFlag = false;
    SetEntry(true);
    auto tap = WaitForTap();
    co_await tap;
    if (!self) co_return;
    PlaySound(textChangeSE);
    auto pause = engine::Delay(200);
    co_await pause;
    if (!self) co_return;
    Show(directingSkipButton, false);
    skipFlag = false;
}

void LoginBonusAppearance::SkipMessage()
{
    messageFlag = false;
    if (messageSkip_) messageSkip_->Cancel();
}

void LoginBonusAppearance::SkipBonusDirecting()
{
    skipFlag = true;
    if (auto* animator = loginBonusAnimator.Get()) {
        animator->SetTrigger(enterId);
        animator->SetTrigger(baseSkipId);
        animator->SetBool(speakId, true);
        animator->SetTrigger(balloonSkipId);
    }
}

/* ------------------------------------------------------------ the scene */

void LoginBonus::Start() { Spawn(Sequence()); }

engine::Task<void> LoginBonus::Sequence()
{
    engine::Ref<LoginBonus> self(this);
    auto* hub = Common::Instance();
    auto block = std::make_unique<Common::TouchBlockRegion>();
    if (auto* c = canvas.Get(); c && hub) c->SetWorldCamera(hub->UICamera());
    auto ready = Common::WaitForSceneReady(false, true);
    co_await ready;
    if (!self) co_return;
    auto table = engine::WaitUntil([] { return LoginBonusMessagesMaster::Instance().Items != nullptr; },
                                   engine::WaitBound(kTableWaitSeconds, engine::DelayType::Realtime,
                                                     "the login bonus messages"));
    co_await table;
    if (!self) co_return;
    auto rows = LoginBonusMessagesMaster::Instance().Items;
    const LoginBonusAppearance::MessageRows items = rows ? *rows : LoginBonusAppearance::MessageRows{};
    auto* data = hub ? hub->UserData() : nullptr;
    const auto loginBonus = data ? data->StateInfo.LoginBonus : TN::Network::LoginResponseBody::LoginBonus{};
    engine::Ref<LoginBonusAppearance> appearance = loginBonusAppearance;
    if (appearance) {
        auto setting = appearance->InitialSetting(items);
        co_await setting;
        auto voices = appearance->GetVoiceDatas(items, loginBonus);
        co_await voices;
        if (!self) co_return;
    }
    auto* audio = hub ? hub->AudioManager() : nullptr;
    if (audio) {
        auto music = audio->PlayBgm(bgm, 0.5f);
        co_await music;
        if (!self) co_return;
    }
    if (auto* top = hub ? hub->TopScreenLayer() : nullptr)
        if (auto* fade = top->FadeInAndOut()) {
            auto fading = fade->FadeIn();
            co_await fading;
            if (!self) co_return;
        }
    block.reset();

    using Type = LoginBonusAppearance::BonusType;
    if (appearance) {
        if (loginBonus.IsFirstExists()) {
            auto first = appearance->CurrentBonusAnimation(items, *loginBonus.first, Type::First);
            co_await first;
        }
        if (loginBonus.IsNormalExists() && appearance) {
            auto normal = appearance->CurrentBonusAnimation(items, *loginBonus.normal, Type::Normal);
            co_await normal;
            if (!loginBonus.normal->next.empty() && appearance) {
                auto next = appearance->NextBonusAnimation(*loginBonus.normal);
                co_await next;
            }
        }
        if (loginBonus.IsEventExists() && appearance) {
            auto event = appearance->CurrentBonusAnimation(items, *loginBonus.event, Type::Event);
            co_await event;
            if (!loginBonus.event->next.empty() && appearance) {
                auto next = appearance->NextBonusAnimation(*loginBonus.event);
                co_await next;
            }
        }
        if (!self) co_return;
    }
    if (auto* a = Common::Instance() ? Common::Instance()->AudioManager() : nullptr) a->StopAll(AudioManager::AudioSourceName_SeMenu);
    done_ = true;
    Common::LoadScene("Home", true, true);
}
