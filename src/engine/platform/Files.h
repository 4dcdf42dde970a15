#pragma once
// Small file helpers with the safety the app's own files need.
//
// WriteFileAtomically writes to a temporary file in the same folder, flushes
// it to disk, and renames it over the target, so that a crash at any moment
// leaves either the old file or the new one, never a part-written one. The
// file is readable and writable by its owner only.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::files {

// The name prefix of the temporary files WriteFileAtomically makes next to
// target ("." + file name + ".saving-"), so a folder scan can tell them apart.
std::string TemporaryPrefix(const std::filesystem::path& target);

// Throws std::filesystem::filesystem_error on any failure; the target is then untouched.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view contents);

// The most ReadWholeFile reads unless told otherwise (the largest asset there is).
inline constexpr std::size_t kMaxReadBytes = std::size_t{256} << 20;

// The whole file; throws std::filesystem::filesystem_error when it cannot be
// read, and (error code EFBIG) when it holds more than maxBytes: a reader
// states how large a file of its kind may be, and nothing larger is read.
std::string ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes = kMaxReadBytes);

// Creates the folder and missing parents; those it creates are owner-only (0700).
void CreatePrivateDirectories(const std::filesystem::path& path);

}  // namespace engine::files
