/*
 * Reads and writes a whole text as one enciphered file.
 */
#include "savedata/TextFileSerializer.h"

#include <filesystem>

#include "engine/platform/Files.h"
#include "savedata/FileBackup.h"

namespace Utilities {

bool TextFileSerializer::Exists(const PathInfo& pathInfo) const
{
    // With an error code, a path that cannot be examined gives false instead of an exception.
    std::error_code ec;
    return std::filesystem::is_regular_file(pathInfo.FullPath, ec);
}

std::string TextFileSerializer::ReadText(const PathInfo& pathInfo) const
{
    std::string text = engine::files::ReadWholeFile(pathInfo.FullPath, FileBackup::kMaxFileBytes);
    // The mark is not part of the Base64 text, so it goes before deciphering; a file without one
    // is read too.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return Encryptor::DecryptWithKey(name, text);
}

void TextFileSerializer::Write(const PathInfo& pathInfo, const std::string& content)
{
    engine::files::WriteFileAtomically(pathInfo.FullPath, "\xEF\xBB\xBF" + Encryptor::EncryptWithKey(name, content));
}

}  // namespace Utilities
