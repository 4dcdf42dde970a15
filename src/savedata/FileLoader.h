#pragma once
// The generic save-file layer: a serializer that adds versioning, JSON and the
// string cipher to numbered generations (FileBackup), and a loader over it.
//
//   record --JSON--> Encryptor::EncryptWithKey(name, json) --> FileBackup(path, generations).Save
//   FileBackup.Load (newest first) --> DecryptWithKey --> JSON --> updater.Update --> Verify
//
// A generation that fails to decipher, deciphers to nothing or is not JSON of
// the record is skipped and the next older one is tried. A missing key takes
// the value of NewRecord() (the plain record unless a serializer says
// otherwise); Verify() runs after every read (a serializer may clamp there).

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/json/Json.h"
#include "engine/platform/Log.h"
#include "savedata/cipher/Encryptor.h"
#include "savedata/FileBackup.h"
#include "savedata/PathInfo.h"

namespace Utilities {

template <typename T>
class IFileSerializer {
public:
    virtual ~IFileSerializer() = default;
    virtual void Write(const PathInfo& fullPath, const T& content) = 0;
    // Throws FileNotFoundError when no generation exists.
    virtual std::optional<T> Read(const PathInfo& fullPath) = 0;
};

template <typename T>
class IFileLoaderHelper {
public:
    virtual ~IFileLoaderHelper() = default;
    virtual T LoadOrCreate() = 0;
    virtual std::optional<T> Load() = 0;
    virtual void Save(const T& data) = 0;
};

template <typename TData, typename TUpdater>
class VersionJsonSerializer : public IFileSerializer<TData> {
public:
    void Write(const PathInfo& fullPath, const TData& content) override
    {
        std::string json = engine::json::ToJsonText(content);
        FileBackup(fullPath, generations).Save(Encryptor::EncryptWithKey(name, json));
    }

    std::optional<TData> Read(const PathInfo& fullPath) override
    {
        auto record = FileBackup(fullPath, generations)
                          .Load<TData>(name, [this](std::string_view itemName, const std::string& content,
                                                    std::optional<TData>& success) {
                              return FileReadCallback(itemName, content, success);
                          });
        record = updater.Update(std::move(record));
        if (record) Verify(*record);
        return record;
    }

    // Deciphers and parses one generation. False when it deciphers to nothing;
    // a cipher or JSON error is thrown (the load then tries an older generation).
    bool FileReadCallback(std::string_view itemName, const std::string& content, std::optional<TData>& success) const
    {
        success.reset();
        std::string plain = Encryptor::DecryptWithKey(itemName, content);
        if (plain.empty()) return false;
        TData record = NewRecord();
        engine::json::ReadJsonText(plain, record);
        success = std::move(record);
        return true;
    }

protected:
    // The record whose values missing keys keep.
    virtual TData NewRecord() const { return TData{}; }
    // Runs on every record read.
    virtual void Verify(TData&) const {}

    TUpdater updater;
    unsigned generations = 2;
    std::string name;  // the cipher item name
};

// What a load found.
enum class LoadStatus {
    Loaded,      // a record
    NoFile,      // no generation at all
    Unreadable,  // generations exist, none yields a record
};

template <typename TData>
struct LoadOutcome {
    LoadStatus status = LoadStatus::NoFile;
    std::optional<TData> record;
};

template <typename TData, typename TSerializer>
class FileLoader {
public:
    // Any error gives no record.
    std::optional<TData> Load(const PathInfo& path) { return LoadWithOutcome(path).record; }

    // As Load, telling a missing file from an unreadable one.
    LoadOutcome<TData> LoadWithOutcome(const PathInfo& path)
    {
        try {
            PathInfo::SafeCreateDirectory(path);
            auto record = serializer.Read(path);
            if (record) return {LoadStatus::Loaded, std::move(record)};
            return {LoadStatus::Unreadable, std::nullopt};
        } catch (const FileNotFoundError&) {
            return {LoadStatus::NoFile, std::nullopt};
        } catch (const std::exception& e) {
            engine::Log::Warning("save file {0}: cannot load: {1}", path.FileName, e.what());
            return {LoadStatus::Unreadable, std::nullopt};
        }
    }

    // A record read is returned; with no generation at all, defaultData is saved
    // (a write error goes to the caller) and returned; otherwise defaultData, not written.
    TData LoadOrCreate(const PathInfo& path, const TData& defaultData)
    {
        auto outcome = LoadWithOutcome(path);
        if (outcome.record) return *outcome.record;
        if (outcome.status == LoadStatus::NoFile) Save(path, defaultData);
        return defaultData;
    }

    // Errors go to the caller.
    void Save(const PathInfo& path, const TData& data)
    {
        PathInfo::SafeCreateDirectory(path);
        serializer.Write(path, data);
    }

protected:
    TSerializer serializer;
};

}  // namespace Utilities
