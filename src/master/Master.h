#pragma once
// Master: the generic read-only master table. Every table of the game's master
// data is a class derived from Master over itself and its row type; it exists
// once per process (a lazily created singleton), holds its rows as one array
// in file order and is filled from the table's cache file, an enciphered JSON
// array that the master data download stored (plain JSON is read too).
//
//   const auto& fanranks = FanranksMaster::Instance();
//   if (auto row = fanranks.FindItemFromFanrank(rank)) gauge.SetEnd(row->Threshold);
//   co_await CitiesMaster::Instance().LoadFromServerCache();
//
// Sections: THE ROW PATTERN, THE TABLE, LOOKUPS, LOADS.
//
// A table class X over the row R declares, as CitiesMaster.h shows:
//   static constexpr const char* fileName = "mst_...";   the server's table name
//   const std::string masterPath;                        "/DataMaster/" + fileName
// and its .cpp includes master/MasterLoad.h and instantiates
// `template class Master<X, R>;` (the header says `extern template`), so that
// the JSON reader stays out of the headers that screens include.
//
// Rows are plain values: a lookup hands out a copy, and a load replaces the
// whole array in one assignment after every record has been converted, so a
// failed load leaves the earlier rows and a reader sees either the old array
// or the new one. Loads and the throwing lookups report failure by an
// exception that reaches the awaiting caller; screens use the Find forms,
// which log and give no row instead.
// All on the main thread; no locks.

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tasks/Task.h"

/* THE ROW PATTERN */

// Every master row: an unsigned 32-bit Id (read and write) and Mapping, which
// fills the row from the columns of one legacy CSV line. A row type also has a
// nested JSON record `Data` (fields named as the file's keys) and a static
// `Convert(const Data&)` that makes the row of one record.
template <typename T>
concept IMasterData = std::copyable<T> &&
    requires(T row, const T crow, std::uint32_t id, const std::vector<std::string>& columns)
{
    {
        crow.Id()
        } -> std::same_as<std::uint32_t>;
    row.SetId(id);
    row.Mapping(columns);
};

// The failure of a lookup: no row, more than one row, or a table never loaded.
class MasterLookupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace MasterSupport {
// "マスターデータ mst_x: id 5 の行がありません" and the like; Find forms log it.
std::string LookupMessage(const char* fileName, const std::string& what, std::size_t matches, bool loaded);
void LogLookupMiss(const char* fileName, const std::string& what, std::size_t matches, bool loaded);
}  // namespace MasterSupport

/* THE TABLE */

template <typename TTable, typename TRow>
class Master {
public:
    using Row = TRow;

    // The table's singleton, created with TTable's default constructor on first use.
    static TTable& Instance()
    {
        if (!instance_) instance_ = std::make_unique<TTable>();
        return *instance_;
    }
    // Forgets the singleton (tests; never while one of its loads runs).
    static void ResetInstance() { instance_.reset(); }

    // The rows in file order; empty (no array) until the first successful load,
    // then the array of the latest successful load. Never changed in place.
    std::shared_ptr<const std::vector<TRow>> Items;

    // True once a load has read a file's text (before it is deciphered and
    // parsed, so a text that then fails to parse leaves it true); never reset.
    bool IsLoaded() const { return isLoaded_; }
    void SetIsLoaded(bool value) { isLoaded_ = value; }

    /* LOOKUPS (linear scans over Items) */

    // The one row whose Id equals id. Throws MasterLookupError for no row,
    // more than one row, or a table never loaded.
    TRow GetItem(std::uint32_t id) const
    {
        return Single([id](const TRow& row) { return row.Id() == id; }, IdText(id));
    }
    // As GetItem, but a miss is logged and gives no row.
    std::optional<TRow> FindItem(std::uint32_t id) const
    {
        return FindSingle([id](const TRow& row) { return row.Id() == id; }, IdText(id));
    }

    /* LOADS */

    // Loads the table from its cache file (MakeServerCacheFilePath of fileName).
    engine::Task<void> LoadFromServerCache();
    // The same in a cache folder already found (MasterSupport::CacheDirectory(); a load of
    // every table finds it once).
    engine::Task<void> LoadFromServerCache(std::string cacheDirectory);
    // Reads the whole file at path (a "file://" address or a plain path) as
    // text, in a later frame; sets IsLoaded. A missing file fails the task.
    engine::Task<std::string> LoadText(std::string path);
    // The application's built-in data folder, without a trailing "/".
    std::string GetStreamingAssetPath() const;
    // The legacy CSV loader (no flow starts it): drops the first line, fills
    // one row per further line through Mapping and stores them; any bad line
    // fails the whole load and leaves Items and IsLoaded as they were.
    engine::Task<void> Load(std::string path);

protected:
    // The JSON form of a table file: the array of the row's records.
    template <typename TData>
    struct ItemContainer {
        std::vector<TData> Items;
    };

    Master() = default;
    Master(const Master&) = delete;
    Master& operator=(const Master&) = delete;

    // LoadText, decipher when the text deciphers (else use it as read), parse.
    template <typename TData>
    engine::Task<ItemContainer<TData>> LoadContainer(std::string path);
    // Loads the records at path and stores every converted row, in file order.
    engine::Task<void> LoadItems(std::string path);
    // "file://" + the cache folder + the MD5 name of fileName.
    std::string MakeServerCacheFilePath(const std::string& fileName) const;
    // Starts Load of path when a file exists there, and does not wait for it.
    void LoadInternal(const std::string& path);

    // The one row that matches, or MasterLookupError.
    template <typename F>
    TRow Single(F matches, const std::string& what) const
    {
        const TRow* found = nullptr;
        std::size_t count = Count(matches, found);
        if (count != 1)
            throw MasterLookupError(MasterSupport::LookupMessage(TTable::fileName, what, count, Items != nullptr));
        return *found;
    }
    // The one row that matches; a miss is logged and gives no row.
    template <typename F>
    std::optional<TRow> FindSingle(F matches, const std::string& what) const
    {
        const TRow* found = nullptr;
        std::size_t count = Count(matches, found);
        if (count != 1) {
            MasterSupport::LogLookupMiss(TTable::fileName, what, count, Items != nullptr);
            return std::nullopt;
        }
        return *found;
    }
    static std::string IdText(std::uint32_t id) { return "id " + std::to_string(id); }

private:
    template <typename F>
    std::size_t Count(F& matches, const TRow*& found) const
    {
        std::size_t count = 0;
        if (!Items) return 0;
        for (const TRow& row : *Items) {
            if (matches(row)) {
                if (count == 0) found = &row;
                ++count;
            }
        }
        return count;
    }

    static inline std::unique_ptr<TTable> instance_;
    bool isLoaded_ = false;
};
