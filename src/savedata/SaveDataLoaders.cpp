/*
 * Ties the login identity and the settings to their save files. A login record whose write failed
 * waits in one static slot shared by all loader instances. While it is filled, loads answer from
 * it and retry the write; a successful save or Init() empties it. Settings have no such slot.
 */
#include "savedata/SaveDataLoaders.h"

#include "engine/platform/Log.h"

namespace {

// The login identity that could not be written.
std::optional<TN::Data::LoginSaveData>& Unsaved()
{
    static std::optional<TN::Data::LoginSaveData> unsaved;
    return unsaved;
}

}  // namespace

LoginSaveDataSerializer::LoginSaveDataSerializer()
{
    generations = 3;
    name = name1;
}

ConfigJsonSerializer::ConfigJsonSerializer()
{
    generations = 3;
    name = name1;
}

LoginSaveDataLoader::LoginSaveDataLoader() = default;

Utilities::PathInfo LoginSaveDataLoader::Path() { return AppFilePathUtility::UserDataPath(); }

TN::Data::LoginSaveData LoginSaveDataLoader::LoadOrCreate()
{
    throw std::logic_error("LoginSaveDataLoader::LoadOrCreate: there is no default login identity");
}

std::optional<TN::Data::LoginSaveData> LoginSaveDataLoader::Load() { return LoadWithOutcome().record; }

Utilities::LoadOutcome<TN::Data::LoginSaveData> LoginSaveDataLoader::LoadWithOutcome()
{
    if (!HasUnsavedData()) return FileLoader::LoadWithOutcome(Path());
    // A copy, because a Save that succeeds empties the slot while the record is still to be
    // returned.
    auto data = *Unsaved();
    try {
        Save(data);
    } catch (const std::exception& e) {
        // A failed retry is only logged: the caller still gets the identity as Loaded, and the
        // next load tries again.
        engine::Log::Error("ログイン情報をまだ保存できません: {0}", e.what());
    }
    return {Utilities::LoadStatus::Loaded, std::move(data)};
}

void LoginSaveDataLoader::Save(const TN::Data::LoginSaveData& data)
{
    try {
        FileLoader::Save(Path(), data);
    } catch (...) {
        Unsaved() = data;
        throw;
    }
    // Reached only after a successful write, so an older waiting identity cannot later overwrite
    // this newer one.
    Unsaved().reset();
}

bool LoginSaveDataLoader::HasUnsavedData() { return Unsaved().has_value(); }

void LoginSaveDataLoader::Init() { Unsaved().reset(); }

// The path is fixed at construction here, whereas the login loader works it out on each call.
ConfigFileLoader::ConfigFileLoader() : path(AppFilePathUtility::SettingDataPath()) {}

TN::Data::ConfigData ConfigFileLoader::LoadOrCreate()
{
    return FileLoader::LoadOrCreate(path, TN::Data::ConfigData::Default());
}

std::optional<TN::Data::ConfigData> ConfigFileLoader::Load() { return FileLoader::Load(path); }

void ConfigFileLoader::Save(const TN::Data::ConfigData& data) { FileLoader::Save(path, data); }
