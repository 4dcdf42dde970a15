#pragma once
// A record kept as numbered generations: Directory + FileName + N + Extension,
// N a decimal number without leading zeros that only grows. A save writes
// generation max + 1 and then deletes the oldest beyond fileGenerations; a
// load tries the newest first and falls back to older ones.
//
// Each generation is UTF-8 text starting with a byte-order mark. It is
// written to a temporary file, flushed and renamed into place, so a crash
// mid-write never leaves a broken newest generation, and created readable by
// its owner only. Only files named exactly prefix + digits + extension count
// as generations; other entries of the folder are never read or deleted.
// A generation that cannot be read, or that the callback rejects or throws on,
// is skipped (and logged without its contents): a record is missing only when
// no kept generation yields one.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "savedata/PathInfo.h"

namespace Utilities {

// No generation exists at all.
class FileNotFoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FileBackup {
public:
    struct Generation {
        std::uint64_t number;
        std::filesystem::path path;
    };

    // A save file larger than this is damaged and not read: the records are
    // a few kilobytes of JSON.
    static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

    // Throws std::logic_error when fileGenerations is 0 or path.FullPath is empty.
    FileBackup(PathInfo path, unsigned fileGenerations);

    /* WRITING */
    // Writes a new generation, then trims; a failed trim is logged, not thrown.
    // Throws std::filesystem::filesystem_error when the new generation cannot be written.
    void Save(std::string_view contents);
    // Writes the new generation only; returns its path.
    std::filesystem::path CreateNew(std::string_view contents);
    // Deletes the oldest generations beyond fileGenerations (and temporary files of
    // interrupted saves); logs what it cannot delete.
    void UpdateGeneration();

    /* READING */
    // Tries at most fileGenerations generations, newest first, through
    // callback(name, content, result) -> bool; returns the first result given
    // with true. Throws FileNotFoundError when there is no generation.
    template <typename T, typename Callback>
    std::optional<T> Load(std::string_view name, Callback callback) const
    {
        std::optional<T> found;
        ForEachGeneration([&](const std::string& content) {
            std::optional<T> result;
            if (!callback(name, content, result) || !result) return false;
            found = std::move(result);
            return true;
        });
        return found;
    }

    /* GENERATIONS */
    // The generations of a folder, highest number first.
    static std::vector<Generation> GetSortedFileInfos(const std::string& directoryPath,
                                                      const std::string& fileNamePrefix,
                                                      const std::string& extension = "");
    // The number of a file name that is prefix + digits + extension, else nothing.
    static std::optional<std::uint64_t> GetFileGenerationFilter(std::string_view fileName, std::string_view fileNamePrefix,
                                                                std::string_view extension = "");
    // The number of the next generation: highest + 1, "0" for none.
    static std::string GetNewPostfix(const std::string& directoryPath, const std::string& filenamePrefix,
                                     const std::string& extension = "");

private:
    // Hands each tried generation's text (byte-order mark dropped) to take until it returns true.
    void ForEachGeneration(const std::function<bool(const std::string&)>& take) const;

    PathInfo path;
    unsigned fileGenerations;
};

}  // namespace Utilities
