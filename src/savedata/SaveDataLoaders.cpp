#include "savedata/SaveDataLoaders.h"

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

LoginSaveDataLoader::LoginSaveDataLoader() : path(AppFilePathUtility::UserDataPath()) {}

TN::Data::LoginSaveData LoginSaveDataLoader::LoadOrCreate()
{
    throw std::logic_error("LoginSaveDataLoader::LoadOrCreate: there is no default login identity");
}

std::optional<TN::Data::LoginSaveData> LoginSaveDataLoader::Load() { return FileLoader::Load(path); }

Utilities::LoadOutcome<TN::Data::LoginSaveData> LoginSaveDataLoader::LoadWithOutcome()
{
    return FileLoader::LoadWithOutcome(path);
}

void LoginSaveDataLoader::Save(const TN::Data::LoginSaveData& data) { FileLoader::Save(path, data); }

ConfigFileLoader::ConfigFileLoader() : path(AppFilePathUtility::SettingDataPath()) {}

TN::Data::ConfigData ConfigFileLoader::LoadOrCreate()
{
    return FileLoader::LoadOrCreate(path, TN::Data::ConfigData::Default());
}

std::optional<TN::Data::ConfigData> ConfigFileLoader::Load() { return FileLoader::Load(path); }

void ConfigFileLoader::Save(const TN::Data::ConfigData& data) { FileLoader::Save(path, data); }
