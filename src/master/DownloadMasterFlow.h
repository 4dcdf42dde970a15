#pragma once
// DownloadMasterFlow: the naming and digests of the master cache files.
//
// Every cache file lives in the cache folder (MasterSupport::CacheDirectory)
// under the lower-case hex MD5 of a name: a table file under its server name
// ("mst_cities"), the index under "index". Both are enciphered under the one
// item name serializerName.

#include <string>
#include <string_view>

class DownloadMasterFlow {
public:
    static constexpr const char* indexFileName = "index";
    // The cipher item name of every master cache file, tables and index alike
    // (it selects the key material; it is no key itself).
    static constexpr const char* serializerName = "TN.MasterData.CacheFileCipher";

    // The UTF-8 bytes' MD5, 32 lower-case hex digits.
    static std::string GetMD5HashedString(std::string_view value);
    // The UTF-8 bytes' SHA-1, 40 lower-case hex digits.
    static std::string GetSHA1HashedString(std::string_view value);
    // GetMD5HashedString of "index".
    static std::string GetIndexFileName();
};
