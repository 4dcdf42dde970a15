#pragma once
// The load pipeline of Master (Master.h): include this only from a table's
// .cpp, next to its `template class Master<X, R>;` (it brings in the JSON
// reader).
//
// A load runs: read the text in a later frame (IsLoaded becomes true) →
// decipher, or keep the text when it does not decipher → parse the JSON array
// of records → convert every record → store the new array in one assignment.
// No step after the read suspends, so no frame sees a half-made table. The
// file is read synchronously inside the task, after one frame's wait: the
// engine has no worker for file reads and no code of the game starts a thread.

#include <utility>

#include "engine/json/JsonDefine.h"
#include "engine/tasks/Scheduler.h"
#include "master/DownloadMasterFlow.h"
#include "master/Master.h"
#include "master/MasterSupport.h"

namespace MasterSupport {

// The records of a table text: the text is the JSON array itself; a text that
// is no array of these records (an empty text, "null", an object) is a JsonError.
template <typename TData>
std::vector<TData> ParseRecords(std::string_view text)
{
    std::vector<TData> records;
    engine::json::ReadValueText(text, records);
    return records;
}

}  // namespace MasterSupport

template <typename TTable, typename TRow>
engine::Task<void> Master<TTable, TRow>::LoadFromServerCache()
{
    co_await LoadItems(MakeServerCacheFilePath(TTable::fileName));
}

template <typename TTable, typename TRow>
engine::Task<void> Master<TTable, TRow>::LoadFromServerCache(std::string cacheDirectory)
{
    co_await LoadItems("file://" + cacheDirectory + DownloadMasterFlow::GetMD5HashedString(TTable::fileName));
}

template <typename TTable, typename TRow>
engine::Task<std::string> Master<TTable, TRow>::LoadText(std::string path)
{
    co_await engine::NextFrame();
    std::string text = MasterSupport::ReadText(path);
    isLoaded_ = true;
    co_return text;
}

template <typename TTable, typename TRow>
std::string Master<TTable, TRow>::GetStreamingAssetPath() const
{
    return MasterSupport::StreamingAssetPath();
}

template <typename TTable, typename TRow>
template <typename TData>
engine::Task<typename Master<TTable, TRow>::template ItemContainer<TData>> Master<TTable, TRow>::LoadContainer(
    std::string path)
{
    std::string text = MasterSupport::DecipherOrKeep(co_await LoadText(std::move(path)));
    ItemContainer<TData> container;
    container.Items = MasterSupport::ParseRecords<TData>(text);
    co_return container;
}

template <typename TTable, typename TRow>
engine::Task<void> Master<TTable, TRow>::LoadItems(std::string path)
{
    static_assert(IMasterData<TRow>, "a master row needs Id, SetId and Mapping");
    auto container = co_await LoadContainer<typename TRow::Data>(std::move(path));
    auto rows = std::make_shared<std::vector<TRow>>();
    rows->reserve(container.Items.size());
    for (const auto& record : container.Items) rows->push_back(TRow::Convert(record));
    Items = std::move(rows);
}

template <typename TTable, typename TRow>
std::string Master<TTable, TRow>::MakeServerCacheFilePath(const std::string& fileName) const
{
    return "file://" + MasterSupport::CacheDirectory() + DownloadMasterFlow::GetMD5HashedString(fileName);
}

template <typename TTable, typename TRow>
engine::Task<void> Master<TTable, TRow>::Load(std::string path)
{
    co_await engine::NextFrame();
    std::vector<std::string> lines = MasterSupport::SplitLines(MasterSupport::ReadText(path));
    auto rows = std::make_shared<std::vector<TRow>>();
    // The first line is a header and is dropped, whatever it holds.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        TRow row{};
        row.Mapping(MasterSupport::SplitColumns(lines[i]));
        rows->push_back(std::move(row));
    }
    Items = std::move(rows);
    isLoaded_ = true;
}

template <typename TTable, typename TRow>
void Master<TTable, TRow>::LoadInternal(const std::string& path)
{
    if (MasterSupport::FileExists(path)) Load(path).Forget();
}
