#pragma once
// One enciphered text file at an exact path (no generations): UTF-8 with a
// byte-order mark, holding the Base64 cipher text under an item name. Written
// atomically and owner-only; the folder must exist.

#include <string>

#include "savedata/FileLoader.h"

namespace Utilities {

class TextFileSerializer : public IFileSerializer<std::string> {
public:
    explicit TextFileSerializer(std::string name) : name(std::move(name)) {}

    bool Exists(const PathInfo& pathInfo) const;
    // The deciphered text; throws on no file (std::filesystem::filesystem_error)
    // or a cipher error (engine::crypto::CryptoError). Read() gives it as an optional.
    std::string ReadText(const PathInfo& pathInfo) const;
    std::optional<std::string> Read(const PathInfo& pathInfo) override { return ReadText(pathInfo); }
    // Creates or replaces the file; errors go to the caller.
    void Write(const PathInfo& pathInfo, const std::string& content) override;

private:
    std::string name;
};

}  // namespace Utilities
