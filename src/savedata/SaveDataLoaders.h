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

// An identity whose file cannot be written (a full or read-only disk, a data
// folder that cannot be made) is not lost: Save still throws, but the record
// stays in memory for the run, and Load hands it out in place of the file
// and tries to write it again.
class LoginSaveDataLoader : public Utilities::FileLoader<TN::Data::LoginSaveData, LoginSaveDataSerializer>,
                            public Utilities::IFileLoaderHelper<TN::Data::LoginSaveData> {
public:
    LoginSaveDataLoader();
    // Always throws std::logic_error: there is no default login identity.
    TN::Data::LoginSaveData LoadOrCreate() override;
    std::optional<TN::Data::LoginSaveData> Load() override;
    // As Load, telling a missing file from an unreadable one.
    Utilities::LoadOutcome<TN::Data::LoginSaveData> LoadWithOutcome();
    // A new generation; throws when it cannot be written (the record is then
    // kept in memory, see above).
    void Save(const TN::Data::LoginSaveData& data) override;
    // True while an identity waits in memory for its file.
    static bool HasUnsavedData();
    // Start-up (and tests): no identity waits.
    static void Init();

private:
    // The files folder is made on first use; that may throw.
    static Utilities::PathInfo Path();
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
