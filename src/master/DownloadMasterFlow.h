#pragma once
// DownloadMasterFlow: brings the cached master table files up to date with the
// server's table list ("master/share/version"), and names the cache files.
//
//   DownloadMasterFlow flow;                                   // a new one for every run
//   auto code = co_await flow.Execute();                       // every table
//   auto code = co_await flow.Execute({{"mst_cities"}});       // only the cities
//
// A run: the list request (any code but Success is returned as it came) →
// DownloadScene::DownloadUrl = the list's resource address → under a touch
// block, every table whose cache file is missing or whose entry changed is
// fetched (one GET, 10 s of unscaled time, exact byte count and SHA-1) and
// stored enciphered → the index is written → on an error the window "エラー" /
// "通信に失敗しました。" after the touch block has closed, and ReturnToTitle.
//
// Cache files live in the cache folder (AppFilePathUtility::CacheDataPath)
// under the lower-case hex MD5 of a name: a table under its server name
// ("mst_cities"), the index under "index". Both are enciphered under the one
// item name serializerName. The index holds the list of the last run that
// ended without error, and it only ever marks a table current whose file
// holds that table's listed text:
// - a table a filter skipped, or whose file could not be written, keeps the
//   entry of the earlier index (or none), so a later run fetches it again;
// - a cache file with no index entry is fetched again (its origin is unknown);
// - so is a cache file that no longer reads as its table (damaged on disk);
// - an index that cannot be read counts as no index: everything is fetched.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "savedata/PathInfo.h"
#include "server/bodies/AccountBodies.h"
#include "server/bodies/CommonResponseBody.h"

class DownloadMasterFlow {
public:
    using ListResponse = TN::Network::MasterShareVersionResponseBody;

    static constexpr const char* indexFileName = "index";
    // The cipher item name of every master cache file, tables and index alike
    // (it selects the key material; it is no key itself).
    static constexpr const char* serializerName = "TN.MasterData.CacheFileCipher";
    // How long one table's GET may take, in unscaled time.
    static constexpr double downloadTimeoutMs = 10'000;

    /* THE RUN */
    // Fetches the tables that need it (of masterFileFilter's names only, when
    // given) and writes the index. Success, ReturnToTitle after a failed
    // table or when the cache folder cannot be made (the window has been
    // shown), or the list request's own code.
    engine::Task<TN::Network::SceneResultCode> Execute(
        std::optional<std::vector<std::string>> masterFileFilter = std::nullopt);

    /* NAMES */
    // The UTF-8 bytes' MD5, 32 lower-case hex digits.
    static std::string GetMD5HashedString(std::string_view value);
    // The UTF-8 bytes' SHA-1, 40 lower-case hex digits.
    static std::string GetSHA1HashedString(std::string_view value);
    // The cache file name of a list entry: the MD5 of its mstName.
    static std::string GetMasterFileName(const ListResponse::Data& item);
    // GetMD5HashedString of "index".
    static std::string GetIndexFileName();
    // The index file in the cache folder.
    static Utilities::PathInfo GetIndexCachePathInfo();

    /* PARTS OF THE RUN (public for their tests) */
    // Whether the entry's file must be fetched: it is missing, the index is of
    // an older list, the index has no entry of that name, or the entry's hash,
    // size or url differ (exact comparisons).
    static bool CheckNeedToDownload(const ListResponse& response, const ListResponse::Body& localBody,
                                    const ListResponse::Data& item, const std::string& localPath);
    // Whether the cache file at localPath deciphers and parses as the table
    // mstName, as its load will read it (a failure is logged).
    static bool CachedTableReads(const std::string& mstName, const std::string& localPath);
    // The cache folder, made when missing; nullopt (logged) when it cannot be.
    static std::optional<Utilities::PathInfo> MakeCacheFolder();
    // The index record; no file, an empty text or an index that does not read
    // (logged) give the empty record: version 0 and no entries.
    static ListResponse::Body LoadTableIndexCache(const Utilities::PathInfo& pathInfo);
    // The text a downloaded table is stored as: the text itself when it reads
    // as the table; else its unescaped form when that reads as the table;
    // else none (the download counts as failed).
    static std::optional<std::string> TextToStore(const std::string& mstName, const std::string& text);
    // The index a run writes: the server's list, where an entry whose file
    // was not made current in this run is the earlier index's entry, or none.
    static ListResponse::Body IndexToWrite(const ListResponse::Body& server, const ListResponse::Body& local,
                                           const std::vector<std::string>& current);
    // GETs uri up to retryCount times (no pause) and gives the body that has
    // exactly size bytes and the SHA-1 hash; each attempt ends after
    // downloadTimeoutMs of unscaled time. Throws OperationCanceled when the
    // token is cancelled, else std::runtime_error "テキストダウンロードに失敗しました。"
    // after the last attempt. An address that is not http(s) is never opened.
    static engine::Task<std::string> DownloadTextAsync(std::string uri, int size, std::string hash, int retryCount,
                                                       engine::CancellationToken token = {});
};
