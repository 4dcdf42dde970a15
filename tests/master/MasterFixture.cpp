/*
 * Gives master table tests a private world: data and content folders in a temporary directory,
 * repeatable cipher tables and empty table singletons. Tests put bytes into the cache folder,
 * start a load and pass its task to Succeeds, which steps frames until it ends and turns an
 * exception into false plus lastError_. Folders are set before the cache path is asked for, and
 * teardown stops the engine before the tables go.
 */
#include "master/MasterFixture.h"

#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "engine/platform/Application.h"
#include "master/DownloadMasterFlow.h"
#include "master/MasterSupport.h"
#include "master/MasterTables.h"
#include "savedata/cipher/Encryptor.h"
#include "savedata/cipher/LookupTable.h"

namespace tn_test {
namespace {

// A given seed yields the same bytes on each platform, since the standard fixes the output of
// mt19937.
std::vector<std::uint8_t> Seeded(std::uint32_t seed, std::size_t n)
{
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> out(n);
    for (auto& b : out) b = static_cast<std::uint8_t>(rng());
    return out;
}

}  // namespace

MasterTest::MasterTest()
{
    engine::Application::SetDataPath(dir_ / "data");
    engine::Application::SetContentPath(dir_ / "content");
    LookupTable::Install(
        std::make_shared<const LookupTable>(Seeded(11, 1024), Seeded(12, 1024), Seeded(13, 768), 100, 500));
    MasterTables::ResetAll();
    std::filesystem::create_directories(MasterSupport::CacheDirectory());
}

MasterTest::~MasterTest()
{
    // The engine goes first: a load still running must not outlive its table.
    engine_.reset();
    MasterTables::ResetAll();
    LookupTable::Install(nullptr);
    engine::Application::Reset();
}

std::filesystem::path MasterTest::CachePath(const std::string& fileName) const
{
    return MasterSupport::CacheDirectory() + DownloadMasterFlow::GetMD5HashedString(fileName);
}

void MasterTest::WriteBytes(const std::filesystem::path& path, const std::string& bytes) const
{
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps line breaks and UTF-16 bytes unchanged. The temporary stream closes at the
    // end of the statement, so a load can read the file right after.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void MasterTest::WriteCache(const std::string& fileName, const std::string& text, bool enciphered) const
{
    // The byte-order mark stands outside the cipher text; plain text gets none.
    WriteBytes(
        CachePath(fileName),
        enciphered ? "\xEF\xBB\xBF" + Encryptor::EncryptWithKey(DownloadMasterFlow::serializerName, text) : text);
}

std::string MasterTest::ContentText(const std::string& fileName)
{
    std::ifstream in(std::string(TN_SOURCE_DIR) + "/content/master/" + fileName + ".json", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool MasterTest::Succeeds(engine::Task<void> task)
{
    if (!Finish(task)) {
        lastError_ = "did not finish";
        return false;
    }
    try {
        // Result rethrows the failure of a faulted task, which the handler turns into text.
        task.Result();
        lastError_.clear();
        return true;
    } catch (const std::exception& e) {
        lastError_ = e.what();
        return false;
    }
}

}  // namespace tn_test
