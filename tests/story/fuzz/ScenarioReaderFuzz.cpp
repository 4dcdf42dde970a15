// Fuzz target of the scenario file reader: whatever a file holds, reading it
// neither crashes nor hangs; it gives data within the reader's bounds or a
// ScenarioFormatError, and every row of a chapter that reads becomes a
// command or a ScenarioFormatError.
//
// The first byte picks what the rest is:
//   even  a chapter file, whose rows are then parsed into commands
//   odd   a common (settings) file

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/vn/AdvCommand.h"
#include "engine/vn/AdvScenarioData.h"
#include "support/FuzzTarget.h"

namespace {

using namespace engine::vn;

using tn_fuzz::Require;

// Settings every parsed row may name.
const AdvImportScenarios& Settings()
{
    static const AdvImportScenarios settings = ReadScenarios(R"({"format":"adv-scenarios","version":1,
      "layers":[{"name":"Bg","type":"Bg"},{"name":"Chara","type":"Character","order":1}],
      "characters":[{"name":"A","file":"a"},{"name":"B","file":"b","fileType":"Custom"}],
      "textures":[{"label":"bg","file":"bg","type":"Bg"},{"label":"s","file":"s","type":"Sprite"}],
      "sounds":[{"label":"v","file":"v","type":"Voice"},{"label":"m","file":"m","type":"Bgm"}]})");
    return settings;
}

void CheckChapter(const AdvChapterData& chapter)
{
    Require(!chapter.name.empty() && chapter.name.size() <= kMaxNameBytes);
    AdvCommandParser parser;
    size_t rows = 0;
    for (const auto& scenario : chapter.scenarios) {
        Require(!scenario.labels.empty());
        int pages = 0;
        for (const auto& label : scenario.labels) {
            pages += label.PageNum();
            for (const auto& row : label.rows) {
                ++rows;
                for (const auto& [column, cell] : row.Cells()) Require(cell.size() <= kMaxCellBytes && !column.empty());
                try {
                    auto command = parser.CreateCommand(row, Settings());
                    Require(command != nullptr);
                } catch (const ScenarioFormatError&) {
                }
            }
        }
        Require(pages == scenario.PageNum());
    }
    Require(rows <= kMaxRowsPerFile);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tn_fuzz::QuietLog();
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        if (data[0] % 2 == 0) {
            CheckChapter(ReadChapter(text));
        } else {
            AdvImportScenarios settings = ReadScenarios(text);
            for (const auto& c : settings.characters) Require(!c.name.empty() && !c.file.empty() && c.scale > 0);
        }
    } catch (const ScenarioFormatError&) {
    }
    return 0;
}
