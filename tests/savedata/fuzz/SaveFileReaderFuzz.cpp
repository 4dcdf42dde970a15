// Fuzz target of the save-file reader: whatever a generation holds, a load
// neither crashes nor hangs, falls back to the older good generation, and
// gives settings within their bounds.
//
// The first byte picks what the rest is:
//   0  the raw bytes of the newest settings generation
//   1  the plain text of the newest settings generation (enciphered here)
//   2  the plain text of the newest login generation (enciphered here)
// An older, good generation always lies below it.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/platform/Application.h"
#include "savedata/cipher/Encryptor.h"
#include "savedata/cipher/LookupTable.h"
#include "savedata/SaveDataLoaders.h"
#include "support/FuzzTarget.h"

namespace {

struct FuzzWorld {
    tn_fuzz::ScratchDir dir;
    std::shared_ptr<const LookupTable> table = tn_fuzz::FixedLookupTable();

    FuzzWorld() { tn_fuzz::QuietLog(); }
};

void WriteRaw(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

using tn_fuzz::Require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzWorld world;
    if (size == 0) return 0;
    engine::Application::SetDataPath(world.dir.Path());
    LookupTable::Install(world.table);

    const int mode = data[0] % 3;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const bool login = mode == 2;
    const Utilities::PathInfo path = login ? AppFilePathUtility::UserDataPath() : AppFilePathUtility::SettingDataPath();
    std::error_code ec;
    std::filesystem::remove_all(path.Directory, ec);
    std::filesystem::create_directories(path.Directory);

    const char* name = login ? LoginSaveDataSerializer::name1 : ConfigJsonSerializer::name1;
    const std::string older = login ? R"({"version":0,"loginData":{"uuid":"0123abcd-4567-89ef-0123-456789abcdef","loginId":"1"}})"
                                    : R"({"version":0,"pushNotification":true,"bgmVolume":3})";
    WriteRaw(path.Directory + path.FileName + "0", "\xEF\xBB\xBF" + Encryptor::EncryptWithKey(name, older));
    WriteRaw(path.Directory + path.FileName + "1", mode == 0 ? rest : "\xEF\xBB\xBF" + Encryptor::EncryptWithKey(name, rest));

    if (login) {
        auto record = LoginSaveDataLoader().Load();
        Require(record.has_value());
    } else {
        auto record = ConfigFileLoader().Load();
        Require(record.has_value());
        using TN::Data::ConfigData;
        Require(record->bgmVolume >= ConfigData::VolumeMin && record->bgmVolume <= ConfigData::VolumeMax);
        Require(record->seVolume >= ConfigData::VolumeMin && record->seVolume <= ConfigData::VolumeMax);
        Require(record->voiceVolume >= ConfigData::VolumeMin && record->voiceVolume <= ConfigData::VolumeMax);
        Require(record->liveNotesSpeed >= ConfigData::LiveNotesSpeedMin &&
                record->liveNotesSpeed <= ConfigData::LiveNotesSpeedMax);
        Require(record->liveTiming >= ConfigData::LiveTimingMin && record->liveTiming <= ConfigData::LiveTimingMax);
    }
    return 0;
}
