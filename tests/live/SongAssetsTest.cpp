// The songs the app ships: every asset key of the songs table resolves in the
// catalogue the devserver serves (the jackets among the pictures that ship
// with the app), and each song's assets are what a play needs.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Graphic.h"
#include "live/Live.h"
#include "live/LiveLevelDataControl.h"
#include "live/LiveScenes.h"
#include "support/EngineFixture.h"

namespace {

// Both the catalogue and the content folder given to the store start from this path, so the keys
// and the bundles they lead to come from one build.
const std::filesystem::path kAssets = TN_BINARY_DIR "/content/assets/Android";

// The stream is not tested after opening: a file that cannot be read gives the parser no input,
// and parse then throws, which fails the running test.
nlohmann::json ReadJson(const std::filesystem::path& path)
{
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// The asset store is shared by the whole process, so the fixture empties it before filling it and
// again when it goes away. Without this, catalogues added by one test could answer the lookups of
// the next.
class SongAssetsTest : public tn_test::EngineTest {
protected:
    SongAssetsTest()
    {
        auto& store = engine::assets::AssetStore::Shared();
        store.Reset();
        // The bundles as the devserver serves them, read from the build's folder.
        store.SetContentFolder(kAssets);
        std::ifstream in(kAssets / "catalog_1.0.json");
        std::string text(std::istreambuf_iterator<char>(in), {});
        auto catalog = engine::assets::Catalog::Parse(text, "");
        // A constructor cannot use ASSERT, which returns from the function, so the check is an
        // EXPECT and the next line guards the dereference itself.
        EXPECT_TRUE(catalog);
        if (catalog) store.AddCatalog(std::move(*catalog));
        // The pictures that ship with the app (the jackets among them).
        store.AddShippedCatalogs(TN_BINARY_DIR "/content/catalogs");
    }
    ~SongAssetsTest() override { engine::assets::AssetStore::Shared().Reset(); }

    // Runs the engine until the load task is done, then hands back the asset together with its
    // handles. A caller that wants the store's operation count to return to zero must release
    // those handles.
    template <typename T>
    LiveLoaded<T> Load(const std::string& key)
    {
        auto task = Live::AssetLoader<T>::Load(key);
        EXPECT_TRUE(RunUntil([&] { return task.IsDone(); }, 600)) << key;
        return task.Result();
    }

    static nlohmann::json Songs() { return ReadJson(TN_SOURCE_DIR "/content/master/mst_lives.json"); }
};

TEST_F(SongAssetsTest, EveryKeyOfTheSongsTableResolvesToAnAssetOfItsKind)
{
    using Kind = engine::assets::AssetKind;
    const std::pair<const char*, Kind> columns[] = {{"asset_lyrics_name", Kind::Text},
                                                    {"asset_image_name", Kind::Sprite},
                                                    {"asset_cutin_name", Kind::Data},
                                                    {"asset_score_name", Kind::Data},
                                                    {"asset_music_name", Kind::Data}};
    const auto songs = Songs();
    ASSERT_FALSE(songs.empty());
    for (const auto& row : songs)
        for (auto [column, kind] : columns) {
            // The conversion to a string throws if the column holds null or a number, so such a
            // row fails the test here rather than as an unknown key.
            const std::string key = row[column];
            const auto* entry = engine::assets::AssetStore::Shared().Locate(key);
            ASSERT_NE(entry, nullptr) << key;
            EXPECT_EQ(entry->kind, kind) << key;
        }
    // The song select's lyrics window, made from its template.
    const auto* window = engine::assets::AssetStore::Shared().Locate(LiveScenes::kLyricsWindowTemplate);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->kind, Kind::Template);
}

TEST_F(SongAssetsTest, EachSongLoadsChartsOfItsNoteCountsWithMusicAndSoundSets)
{
    for (const auto& row : Songs()) {
        const int id = row["id"];
        SCOPED_TRACE(id);
        auto score = Load<MusicScore>(row["asset_score_name"]);
        ASSERT_TRUE(score);
        ASSERT_EQ(score->scores.size(), 2u);
        // The later end of the two charts, in milliseconds, since one piece of music serves both
        // difficulties.
        int lastMs = 0;
        for (int d = 0; d < 2; ++d) {
            LiveLevelDataControl control;
            control.SetMusicScore(score->scores[static_cast<size_t>(d)]);
            ASSERT_TRUE(control.LoadPlayableLevelData());
            EXPECT_EQ(control.levelData.gameHeader.NoteCount, row[d == 0 ? "notes_normal" : "notes_hard"].get<int>());
            EXPECT_GE(control.levelData.bpm.size(), 2u);  // a tempo change
            EXPECT_EQ(control.levelData.zones.size(), 2u);
            // The back of the list is the chart's latest note only while the notes stand in time
            // order.
            lastMs = std::max(lastMs, control.levelData.notes.back().Time);
        }
        auto sound = Load<LiveSound>(row["asset_music_name"]);
        ASSERT_TRUE(sound);
        ASSERT_TRUE(sound->bgm);
        // Length is in seconds and the note times in milliseconds: a last note at 90000 ms needs
        // music longer than 91 s.
        EXPECT_GT(sound->bgm->Length(), lastMs / 1000.0 + 1);  // the music outlasts the charts
        ASSERT_TRUE(sound->SE() && sound->Call() && sound->Voice());
        EXPECT_TRUE(sound->SE()->tapPerfectSound.clip && sound->SE()->holdPerfectSound.clip);
        EXPECT_EQ(sound->Voice()->startVoices.size(), 5u);
        for (const auto& v : sound->Voice()->startVoices) EXPECT_TRUE(v.clip);
        EXPECT_FALSE(sound->Call()->calls.empty());
        auto cutin = Load<engine::media::VideoClip>(row["asset_cutin_name"]);
        ASSERT_TRUE(cutin);
        EXPECT_GT(cutin->Length(), 1.0);
        auto lyrics = Load<engine::assets::TextAsset>(row["asset_lyrics_name"]);
        ASSERT_TRUE(lyrics);
        EXPECT_FALSE(lyrics->text.empty());
        // Each result has its own handles, and one left out here would keep the count below from
        // reaching zero, whichever song it belongs to.
        for (auto* handles : {&score.handles, &sound.handles, &cutin.handles, &lyrics.handles})
            Live::ReleaseHandles(*handles);
    }
    // Everything loaded went back to the store.
    Frames(1);
    EXPECT_EQ(engine::assets::AssetStore::Shared().LiveOperationCount(), 0u);
}

// The music's beats fall where the chart's tempo records put them: each beat
// opens with a click, louder than the melody under it.
TEST_F(SongAssetsTest, TheMusicClicksOnTheChartsBeats)
{
    // Only the first row's song is measured, on the first of its two charts.
    const auto row = Songs()[0];
    auto score = Load<MusicScore>(row["asset_score_name"]);
    auto sound = Load<LiveSound>(row["asset_music_name"]);
    ASSERT_TRUE(score && sound && sound->bgm);
    LiveLevelDataControl control;
    control.SetMusicScore(score->scores[0]);
    ASSERT_TRUE(control.LoadPlayableLevelData());
    const auto& clip = *sound->bgm;
    // Mean square of the samples from a given second on. At 8000 Hz, 0.02 s is 160 samples. The
    // divisor stays at the full window, so a window running past the clip's end counts the missing
    // part as silence.
    auto energy = [&](double from, double seconds) {
        const int64_t a = static_cast<int64_t>(from * clip.Frequency());
        const int64_t n = static_cast<int64_t>(seconds * clip.Frequency());
        double sum = 0;
        for (int64_t i = a; i < a + n && i < clip.Samples(); ++i) {
            // Samples are interleaved by channel, so this index picks the first channel of each
            // sample frame.
            const float v = clip.Data()[static_cast<size_t>(i * clip.Channels())];
            sum += v * v;
        }
        return sum / static_cast<double>(n);
    };
    const auto& tempos = control.levelData.bpm;
    for (size_t t = 0; t < tempos.size(); ++t) {
        const double beat = 60.0 / tempos[t].BpmValue;
        // Counting starts one beat after the tempo record. The six beats must fit before the next
        // record, or they would be sought on a grid that no longer applies.
        for (int k = 1; k <= 6; ++k) {
            const double at = tempos[t].Time / 1000.0 + k * beat;
            // At 120 BPM from 2000 ms, the first beat is at 2.5 s: the window from 2.502 s is
            // compared with one from 2.75 s, halfway to the next beat. Twice the energy is about
            // 1.4 times the amplitude.
            EXPECT_GT(energy(at + 0.002, 0.02), 2 * energy(at + beat * 0.5, 0.02)) << "tempo " << t << " beat " << k;
        }
    }
}

}  // namespace
