/*
 * Turns the master story tables into catalogue assets: chapter scripts, shared scenario settings,
 * pictures and sounds. The tables are read first, then each story gets two cats, and a last pass
 * makes its media and script while adding its labels to the settings, which are therefore written
 * out at the end. Names tie the parts together: the background and voice labels a chapter uses
 * must be spelled exactly as the settings register them. Assets are sorted into a shipped and a
 * remote list, and either can be given to the catalogue writer, which adds sizes and hashes.
 */
#include "storygen/StoryContent.h"

#include <array>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/crypto/Digest.h"
#include "sounds/PlaceholderAudio.h"
#include "storygen/Pictures.h"

namespace tn_tools {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

constexpr const char* kRoot = "Story";
// This scene is treated apart twice: its first cat is fixed, and its background and voices go to
// the shipped list.
constexpr const char* kIntroduction = "Tutorial1";
constexpr int kSampleRate = 16000;

// name is an identifier used in keys, file names and script rows, so changing it changes the
// catalogue; nameText is the readable name that goes into the settings and the dialogue.
struct Cat {
    const char* name;
    const char* nameText;
    Rgb fur, accent, eyes;
};
// The order matters: stories pick cats by index, so inserting or moving one recasts existing
// stories.
constexpr std::array<Cat, 5> kCats = {{
    {"Tove", "トーヴェ", {245, 245, 250}, {255, 200, 210}, {80, 140, 220}},
    {"Orla", "オーラ", {250, 170, 90}, {255, 230, 190}, {90, 170, 80}},
    {"Nanse", "ナンセ", {90, 90, 105}, {200, 200, 215}, {230, 190, 60}},
    {"Pell", "ペル", {200, 150, 110}, {245, 225, 200}, {120, 80, 50}},
    {"Kelda", "ケルダ", {60, 60, 70}, {240, 240, 245}, {60, 180, 200}},
}};

// a and b are null until MakeStoryContent casts the story, and Chapter needs both. They point into
// kCats, which has static lifetime, so they stay valid when a Story is moved.
struct Story {
    std::string scene;
    std::string title;
    int kind = 0;  // main, present item, present grade, event
    int id = 0;
    const Cat* a = nullptr;
    const Cat* b = nullptr;
};

std::string ReadAll(const fs::path& path)
{
    // A file that cannot be opened gives an empty string, not an exception; callers notice it
    // later as invalid JSON or as an asset without data.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The sound goes through a temporary file because WriteSound takes a path. The index sets the
// pitch in twelve steps: 0 gives 300 Hz, 11 gives 740 Hz and 12 is back at 300. The process id
// keeps parallel runs apart, but calls within one run share the file name and must not overlap.
std::string Voice(int index, double seconds)
{
    fs::path tmp = fs::temp_directory_path() / ("tn-storygen-" + std::to_string(::getpid()) + ".wav");
    auto samples = MakeTone({.frequency = 300.0 + 40.0 * (index % 12), .seconds = seconds, .sampleRate = kSampleRate,
                             .amplitude = 0.3f});
    // A non-empty result counts as failure. The empty string returned then is picked up by the
    // data check at the end of MakeStoryContent.
    if (!WriteSound(tmp, samples, kSampleRate, 1).empty()) return {};
    std::string data = ReadAll(tmp);
    std::error_code ec;
    // The error_code overload keeps a failed clean-up from throwing; the bytes are already in
    // memory.
    fs::remove(tmp, ec);
    return data;
}

std::string Clicks(double seconds, double interval, double frequency)
{
    // The "-c" keeps this file distinct from the one Voice uses in the same process.
    fs::path tmp = fs::temp_directory_path() / ("tn-storygen-" + std::to_string(::getpid()) + "-c.wav");
    auto samples = MakeSound({.frequency = frequency, .seconds = seconds, .sampleRate = kSampleRate,
                              .clickInterval = interval, .amplitude = 0.4f});
    if (!WriteSound(tmp, samples, kSampleRate, 1).empty()) return {};
    std::string data = ReadAll(tmp);
    std::error_code ec;
    fs::remove(tmp, ec);
    return data;
}

// Only the columns a row needs are written, and each cell is a string, numbers included. Json is
// the ordered variant, so columns keep the order given here.
Json Row(std::initializer_list<std::pair<const char*, std::string>> cells)
{
    Json row = Json::object();
    for (const auto& [column, cell] : cells) row[column] = cell;
    return row;
}

// One story: five pages with both cats, the background, two voices, an
// exclamation over the first cat with a white flash, and a pose of the second.
Json Chapter(const Story& s)
{
    const std::string a = s.a->name, b = s.b->name;
    // MakeStoryContent builds these same three labels for the settings; change the spelling in
    // both places or the script will name unregistered media.
    const std::string bg = "bg_" + s.scene, v1 = "voice_" + s.scene + "_1", v2 = "voice_" + s.scene + "_2";
    Json rows = Json::array();
    rows.push_back(Row({{"Command", "Bg"}, {"Arg1", bg}, {"Arg6", "0.5"}}));
    rows.push_back(Row({{"Command", "Bgm"}, {"Arg1", "bgm_story"}}));
    rows.push_back(Row({{"Command", "Character"}, {"Arg1", a}, {"Arg4", "-250,-260"}, {"Arg6", "0.3"}, {"WaitType", "Add"}}));
    rows.push_back(Row({{"Command", "Character"}, {"Arg1", b}, {"Arg4", "250,-260"}, {"Arg6", "0.3"}}));
    rows.push_back(Row({{"Arg1", a}, {"Text", "「" + s.title + "」の配信、はじまるよ！\nみんな、来てくれてありがとう。"}, {"Voice", v1}}));
    rows.push_back(Row({{"Command", "AnimationControl"}, {"Arg1", b}, {"Arg2", "Happy"}, {"Arg4", "1"},
                        {"Text", std::string(s.b->nameText) + "だよ。今日もいっしょに楽しもうね！"}, {"Voice", v2}}));
    rows.push_back(Row({{"Command", "Se"}, {"Arg1", "se_surprise"}}));
    rows.push_back(Row({{"Command", "ColorFade"}, {"Arg1", "1,1,1"}, {"Arg2", "0.7"}, {"Arg6", "0.1"}}));
    // Takes the same white from 0.7 back to 0, ending the flash begun in the row before.
    rows.push_back(Row({{"Command", "ColorFade"}, {"Arg1", "1,1,1"}, {"Arg2", "0"}, {"Arg6", "0.3"}, {"WaitType", "Add"}}));
    // The -250 repeats the x of the first cat's Character row, and the heart below uses the second
    // cat's 250. Move a cat and its effect together.
    rows.push_back(Row({{"Command", "ExEffect"}, {"Arg1", a}, {"Arg2", "Effect/Exclamation"}, {"Arg3", "-250,60,0"},
                        {"Arg6", "0.8"}, {"WaitType", "Add"}}));
    rows.push_back(Row({{"Arg1", a}, {"Text", "あっ、コメントがいっぱい来てる！\nうれしいな。"}}));
    rows.push_back(Row({{"Command", "ExEffect"}, {"Arg1", b}, {"Arg2", "Effect/Heart"}, {"Arg3", "250,60,0"},
                        {"Arg6", "1"}, {"WaitType", "NoWait"}}));
    rows.push_back(Row({{"Arg1", b}, {"Text", "みんなの声、ちゃんと届いてるよ。\nまた会いに来てね。"}}));
    rows.push_back(Row({{"Command", "CharacterOff"}, {"Arg6", "0.4"}}));
    // With no Arg1 cell, this closing text is attributed to neither cat.
    rows.push_back(Row({{"Text", "こうして、今日の配信も\nにぎやかに幕を閉じた。"}}));
    rows.push_back(Row({{"Command", "StopBgm"}}));
    Json chapter = {{"format", "adv-chapter"}, {"version", 1}, {"name", s.scene}};
    // Json::array is spelled out so that these one-element lists stay arrays; nlohmann's plain
    // braces could be read as an object or a value.
    chapter["scenarios"] = Json::array({{{"key", s.scene}, {"labels", Json::array({{{"name", s.scene}, {"rows", rows}}})}}});
    return chapter;
}

}  // namespace

std::string Sha1Hex(const std::string& data)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // The high half of the byte goes first, so 0x3f becomes "3f", and the 20-byte digest gives 40
    // characters.
    for (uint8_t byte : engine::crypto::Sha1(engine::crypto::AsBytes(data))) {
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
    return out;
}

bool WriteAll(const fs::path& path, const std::string& data)
{
    // The stream does not create folders, so the parent must exist. If opening fails, the write
    // does nothing and the result is false.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
    return static_cast<bool>(out);
}

std::string CatalogJson(const std::vector<StoryAsset>& assets, const std::string& locationPrefix)
{
    Json entries = Json::array();
    for (const auto& a : assets) {
        Json e = {{"key", a.key}, {"kind", a.kind}, {"labels", a.labels}};
        // Templates carry no bytes or file, so their entries have just key, kind and labels.
        if (a.kind != "template") {
            e["size"] = a.data.size();
            e["hash"] = Sha1Hex(a.data);
            // The prefix is joined as it stands and must bring its own slash: "stories/" and
            // "ui_tail.png" give "stories/ui_tail.png".
            e["location"] = locationPrefix + a.file;
        }
        entries.push_back(std::move(e));
    }
    return Json{{"version", 1}, {"entries", entries}}.dump(2) + "\n";
}

// Callers must pass an empty error and check it afterwards, since it is never cleared here. An
// unreadable table returns empty content at once, while a failed asset sets the error but still
// returns everything made.
StoryContent MakeStoryContent(const fs::path& masterDir, std::string& error)
{
    StoryContent out;
    std::vector<Story> stories;
    // The numbers become Story::kind. The order of the tables fixes each story's index, and with
    // it the turns of cats, the rooms and the voice pitches.
    const std::pair<const char*, int> tables[] = {{"mst_main_stories.json", 0},
                                                  {"mst_present_item_stories.json", 1},
                                                  {"mst_present_grade_stories.json", 2},
                                                  {"mst_event_stories.json", 3}};
    for (const auto& [file, kind] : tables) {
        // With exceptions switched off, bad or empty text parses to a discarded value, which is
        // not an array, so a missing file and broken JSON end in the same error.
        Json rows = Json::parse(ReadAll(masterDir / file), nullptr, false);
        if (!rows.is_array()) {
            error = std::string("cannot read ") + (masterDir / file).string();
            return {};
        }
        for (const auto& r : rows) {
            Story s;
            s.scene = r.value("scene_name", "");
            s.title = r.value("title_name", "");
            s.kind = kind;
            s.id = r.value("id", 0);
            // Skipped before it is stored, so a row without a scene does not use up a turn in the
            // index.
            if (s.scene.empty()) continue;
            stories.push_back(std::move(s));
        }
    }
    // i runs over all four tables together. A present item with id 7 gets (7 - 1) % 5 = 1, Orla,
    // whatever its position.
    for (size_t i = 0; i < stories.size(); ++i) {
        Story& s = stories[i];
        // A present-item story belongs to the cat it was given to; the others take turns.
        size_t first = s.kind == 1 ? static_cast<size_t>(s.id - 1) % kCats.size() : i % kCats.size();
        if (s.scene == kIntroduction) first = 0;
        s.a = &kCats[first];
        // The next cat in the table, wrapping round, so the two always differ: Kelda at 4 is
        // paired with Tove at 0.
        s.b = &kCats[(first + 1) % kCats.size()];
        out.scenes.push_back(s.scene);
    }

    const std::string root = kRoot;
    // The label that groups one story's background, voices and chapter; shared assets have no
    // labels.
    auto pack = [&](const std::string& scene) { return root + "/" + scene + ".asset"; };
    Json settings = {{"format", "adv-scenarios"}, {"version", 1}};
    settings["layers"] = Json::array({{{"name", "Bg"}, {"type", "Bg"}, {"order", 0}, {"renderLayer", 0}},
                                      {{"name", "Character"}, {"type", "Character"}, {"order", 10}, {"renderLayer", 0}},
                                      {{"name", "Sprite"}, {"type", "Sprite"}, {"order", 20}, {"renderLayer", 0}}});
    settings["characters"] = Json::array();
    for (const Cat& c : kCats)
        settings["characters"].push_back({{"name", c.name}, {"file", root + "/Cat/" + c.name}, {"fileType", "Custom"},
                                          {"nameText", c.nameText}, {"layer", "Character"}});
    settings["textures"] = Json::array();
    // Sound and texture files are given without the root, unlike the catalogue keys: "Bgm/story"
    // here is "Story/Bgm/story" there. Character files include it.
    settings["sounds"] = Json::array({{{"label", "bgm_story"}, {"file", "Bgm/story"}, {"type", "Bgm"}, {"loop", true}},
                                      {{"label", "se_surprise"}, {"file", "Se/surprise"}, {"type", "Se"}}});

    // What every story shares, shipped.
    for (const Cat& c : kCats) {
        out.shipped.push_back({root + "/Cat/" + c.name, "template", {}, {}, {}});
        out.shipped.push_back({root + "/Chara/" + c.name + "_body", "sprite", {}, std::string("chara_") + c.name + "_body.png",
                               CatBodyPng(c.fur, c.accent)});
        out.shipped.push_back({root + "/Chara/" + c.name + "_face", "sprite", {}, std::string("chara_") + c.name + "_face.png",
                               CatFacePng(c.eyes)});
    }
    // The part after the root matches Arg2 of the ExEffect rows in Chapter.
    out.shipped.push_back({root + "/Effect/Exclamation", "template", {}, {}, {}});
    out.shipped.push_back({root + "/Effect/Heart", "template", {}, {}, {}});
    out.shipped.push_back({root + "/Effect/Exclamation_mark", "sprite", {}, "effect_exclamation.png", ExclamationPng()});
    out.shipped.push_back({root + "/Effect/Heart_mark", "sprite", {}, "effect_heart.png", HeartPng()});
    out.shipped.push_back({root + "/UI/Tail", "sprite", {}, "ui_tail.png", TailPng()});
    out.shipped.push_back({root + "/Bgm/story", "audio", {}, "bgm_story.wav", Clicks(4, 0.5, 520)});
    out.shipped.push_back({root + "/Se/surprise", "audio", {}, "se_surprise.wav", Clicks(0.3, 0.1, 880)});
    out.shipped.push_back({root + "/Se/page", "audio", {}, "se_page.wav", Clicks(0.08, 0.08, 1200)});

    // Each room is the wall's top colour, its bottom colour and the floor, in the order
    // BackgroundPng takes them.
    static constexpr std::array<std::array<Rgb, 3>, 5> kRooms = {{
        {{{255, 236, 240}, {250, 214, 226}, {214, 170, 140}}},
        {{{232, 244, 255}, {205, 226, 250}, {190, 160, 130}}},
        {{{240, 255, 236}, {214, 240, 210}, {200, 175, 140}}},
        {{{255, 248, 225}, {250, 232, 190}, {180, 140, 110}}},
        {{{240, 232, 255}, {220, 205, 250}, {170, 150, 140}}},
    }};
    // Counts across stories, two each, so the third story gets 4 and 5, at 460 and 500 Hz; pitches
    // repeat after six stories.
    int voice = 0;
    for (size_t i = 0; i < stories.size(); ++i) {
        const Story& s = stories[i];
        const bool shipped = s.scene == kIntroduction;
        auto& media = shipped ? out.shipped : out.remote;
        const auto& room = kRooms[i % kRooms.size()];
        // Registered for remote stories too, since the one settings file covers every story
        // wherever its media lies.
        settings["textures"].push_back({{"label", "bg_" + s.scene}, {"file", "Texture/Bg/" + s.scene}, {"type", "Bg"}});
        media.push_back({root + "/Texture/Bg/" + s.scene, "sprite", {pack(s.scene)}, "bg_" + s.scene + ".png",
                         BackgroundPng(room[0], room[1], room[2])});
        // Two voices, matching the v1 and v2 that Chapter refers to.
        for (int n = 1; n <= 2; ++n) {
            const std::string label = "voice_" + s.scene + "_" + std::to_string(n);
            settings["sounds"].push_back({{"label", label}, {"file", "Sound/Voice/" + s.scene + "_" + std::to_string(n)}, {"type", "Voice"}});
            media.push_back({root + "/Sound/Voice/" + s.scene + "_" + std::to_string(n), "audio", {pack(s.scene)},
                             "voice_" + s.scene + "_" + std::to_string(n) + ".wav", Voice(voice++, 0.6)});
        }
        // Chapters are shipped even when the story's media is remote.
        out.shipped.push_back({root + "/" + s.scene + ".chapter.asset", "text", {pack(s.scene)}, s.scene + ".chapter.json",
                               Chapter(s).dump(1) + "\n"});
    }
    // Must stay after the loop, which is still adding textures and voices to the settings.
    out.shipped.push_back({root + "/Adv.scenarios.asset", "text", {}, "Adv.scenarios.json", settings.dump(1) + "\n"});
    // Templates are empty by design and are passed over; the remote list holds none. If several
    // assets fail, the error names the last one.
    for (const auto& a : out.shipped)
        if (a.kind != "template" && a.data.empty()) error = "could not make " + a.key;
    for (const auto& a : out.remote)
        if (a.data.empty()) error = "could not make " + a.key;
    return out;
}

}  // namespace tn_tools
