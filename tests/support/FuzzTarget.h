#pragma once
// What the fuzz targets share. A broken rule traps, so the fuzzer reports it
// as a crash with the input that broke it; the log keeps to errors, so the
// fuzzer's own output stays readable; and the targets that read enciphered
// files use one fixed cipher table and a scratch folder of their own.
//
//   tn_fuzz::QuietLog();
//   tn_fuzz::Require(read.notes.size() <= limit);

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <stdlib.h>

#include "engine/platform/Log.h"
#include "savedata/cipher/LookupTable.h"

namespace tn_fuzz {

inline void Require(bool condition)
{
    if (!condition) __builtin_trap();
}

// The console log shows errors only, from the first call on.
inline void QuietLog()
{
    static const bool quiet = (engine::Log::SetConsoleLevel(engine::LogLevel::Error), true);
    (void)quiet;
}

// A fixed cipher table, the same in every run.
inline std::shared_ptr<const LookupTable> FixedLookupTable()
{
    std::vector<std::uint8_t> light(1024), dark(1024), pixel(768);
    for (std::size_t i = 0; i < 1024; ++i) {
        light[i] = static_cast<std::uint8_t>(i * 7 + 3);
        dark[i] = static_cast<std::uint8_t>(i * 13 + 5);
    }
    for (std::size_t i = 0; i < 768; ++i) pixel[i] = static_cast<std::uint8_t>(i * 31 + 11);
    return std::make_shared<const LookupTable>(light, dark, pixel, 100, 500);
}

// A folder of the run's own, removed with everything in it at the end.
class ScratchDir {
public:
    ScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tn-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~ScratchDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace tn_fuzz
