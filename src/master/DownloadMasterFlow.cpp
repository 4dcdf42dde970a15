/*
 * Brings the cached master tables in line with the list the server sends. Execute compares each
 * entry with the local index and the cached file, downloads what differs, checks size and hash,
 * and stores text that reads as a table. The index is written after the table files, so a run that
 * breaks off is compared with the old index next time. A missing cache folder, a failed download
 * or an unwritten index ends in the error window and a return to the title.
 */
#include "master/DownloadMasterFlow.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/crypto/Digest.h"
#include "engine/json/Json.h"
#include "engine/net/Http.h"
#include "engine/net/Url.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "frame/Common.h"
#include "master/DownloadScene.h"
#include "master/MasterSupport.h"
#include "master/MasterTables.h"
#include "savedata/PathInfo.h"
#include "savedata/TextFileSerializer.h"
#include "server/Network.h"

using TN::Network::SceneResultCode;

namespace {

constexpr const char* kDownloadFailed = "テキストダウンロードに失敗しました。";

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Cancels source once `milliseconds` of unscaled time have passed.
engine::Task<void> CancelAfter(engine::CancellationSource& source, double milliseconds, bool& fired)
{
    co_await engine::Delay(milliseconds, engine::DelayType::Unscaled);
    // Set before the cancellation, so whoever it wakes can already tell a timeout from a cancel by
    // the caller. Both references must outlive this task.
    fired = true;
    source.Cancel();
}

}  // namespace

/* NAMES */

std::string DownloadMasterFlow::GetMD5HashedString(std::string_view value)
{
    return engine::crypto::ToHex(engine::crypto::Md5(engine::crypto::AsBytes(value)));
}

std::string DownloadMasterFlow::GetSHA1HashedString(std::string_view value)
{
    // Used on downloaded bodies and compared as text with the listed hash, so the server's
    // spelling must match what ToHex writes.
    return engine::crypto::ToHex(engine::crypto::Sha1(engine::crypto::AsBytes(value)));
}

std::string DownloadMasterFlow::GetMasterFileName(const ListResponse::Data& item)
{
    // The name depends on the table's name alone, so a new version of a table replaces its older
    // file.
    return GetMD5HashedString(item.mstName);
}

std::string DownloadMasterFlow::GetIndexFileName() { return GetMD5HashedString(indexFileName); }

Utilities::PathInfo DownloadMasterFlow::GetIndexCachePathInfo()
{
    return {AppFilePathUtility::CacheDataPath().Directory, GetIndexFileName(), ""};
}

/* PARTS OF THE RUN */

bool DownloadMasterFlow::CheckNeedToDownload(const ListResponse& response, const ListResponse::Body& localBody,
                                             const ListResponse::Data& item, const std::string& localPath)
{
    // Taking an error code keeps the file test from throwing; a path that cannot be examined
    // counts as a missing file.
    std::error_code ignored;
    // A newer server version marks every listed table: local 7 against server 8 gives true even
    // where the entry is unchanged.
    bool need = !std::filesystem::is_regular_file(localPath, ignored) || localBody.version < response.param.version;
    auto entry = std::find_if(localBody.data.begin(), localBody.data.end(),
                              [&](const ListResponse::Data& d) { return d.mstName == item.mstName; });
    // A file the index does not describe is of unknown origin: fetch it again.
    if (entry == localBody.data.end()) return true;
    // These differences count even when both versions are equal, for example a size of 120 in the
    // index against 130 in the list.
    if (entry->hash != item.hash || entry->size != item.size || entry->url != item.url) return true;
    return need;
}

DownloadMasterFlow::ListResponse::Body DownloadMasterFlow::LoadTableIndexCache(const Utilities::PathInfo& pathInfo)
{
    Utilities::TextFileSerializer serializer(serializerName);
    // A missing, empty or unreadable index all give a body without entries, and
    // CheckNeedToDownload then answers true for each table.
    if (!serializer.Exists(pathInfo)) return {};
    try {
        std::string text = serializer.ReadText(pathInfo);
        if (text.empty()) return {};
        return engine::json::FromJsonText<ListResponse::Body>(text);
    } catch (const std::exception& e) {
        // Trusting no part of it, the run fetches every table again.
        engine::Log::Warning("マスターデータのインデックスを読めません。すべて取得し直します: {0}", e.what());
        return {};
    }
}

std::optional<std::string> DownloadMasterFlow::TextToStore(const std::string& mstName, const std::string& text)
{
    // A valid table text is stored as it was verified: unescaping it would turn
    // \" into a bare quote and \n into a line break inside its strings.
    if (MasterTables::ReadsAsTable(mstName, text)) return text;
    // Tried only when the text does not read as it came, and the result has to pass the same test.
    // No value makes Execute treat the table as a failed download.
    auto unescaped = MasterSupport::Unescape(text);
    if (unescaped && MasterTables::ReadsAsTable(mstName, *unescaped)) return unescaped;
    return std::nullopt;
}

DownloadMasterFlow::ListResponse::Body DownloadMasterFlow::IndexToWrite(const ListResponse::Body& server,
                                                                        const ListResponse::Body& local,
                                                                        const std::vector<std::string>& current)
{
    ListResponse::Body index;
    // The version moves on even if some tables were skipped. A skipped table whose listing changed
    // is still found next time, because its old entry differs from the server's.
    index.version = server.version;
    index.resourceUrl = server.resourceUrl;
    // If the server lists A, B and C, only A is current and the old index knew A and B, the result
    // holds the new A and the old B. C is left out and counts as unknown next time. Tables the
    // server no longer lists drop out.
    for (const auto& item : server.data) {
        if (Contains(current, item.mstName)) {
            index.data.push_back(item);
            continue;
        }
        auto earlier = std::find_if(local.data.begin(), local.data.end(),
                                    [&](const ListResponse::Data& d) { return d.mstName == item.mstName; });
        if (earlier != local.data.end()) index.data.push_back(*earlier);
    }
    return index;
}

// A failure is returned as no value instead of an exception, so Execute can still close its touch
// block and open the error window.
std::optional<Utilities::PathInfo> DownloadMasterFlow::MakeCacheFolder()
{
    try {
        Utilities::PathInfo cache = AppFilePathUtility::CacheDataPath();
        Utilities::PathInfo::SafeCreateDirectory(cache);
        return cache;
    } catch (const std::exception& e) {
        engine::Log::Error("マスターデータのキャッシュフォルダを作れません: {0}", e.what());
        return std::nullopt;
    }
}

bool DownloadMasterFlow::CachedTableReads(const std::string& mstName, const std::string& localPath)
{
    try {
        // A file can agree with the index and still be damaged, so its content is read as a table
        // too. An exception while reading counts as unreadable, and the table is fetched in the
        // same run.
        if (MasterTables::ReadsAsTable(mstName, MasterSupport::DecipherOrKeep(MasterSupport::ReadText(localPath))))
            return true;
        engine::Log::Warning("マスターデータ {0} のキャッシュが読めません。取得し直します", mstName);
    } catch (const std::exception& e) {
        engine::Log::Warning("マスターデータ {0} のキャッシュが読めません。取得し直します: {1}", mstName, e.what());
    }
    return false;
}

// The arguments are taken by value because the coroutine still needs them after it suspends. Only
// a body that passed the size and hash checks is returned; any other end is an exception.
engine::Task<std::string> DownloadMasterFlow::DownloadTextAsync(std::string uri, int size, std::string hash,
                                                                int retryCount, engine::CancellationToken token)
{
    // retryCount is the total number of attempts: 1 means one try without a repeat, and 0 throws
    // without sending anything.
    for (int attempt = 0; attempt < retryCount; ++attempt) {
        token.ThrowIfCancellationRequested();
        if (!engine::net::IsHttpUrl(uri)) {
            // A server-given address is opened only as http(s).
            engine::Log::Error("マスターデータのアドレスが http(s) ではありません: {0}", engine::LogSafe(uri));
            // Another attempt would meet the same address, so the loop ends here.
            break;
        }
        auto* client = engine::net::HttpClient::Current();
        if (!client) throw std::logic_error("no HTTP client runs");

        // Both the caller's token and the timer cancel this source, so either one ends the
        // request. Each attempt has its own, as one cancelled by a timeout would stop the next
        // attempt at once.
        engine::CancellationSource exchange;
        auto link = token.Register([&exchange] { exchange.Cancel(); });
        // Declared before the timer, which writes to it by reference; locals are destroyed in
        // reverse order, so the timer goes first.
        bool timedOut = false;
        // Unscaled time: a paused game (time scale 0) must not hold a download open for ever.
        auto timer = CancelAfter(exchange, downloadTimeoutMs, timedOut);
        engine::net::HttpRequest request;
        request.method = engine::net::HttpMethod::Get;
        request.url = uri;
        if (size >= 0) request.maxReplyBytes = size;  // a longer body fails the check anyway
        engine::net::HttpResponse response = co_await client->Send(std::move(request), exchange.Token());
        // Dropped as soon as the reply is here, so the timer cannot fire while the checks below
        // run.
        timer.Reset();

        // A cancel by the caller and a timeout both arrive through the same source. The caller's
        // is tested first and ends the whole download, while a timeout only moves on to the next
        // attempt.
        if (token.IsCancellationRequested()) throw engine::OperationCanceled();
        if (timedOut) {
            engine::Log::Warning("マスターデータの取得がタイムアウトしました: {0}", uri);
            continue;
        }
        if (!response.IsSuccess()) {
            engine::Log::Warning("マスターデータを取得できません ({0}): {1}", response.errorText, uri);
            continue;
        }
        // A negative size sets no limit on the request above but is refused here, so a table
        // without a usable size is not accepted. Testing it first also keeps the cast from turning
        // it into a huge number.
        if (size < 0 || response.body.size() != static_cast<std::size_t>(size)) {
            engine::Log::Warning("マスターデータのサイズが違います ({0} / {1}): {2}", response.body.size(), size, uri);
            continue;
        }
        // The hash covers the body as received, before TextToStore may unescape it.
        if (GetSHA1HashedString(response.body) != hash) {
            engine::Log::Warning("マスターデータのハッシュが違います: {0}", uri);
            continue;
        }
        co_return std::move(response.body);
    }
    throw std::runtime_error(kDownloadFailed);
}

/* THE RUN */

engine::Task<SceneResultCode> DownloadMasterFlow::Execute(std::optional<std::vector<std::string>> masterFileFilter)
{
    auto response = co_await Network::MasterShareVersionRequestAsync();
    // No response at all: the request layer has shown its window already.
    if (!response) co_return SceneResultCode::Error;
    if (response->sceneCode != SceneResultCode::Success) co_return response->sceneCode;

    const auto& list = response->param;
    // A refused address leaves the earlier DownloadUrl in place, and the run goes on, since each
    // table brings its own url.
    if (engine::net::IsHttpUrl(list.resourceUrl))
        DownloadScene::DownloadUrl = list.resourceUrl;
    else
        engine::Log::Error("リソースのアドレスが http(s) ではありません: {0}", engine::LogSafe(list.resourceUrl));

    bool errorOccurred = false;
    {
        Common::TouchBlockRegion block;
        const std::optional<Utilities::PathInfo> cache = MakeCacheFolder();
        // Without a folder the loop below walks an empty list and no index is written, so the run
        // goes straight to the error window.
        errorOccurred = !cache;
        const Utilities::PathInfo indexPath = cache ? GetIndexCachePathInfo() : Utilities::PathInfo{};
        const ListResponse::Body localBody = cache ? LoadTableIndexCache(indexPath) : ListResponse::Body{};
        Utilities::TextFileSerializer serializer(serializerName);
        std::vector<std::string> current;  // tables whose file holds the listed text

        const std::vector<ListResponse::Data> noEntries;
        for (const auto& item : cache ? list.data : noEntries) {
            const std::string fileName = GetMasterFileName(item);
            const std::string localPath = cache->Directory + fileName;
            // The index comparison comes first, so a cached file is read and parsed only when the
            // index calls it up to date.
            if (!CheckNeedToDownload(*response, localBody, item, localPath) && CachedTableReads(item.mstName, localPath)) {
                current.push_back(item.mstName);
                continue;
            }
            // Tested after the cache check, so an up-to-date table outside the filter still counts
            // as current. An outdated one is left alone, and IndexToWrite keeps its earlier entry
            // if it has one.
            if (masterFileFilter && !Contains(*masterFileFilter, item.mstName)) continue;

            std::optional<std::string> text;
            try {
                std::string downloaded = co_await DownloadTextAsync(item.url, item.size, item.hash, 1);
                text = TextToStore(item.mstName, downloaded);
                if (!text) engine::Log::Error("マスターデータ {0} の内容がテーブルとして読めません", item.mstName);
            } catch (const std::exception& e) {
                engine::Log::Error("{0} ({1})", e.what(), item.mstName);
            }
            // Reached without text after an exception or an unreadable table. The first such
            // failure ends the loop and keeps the old index; files already written stay.
            if (!text) {
                errorOccurred = true;
                break;
            }
            try {
                // A failed write is only logged and does not fail the run. The table stays out of
                // current, so the index does not claim the new text for it.
                serializer.Write({cache->Directory, fileName, ""}, *text);
                current.push_back(item.mstName);
                engine::Log::Info("マスターデータ {0} を取得しました", item.mstName);
            } catch (const std::exception& e) {
                // The earlier file, if any, stays, and so does its index entry.
                engine::Log::Error("マスターデータ {0} を書き込めません: {1}", item.mstName, e.what());
            }
        }

        // Written after all the tables, so the index on disk never describes a new text before its
        // file exists.
        if (!errorOccurred) {
            try {
                serializer.Write(indexPath, engine::json::ToJsonText(IndexToWrite(list, localBody, current)));
            } catch (const std::exception& e) {
                engine::Log::Error("マスターデータのインデックスを書き込めません: {0}", e.what());
                errorOccurred = true;
            }
        }
    }  // the touch block closes before any window opens

    // Also covers an index that could not be written, even if every table was stored.
    if (errorOccurred) {
        co_await Network::OpenErrorWindow(false, Network::ErrorTitle, Network::Error_0000);
        co_return SceneResultCode::ReturnToTitle;
    }
    co_return SceneResultCode::Success;
}
