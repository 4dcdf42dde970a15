/*
 * Plays sounds through SoundInfo, the clip lists and the button components, and checks the outcome
 * in the audio events that the fixture records. A sound's type picks its pool, and the pool's name
 * comes back as the event's source, so many checks compare lists of source names. The component
 * tests fill in public fields after AddComponent, then call the player or send a tap through the
 * input queue and run frames before they look. The event list keeps growing during a test unless
 * ClearEvents is called, so later counts include earlier plays.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/input/InputSystem.h"
#include "engine/text/DateTime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "server/Server.h"
#include "sounds/PlaceholderAudio.h"
#include "support/TempDir.h"
#include "ui/AudioFixture.h"
#include "ui/audio/CommonSoundFiles.h"
#include "ui/audio/SoundAssets.h"
#include "ui/audio/SoundInfo.h"
#include "ui/audio/SoundPlayers.h"

using engine::audio::AudioEvent;
using Type = SoundInfo::AudioSourceType;
using tn_test::Clip;

namespace {

// For tests that care only about which pool a sound reached, not about its clip or source id.
class SoundPlayersTest : public tn_test::AudioTest {
protected:
    // The pools that Play events went to, in order.
    std::vector<std::string> PlayedPools() const
    {
        std::vector<std::string> out;
        for (auto& e : EventsOf(AudioEvent::Kind::Play)) out.push_back(e.source);
        return out;
    }
};

}  // namespace

TEST_F(SoundPlayersTest, ASoundInfoPlaysOnThePoolOfItsType)
{
    // Both TypeName() and the source of the real Play event are compared with this table, so a
    // pool name that differs in either place fails.
    const std::pair<Type, std::string> types[] = {
        {Type::AudioSourceName_BgmMenu, "BGM_Menu"},   {Type::AudioSourceName_BgmGame, "BGM_Game"},
        {Type::AudioSourceName_MeMenu, "ME_Menu"},     {Type::AudioSourceName_MeGame, "ME_Game"},
        {Type::AudioSourceName_SeMenu, "SE_Menu"},     {Type::AudioSourceName_SeGame, "SE_Game"},
        {Type::AudioSourceName_VoiceMenu, "Voice_Menu"}, {Type::AudioSourceName_VoiceGame, "Voice_Game"},
    };
    for (auto& [type, pool] : types) {
        SoundInfo sound(Clip("s"), type);
        EXPECT_EQ(sound.TypeName(), pool);
        // Without an index of its own a sound has -1, which leaves the choice of source to the
        // pool. The push sound test further down relies on this default.
        EXPECT_EQ(sound.Index(), -1);
        // Without this, PlayedPools would still hold the pools of earlier rounds and the
        // one-element comparison would fail from the second type on.
        audio.ClearEvents();
        EXPECT_EQ(manager->Play(sound), 0);
        EXPECT_EQ(PlayedPools(), std::vector<std::string>{pool});
    }
    // As many names as the table has rows, so a name added to the list without a row here is
    // noticed.
    EXPECT_EQ(SoundInfo::AudioSourceTypeNames().size(), 8u);

    // A value outside the enumeration (damaged data) names no pool.
    SoundInfo damaged(Clip("s"), static_cast<Type>(9));
    EXPECT_EQ(damaged.TypeName(), "");
    // Both ways of playing answer -1 for a type without a pool; neither falls back to some default
    // pool.
    EXPECT_EQ(manager->Play(damaged), -1);
    EXPECT_EQ(manager->PlayOnce(damaged), -1);
}

TEST(RandomAudioClips, DrawsEveryClipAndNothingFromAnEmptyList)
{
    auto a = Clip("a");
    auto b = Clip("b");
    auto c = Clip("c");
    // With one clip the draw has a single outcome, so the overload without a generator can be
    // checked without a seed.
    RandomAudioClips one{{a}};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(one.GetRandomClip(), a);

    RandomAudioClips three{{a, b, c}};
    // A fixed seed gives the same numbers on each run, so this cannot fail by chance. With 200
    // draws from three clips, a clip missing from the set means that the draw leaves out an end of
    // the list.
    std::mt19937 generator(7);
    std::set<engine::audio::AudioClipPtr> seen;
    for (int i = 0; i < 200; ++i) seen.insert(three.GetRandomClip(generator));
    EXPECT_EQ(seen, (std::set<engine::audio::AudioClipPtr>{a, b, c}));

    engine::LogCapture log;
    EXPECT_EQ(RandomAudioClips{}.GetRandomClip(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "empty"));
}

TEST(HomeBgms, GivesTheClipOfTheTimeOfDayAndNothingPastTheList)
{
    auto morning = Clip("morning");
    auto afternoon = Clip("afternoon");
    auto night = Clip("night");
    HomeBgms bgms{{morning, afternoon, night}};
    EXPECT_EQ(bgms.GetBgmClip(0), morning);
    EXPECT_EQ(bgms.GetBgmClip(1), afternoon);
    EXPECT_EQ(bgms.GetBgmClip(2), night);
    // Started after the good lookups. Three lookups miss below: 3 in a list of three, 2 in a list
    // of one, and -1; the log must hold a warning for each of them.
    engine::LogCapture log;
    EXPECT_EQ(bgms.GetBgmClip(3), nullptr);
    EXPECT_EQ(HomeBgms{{morning}}.GetBgmClip(2), nullptr);
    EXPECT_EQ(bgms.GetBgmClip(-1), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);

    // The time of day comes from the server-corrected clock.
    engine::Engine engine;
    // Hour 5 still counts as night and hour 7 as morning, so the change lies between them; 12 is
    // already afternoon.
    for (auto [hour, clip] : {std::pair{7, morning}, std::pair{12, afternoon}, std::pair{5, night}}) {
        TN::Network::Server::SetLastResponse(*engine::DateTime::FromParts(2026, 1, 1, hour), 0);
        EXPECT_EQ(bgms.GetCurrentTimeBgmClip(), clip) << hour;
    }
    // The server time outlives this test, so it is put back for tests that run later in the same
    // process.
    TN::Network::Server::SetLastResponse(engine::DateTime::MinValue(), 0);
}

TEST_F(SoundPlayersTest, PlayPushSoundPlaysTheHubsPushSound)
{
    // The component is handed neither sound nor hub. It finds the hub by itself, which is why
    // clearing the hub below is enough to silence it.
    buttonSounds->pushButtonSe = SoundInfo(Clip("push"), Type::AudioSourceName_SeMenu);
    auto* push = NewObject("Button")->AddComponent<PlayPushSound>();
    push->PlayPush();
    push->PlayPush();
    auto plays = EventsOf(AudioEvent::Kind::Play);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].source, "SE_Menu");
    EXPECT_EQ(plays[0].clip, "push");
    EXPECT_NE(plays[0].sourceId, plays[1].sourceId);  // index -1: a second source

    SoundPlayerHub::Clear();
    push->PlayPush();  // no hub: nothing
    EXPECT_EQ(EventsOf(AudioEvent::Kind::Play).size(), 2u);
}

TEST_F(SoundPlayersTest, PlayRandomClipWaitsItsDelayInScaledTime)
{
    auto list = std::make_shared<RandomAudioClips>(RandomAudioClips{{Clip("meow")}});
    auto* player = NewObject("Button")->AddComponent<PlayRandomClip>();
    player->clips = list;
    player->sourceType = Type::AudioSourceName_VoiceMenu;
    // The delay is checked from both sides: still silent after 0.15 s, played by 0.25 s. The 0.05
    // s of room on each side keeps the frame length from deciding the result.
    player->delayMilliseconds = 200;

    player->Play();
    Eng().RunFor(0.15);
    EXPECT_TRUE(PlayedPools().empty());
    Eng().RunFor(0.1);
    EXPECT_EQ(PlayedPools(), std::vector<std::string>{"Voice_Menu"});

    // At scale 0 the delay makes no progress, so this second Play is still waiting after a full
    // second of frames.
    Eng().GetTime().SetTimeScale(0);
    player->Play();
    Eng().RunFor(1.0);
    EXPECT_EQ(PlayedPools().size(), 1u);  // game time stands still

    // Time has to run again first. Otherwise the stopped clock alone would explain the silence,
    // and the test would say nothing about destroying the owner.
    Eng().GetTime().SetTimeScale(1);
    engine::Destroy(player->Owner());  // destroyed while waiting
    Eng().RunFor(1.0);
    EXPECT_EQ(PlayedPools().size(), 1u);
}

TEST_F(SoundPlayersTest, ATapOnTheButtonPlaysItsSoundUntilThePlayerIsDestroyed)
{
    // The screen settings are shared by all tests in the process, so they are reset here and again
    // at the end.
    engine::ui::Screen::Reset();
    NewObject("EventSystem")->AddComponent<engine::ui::EventSystem>();
    auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "Canvas")->Owner();
    auto button = [&](const char* name, float x) {
        auto* b = engine::ui::CreateButton(*canvas, name);
        auto* rect = b->GetComponent<engine::ui::RectTransform>();
        // Centred 300 left and right of the middle and 300 wide, the buttons cover -450 to -150
        // and 150 to 450. A tap at 0 therefore falls in the gap.
        rect->SetSizeDelta({300, 150});
        rect->SetAnchoredPosition({x, 0});
        return b;
    };
    buttonSounds->pushButtonSe = SoundInfo(Clip("push"), Type::AudioSourceName_SeMenu);
    auto* push = button("Push", -300)->Owner()->AddComponent<PlayPushSound>();
    auto* random = button("Meow", 300)->Owner()->AddComponent<PlayRandomClip>();
    random->clips = std::make_shared<RandomAudioClips>(RandomAudioClips{{Clip("meow")}});
    random->sourceType = Type::AudioSourceName_VoiceMenu;
    const auto center = engine::ui::Screen::Size() * 0.5f;
    auto tap = [&](float x) {
        // This only queues the touch. The frames after it let the tap be handled and the sound
        // start before the events are read.
        Eng().GetInput().QueueTap({center.x + x, center.y});
        Frames(3);
    };
    // Pool and clip together show that each button played its own sound, not just that something
    // was heard.
    auto clips = [&] {
        std::vector<std::string> out;
        for (auto& e : EventsOf(AudioEvent::Kind::Play)) out.push_back(e.source + ":" + e.clip);
        return out;
    };

    tap(-300);
    tap(300);
    EXPECT_EQ(clips(), (std::vector<std::string>{"SE_Menu:push", "Voice_Menu:meow"}));
    tap(0);  // between the buttons: nothing
    EXPECT_EQ(clips().size(), 2u);

    // Only the two players go; their buttons stay and can still be tapped. The taps below thus
    // show that a destroyed player no longer reacts to its button.
    engine::Destroy(push);
    engine::Destroy(random);
    Frames(1);
    tap(-300);
    tap(300);
    EXPECT_EQ(clips().size(), 2u);
    engine::ui::Screen::Reset();
}

TEST_F(SoundPlayersTest, PlayRandomClipDefaultsToTheMenuEffectsPool)
{
    auto* player = NewObject("Button")->AddComponent<PlayRandomClip>();
    player->clips = std::make_shared<RandomAudioClips>(RandomAudioClips{{Clip("tap")}});
    // Neither sourceType nor delayMilliseconds was set, so this also shows that the default delay
    // lets the clip out within one frame.
    player->Play();
    Frames(1);
    EXPECT_EQ(PlayedPools(), std::vector<std::string>{"SE_Menu"});
}

TEST(CommonSoundFiles, FillTheSoundSetsFromThePlaceholderFilesAndSurviveMissingOnes)
{
    tn_test::TempDir dir;
    // An assertion, because everything below needs these files on disk.
    ASSERT_EQ(tn_tools::WritePlaceholderSet(dir.Path()), "");
    auto buttons = LoadCommonButtonSounds(dir.Path());
    auto windows = LoadCommonWindowSounds(dir.Path());
    auto bgms = LoadHomeBgms(dir.Path());
    for (auto* sound : {&buttons->yesButtonSe, &buttons->noButtonSe, &buttons->pushButtonSe, &buttons->tabButtonSe,
                        &windows->openWindowSe, &windows->closeWindowSe, &windows->errorWindowSe}) {
        ASSERT_NE(sound->clip, nullptr);
        EXPECT_EQ(sound->TypeName(), "SE_Menu");
    }
    EXPECT_EQ(buttons->pushButtonSe.clip->Name(), "se_push");
    // GetBgmClip gives null past the end of the list, and the lines below dereference its result
    // for index 2.
    ASSERT_EQ(bgms->bgmClips.size(), 3u);
    EXPECT_EQ(bgms->GetBgmClip(2)->Name(), "bgm_home_night");
    EXPECT_EQ(bgms->GetBgmClip(2)->Channels(), 2);

    engine::LogCapture log;
    // The second load reads the folder again, so one file deleted in between leaves one gap: its
    // clip is null, its neighbour still loads, and the log names the file.
    std::filesystem::remove(dir / "se_no.wav");
    auto partial = LoadCommonButtonSounds(dir.Path());
    EXPECT_EQ(partial->noButtonSe.clip, nullptr);
    EXPECT_NE(partial->yesButtonSe.clip, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "se_no.wav"));
}
