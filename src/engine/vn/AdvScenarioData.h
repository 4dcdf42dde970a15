#pragma once
// The scenario data of the visual-novel engine and the reader of its two
// file forms. Scenario files are data: a row names a command and carries
// text cells; nothing in a file runs unless a registered command reads it.
//
// The common file (one per game, the settings every chapter shares):
//   { "format": "adv-scenarios", "version": 1,
//     "layers":     [ { "name": "Bg", "type": "Bg", "order": 0, "renderLayer": 0 }, … ],
//     "characters": [ { "name": "Tove", "pattern": "", "file": "…", "fileType": "Custom",
//                       "nameText": "トーヴェ", "layer": "Character", "scale": 1 }, … ],
//     "textures":   [ { "label": "room", "file": "Texture/Bg/room", "type": "Bg", "scale": 4 }, … ],
//     "sounds":     [ { "label": "voice_1", "file": "Sound/voice_1", "type": "Voice", "loop": false }, … ] }
//
// A chapter file (one per story):
//   { "format": "adv-chapter", "version": 1, "name": "Main001",
//     "scenarios": [ { "key": "Main001",
//                      "labels": [ { "name": "Main001",
//                                    "rows": [ { "Command": "Bg", "Arg1": "room" },
//                                              { "Arg1": "Tove", "Text": "…", "Voice": "voice_1" } ] } ] } ] }
//
// Cells are texts (a number is written "1.5"). A row's "Command" cell names
// its command; an empty or missing one is a text row. A row whose "Text" cell
// is not empty ends a page, so a label's page count is known at import.
// The reader checks the form and the bounds below before it keeps anything:
// a file outside them is a ScenarioFormatError naming what is wrong, never a
// partial result.
//
// Sections: ROWS AND LABELS, SETTINGS, FILES, CELL VALUES.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::vn {

// Every failure of reading a scenario file or a cell.
class ScenarioFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/* LIMITS (a file beyond them is refused) */
inline constexpr std::size_t kMaxScenarioFileBytes = 8u << 20;  // 8 MiB of text
inline constexpr std::size_t kMaxRowsPerFile = 100'000;
inline constexpr std::size_t kMaxCellBytes = 16u << 10;  // one cell
inline constexpr std::size_t kMaxNameBytes = 256;        // names, labels, files, keys
inline constexpr std::size_t kMaxEntriesPerList = 10'000;

/* ROWS AND LABELS */

// One row of a scenario table: cells by column name ("Command", "Arg1".."Arg6",
// "WaitType", "Text", "Voice", …).
class AdvCommandRow {
public:
    AdvCommandRow() = default;
    AdvCommandRow(std::string where, std::map<std::string, std::string, std::less<>> cells)
        : where_(std::move(where)), cells_(std::move(cells)) {}

    // The cell's text; empty when the row has no such column.
    std::string_view Cell(std::string_view column) const;
    bool HasCell(std::string_view column) const { return !Cell(column).empty(); }
    // The row's command name; empty for a text row.
    std::string_view Command() const { return Cell("Command"); }
    // Ends a page: its "Text" cell is not empty.
    bool IsPage() const { return HasCell("Text"); }
    // "chapter/label#row" for messages.
    const std::string& Where() const { return where_; }
    const std::map<std::string, std::string, std::less<>>& Cells() const { return cells_; }

private:
    std::string where_;
    std::map<std::string, std::string, std::less<>> cells_;
};

// A jump target and the rows that follow it.
struct AdvScenarioLabelData {
    std::string name;
    std::vector<AdvCommandRow> rows;

    // The rows that end a page.
    int PageNum() const;
};

// One scenario: its labels in play order. Play starts at the first label and
// runs through them in turn; the end of the last one ends the scenario.
struct AdvScenarioData {
    std::string key;
    std::vector<AdvScenarioLabelData> labels;

    const AdvScenarioLabelData* FindLabel(std::string_view name) const;
    int FindLabelIndex(std::string_view name) const;  // -1 when missing
    int PageNum() const;                               // over all labels
};

struct AdvChapterData {
    std::string name;
    std::vector<AdvScenarioData> scenarios;
};

/* SETTINGS */

enum class AdvLayerType {
    Bg,         // backgrounds, one at a time
    Character,  // characters, by label
    Sprite,     // other pictures, by label
};

struct AdvLayerSetting {
    std::string name;
    AdvLayerType type = AdvLayerType::Character;
    int order = 0;        // higher draws over lower
    int renderLayer = 0;  // the scene-object layer its objects get
};

struct AdvCharacterSetting {
    std::string name;      // the character label; its object is named so
    std::string pattern;   // empty: the default look
    std::string file;      // below the file type's root directory
    std::string fileType;  // empty: a texture; another type asks the root-directory hooks
    std::string nameText;  // shown as the speaker; empty: the label
    std::string layer;     // empty: the first character layer
    float scale = 1;       // of its object
};

struct AdvTextureSetting {
    std::string label;
    std::string file;
    AdvLayerType type = AdvLayerType::Bg;
    float scale = 1;  // of its object
};

enum class AdvSoundType {
    Bgm,    // one at a time, loops unless told otherwise
    Se,     // sound effects
    Voice,  // one at a time; a new line's voice stops the last
};

struct AdvSoundSetting {
    std::string label;
    std::string file;
    AdvSoundType type = AdvSoundType::Se;
    bool loop = false;
};

/* FILES */

// The content of the common file, to which chapters are added.
class AdvImportScenarios {
public:
    std::vector<AdvLayerSetting> layers;
    std::vector<AdvCharacterSetting> characters;
    std::vector<AdvTextureSetting> textures;
    std::vector<AdvSoundSetting> sounds;

    AdvImportScenarios() = default;
    AdvImportScenarios(AdvImportScenarios&&) = default;
    AdvImportScenarios& operator=(AdvImportScenarios&&) = default;

    // The chapters in the order they were added; their data never moves.
    const std::vector<std::unique_ptr<const AdvChapterData>>& Chapters() const { return chapters_; }
    // Adds a chapter; false, with nothing changed, when one of that name is
    // there already. A scenario key that another chapter holds is refused
    // (ScenarioFormatError).
    bool AddChapter(AdvChapterData chapter);
    bool HasChapter(std::string_view name) const;
    const AdvScenarioData* FindScenario(std::string_view key) const;

    const AdvCharacterSetting* FindCharacter(std::string_view name, std::string_view pattern) const;
    const AdvTextureSetting* FindTexture(std::string_view label) const;
    const AdvSoundSetting* FindSound(std::string_view label) const;
    const AdvLayerSetting* FindLayer(std::string_view name) const;

private:
    std::vector<std::unique_ptr<const AdvChapterData>> chapters_;
};

// Read the two forms; throw ScenarioFormatError.
AdvImportScenarios ReadScenarios(std::string_view text);
AdvChapterData ReadChapter(std::string_view text);

/* CELL VALUES (throw ScenarioFormatError naming the cell) */

// "true" or "false", any case.
bool ParseBoolCell(std::string_view text);
// A finite number in the C locale.
float ParseFloatCell(std::string_view text);
int ParseIntCell(std::string_view text);
// Numbers separated by commas, blanks allowed: "0, 400, -1".
std::vector<float> ParseFloatListCell(std::string_view text);
// Three numbers; more are ignored, fewer are an error.
Vec3 ParseVec3Cell(std::string_view text);
// "r,g,b" or "r,g,b,a" in 0..1.
Color ParseColorCell(std::string_view text);

}  // namespace engine::vn
