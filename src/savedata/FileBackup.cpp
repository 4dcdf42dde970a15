/*
 * Stores a record as a series of numbered files and reads it back from the newest usable one.
 * Writing and reading share no state in memory: both list the folder afresh, and the file names
 * alone tell which generation is newest. Save first adds a file one above the highest number and
 * then trims, so the older copies are still there if the write fails. Reading walks down from the
 * highest number until the callback accepts a text.
 */
#include "savedata/FileBackup.h"

#include <algorithm>
#include <limits>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace Utilities {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

}  // namespace

FileBackup::FileBackup(PathInfo path_, unsigned fileGenerations_) : path(std::move(path_)), fileGenerations(fileGenerations_)
{
    // The checks read the members because the path parameter has already been moved from. Zero
    // generations would make the trim delete even the file just written.
    if (fileGenerations == 0) throw std::logic_error("FileBackup: fileGenerations must be at least 1");
    if (path.FullPath.empty()) throw std::logic_error("FileBackup: the path is empty");
}

std::optional<std::uint64_t> FileBackup::GetFileGenerationFilter(std::string_view fileName,
                                                                 std::string_view fileNamePrefix,
                                                                 std::string_view extension)
{
    // Requires at least one character between prefix and extension, which also keeps the length
    // subtraction below from wrapping around and the two parts from overlapping.
    if (fileName.size() <= fileNamePrefix.size() + extension.size()) return std::nullopt;
    if (!fileName.starts_with(fileNamePrefix) || !fileName.ends_with(extension)) return std::nullopt;
    std::string_view digits = fileName.substr(fileNamePrefix.size(), fileName.size() - fileNamePrefix.size() - extension.size());
    // Gives each number one valid spelling: "0" and "7" count, "07" does not, so two files cannot
    // claim the same generation.
    if (digits.size() > 1 && digits.front() == '0') return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        auto d = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so the value cannot wrap. 18446744073709551615 still passes,
        // while a last digit of 6 is refused.
        if (value > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return std::nullopt;
        value = value * 10 + d;
    }
    return value;
}

std::vector<FileBackup::Generation> FileBackup::GetSortedFileInfos(const std::string& directoryPath,
                                                                   const std::string& fileNamePrefix,
                                                                   const std::string& extension)
{
    std::vector<Generation> out;
    for (const auto& entry : std::filesystem::directory_iterator(directoryPath)) {
        // With an error code, an entry whose type cannot be determined is skipped instead of
        // ending the whole listing with an exception.
        std::error_code ec;
        if (!entry.is_regular_file(ec)) continue;
        if (auto n = GetFileGenerationFilter(entry.path().filename().string(), fileNamePrefix, extension))
            out.push_back({*n, entry.path()});
    }
    // Compares numbers, not names: as text, "10" would sort below "9" and an old file would pass
    // for the newest.
    std::sort(out.begin(), out.end(), [](const Generation& a, const Generation& b) { return a.number > b.number; });
    return out;
}

std::string FileBackup::GetNewPostfix(const std::string& directoryPath, const std::string& filenamePrefix,
                                      const std::string& extension)
{
    auto generations = GetSortedFileInfos(directoryPath, filenamePrefix, extension);
    if (generations.empty()) return "0";
    // Adding 1 to the largest number would wrap to 0 and make the new save look like the oldest
    // one.
    if (generations.front().number == std::numeric_limits<std::uint64_t>::max())
        throw std::filesystem::filesystem_error("no generation number is left", generations.front().path,
                                                std::make_error_code(std::errc::value_too_large));
    return std::to_string(generations.front().number + 1);
}

std::filesystem::path FileBackup::CreateNew(std::string_view contents)
{
    // The parts are joined as plain text with no separator added, so Directory has to end with its
    // own.
    std::filesystem::path target = path.Directory + path.FileName +
                                   GetNewPostfix(path.Directory, path.FileName, path.Extension) + path.Extension;
    std::string text;
    text.reserve(kBom.size() + contents.size());
    text.append(kBom).append(contents);
    engine::files::WriteFileAtomically(target, text);
    return target;
}

void FileBackup::Save(std::string_view contents)
{
    CreateNew(contents);
    UpdateGeneration();
}

void FileBackup::UpdateGeneration()
{
    try {
        auto generations = GetSortedFileInfos(path.Directory, path.FileName, path.Extension);
        // The list runs from newest to oldest, so the back is the one to delete. With a limit of 3
        // and files 4 to 7 present, 4 goes and 5, 6 and 7 stay.
        while (generations.size() > fileGenerations) {
            std::error_code ec;
            std::filesystem::remove(generations.back().path, ec);
            if (ec) {
                engine::Log::Warning("save file {0}: cannot delete an old generation: {1}",
                                     generations.back().path.filename().string(), ec.message());
                // The undeleted file is still at the back of the list, so going on would retry it
                // without end; the next save trims again.
                break;
            }
            generations.pop_back();
        }
        // Temporary files left by interrupted saves of this record: "." + generation name + ".saving-XXXXXX".
        for (const auto& entry : std::filesystem::directory_iterator(path.Directory)) {
            std::string name = entry.path().filename().string();
            auto marker = name.rfind(".saving-");
            // The marker has 8 characters and the random part 6, so a match must end exactly 14
            // characters after the marker starts.
            if (name.size() < 2 || name[0] != '.' || marker == std::string::npos || name.size() != marker + 14) continue;
            // The name between the leading dot and the marker must be a generation of this record,
            // which leaves other records' temporary files alone.
            if (!GetFileGenerationFilter(std::string_view(name).substr(1, marker - 1), path.FileName, path.Extension))
                continue;
            std::error_code ec;
            std::filesystem::remove(entry.path(), ec);
        }
    } catch (const std::exception& e) {
        engine::Log::Warning("save file {0}: trimming the generations failed: {1}", path.FileName, e.what());
    }
}

void FileBackup::ForEachGeneration(const std::function<bool(const std::string&)>& take) const
{
    auto generations = GetSortedFileInfos(path.Directory, path.FileName, path.Extension);
    if (generations.empty()) throw FileNotFoundError("no generation of " + path.FullPath + " exists");
    // More files than the limit can exist after a failed trim; the surplus old ones are not tried.
    const std::size_t tried = std::min<std::size_t>(generations.size(), fileGenerations);
    for (std::size_t i = 0; i < tried; ++i) {
        const auto& generation = generations[i];
        try {
            std::string text = engine::files::ReadWholeFile(generation.path, kMaxFileBytes);
            // A file without the mark is accepted too, and its text is passed on unchanged.
            if (std::string_view(text).starts_with(kBom)) text.erase(0, kBom.size());
            // Returning ends the search. If no generation is accepted, the loop simply runs out,
            // and Load then returns an empty optional instead of throwing.
            if (take(text)) return;
            engine::Log::Warning("save file {0} holds no record; trying an older one",
                                 generation.path.filename().string());
        } catch (const std::exception& e) {
            engine::Log::Warning("save file {0} is unreadable ({1}); trying an older one",
                                 generation.path.filename().string(), e.what());
        }
    }
}

}  // namespace Utilities
