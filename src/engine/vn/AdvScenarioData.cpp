/*
 * Turns JSON text into checked scenario data, looks entries up in it and converts cell texts to
 * values. ReadScenarios and ReadChapter both go through Parse and CheckForm, then fill a local
 * result with the small field readers; a failed check leaves through Fail as an exception, so the
 * caller gets no half-filled object. The readers are handed a place text such as "layers[2]" for
 * their messages. AddChapter joins separately read chapters to the settings. Cells stay text at
 * import, so a malformed number surfaces in the cell parsers and not in ReadChapter.
 */
#include "engine/vn/AdvScenarioData.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

namespace engine::vn {
namespace {

using Json = nlohmann::json;

constexpr int kMaxDepth = 16;  // the forms nest five levels at most
constexpr int kFormatVersion = 1;

// Being noreturn, it lets LayerType, SoundType and ParseBoolCell end in a call to it without a
// return value.
[[noreturn]] void Fail(const std::string& message) { throw ScenarioFormatError(message); }

Json Parse(std::string_view text, const char* what)
{
    // Tested before parsing, so an oversized text costs no parse time or memory.
    if (text.size() > kMaxScenarioFileBytes) Fail(fmt::format("{}: larger than {} bytes", what, kMaxScenarioFileBytes));
    // The parser calls this as it goes, so throwing here stops at the first level too deep instead
    // of after the whole tree is built. Returning true keeps the parsed value.
    Json::parser_callback_t depthGuard = [what](int depth, Json::parse_event_t, Json&) {
        if (depth > kMaxDepth) Fail(fmt::format("{}: nested deeper than {} levels", what, kMaxDepth));
        return true;
    };
    // The last argument turns the library's own exceptions off: a syntax error comes back as a
    // discarded value, which the next line turns into a ScenarioFormatError like the other
    // failures.
    Json j = Json::parse(text.begin(), text.end(), depthGuard, false);
    if (j.is_discarded()) Fail(fmt::format("{}: not JSON", what));
    if (!j.is_object()) Fail(fmt::format("{}: not a JSON object", what));
    return j;
}

// The format is compared before the version, so a chapter text given to ReadScenarios is reported
// as the wrong form and not as a wrong version.
void CheckForm(const Json& j, const char* format, const char* what)
{
    auto f = j.find("format");
    if (f == j.end() || !f->is_string() || f->get_ref<const std::string&>() != format)
        Fail(fmt::format("{}: \"format\" is not \"{}\"", what, format));
    auto v = j.find("version");
    if (v == j.end() || !v->is_number_integer()) Fail(fmt::format("{}: no integer \"version\"", what));
    if (v->get<long long>() != kFormatVersion)
        Fail(fmt::format("{}: version {} is not supported (only {})", what, v->get<long long>(), kFormatVersion));
}

// A missing key and a JSON null both count as "no list" and give nullptr; another type is an
// error. The pointer leads into j, so j must outlive its use.
const Json* OptionalArray(const Json& j, const char* key, const std::string& where)
{
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return nullptr;
    if (!it->is_array()) Fail(fmt::format("{}: \"{}\" is not an array", where, key));
    if (it->size() > kMaxEntriesPerList) Fail(fmt::format("{}: \"{}\" has more than {} entries", where, key, kMaxEntriesPerList));
    return &*it;
}

// An empty array passes here; a caller that needs at least one entry has to test for it, as
// ReadChapter does for labels.
const Json& RequiredArray(const Json& j, const char* key, const std::string& where)
{
    const Json* a = OptionalArray(j, key, where);
    if (!a) Fail(fmt::format("{}: no array \"{}\"", where, key));
    return *a;
}

const Json& ObjectAt(const Json& list, size_t i, const std::string& where)
{
    const Json& e = list[i];
    if (!e.is_object()) Fail(fmt::format("{}[{}]: not an object", where, i));
    return e;
}

// A name-like text: not too long, no control characters.
std::string Text(const Json& j, const char* key, const std::string& where, bool required, size_t limit = kMaxNameBytes)
{
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) {
        if (required) Fail(fmt::format("{}: no \"{}\"", where, key));
        return {};
    }
    if (!it->is_string()) Fail(fmt::format("{}: \"{}\" is not text", where, key));
    const std::string& s = it->get_ref<const std::string&>();
    if (s.size() > limit) Fail(fmt::format("{}: \"{}\" is longer than {} bytes", where, key, limit));
    // The control-character test belongs to the default limit; a call with another limit skips it.
    // The bytes are read as unsigned because a UTF-8 byte such as 0xE3 would be negative as a
    // signed char and so fall below 0x20.
    if (limit == kMaxNameBytes)
        for (unsigned char c : s)
            if (c < 0x20 || c == 0x7f) Fail(fmt::format("{}: \"{}\" holds a control character", where, key));
    if (required && s.empty()) Fail(fmt::format("{}: \"{}\" is empty", where, key));
    return s;
}

// Missing or null gives 0. The range is tested on the long long, before the cast, so the cast to
// int cannot change the value.
int Integer(const Json& j, const char* key, const std::string& where)
{
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return 0;
    if (!it->is_number_integer()) Fail(fmt::format("{}: \"{}\" is not an integer", where, key));
    long long v = it->get<long long>();
    if (v < -1'000'000 || v > 1'000'000) Fail(fmt::format("{}: \"{}\" is out of range", where, key));
    return static_cast<int>(v);
}

// Missing or null gives 1. The range leaves out 0 and includes 1000; writing the test as a
// negation makes a NaN fail as well.
float Scale(const Json& j, const std::string& where)
{
    auto it = j.find("scale");
    if (it == j.end() || it->is_null()) return 1;
    if (!it->is_number()) Fail(where + ": \"scale\" is not a number");
    double v = it->get<double>();
    if (!(v > 0 && v <= 1000)) Fail(where + ": \"scale\" is outside (0, 1000]");
    return static_cast<float>(v);
}

bool Boolean(const Json& j, const char* key, const std::string& where)
{
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return false;
    if (!it->is_boolean()) Fail(fmt::format("{}: \"{}\" is not true or false", where, key));
    return it->get<bool>();
}

// The match is exact, including case: "bg" is refused.
AdvLayerType LayerType(const std::string& name, const std::string& where)
{
    if (name == "Bg") return AdvLayerType::Bg;
    if (name == "Character") return AdvLayerType::Character;
    if (name == "Sprite") return AdvLayerType::Sprite;
    Fail(fmt::format("{}: layer type \"{}\" is none of Bg, Character, Sprite", where, name));
}

AdvSoundType SoundType(const std::string& name, const std::string& where)
{
    if (name == "Bgm") return AdvSoundType::Bgm;
    if (name == "Se") return AdvSoundType::Se;
    if (name == "Voice") return AdvSoundType::Voice;
    Fail(fmt::format("{}: sound type \"{}\" is none of Bgm, Se, Voice", where, name));
}

// Unlike the settings readers, this one refuses a null cell, as it does a number: a cell must be a
// JSON string. Empty strings are kept in the map, though HasCell reports them as absent.
AdvCommandRow ReadRow(const Json& row, std::string where)
{
    std::map<std::string, std::string, std::less<>> cells;
    for (auto it = row.begin(); it != row.end(); ++it) {
        const std::string& column = it.key();
        if (column.empty() || column.size() > kMaxNameBytes)
            Fail(fmt::format("{}: a column name is empty or too long", where));
        if (!it->is_string()) Fail(fmt::format("{}: cell \"{}\" is not text", where, column));
        const std::string& cell = it->get_ref<const std::string&>();
        if (cell.size() > kMaxCellBytes) Fail(fmt::format("{}: cell \"{}\" is longer than {} bytes", where, column, kMaxCellBytes));
        cells.emplace(column, cell);
    }
    // The place text is moved away here, after the last message that needs it.
    return AdvCommandRow(std::move(where), std::move(cells));
}

// Strips spaces and tabs at both ends, but not line breaks, so a number followed by a newline is
// refused. The result is a view into the caller's text.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

/* ROWS AND LABELS */

std::string_view AdvCommandRow::Cell(std::string_view column) const
{
    // The map's std::less<> allows a search by string_view without building a string. The returned
    // view points into this row, so it must not outlive the row or a change to it.
    auto it = cells_.find(column);
    return it == cells_.end() ? std::string_view() : std::string_view(it->second);
}

int AdvScenarioLabelData::PageNum() const
{
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const AdvCommandRow& r) { return r.IsPage(); }));
}

const AdvScenarioLabelData* AdvScenarioData::FindLabel(std::string_view name) const
{
    int i = FindLabelIndex(name);
    return i < 0 ? nullptr : &labels[static_cast<size_t>(i)];
}

int AdvScenarioData::FindLabelIndex(std::string_view name) const
{
    for (size_t i = 0; i < labels.size(); ++i)
        if (labels[i].name == name) return static_cast<int>(i);
    return -1;
}

int AdvScenarioData::PageNum() const
{
    int n = 0;
    for (const auto& l : labels) n += l.PageNum();
    return n;
}

/* FILES */

bool AdvImportScenarios::AddChapter(AdvChapterData chapter)
{
    // The name is tested first, so adding a chapter again returns false and does not fail over its
    // own scenario keys.
    if (HasChapter(chapter.name)) return false;
    // Compares the new keys with those of the chapters already held, not with each other;
    // ReadChapter has refused repeats within one chapter. All comparisons finish before the push,
    // so a throw leaves the list as it was.
    for (const auto& other : chapters_)
        for (const auto& s : chapter.scenarios)
            for (const auto& o : other->scenarios)
                if (o.key == s.key)
                    Fail(fmt::format("chapter {}: scenario \"{}\" is already in chapter {}", chapter.name, s.key, other->name));
    // Each chapter has its own heap allocation, so pointers handed out by FindScenario stay valid
    // when the vector grows.
    chapters_.push_back(std::make_unique<const AdvChapterData>(std::move(chapter)));
    return true;
}

bool AdvImportScenarios::HasChapter(std::string_view name) const
{
    return std::any_of(chapters_.begin(), chapters_.end(), [&](const auto& c) { return c->name == name; });
}

const AdvScenarioData* AdvImportScenarios::FindScenario(std::string_view key) const
{
    for (const auto& c : chapters_)
        for (const auto& s : c->scenarios)
            if (s.key == key) return &s;
    return nullptr;
}

const AdvCharacterSetting* AdvImportScenarios::FindCharacter(std::string_view name, std::string_view pattern) const
{
    const AdvCharacterSetting* fallback = nullptr;
    for (const auto& c : characters) {
        if (c.name != name) continue;
        if (c.pattern == pattern) return &c;
        if (c.pattern.empty() && !fallback) fallback = &c;
    }
    return pattern.empty() ? fallback : nullptr;
}

const AdvTextureSetting* AdvImportScenarios::FindTexture(std::string_view label) const
{
    for (const auto& t : textures)
        if (t.label == label) return &t;
    return nullptr;
}

const AdvSoundSetting* AdvImportScenarios::FindSound(std::string_view label) const
{
    for (const auto& s : sounds)
        if (s.label == label) return &s;
    return nullptr;
}

const AdvLayerSetting* AdvImportScenarios::FindLayer(std::string_view name) const
{
    for (const auto& l : layers)
        if (l.name == name) return &l;
    return nullptr;
}

AdvImportScenarios ReadScenarios(std::string_view text)
{
    const std::string file = "scenario settings";
    Json j = Parse(text, "scenario settings");
    CheckForm(j, "adv-scenarios", "scenario settings");
    AdvImportScenarios out;
    // Layers are read before characters because a character's layer is looked up in out.layers.
    // The order of the lists in the file itself does not matter.
    std::set<std::string> names;
    if (const Json* layers = OptionalArray(j, "layers", file))
        for (size_t i = 0; i < layers->size(); ++i) {
            std::string where = fmt::format("layers[{}]", i);
            const Json& e = ObjectAt(*layers, i, "layers");
            AdvLayerSetting l;
            l.name = Text(e, "name", where, true);
            l.type = LayerType(Text(e, "type", where, true), where);
            l.order = Integer(e, "order", where);
            l.renderLayer = Integer(e, "renderLayer", where);
            if (l.renderLayer < 0 || l.renderLayer > 31) Fail(where + ": \"renderLayer\" is outside 0..31");
            // insert reports false in second when the name is already in the set, which is how the
            // repeats in this file are found.
            if (!names.insert(l.name).second) Fail(where + ": layer \"" + l.name + "\" appears twice");
            out.layers.push_back(std::move(l));
        }
    // Characters are unique by name and pattern together: "Tove" with "" and "Tove" with "smile"
    // may both stand, a second "Tove" with "smile" may not.
    std::set<std::pair<std::string, std::string>> looks;
    if (const Json* characters = OptionalArray(j, "characters", file))
        for (size_t i = 0; i < characters->size(); ++i) {
            std::string where = fmt::format("characters[{}]", i);
            const Json& e = ObjectAt(*characters, i, "characters");
            AdvCharacterSetting c;
            c.name = Text(e, "name", where, true);
            c.pattern = Text(e, "pattern", where, false);
            c.file = Text(e, "file", where, true);
            c.fileType = Text(e, "fileType", where, false);
            c.nameText = Text(e, "nameText", where, false);
            c.layer = Text(e, "layer", where, false);
            c.scale = Scale(e, where);
            // An empty layer name passes, since it asks for the default; a given one must be among
            // the layers just read.
            if (!c.layer.empty() && !out.FindLayer(c.layer)) Fail(where + ": layer \"" + c.layer + "\" is not defined");
            if (!looks.insert({c.name, c.pattern}).second)
                Fail(where + ": character \"" + c.name + "\" pattern \"" + c.pattern + "\" appears twice");
            out.characters.push_back(std::move(c));
        }
    std::set<std::string> labels;
    if (const Json* textures = OptionalArray(j, "textures", file))
        for (size_t i = 0; i < textures->size(); ++i) {
            std::string where = fmt::format("textures[{}]", i);
            const Json& e = ObjectAt(*textures, i, "textures");
            AdvTextureSetting t;
            t.label = Text(e, "label", where, true);
            t.file = Text(e, "file", where, true);
            t.type = LayerType(Text(e, "type", where, true), where);
            t.scale = Scale(e, where);
            if (t.type == AdvLayerType::Character) Fail(where + ": a texture is a Bg or a Sprite");
            if (!labels.insert(t.label).second) Fail(where + ": texture \"" + t.label + "\" appears twice");
            out.textures.push_back(std::move(t));
        }
    // The set is reused, and clearing it lets a sound carry the same label as a texture.
    labels.clear();
    if (const Json* sounds = OptionalArray(j, "sounds", file))
        for (size_t i = 0; i < sounds->size(); ++i) {
            std::string where = fmt::format("sounds[{}]", i);
            const Json& e = ObjectAt(*sounds, i, "sounds");
            AdvSoundSetting s;
            s.label = Text(e, "label", where, true);
            s.file = Text(e, "file", where, true);
            s.type = SoundType(Text(e, "type", where, true), where);
            // The default depends on the type, so s.type must be set first. With no "loop" key a
            // Bgm loops and a Se or Voice does not; "loop": false on a Bgm is kept.
            s.loop = e.contains("loop") ? Boolean(e, "loop", where) : s.type == AdvSoundType::Bgm;
            if (!labels.insert(s.label).second) Fail(where + ": sound \"" + s.label + "\" appears twice");
            out.sounds.push_back(std::move(s));
        }
    return out;
}

AdvChapterData ReadChapter(std::string_view text)
{
    Json j = Parse(text, "chapter");
    CheckForm(j, "adv-chapter", "chapter");
    AdvChapterData out;
    // Read before the lists, because the place texts below are built from it.
    out.name = Text(j, "name", "chapter", true);
    const std::string where = "chapter " + out.name;
    const Json& scenarios = RequiredArray(j, "scenarios", where);
    // Counts over the whole file, not per label: ten labels of 10,000 rows reach exactly 100,000
    // and pass, while an eleventh label with a single row fails before that row is read.
    size_t rowCount = 0;
    std::set<std::string> keys;
    for (size_t s = 0; s < scenarios.size(); ++s) {
        const Json& se = ObjectAt(scenarios, s, where + " scenarios");
        AdvScenarioData scenario;
        scenario.key = Text(se, "key", fmt::format("{} scenarios[{}]", where, s), true);
        if (!keys.insert(scenario.key).second) Fail(where + ": scenario \"" + scenario.key + "\" appears twice");
        const std::string sw = out.name + "/" + scenario.key;
        const Json& labels = RequiredArray(se, "labels", sw);
        // Made anew for each scenario, so two scenarios of a chapter may use the same label name.
        std::set<std::string> labelNames;
        for (size_t l = 0; l < labels.size(); ++l) {
            const Json& le = ObjectAt(labels, l, sw + " labels");
            AdvScenarioLabelData label;
            label.name = Text(le, "name", fmt::format("{} labels[{}]", sw, l), true);
            if (!labelNames.insert(label.name).second) Fail(sw + ": label \"" + label.name + "\" appears twice");
            const std::string lw = out.name + "/" + label.name;
            const Json& rows = RequiredArray(le, "rows", lw);
            rowCount += rows.size();
            if (rowCount > kMaxRowsPerFile) Fail(fmt::format("{}: more than {} rows", where, kMaxRowsPerFile));
            for (size_t r = 0; r < rows.size(); ++r) {
                // Rows are numbered from 1 in messages: the first row of label "Main001" in
                // chapter "Main001" is "Main001/Main001#1". The scenario key is not part of it.
                std::string rw = fmt::format("{}#{}", lw, r + 1);
                if (!rows[r].is_object()) Fail(rw + ": a row is not an object");
                label.rows.push_back(ReadRow(rows[r], std::move(rw)));
            }
            scenario.labels.push_back(std::move(label));
        }
        // An empty "labels" array gets past RequiredArray, but play starts at the first label, so
        // a scenario needs one. A label without rows is accepted.
        if (scenario.labels.empty()) Fail(sw + ": no labels");
        out.scenarios.push_back(std::move(scenario));
    }
    return out;
}

/* CELL VALUES */

bool ParseBoolCell(std::string_view text)
{
    std::string lower;
    // Lowers ASCII letters by hand, so the result does not depend on the locale: " TRUE " becomes
    // "true". An empty cell matches neither word and fails.
    for (char c : Trim(text)) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "true") return true;
    if (lower == "false") return false;
    Fail(fmt::format("\"{}\" is not true or false", text));
}

float ParseFloatCell(std::string_view text)
{
    std::string_view t = Trim(text);
    // from_chars takes a minus sign but no leading plus, so "+1.5" is cut to "1.5" first.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    float v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Comparing end with the end of the text refuses trailing characters: "1.5x" parses up to the
    // x and fails. isfinite is needed because from_chars accepts "inf" and "nan".
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
        Fail(fmt::format("\"{}\" is not a number", text));
    return v;
}

int ParseIntCell(std::string_view text)
{
    std::string_view t = Trim(text);
    int v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // "1.5" fails because parsing stops at the point, and a value too large for int fails through
    // ec.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) Fail(fmt::format("\"{}\" is not an integer", text));
    return v;
}

std::vector<float> ParseFloatListCell(std::string_view text)
{
    std::vector<float> out;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        // Blanks are left to ParseFloatCell: "0, 400, -1" is cut into "0", " 400" and " -1". An
        // empty part is an error, so "1,,2", "1," and an empty text throw, and a returned list
        // holds at least one number.
        out.push_back(ParseFloatCell(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

Vec3 ParseVec3Cell(std::string_view text)
{
    // The whole list is parsed before the first three are taken, so an ignored fourth part must
    // still be a number: "1,2,3,x" throws.
    auto v = ParseFloatListCell(text);
    if (v.size() < 3) Fail(fmt::format("\"{}\" has fewer than three numbers", text));
    return {v[0], v[1], v[2]};
}

Color ParseColorCell(std::string_view text)
{
    auto v = ParseFloatListCell(text);
    if (v.size() != 3 && v.size() != 4) Fail(fmt::format("\"{}\" is not r,g,b or r,g,b,a", text));
    for (float c : v)
        if (c < 0 || c > 1) Fail(fmt::format("\"{}\" has a part outside 0..1", text));
    // Without a fourth part the colour is opaque: "1,0.5,0" gives (1, 0.5, 0, 1). Parts on a
    // 0..255 scale, as in "255,0,0", have already been refused above.
    return {v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f};
}

}  // namespace engine::vn
