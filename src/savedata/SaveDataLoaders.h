#pragma once
// The two save files: the login identity (files folder + "/User/userdataN")
// and the settings (files folder + "/Settings/settingsN"), three generations each.

#include "savedata/ConfigData.h"
#include "savedata/FileLoader.h"
#include "savedata/LoginData.h"

class LoginSaveDataSerializer : public Utilities::VersionJsonSerializer<TN::Data::LoginSaveData, TN::Data::LoginSaveDataUpdater> {
public:
    // The cipher item name of the login file; never changes once files exist.
    static constexpr const char* name1 = "LoginSaveData";
    LoginSaveDataSerializer();
};

class ConfigJsonSerializer : public Utilities::VersionJsonSerializer<TN::Data::ConfigData, TN::Data::ConfigDataUpdater> {
public:
    // The cipher item name of the settings file; never changes once files exist.
    static constexpr const char* name1 = "ConfigData";
    ConfigJsonSerializer();

protected:
    // A missing key takes its default, and every read is clamped into range.
    TN::Data::ConfigData NewRecord() const override { return TN::Data::ConfigData::Default(); }
    void Verify(TN::Data::ConfigData& data) const override { data.ClampAll(); }
};

class LoginSaveDataLoader : public Utilities::FileLoader<TN::Data::LoginSaveData, LoginSaveDataSerializer>,
                            public Utilities::IFileLoaderHelper<TN::Data::LoginSaveData> {
public:
    LoginSaveDataLoader();
    // Always throws std::logic_error: there is no default login identity.
    TN::Data::LoginSaveData LoadOrCreate() override;
    std::optional<TN::Data::LoginSaveData> Load() override;
    // As Load, telling a missing file from an unreadable one.
    Utilities::LoadOutcome<TN::Data::LoginSaveData> LoadWithOutcome();
    void Save(const TN::Data::LoginSaveData& data) override;

private:
    Utilities::PathInfo path;
};

class ConfigFileLoader : public Utilities::FileLoader<TN::Data::ConfigData, ConfigJsonSerializer>,
                         public Utilities::IFileLoaderHelper<TN::Data::ConfigData> {
public:
    ConfigFileLoader();
    // The settings, or the defaults (written when no settings file exists at all).
    TN::Data::ConfigData LoadOrCreate() override;
    std::optional<TN::Data::ConfigData> Load() override;
    void Save(const TN::Data::ConfigData& data) override;

private:
    Utilities::PathInfo path;
};
