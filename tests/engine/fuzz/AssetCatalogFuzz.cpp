// Fuzz target of the asset catalogue reader: whatever a catalogue holds, it
// is refused with a reason or read into entries that are safe to use: keys
// unique, sizes and digests sane, every location a plain name inside its
// folder (fetched below the catalogue's own address) or, for a remote
// catalogue only, an http(s) address.
//
// The first byte picks the catalogue's origin: even remote, odd shipped.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/net/Http.h"
#include "engine/net/Url.h"
#include "support/FuzzTarget.h"

namespace {

using tn_fuzz::Require;

bool IsLowerHex40(const std::string& s)
{
    return s.size() == 40 &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace engine::assets;
    if (size == 0) return 0;
    const bool remote = data[0] % 2 == 0;
    const std::string base = remote ? "https://cdn.example.test/assets/Android" : "";
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::string error;
    auto catalog = Catalog::Parse(text, base, &error);
    if (!catalog) {
        Require(!error.empty());
        return 0;
    }
    std::set<std::string> keys;
    for (const CatalogEntry& e : catalog->Entries()) {
        Require(!e.key.empty() && e.key.find('\0') == std::string::npos);
        Require(keys.insert(e.key).second);
        Require(catalog->Find(e.key) == &e);
        for (const auto& label : e.labels) {
            auto under = catalog->Resolve(label);
            Require(std::find(under.begin(), under.end(), &e) != under.end());
        }
        if (e.kind == AssetKind::Template) continue;
        Require(e.size >= 0 && e.size <= (int64_t{256} << 20));
        Require(IsLowerHex40(e.hash));  // the cache file's name: nothing but hex digits
        if (e.location.find("://") != std::string::npos) {
            Require(remote && engine::net::IsHttpUrl(e.location));
            continue;
        }
        Require(Catalog::IsSafeRelativeName(e.location));
        const auto inside = (std::filesystem::path("/content") / e.location).lexically_normal().string();
        Require(inside.starts_with("/content/") && inside.size() > 9);
        if (remote) Require(engine::net::JoinUrl(base, e.location).starts_with(base + "/"));
    }
    return 0;
}
