#include "support/game/BuildCatalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"

namespace tn_test {
namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

void LoadBuildCatalogue()
{
    // Beside the shipped catalogues, with its files where the build left them
    // (below the content folder, as the app's download cache would hold them).
    auto& store = engine::assets::AssetStore::Shared();
    store.SetContentFolder(TN_BINARY_DIR "/content");
    auto catalog = nlohmann::ordered_json::parse(ReadFile(TN_BINARY_DIR "/content/assets/Android/catalog_1.0.json"));
    for (auto& entry : catalog["entries"])
        if (entry.contains("location")) entry["location"] = "assets/Android/" + entry["location"].get<std::string>();
    std::string error;
    auto parsed = engine::assets::Catalog::Parse(catalog.dump(), "", &error);
    ASSERT_TRUE(parsed) << error;
    store.AddCatalog(std::move(*parsed));
    AddSceneCatalogue();
}

void AddSceneCatalogue()
{
    std::string error;
    auto scenes = engine::assets::Catalog::Parse(
        ReadFile(std::string(TN_BINARY_DIR) + "/content/catalogs/addressable_scenes.json"), "", &error);
    ASSERT_TRUE(scenes) << error;
    engine::assets::AssetStore::Shared().AddCatalog(std::move(*scenes));
}

}  // namespace tn_test
