// The remote entries of the training: the common sound set, the select
// screen's items and icons, and one level asset per training with its music,
// level file, pictures, sounds and the object templates it names.

#include <algorithm>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "AssetBundle.h"
#include "levelgen/Charts.h"
#include "levelgen/LevelWriter.h"
#include "sounds/PlaceholderAudio.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kLabel = "RemoteAssets";
// These numbers are written into the records as sourceType, so they have to stay equal to the
// values the reader of the records uses.
constexpr int kSeGame = 5;  // SoundInfo::AudioSourceType of "SE_Game"
constexpr int kVoiceGame = 7;
constexpr int kMeGame = 3;

// Collects the entries for all the trainings. It holds references to the caller's folder, list and
// error text, so it must not outlive them, and everything it adds lands straight in the caller's
// list. Only sounds touch the disk and can fail; pictures, records and templates are built in
// memory.
struct Maker {
    const fs::path& dir;
    std::vector<AssetBundle>& bundles;
    // Written only when a sound fails; success leaves the caller's text as it was.
    std::string& error;

    // Writes the sound into dir, then reads the file back so that the entry carries the encoded
    // bytes. The entry is appended only after a good write; on failure the reason goes into error
    // and the list stays as it was.
    bool Sound(const std::string& key, const std::string& file, tn_tools::SoundRecipe recipe)
    {
        fs::path path = dir / file;
        auto why = tn_tools::WriteSound(path, tn_tools::MakeSound(recipe), recipe.sampleRate, recipe.channels);
        if (!why.empty()) {
            error = why;
            return false;
        }
        std::ifstream in(path, std::ios::binary);
        bundles.push_back({key, "audio", kLabel, file, std::string(std::istreambuf_iterator<char>(in), {})});
        return true;
    }
    // Shorthand for the short sounds: a plain recipe at 22050 samples a second, lasting 0.2
    // seconds unless told otherwise. Failure is reported as by Sound.
    bool Effect(const std::string& key, const std::string& file, double frequency, double seconds = 0.2)
    {
        return Sound(key, file, {.frequency = frequency, .seconds = seconds, .sampleRate = 22050});
    }
    // The file name is only recorded in the entry; the picture's bytes come directly from
    // MakePicture and nothing is written to dir.
    void Picture(const std::string& key, const std::string& file, int w, int h, int r, int g, int b)
    {
        bundles.push_back({key, "sprite", kLabel, file, MakePicture(w, h, r, g, b)});
    }
    void Data(const std::string& key, const std::string& file, const Json& json)
    {
        bundles.push_back({key, "data", kLabel, file, json.dump()});
    }
    void Template(const std::string& key) { bundles.push_back({key, "template", kLabel, "", ""}); }
};

// The form in which the records name a sound: the key of an audio entry plus the source it plays
// on. The key is not checked here, so a misspelt one goes unnoticed until something looks it up.
Json SoundRef(const std::string& key, int sourceType = kSeGame) { return {{"clip", key}, {"sourceType", sourceType}}; }

// The position in this list is the cat's index in all the voice lists below, and the name becomes
// part of keys and file names. Reordering it changes which cat speaks.
const char* const kCats[] = {"Tove", "Orla", "Nanse", "Pell", "Kelda"};

// The voices of the five cats, one key per cat and situation.
Json CatVoices(Maker& m, const std::vector<std::string>& slots, bool& ok)
{
    // Gives one object per cat, in the order of kCats, mapping each slot name to its sound. The
    // slot name is both the field in the record and the end of the key, as in
    // "Training/Voice/Orla/bowSuccess".
    Json voices = Json::array();
    for (int c = 0; c < 5; ++c) {
        Json one = Json::object();
        for (size_t s = 0; s < slots.size(); ++s) {
            std::string key = std::string("Training/Voice/") + kCats[c] + "/" + slots[s];
            std::string file = std::string("voice_") + kCats[c] + "_" + slots[s] + ".wav";
            // A key already in the list is only referred to again, so two trainings naming the
            // same slot share one sound instead of adding the key twice.
            bool made = std::any_of(m.bundles.begin(), m.bundles.end(), [&](const AssetBundle& b) { return b.key == key; });
            // The pitch tells cat and slot apart: Orla's second slot gets 320 + 50 + 30 = 400.
            // After a first failure, including one from before the call, the short circuit makes
            // no more sounds. The list is still filled, so the caller must look at ok before using
            // it.
            if (!made) ok = ok && m.Effect(key, file, 320 + 50 * c + 30 * static_cast<double>(s), 0.25);
            one[slots[s]] = SoundRef(key, kVoiceGame);
        }
        voices.push_back(one);
    }
    return voices;
}

// Builds the block the trainings share purely from the name: "TrainingWaterfall" gives
// "Training/TrainingWaterfall/Bgm", "/Level", "/Background" and "/HowToPlay". The caller has to
// add the music and both pictures under exactly these keys, while the level comes from the loop in
// AppendTrainingBundles.
Json CommonData(const std::string& name, const std::string& title, const std::string& text)
{
    // The braces around the how-to-play object make it a list with a single page; a second page
    // would be another object beside it.
    return {{"version", 1},
            {"bgm", "Training/" + name + "/Bgm"},
            {"levelFileData", "Training/" + name + "/Level"},
            {"background", "Training/" + name + "/Background"},
            {"howToPlays",
             {{{"title", title}, {"explanatoryImage", "Training/" + name + "/HowToPlay"}, {"explanatoryText", text}}}}};
}

// Sounds come first, then pictures, the record and the templates, and the other trainings'
// functions keep this order. As only sounds can fail, a failure leaves before the record that
// would name them is added.
bool AppendWaterfall(Maker& m)
{
    // The chain stops at the first sound that fails, so error keeps the reason of that one.
    bool ok = m.Sound("Training/TrainingWaterfall/Bgm", "training_waterfall_bgm.ogg",
                      {.frequency = 330, .seconds = 25, .sampleRate = 22050, .clickInterval = 0.5}) &&
              m.Sound("Training/Waterfall/Flow", "waterfall_flow.ogg",
                      {.frequency = 180, .seconds = 2, .sampleRate = 22050, .amplitude = 0.2f}) &&
              m.Effect("Training/Waterfall/Small", "waterfall_small.wav", 900) &&
              m.Effect("Training/Waterfall/Medium", "waterfall_medium.wav", 700) &&
              m.Effect("Training/Waterfall/Large", "waterfall_large.wav", 500) &&
              m.Effect("Training/Waterfall/Fall", "waterfall_fall.wav", 400, 0.3) &&
              m.Effect("Training/Waterfall/AvoidMotion", "waterfall_avoid_motion.wav", 820) &&
              m.Effect("Training/Waterfall/AvoidSuccess", "waterfall_avoid_success.wav", 1100) &&
              m.Effect("Training/Waterfall/AvoidFailure", "waterfall_avoid_failure.wav", 200, 0.3);
    // Can be called even when the chain above failed, because a false ok keeps it from making
    // sounds; the check that follows covers both.
    Json voices = CatVoices(m, {"beStruckWaterfall", "avoidanceSuccess", "avoidanceFailure"}, ok);
    if (!ok) return false;
    // 64 x 114 is close to an upright 9:16 screen (64 * 16 / 9 is about 113.8), so the small
    // picture keeps its proportions when enlarged to fill one.
    m.Picture("Training/TrainingWaterfall/Background", "training_waterfall_background.png", 64, 114, 190, 225, 250);
    m.Picture("Training/TrainingWaterfall/HowToPlay", "training_waterfall_howto.png", 64, 48, 200, 230, 255);
    // The field names go into the record letter for letter, odd capitals included, so a spelling
    // changed here must be changed in whatever reads the record. The flow sound is the one that
    // plays on another source than the default.
    m.Data("TrainingWaterfall", "training_waterfall.json",
           {{"miniGameCommonData", CommonData("TrainingWaterfall", "滝行", "岩が落ちてくるレーンをタップして、ねこをよけさせよう！")},
            {"flowSound", SoundRef("Training/Waterfall/Flow", kMeGame)},
            {"smalloBstacle", SoundRef("Training/Waterfall/Small")},
            {"mediumoBstacle", SoundRef("Training/Waterfall/Medium")},
            {"largeoBstacle", SoundRef("Training/Waterfall/Large")},
            {"obstacleFall", SoundRef("Training/Waterfall/Fall")},
            {"avoidanceMotion", SoundRef("Training/Waterfall/AvoidMotion")},
            {"avoidanceSuccess", SoundRef("Training/Waterfall/AvoidSuccess")},
            {"avoidanceFailure", SoundRef("Training/Waterfall/AvoidFailure")},
            {"voices", voices}});
    for (const char* t : {"Training/Waterfall/ObstacleLarge", "Training/Waterfall/ObstacleMedium", "Training/Waterfall/ObstacleSmall"})
        m.Template(t);
    return true;
}

// Works as AppendWaterfall does, with its own slots for the voices. The names passed to CatVoices
// become fields of each cat's object, so they are part of the record's format and not just labels.
bool AppendEtiquette(Maker& m)
{
    bool ok = m.Sound("Training/TrainingEtiquette/Bgm", "training_etiquette_bgm.ogg",
                      {.frequency = 392, .seconds = 22, .sampleRate = 22050, .clickInterval = 0.6}) &&
              m.Effect("Training/Etiquette/FanServiceSuccess", "etiquette_fan_success.wav", 1046) &&
              m.Effect("Training/Etiquette/FanServiceFailure", "etiquette_fan_failure.wav", 233, 0.3) &&
              m.Effect("Training/Etiquette/BowSuccess", "etiquette_bow_success.wav", 784) &&
              m.Effect("Training/Etiquette/BowFailure", "etiquette_bow_failure.wav", 207, 0.3) &&
              m.Effect("Training/Etiquette/VisitorsWalk", "etiquette_walk.wav", 600, 0.08);
    // The third slot is a single failure voice, although the sounds above keep separate failures
    // for the two greetings.
    Json voices = CatVoices(m, {"fanServiceSuccess", "bowSuccess", "correspondenceFailure"}, ok);
    if (!ok) return false;
    m.Picture("Training/TrainingEtiquette/Background", "training_etiquette_background.png", 64, 114, 250, 238, 215);
    m.Picture("Training/TrainingEtiquette/HowToPlay", "training_etiquette_howto.png", 64, 48, 255, 235, 200);
    m.Data("TrainingEtiquette", "training_etiquette.json",
           {{"miniGameCommonData", CommonData("TrainingEtiquette", "マナー教室", "ファンには上に、関係者には下にスワイプしてあいさつしよう！")},
            {"fanServiceSuccess", SoundRef("Training/Etiquette/FanServiceSuccess")},
            {"fanServiceFailure", SoundRef("Training/Etiquette/FanServiceFailure")},
            {"bowSuccess", SoundRef("Training/Etiquette/BowSuccess")},
            {"bowFailure", SoundRef("Training/Etiquette/BowFailure")},
            {"visitorsWalk", SoundRef("Training/Etiquette/VisitorsWalk")},
            {"voices", voices}});
    // Four visitors, a guy and a girl for each of the two kinds; each key is added as a template
    // of its own.
    for (const char* t : {"Training/Etiquette/FanGuy", "Training/Etiquette/FanGirl", "Training/Etiquette/PersonConcernedGuy",
                          "Training/Etiquette/PersonConcernedGirl"})
        m.Template(t);
    return true;
}

// The same steps again, but this training names no object templates, so it ends with its record.
bool AppendRopeJump(Maker& m)
{
    // The click interval is written as seconds per beat: 60.0 / 130 is about 0.46, for 130 beats a
    // minute.
    bool ok = m.Sound("Training/TrainingRopeJump/Bgm", "training_ropejump_bgm.ogg",
                      {.frequency = 294, .seconds = 24, .sampleRate = 22050, .clickInterval = 60.0 / 130}) &&
              m.Effect("Training/RopeJump/Jump", "ropejump_jump.wav", 660) &&
              m.Effect("Training/RopeJump/Windnoise", "ropejump_wind.wav", 150, 0.15) &&
              m.Effect("Training/RopeJump/Special", "ropejump_special.wav", 1320, 0.3) &&
              m.Effect("Training/RopeJump/Success", "ropejump_success.wav", 990) &&
              m.Effect("Training/RopeJump/Failure", "ropejump_failure.wav", 196, 0.3);
    Json voices = CatVoices(m, {"jumpVoice", "jumpFailureVoice", "jumpPoseVoice"}, ok);
    if (!ok) return false;
    m.Picture("Training/TrainingRopeJump/Background", "training_ropejump_background.png", 64, 114, 220, 242, 220);
    m.Picture("Training/TrainingRopeJump/HowToPlay", "training_ropejump_howto.png", 64, 48, 210, 250, 210);
    m.Data("TrainingRopeJump", "training_ropejump.json",
           {{"miniGameCommonData", CommonData("TrainingRopeJump", "なわとび", "なわが足もとに来る少し前にタップしてジャンプ！")},
            {"jumpSound", SoundRef("Training/RopeJump/Jump")},
            {"windnoiseSound", SoundRef("Training/RopeJump/Windnoise")},
            {"rotationSound", SoundRef("")},
            {"specialDirectingSound", SoundRef("Training/RopeJump/Special")},
            {"jumpSuccess", SoundRef("Training/RopeJump/Success")},
            {"jumpFailure", SoundRef("Training/RopeJump/Failure")},
            {"electricitySound", SoundRef("")},
            {"voices", voices}});
    return true;
}

// Differs from the other trainings in its record: the effects are plain keys instead of SoundRef
// objects, and each cat has a single voice.
bool AppendMusicalScale(Maker& m)
{
    bool ok = m.Sound("Training/TrainingMusicalScale/Bgm", "training_musicalscale_bgm.ogg",
                      {.frequency = 523, .seconds = 31, .sampleRate = 22050, .clickInterval = 60.0 / 110}) &&
              m.Effect("Training/MusicalScale/CircleWait", "musicalscale_wait.wav", 880, 0.1) &&
              m.Effect("Training/MusicalScale/CircleSuccess", "musicalscale_on_lane.wav", 660, 0.5) &&
              m.Effect("Training/MusicalScale/CircleFailure", "musicalscale_off_lane.wav", 247, 0.5) &&
              m.Effect("Training/MusicalScale/HoldSuccess", "musicalscale_hold_success.wav", 1175) &&
              m.Effect("Training/MusicalScale/HoldFailure", "musicalscale_hold_failure.wav", 185, 0.3);
    // CatVoices is not used, because failureVoices is a flat list of sound references, one per
    // cat, and not a list of objects with slots.
    Json voices = Json::array();
    for (int c = 0; c < 5; ++c) {
        std::string key = std::string("Training/Voice/") + kCats[c] + "/failure";
        // Pitches run from 260 for Tove to 420 for Kelda. The short circuit skips the remaining
        // sounds after a failure, while the list goes on filling until ok is checked below.
        ok = ok && m.Effect(key, std::string("voice_") + kCats[c] + "_failure.wav", 260 + 40 * c, 0.3);
        voices.push_back(SoundRef(key, kVoiceGame));
    }
    if (!ok) return false;
    m.Picture("Training/TrainingMusicalScale/Background", "training_musicalscale_background.png", 64, 114, 235, 230, 250);
    m.Picture("Training/TrainingMusicalScale/HowToPlay", "training_musicalscale_howto.png", 64, 48, 230, 220, 255);
    // The clip fields hold bare keys, so wrapping them in SoundRef for uniformity would change the
    // type that a reader finds there.
    m.Data("TrainingMusicalScale", "training_musicalscale.json",
           {{"miniGameCommonData", CommonData("TrainingMusicalScale", "音階レッスン", "指を置いたまま上下に動かして、音のレーンにカーソルを合わせ続けよう！")},
            {"circleWaitClip", "Training/MusicalScale/CircleWait"},
            {"circleSuccessClip", "Training/MusicalScale/CircleSuccess"},
            {"circleFailureClip", "Training/MusicalScale/CircleFailure"},
            {"holdSuccessClip", "Training/MusicalScale/HoldSuccess"},
            {"holdFailureClip", "Training/MusicalScale/HoldFailure"},
            {"failureVoices", voices}});
    m.Template("Training/MusicalScale/Note");
    for (const char* t : {"Training/MusicalScale/NoteEffect", "Training/MusicalScale/MissNoteEffect",
                          "Training/MusicalScale/SuccessEffect", "Training/MusicalScale/FailureEffect"})
        m.Template(t);
    return true;
}

}  // namespace

// Adds the shared sounds and select screen items, then the level files, the dance training and
// finally the other four. Entries refer to each other by key, so their order in the list does not
// matter for that. After false the list keeps what was added before the failure, and error has the
// reason.
bool AppendTrainingBundles(const fs::path& dir, std::vector<AssetBundle>& bundles, std::string& error)
{
    Maker m{dir, bundles, error};

    // The common sound set of every game.
    bool ok = m.Effect("Training/Sound/Start", "training_start.wav", 880, 0.4) &&
              m.Effect("Training/Sound/Finish", "training_finish.wav", 660, 0.5) &&
              m.Effect("Training/Sound/TempoUp", "training_tempo_up.wav", 990, 0.3) &&
              m.Effect("Training/Sound/Countdown", "training_countdown.wav", 520, 0.15) &&
              m.Effect("Training/Sound/GreatSuccess", "training_great_success.wav", 1320, 0.4);
    // Leaving here keeps the common record out of the list unless all five of its sounds were
    // made.
    if (!ok) return false;
    m.Data("MiniGameCommonSound", "minigame_common_sound.json",
           {{"startSound", SoundRef("Training/Sound/Start")}, {"finishSound", SoundRef("Training/Sound/Finish")},
            {"tempoUpSound", SoundRef("Training/Sound/TempoUp")},
            {"countdownSound", SoundRef("Training/Sound/Countdown")},
            {"greatSuccessSound", SoundRef("Training/Sound/GreatSuccess")}});

    // The select screen's items, by status type, and one icon per training.
    const int colors[5][3] = {{255, 115, 150}, {255, 165, 64}, {100, 205, 115}, {115, 150, 255}, {180, 130, 240}};
    // Four lists read side by side: index s in each belongs to the same status type, so they must
    // keep the same length and order.
    Json items = {{"statusColors", Json::array()}, {"iconTemplates", Json::array()}, {"buttonTemplates", Json::array()},
                  {"recommendedStatusSprites", Json::array()}};
    for (int s = 0; s < 5; ++s) {
        // Records hold colours as fractions of one, while MakePicture takes 0 to 255: a green of
        // 165 is stored as 165 / 255, about 0.647.
        items["statusColors"].push_back({{"r", colors[s][0] / 255.0}, {"g", colors[s][1] / 255.0}, {"b", colors[s][2] / 255.0}, {"a", 1}});
        items["iconTemplates"].push_back("Training/Icon" + std::to_string(s));
        items["buttonTemplates"].push_back("Training/Button" + std::to_string(s));
        // The badge's key is kept in a variable because it is used twice, in the record and for
        // the picture, and the two must match.
        std::string badge = "Training/StatusBadge" + std::to_string(s);
        items["recommendedStatusSprites"].push_back(badge);
        m.Picture(badge, "training_status_badge_" + std::to_string(s) + ".png", 32, 32, colors[s][0], colors[s][1], colors[s][2]);
        m.Template("Training/Icon" + std::to_string(s));
        m.Template("Training/Button" + std::to_string(s));
    }
    m.Data("TrainingNormalItems", "training_normal_items.json", items);
    m.Template("Training/StatusWindow");
    m.Template("Training/GameStartConfirmationWindow");
    m.Template("Training/DokidokiConfirmationWindow");
    m.Template("Training/ScoreLine");
    // Ids start at 1 while the colours start at 0, and the remainder keeps the index in range: id
    // 1 takes the second colour, id 4 the last and id 5 wraps round to the first.
    for (int id = 1; id <= 5; ++id)
        m.Picture("MiniGameIcon_" + std::to_string(id), "minigame_icon_" + std::to_string(id) + ".png", 64, 64,
                  colors[id % 5][0], colors[id % 5][1], colors[id % 5][2]);

    // The level files of every training, as the build ships them.
    for (const auto& level : levelgen::ShippedTrainingLevels()) {
        auto bytes = levelgen::WriteLevel(level.level);
        // The name ends at the first dot, so "TrainingDance.bytes" would give "TrainingDance";
        // without a dot the whole name is kept. It must equal the name used in that training's
        // record, or levelFileData would point at no entry.
        std::string name = level.fileName.substr(0, level.fileName.find('.'));
        // The string is built from pointer and size because level bytes may contain zeros, which
        // would end a string built from the pointer alone.
        bundles.push_back({"Training/" + name + "/Level", "bytes", kLabel, "training_" + name + "_level.bytes",
                           std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size())});
    }

    // The dance level asset.
    ok = m.Sound("Training/TrainingDance/Bgm", "training_dance_bgm.ogg",
                 {.frequency = 440, .seconds = 34, .sampleRate = 22050, .clickInterval = 0.5}) &&
         m.Effect("Training/Dance/SwipeUp", "dance_swipe_up.wav", 700) &&
         m.Effect("Training/Dance/SwipeDown", "dance_swipe_down.wav", 500) &&
         m.Effect("Training/Dance/SwipeLeft", "dance_swipe_left.wav", 560) &&
         m.Effect("Training/Dance/SwipeRight", "dance_swipe_right.wav", 640) &&
         m.Effect("Training/Dance/TrainerUp", "dance_trainer_up.wav", 740) &&
         m.Effect("Training/Dance/TrainerDown", "dance_trainer_down.wav", 540) &&
         m.Effect("Training/Dance/TrainerLeft", "dance_trainer_left.wav", 600) &&
         m.Effect("Training/Dance/TrainerRight", "dance_trainer_right.wav", 680) &&
         m.Effect("Training/Dance/ToDance", "dance_to_dance.wav", 820, 0.3) &&
         m.Effect("Training/Dance/ToLesson", "dance_to_lesson.wav", 420, 0.3) &&
         m.Effect("Training/Dance/Success", "dance_success.wav", 1040) &&
         m.Effect("Training/Dance/Failure", "dance_failure.wav", 220) &&
         m.Effect("Training/Dance/CatAdded", "dance_cat_added.wav", 960, 0.3);
    // Nothing of the dance but its level and the sounds made so far is in the list yet, so no
    // record names a missing sound.
    if (!ok) return false;
    Json voices = Json::array();
    for (int c = 0; c < 5; ++c) {
        std::string key = std::string("Training/Voice/") + kCats[c];
        // A second key per cat, "Training/Voice/ToveMiss" for Tove. It has no slash before the
        // ending, unlike the keys from CatVoices.
        std::string miss = key + "Miss";
        // The miss lies well below the normal voice: for Pell, at index 3, it is 240 against 480.
        if (!m.Effect(key, std::string("voice_") + kCats[c] + ".wav", 300 + 60 * c, 0.3) ||
            !m.Effect(miss, std::string("voice_") + kCats[c] + "_miss.wav", 180 + 20 * c, 0.3))
            return false;
        // All four directions share the cat's one voice; only a failure sounds different. The
        // fields are still separate, so a direction can get its own voice without a change to the
        // record's format.
        voices.push_back({{"pauseUp", SoundRef(key, kVoiceGame)}, {"pauseDown", SoundRef(key, kVoiceGame)},
                          {"pauseLeft", SoundRef(key, kVoiceGame)}, {"pauseRight", SoundRef(key, kVoiceGame)},
                          {"pauseFailure", SoundRef(miss, kVoiceGame)}});
    }
    m.Picture("Training/TrainingDance/Background", "training_dance_background.png", 64, 114, 250, 215, 230);
    m.Picture("Training/TrainingDance/HowToPlay", "training_dance_howto.png", 64, 48, 255, 200, 220);
    m.Template("Training/Dance/Trainer");
    m.Template("Training/Dance/Cats");
    // The common block is written out here instead of coming from CommonData but has the same
    // layout, so a change to its version, fields or keys has to be made in both places.
    m.Data("TrainingDance", "training_dance.json",
           {{"miniGameCommonData",
             {{"version", 1},
              {"bgm", "Training/TrainingDance/Bgm"},
              {"levelFileData", "Training/TrainingDance/Level"},
              {"background", "Training/TrainingDance/Background"},
              {"howToPlays",
               {{{"title", "ダンスレッスン"},
                 {"explanatoryImage", "Training/TrainingDance/HowToPlay"},
                 {"explanatoryText", "先生のお手本をよく見て、同じ拍で同じ向きにスワイプしよう！"}}}}}},
            {"trainer", "Training/Dance/Trainer"},
            {"cats", "Training/Dance/Cats"},
            {"pauseUpSE", SoundRef("Training/Dance/SwipeUp")},
            {"pauseDownSE", SoundRef("Training/Dance/SwipeDown")},
            {"pauseLeftSE", SoundRef("Training/Dance/SwipeLeft")},
            {"pauseRightSE", SoundRef("Training/Dance/SwipeRight")},
            {"trainerInstructionsUpSE", SoundRef("Training/Dance/TrainerUp")},
            {"trainerInstructionsDownSE", SoundRef("Training/Dance/TrainerDown")},
            {"trainerInstructionsLeftSE", SoundRef("Training/Dance/TrainerLeft")},
            {"trainerInstructionsRightSE", SoundRef("Training/Dance/TrainerRight")},
            {"changeLaneToDancePartSE", SoundRef("Training/Dance/ToDance")},
            {"changeLaneToLessonPartSE", SoundRef("Training/Dance/ToLesson")},
            {"pauseSuccessSE", SoundRef("Training/Dance/Success")},
            {"pauseFailureSE", SoundRef("Training/Dance/Failure")},
            {"catAddedSE", SoundRef("Training/Dance/CatAdded")},
            {"voices", voices}});
    // Run one after another, stopping at the first that fails. Each reports through the error that
    // m refers to, so there is no message to pass on here.
    if (!AppendWaterfall(m) || !AppendEtiquette(m) || !AppendRopeJump(m) || !AppendMusicalScale(m)) return false;
    (void)kMeGame;
    return true;
}
