// tn-scenecatalog: writes the shipped catalogue of the scenes that load
// through the asset store.
//
//   tn-scenecatalog --list content/scenes/addressable.txt --master content/master --out CONTENTDIR
//
// The list holds one key a line (the scene's registered path), or
// "@table FILE FIELD" for that field of every row of a master table; '#'
// starts a comment. It writes CONTENTDIR/catalogs/addressable_scenes.json,
// one entry of kind "scene" per key, each key once.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& message)
{
    std::fprintf(stderr, "tn-scenecatalog: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    fs::path list, master, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--list") list = argv[i + 1];
        else if (option == "--master") master = argv[i + 1];
        else if (option == "--out") out = argv[i + 1];
        else return Fail("unknown option " + option);
    }
    if (list.empty() || master.empty() || out.empty())
        return Fail("usage: tn-scenecatalog --list FILE --master DIR --out CONTENTDIR");

    std::ifstream in(list);
    if (!in) return Fail("cannot read " + list.string());
    std::vector<std::string> keys;
    std::set<std::string> seen;
    auto add = [&](const std::string& key) {
        if (!key.empty() && seen.insert(key).second) keys.push_back(key);
    };
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        const std::string origin = list.filename().string() + ":" + std::to_string(number);
        if (w[0] != "@table") {
            add(w[0]);
            continue;
        }
        if (w.size() != 3) return Fail(origin + ": @table FILE FIELD");
        std::ifstream table(master / w[1]);
        auto rows = nlohmann::json::parse(table, nullptr, false);
        if (!rows.is_array()) return Fail(origin + ": " + w[1] + " is not a table of rows");
        for (const auto& row : rows) {
            auto it = row.find(w[2]);
            if (it == row.end() || !it->is_string()) return Fail(origin + ": a row of " + w[1] + " has no text field " + w[2]);
            add(it->get<std::string>());
        }
    }

    nlohmann::ordered_json catalog;
    catalog["version"] = 1;
    catalog["entries"] = nlohmann::ordered_json::array();
    for (const auto& key : keys) catalog["entries"].push_back({{"key", key}, {"kind", "scene"}});
    std::error_code ec;
    fs::create_directories(out / "catalogs", ec);
    std::ofstream file(out / "catalogs" / "addressable_scenes.json");
    file << catalog.dump(2) << "\n";
    if (!file) return Fail("cannot write " + (out / "catalogs" / "addressable_scenes.json").string());
    return 0;
}
