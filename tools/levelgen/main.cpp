// tn-levelgen: writes the level files the app ships into a folder:
//   tn-levelgen <out-dir>
// Each file is read back before the tool reports success.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>

#include "levelgen/Charts.h"
#include "levelgen/LevelWriter.h"
#include "live/LevelReader.h"

namespace {

// The bytes must load again before the file is opened, so a level the reader rejects leaves an
// existing file as it was.
template <typename Level>
bool WriteFile(const std::filesystem::path& path, const Level& level)
{
    const auto bytes = levelgen::WriteLevel(level);
    Level back;
    if (auto result = MiniGameLevelReader::Load(back, std::span<const std::byte>(bytes)); !result) {
        std::fprintf(stderr, "tn-levelgen: %s does not read back: %s\n", path.c_str(), result.error.c_str());
        return false;
    }
    // Binary mode keeps bytes of value 10 from being expanded to line ends on Windows.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "tn-levelgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // A wrong call exits with 2, a failed folder or file with 1, so scripts can tell them apart.
    if (argc != 2) {
        std::fprintf(stderr, "usage: tn-levelgen <out-dir>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "tn-levelgen: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    bool ok = true;
    // WriteFile stands to the left of && so that it runs even after an earlier failure. One run
    // thus reports every bad file, while ok stays false once it has become false.
    for (const auto& chart : levelgen::ShippedSongCharts()) ok = WriteFile(dir / chart.fileName, chart.level) && ok;
    for (const auto& level : levelgen::ShippedTrainingLevels()) ok = WriteFile(dir / level.fileName, level.level) && ok;
    return ok ? 0 : 1;
}
