/*
 * Finds assets by key or label in a list of catalogues and delivers them through operations that
 * finish on a later frame; LoadSpriteNow is the synchronous exception. A load looks its entries up
 * at once, copies what it needs into Source values and starts a coroutine, which writes result,
 * progress and status into the detail::Operation behind the handle. Remote entries go through a
 * disk cache whose files are named by digest, shipped ones come from the content folder, and both
 * must match size and SHA-1 before they are decoded. Equal loads share one operation, counted down
 * by Release.
 */
#include "engine/assets/AssetStore.h"

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <algorithm>
#include <set>
#include <span>
#include <system_error>

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/crypto/Digest.h"
#include "engine/net/Http.h"
#include "engine/net/Url.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tasks/Task.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine::assets {

namespace fs = std::filesystem;

namespace {

// 256 MiB, or 268435456 bytes. The bound also keeps the later casts of a size to int, uLong and
// size_t free of loss.
constexpr int64_t kMaxEntrySize = int64_t{256} << 20;  // a larger entry is refused as damaged

std::string HexSha1(std::string_view data)
{
    auto digest = crypto::Sha1(crypto::AsBytes(data));
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : digest) {
        // High half first: the byte 0xAF gives "af", so the 20 bytes of a digest become 40
        // characters.
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

bool IsSha1Hex(std::string_view s)
{
    // Capitals are refused because digests are compared as text with the lower-case output of
    // HexSha1. A string that passes holds no slash or dot, so it can serve as a file name in the
    // cache.
    return s.size() == 40 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The asset's name from its key: "ui/icons/star" gives "star", and a key without a slash is
// returned whole. The result views the caller's string and must not outlive it.
std::string_view LastPart(std::string_view key)
{
    auto slash = key.find_last_of('/');
    return slash == std::string_view::npos ? key : key.substr(slash + 1);
}

}  // namespace

// What a load needs of the store, copied so that a running load does not
// depend on the store's later changes.
struct Source {
    CatalogEntry entry;
    std::string baseUrl;  // remote catalogue: where relative locations live
    fs::path contentFolder;
    fs::path cacheFolder;
    bool compress = true;  // how a download of it is stored

    // An entry is local only when its catalogue has no base URL and its own location is not an
    // HTTP address.
    bool IsRemote() const { return !baseUrl.empty() || net::IsHttpUrl(entry.location); }
    std::string Url() const
    {
        // An absolute location goes around the base URL, so a remote catalogue may list files that
        // live on another host.
        if (net::IsHttpUrl(entry.location)) return entry.location;
        return net::JoinUrl(baseUrl, entry.location);
    }
    // Named by content and not by key: entries with equal bytes share one file, and an entry whose
    // content changes gets a new name, so an old copy is not mistaken for the new one.
    fs::path CacheFile() const { return cacheFolder / entry.hash; }
    fs::path CompressedCacheFile() const { return cacheFolder / (entry.hash + ".z"); }
};

namespace {

// The zlib form of data, quick to make: it is made once per download and
// read on every load.
std::optional<std::string> Deflate(std::string_view data)
{
    // The worst-case length for this input, so the output buffer cannot be too small. compress2
    // then replaces it with the length really used, to which the string is cut.
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    std::string out(length, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), Z_BEST_SPEED) != Z_OK)
        return std::nullopt;
    out.resize(length);
    return out;
}

// The data of a zlib form that unpacks to exactly `size` bytes; nullopt for
// anything else (damaged, shorter, longer).
std::optional<std::string> Inflate(std::string_view packed, int64_t size)
{
    // At least one byte, so that there is a real buffer even for an entry of size 0. With size 0,
    // an empty stream leaves length 0 and is accepted, while a stream of one byte leaves length 1
    // and is refused by the comparison below.
    std::string out(static_cast<size_t>(std::max<int64_t>(size, 1)), '\0');
    uLongf length = static_cast<uLongf>(out.size());
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK ||
        static_cast<int64_t>(length) != size)
        return std::nullopt;
    out.resize(length);
    return out;
}

bool IsRegularFile(const fs::path& file)
{
    std::error_code ec;
    // symlink_status looks at the name itself and does not follow it, so a link in the cache
    // counts as absent. An error gives a status that is not a regular file, hence false as well.
    return fs::is_regular_file(fs::symlink_status(file, ec));
}

// The cached copy's content when it is there, in either form, and matches the entry.
std::optional<std::string> ReadCached(const Source& s)
{
    try {
        std::optional<std::string> data;
        // The plain form is tried first, and the packed one only when no plain file exists. A
        // damaged plain file therefore hides a good packed one until StoreCached replaces them.
        if (fs::path file = s.CacheFile(); IsRegularFile(file))
            data = files::ReadWholeFile(file, static_cast<size_t>(s.entry.size));
        else if (fs::path packed = s.CompressedCacheFile(); IsRegularFile(packed))
            data = Inflate(files::ReadWholeFile(packed, compressBound(static_cast<uLong>(s.entry.size))), s.entry.size);
        // The digest is computed over the unpacked bytes in both forms, since that is what the
        // catalogue describes. The cheap length check comes first and spares the hashing of a copy
        // that cannot match.
        if (!data || static_cast<int64_t>(data->size()) != s.entry.size || HexSha1(*data) != s.entry.hash)
            return std::nullopt;
        return data;
    } catch (const std::exception&) {
        return std::nullopt;  // unreadable or too large: fetched again
    }
}

// Whether a copy is in the cache (a damaged one is found, and fetched again, when it is loaded).
bool IsCached(const Source& s)
{
    std::error_code ec;
    fs::path file = s.CacheFile();
    // file_size runs before ec is read, so a failed query yields false whatever number it
    // returned.
    if (IsRegularFile(file)) return static_cast<int64_t>(fs::file_size(file, ec)) == s.entry.size && !ec;
    fs::path packed = s.CompressedCacheFile();
    // The unpacked length is not known without inflating, so a packed copy only has to be
    // non-empty here. ReadCached does the full check.
    return IsRegularFile(packed) && fs::file_size(packed, ec) > 0 && !ec;
}

// Stores checked data in the cache in the form the source asks for, and
// drops the other form.
void StoreCached(const Source& s, const std::string& data)
{
    // Done on every store, since a fetch does not go through CacheReady and ClearCache may have
    // removed the folder's link in the meantime.
    files::CreatePrivateDirectories(s.cacheFolder);
    fs::path keep = s.compress ? s.CompressedCacheFile() : s.CacheFile();
    fs::path drop = s.compress ? s.CacheFile() : s.CompressedCacheFile();
    if (s.compress) {
        auto packed = Deflate(data);
        // Thrown for Fetch to catch, which turns it into the error text of the operation.
        if (!packed) throw std::runtime_error("cannot compress");
        files::WriteFileAtomically(keep, *packed);
    } else {
        files::WriteFileAtomically(keep, data);
    }
    std::error_code ignored;
    // Removed only after the new file is in place, so a failed write leaves the old copy alone.
    // The removal matters when the packed form is kept: ReadCached prefers the plain file, and a
    // damaged one left behind would cause a new download on every load. A missing file is no error
    // here.
    fs::remove(drop, ignored);
}

// Fetches a remote entry and checks it; writes it to the cache. The error
// text on failure.
Task<std::optional<std::string>> Fetch(Source s, std::shared_ptr<detail::Operation> op, float from, float span,
                                       std::string* data)
{
    // The parameters are taken by value because they must survive the wait for the reply. `data`
    // is a plain pointer: it has to stay valid until this task ends, which holds for RunLoad, as
    // it waits for the task with the string in its own frame.
    net::HttpClient* http = net::HttpClient::Current();
    if (!http) co_return std::string("no HTTP client runs");
    std::string url = s.Url();
    // Checked on the joined address, because a catalogue's base URL takes part in it and was not
    // checked when the catalogue was parsed.
    if (!net::IsHttpUrl(url)) co_return "location of '" + s.entry.key + "' is not an http(s) address";
    net::HttpRequest request;
    request.method = net::HttpMethod::Get;
    request.url = url;
    request.maxReplyBytes = s.entry.size;  // more than the catalogue says is damaged anyway
    op->percent = from;
    net::HttpResponse r = co_await http->Send(std::move(request));
    if (!r.IsSuccess()) co_return "download of '" + s.entry.key + "' failed: " + r.errorText;
    if (static_cast<int64_t>(r.body.size()) != s.entry.size)
        co_return fmt::format("download of '{}' has {} bytes, the catalogue says {}", s.entry.key, r.body.size(),
                              s.entry.size);
    // Checked before anything is written, so bytes that do not belong to the entry never reach the
    // cache under its digest.
    if (HexSha1(r.body) != s.entry.hash) co_return "download of '" + s.entry.key + "' does not match its digest";
    try {
        StoreCached(s, r.body);
    } catch (const std::exception& e) {
        // A failed write fails the whole fetch, even though the bytes in memory are good.
        co_return "cannot store '" + s.entry.key + "' in the asset cache: " + e.what();
    }
    // from and span are this entry's slice of the whole operation. As the second of two entries in
    // a load it has from 0.5 and span 0.5, so the progress stands at 0.5 while it downloads and at
    // 1 afterwards.
    op->percent = from + span;
    // Moved out last, since StoreCached still needs the body. RunDownload passes nullptr because
    // it only wants the cache filled.
    if (data) *data = std::move(r.body);
    co_return std::nullopt;
}

// Makes the asset of an entry from its checked bytes.
Asset Decode(const CatalogEntry& entry, std::string data, std::string& error)
{
    // An empty Asset, the monostate alternative, is the sign of failure and comes with `error`
    // set. RunLoad tests for exactly that.
    std::string name(LastPart(entry.key));
    switch (entry.kind) {
    case AssetKind::Sprite: {
        int w = 0, h = 0, channels = 0;
        // The last argument asks for four channels whatever the file holds, so a grey or RGB
        // picture also arrives as RGBA and the byte count below is right.
        stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(data.data()),
                                                static_cast<int>(data.size()), &w, &h, &channels, 4);
        if (!pixels) {
            error = "'" + entry.key + "' is not a readable PNG: " + stbi_failure_reason();
            return {};
        }
        // Four bytes per pixel, so a 2 by 3 picture copies 24 bytes. The factors are widened
        // before multiplying to keep the product out of int range limits. The copy lets the
        // decoder's buffer be freed at once.
        std::vector<uint8_t> rgba(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        stbi_image_free(pixels);
        return std::make_shared<const ui::Sprite>(name, w, h, std::move(rgba));
    }
    case AssetKind::Audio: {
        auto load = audio::AudioClip::Decode(std::as_bytes(std::span(data.data(), data.size())), name);
        if (!load) {
            error = load.error;
            return {};
        }
        return load.clip;
    }
    case AssetKind::Data:
        // accept only checks the syntax and builds no tree. The asset keeps the text itself, so
        // whoever uses it parses it again.
        if (!nlohmann::json::accept(data)) {
            error = "'" + entry.key + "' is not valid JSON";
            return {};
        }
        [[fallthrough]];
    case AssetKind::Text:
    case AssetKind::Bytes:
        return std::make_shared<const TextAsset>(TextAsset{name, std::move(data)});
    case AssetKind::Template:
        error = "'" + entry.key + "' is an object template: instantiate it";
        return {};
    case AssetKind::Scene:
        break;
    }
    // Scenes reach this point through the break above; they are opened by LoadSceneAsync and have
    // no form as an Asset.
    error = "'" + entry.key + "' is a scene: load it as one";
    return {};
}

// The common end of a failed operation. It drops assets gathered so far, so a failed load shows no
// partial list, and sets `done` last, when error and status are already in place. Being void, it
// can be written as the operand of co_return in a Task<>.
void Fail(detail::Operation& op, std::string error)
{
    Log::Error("asset store: {}", error);
    op.error = std::move(error);
    op.status = OperationStatus::Failed;
    op.assets.clear();
    op.done = true;
}

Task<> RunLoad(std::shared_ptr<detail::Operation> op, std::vector<Source> sources)
{
    // Even a load that needs no waiting starts a frame later, so the caller holds its handle
    // before any result appears. The sources are owned by this coroutine, which keeps the
    // reference taken in the loop valid across each wait.
    co_await NextFrame();
    // Each source gets an equal share regardless of its size: with four sources the progress moves
    // in steps of 0.25.
    const float span = sources.empty() ? 1.0f : 1.0f / static_cast<float>(sources.size());
    for (size_t i = 0; i < sources.size(); ++i) {
        const Source& s = sources[i];
        if (s.entry.kind == AssetKind::Template) {
            // A template has no file: the loaded asset names its builder.
            if (!ObjectTemplates::Shared().Contains(s.entry.key))
                co_return Fail(*op, "no object template '" + s.entry.key + "'");
            op->assets.push_back(std::make_shared<const TemplateReference>(TemplateReference{s.entry.key}));
            op->percent = span * static_cast<float>(i + 1);
            continue;
        }
        std::string data;
        // The cache is asked first and the network only when no matching copy is found. Both ways
        // deliver bytes already checked against the entry, which is why only the local branch
        // below checks them itself.
        if (s.IsRemote()) {
            if (auto cached = ReadCached(s)) {
                data = std::move(*cached);
            } else {
                auto failed = co_await Fetch(s, op, span * static_cast<float>(i), span, &data);
                if (failed) co_return Fail(*op, *failed);
            }
        } else {
            try {
                // The size from the catalogue is passed along as the limit for reading. A failure
                // to read arrives as an exception and ends the load.
                data = files::ReadWholeFile(s.contentFolder / s.entry.location, static_cast<size_t>(s.entry.size));
            } catch (const std::exception& e) {
                co_return Fail(*op, "cannot read '" + s.entry.key + "': " + e.what());
            }
            if (static_cast<int64_t>(data.size()) != s.entry.size || HexSha1(data) != s.entry.hash)
                co_return Fail(*op, "'" + s.entry.key + "' does not match its catalogue entry");
        }
        std::string error;
        Asset asset = Decode(s.entry, std::move(data), error);
        // The first entry that fails ends the whole load; the remaining sources are not tried.
        if (std::holds_alternative<std::monostate>(asset)) co_return Fail(*op, error);
        op->assets.push_back(std::move(asset));
        op->percent = span * static_cast<float>(i + 1);
    }
    op->percent = 1;
    op->status = OperationStatus::Succeeded;
    op->done = true;
}

Task<> RunDownload(std::shared_ptr<detail::Operation> op, std::vector<Source> sources)
{
    co_await NextFrame();
    // Progress is weighted by bytes here, unlike in RunLoad. Sizes of 300 and 100 give the first
    // entry the range 0 to 0.75 and the second 0.75 to 1. The tests for a zero total avoid a
    // division by zero when there is nothing to fetch or all entries are empty.
    int64_t total = 0;
    for (const Source& s : sources) total += s.entry.size;
    int64_t done = 0;
    for (const Source& s : sources) {
        float from = total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0.0f;
        float span = total > 0 ? static_cast<float>(s.entry.size) / static_cast<float>(total) : 0.0f;
        // Reads and hashes the copy instead of asking IsCached, so a damaged file is downloaded
        // again. The bytes are then dropped.
        if (!ReadCached(s)) {
            auto failed = co_await Fetch(s, op, from, span, nullptr);
            if (failed) co_return Fail(*op, *failed);
        }
        done += s.entry.size;
        op->percent = total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 1.0f;
    }
    op->percent = 1;
    op->status = OperationStatus::Succeeded;
    op->done = true;
}

Task<> RunCatalog(std::shared_ptr<detail::Operation> op, std::string url)
{
    co_await NextFrame();
    net::HttpClient* http = net::HttpClient::Current();
    if (!http) co_return Fail(*op, "no HTTP client runs");
    net::HttpRequest request;
    request.method = net::HttpMethod::Get;
    request.url = url;
    net::HttpResponse r = co_await http->Send(std::move(request));
    if (!r.IsSuccess()) co_return Fail(*op, "catalogue " + url + " did not load: " + r.errorText);
    // Everything before the last slash: an address ending in "/content/list.json" gives a base
    // ending in "/content". Relative locations are joined to it, and a base that is not empty is
    // also what marks a catalogue as remote.
    std::string base = url.substr(0, url.find_last_of('/'));
    std::string error;
    auto catalog = Catalog::Parse(r.body, base, &error);
    if (!catalog) co_return Fail(*op, "catalogue " + url + ": " + error);
    // The result stays in the operation. This coroutine does not know the store, so its lookups
    // change only once the catalogue is handed to AddCatalog.
    op->catalog = std::move(catalog);
    op->percent = 1;
    op->status = OperationStatus::Succeeded;
    op->done = true;
}

}  // namespace

// The names match exactly, capitals included: "Sprite" gives nullopt, and Parse then refuses the
// entry.
std::optional<AssetKind> ParseAssetKind(std::string_view name)
{
    static const std::pair<std::string_view, AssetKind> kKinds[] = {
        {"sprite", AssetKind::Sprite}, {"audio", AssetKind::Audio}, {"text", AssetKind::Text},
        {"bytes", AssetKind::Bytes},   {"data", AssetKind::Data},   {"template", AssetKind::Template},
        {"scene", AssetKind::Scene},
    };
    for (const auto& [n, k] : kKinds)
        if (n == name) return k;
    return std::nullopt;
}

bool CatalogEntry::HasLabel(std::string_view label) const
{
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

// Accepts names that stay below the folder or base URL they are joined to. The character list
// comes first, which rules out drive letters, escapes and queries; then each part between slashes
// is looked at by itself.
bool Catalog::IsSafeRelativeName(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.' || c == '/';
        if (!ok) return false;  // NUL, backslash, ':', '%', '?', spaces ...
    }
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        // "a/../b" fails on its second part and "a//b" on the empty one, while "a/..b" passes
        // because only a whole part of dots is refused.
        if (part.empty() || part == "." || part == "..") return false;
        // Steps over the slash. After the last part start becomes size + 1, which ends the loop:
        // "a/b" gives the starts 0, 2 and 4.
        start = end + 1;
    }
    return true;
}

std::optional<Catalog> Catalog::Parse(std::string_view text, std::string baseUrl, std::string* error)
{
    // Parsing is all or nothing: the first bad entry makes the whole catalogue unusable, and the
    // text goes to `error` if the caller gave one.
    auto fail = [&](std::string why) -> std::optional<Catalog> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // The false turns exceptions off; broken text gives a discarded value, which the next line
    // catches.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    auto entries = j.find("entries");
    if (entries == j.end() || !entries->is_array()) return fail("no \"entries\" array");
    Catalog catalog;
    catalog.baseUrl_ = std::move(baseUrl);
    std::set<std::string> seen;
    for (const auto& e : *entries) {
        if (!e.is_object()) return fail("an entry is not an object");
        CatalogEntry entry;
        // A missing field and one of the wrong type look the same to the caller, as nullopt.
        auto str = [&](const char* name) -> std::optional<std::string> {
            auto it = e.find(name);
            if (it == e.end() || !it->is_string()) return std::nullopt;
            return it->get<std::string>();
        };
        auto key = str("key");
        auto kindName = str("kind");
        if (!key || key->empty() || key->find('\0') != std::string::npos) return fail("an entry has no valid key");
        auto kind = kindName ? ParseAssetKind(*kindName) : std::nullopt;
        if (!kind) return fail("entry '" + *key + "' has no known kind");
        entry.key = *key;
        entry.kind = *kind;
        // Keys are unique within one catalogue, so Find has a single answer. The same key in two
        // catalogues is allowed, and the one added later wins in Locate.
        if (!seen.insert(entry.key).second) return fail("key '" + entry.key + "' appears twice");
        if (auto labels = e.find("labels"); labels != e.end()) {
            if (!labels->is_array()) return fail("labels of '" + entry.key + "' are not an array");
            for (const auto& l : *labels) {
                if (!l.is_string()) return fail("a label of '" + entry.key + "' is not text");
                entry.labels.push_back(l.get<std::string>());
            }
        }
        // Kinds without a file skip the size, digest and location, even when the text has them,
        // and keep the defaults of CatalogEntry.
        if (HasFile(entry.kind)) {
            auto size = e.find("size");
            // Has to be a whole number: 12.0 and "12" are refused. The limit itself is still
            // allowed, one byte more is not.
            if (size == e.end() || !size->is_number_integer() || size->get<int64_t>() < 0 ||
                size->get<int64_t>() > kMaxEntrySize)
                return fail("entry '" + entry.key + "' has no valid size");
            entry.size = size->get<int64_t>();
            auto hash = str("hash");
            if (!hash || !IsSha1Hex(*hash)) return fail("entry '" + entry.key + "' has no valid SHA-1 digest");
            entry.hash = *hash;
            auto location = str("location");
            if (!location) return fail("entry '" + entry.key + "' has no location");
            bool absolute = location->find("://") != std::string::npos;
            // A location with "://" must be an HTTP address, and one without it must pass as a
            // relative name. Nothing in between gets through, so other schemes are refused.
            if (absolute ? !net::IsHttpUrl(*location) : !IsSafeRelativeName(*location))
                return fail("entry '" + entry.key + "' has an unsafe location");
            // An empty base stands for a shipped catalogue. This rule keeps its entries local, so
            // Source::IsRemote is false for each of them.
            if (absolute && catalog.baseUrl_.empty())
                return fail("entry '" + entry.key + "' of a shipped catalogue has a remote location");
            entry.location = *location;
        }
        catalog.entries_.push_back(std::move(entry));
    }
    return catalog;
}

// The pointer leads into entries_ and holds only as long as this catalogue is neither changed,
// moved into a new place nor destroyed.
const CatalogEntry* Catalog::Find(std::string_view key) const
{
    for (const auto& e : entries_)
        if (e.key == key) return &e;
    return nullptr;
}

// Matches in catalogue order. An entry whose key and label both match is listed once, as the two
// tests are joined in one condition.
std::vector<const CatalogEntry*> Catalog::Resolve(std::string_view keyOrLabel) const
{
    std::vector<const CatalogEntry*> out;
    for (const auto& e : entries_)
        if (e.key == keyOrLabel || e.HasLabel(keyOrLabel)) out.push_back(&e);
    return out;
}

const std::string& OperationHandle::Error() const
{
    // Gives a handle without an operation something lasting to refer to, as the result is a
    // reference.
    static const std::string kNone;
    return op_ ? op_->error : kNone;
}

AssetStore& AssetStore::Shared()
{
    static AssetStore store;
    return store;
}

void AssetStore::Reset()
{
    contentFolder_.clear();
    catalogs_.clear();
    // Running operations live on through their handles; clearing this map only means that the next
    // equal request starts a new one.
    shared_.clear();
    shippedSprites_.clear();
    compress_ = true;
    ClearRuntimePropertyValues();
}

void AssetStore::ClearRuntimePropertyValues()
{
    // The path is worked out again at the next use, so a changed temporary path takes effect, and
    // the folder is created again if needed.
    cacheFolder_.reset();
    cacheReady_ = false;
}

OperationHandle AssetStore::InitializeAsync()
{
    auto op = NewOperation();
    // The lambda captures nothing and gets its state as parameters. Those are kept in the
    // coroutine's frame, while captures would belong to the lambda object, which is gone when this
    // function returns and the coroutine is still waiting.
    auto run = [](AssetStore& store, std::shared_ptr<detail::Operation> o) -> Task<> {
        co_await NextFrame();
        if (!store.CacheReady()) co_return Fail(*o, "the asset cache cannot be used: " + store.cacheError_);
        o->percent = 1;
        o->status = OperationStatus::Succeeded;
        o->done = true;
    };
    run(*this, op).Forget();
    return OperationHandle(op);
}

void AssetStore::SetContentFolder(fs::path folder) { contentFolder_ = std::move(folder); }

void AssetStore::AddCatalog(Catalog catalog) { catalogs_.push_back(std::move(catalog)); }

void AssetStore::RemoveAllCatalogs() { catalogs_.clear(); }

int AssetStore::AddShippedCatalogs(const fs::path& folder)
{
    std::error_code ec;
    std::vector<fs::path> files;
    // With ec given, a missing folder yields an empty range instead of an exception, and the
    // result is 0.
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".json" && e.is_regular_file(ec)) files.push_back(e.path());
    // A folder is listed in no fixed order, but order matters here: later catalogues win. Sorting
    // makes "b.json" override "a.json" on every machine.
    std::sort(files.begin(), files.end());
    int added = 0;
    for (const auto& file : files) {
        std::string error;
        std::optional<Catalog> catalog;
        try {
            // The empty base marks the catalogue as shipped, and Parse then refuses remote
            // locations in it.
            catalog = Catalog::Parse(files::ReadWholeFile(file), "", &error);
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (!catalog) {
            Log::Error("asset store: shipped catalogue {} is not usable: {}", file.string(), error);
            // One unusable file does not keep the others from being added.
            continue;
        }
        AddCatalog(std::move(*catalog));
        ++added;
    }
    return added;
}

std::shared_ptr<const ui::Sprite> AssetStore::LoadSpriteNow(std::string_view key)
{
    // Sprites loaded before are kept here with a strong reference until Reset, and are answered
    // without a look at the catalogues or the disk.
    if (auto it = shippedSprites_.find(key); it != shippedSprites_.end()) return it->second;
    const CatalogEntry* entry = nullptr;
    const Catalog* owner = nullptr;
    // Newest catalogue first, as in Locate, but written out because the owner is needed too: its
    // base URL decides whether the entry is shipped.
    for (auto it = catalogs_.rbegin(); it != catalogs_.rend() && !entry; ++it)
        if ((entry = it->Find(key))) owner = &*it;
    if (!entry) {
        // Silent when there are no catalogues at all, so running without content does not fill the
        // log.
        if (!catalogs_.empty()) Log::Warning("asset store: no sprite '{}' in the catalogues", key);
        return nullptr;
    }
    // This call cannot wait, so whatever would need a download is refused here and has to go
    // through an asynchronous load.
    if (entry->kind != AssetKind::Sprite || !owner->BaseUrl().empty() || net::IsHttpUrl(entry->location)) {
        Log::Warning("asset store: '{}' is not a shipped sprite", key);
        return nullptr;
    }
    std::string data;
    try {
        data = files::ReadWholeFile(contentFolder_ / entry->location, static_cast<size_t>(entry->size));
    } catch (const std::exception& e) {
        Log::Error("asset store: cannot read '{}': {}", key, e.what());
        return nullptr;
    }
    if (static_cast<int64_t>(data.size()) != entry->size || HexSha1(data) != entry->hash) {
        Log::Error("asset store: '{}' does not match its catalogue entry", key);
        return nullptr;
    }
    std::string error;
    Asset asset = Decode(*entry, std::move(data), error);
    auto* sprite = std::get_if<std::shared_ptr<const ui::Sprite>>(&asset);
    if (!sprite) {
        Log::Error("asset store: {}", error);
        return nullptr;
    }
    // Only successes are remembered; a sprite that failed is read again on the next call.
    shippedSprites_.emplace(std::string(key), *sprite);
    return *sprite;
}

void AssetStore::RemoveRemoteCatalogs()
{
    std::erase_if(catalogs_, [](const Catalog& c) { return !c.BaseUrl().empty(); });
}

// Searches from the catalogue added last to the first, so a later one can replace an asset under
// the same key. The pointer is good until catalogs_ changes.
const CatalogEntry* AssetStore::Locate(std::string_view key) const
{
    for (auto it = catalogs_.rbegin(); it != catalogs_.rend(); ++it)
        if (const CatalogEntry* e = it->Find(key)) return e;
    return nullptr;
}

std::vector<const CatalogEntry*> AssetStore::Resolve(std::string_view keyOrLabel) const
{
    std::vector<const CatalogEntry*> out;
    std::set<std::string_view> seen;
    for (auto it = catalogs_.rbegin(); it != catalogs_.rend(); ++it)
        for (const CatalogEntry* e : it->Resolve(keyOrLabel))
            if (seen.insert(e->key).second) out.push_back(e);
    return out;
}

fs::path AssetStore::CacheFolder()
{
    if (!cacheFolder_) cacheFolder_ = Application::TemporaryCachePath() / "assets";
    return *cacheFolder_;
}

bool AssetStore::CacheReady()
{
    // Success is remembered, failure is not: each later call tries again. The log gets only the
    // first of a row of failures, because cacheError_ stays filled until an attempt succeeds.
    if (cacheReady_) return true;
    try {
        files::CreatePrivateDirectories(CacheFolder());
        cacheReady_ = true;
        cacheError_.clear();
    } catch (const std::exception& e) {
        if (cacheError_.empty()) Log::Error("asset cache: {}", e.what());
        cacheError_ = e.what();
    }
    return cacheReady_;
}

// The cache folder is asked only for remote entries: a shipped catalogue
// works without a data folder.
Source AssetStore::MakeSource(const CatalogEntry& e)
{
    Source s{e, {}, contentFolder_, {}, compress_};
    for (const auto& c : catalogs_)
        if (c.Find(e.key) == &e) s.baseUrl = c.BaseUrl();
    if (s.IsRemote()) s.cacheFolder = CacheFolder();
    return s;
}

std::shared_ptr<detail::Operation> AssetStore::NewOperation()
{
    auto op = std::make_shared<detail::Operation>();
    op->id = nextId_++;
    return op;
}

OperationHandle AssetStore::StartLoad(std::vector<AssetKind> kinds, std::vector<std::string> keys, MergeMode mode,
                                      bool single)
{
    // The text that makes two requests equal: form, first kind, merge mode and the keys in the
    // order given. Asking for a and b is thus a different request from b and a, which fits the
    // modes where the first key matters.
    std::string cacheKey = fmt::format("{}|{}|{}", single ? "one" : "list", static_cast<int>(kinds.front()),
                                       static_cast<int>(mode));
    for (const auto& k : keys) cacheKey += "|" + k;
    if (auto it = shared_.find(cacheKey); it != shared_.end()) {
        // The map holds weak references, so it does not keep an operation alive by itself; lock
        // fails once the last handle has gone.
        if (auto existing = it->second.lock()) {
            // Each handle given out this way is one more count, and needs its own Release.
            ++existing->refs;
            return OperationHandle(existing);
        }
    }
    auto op = NewOperation();
    op->cacheKey = cacheKey;
    shared_[cacheKey] = op;

    auto ofKind = [&](const CatalogEntry* e) { return std::find(kinds.begin(), kinds.end(), e->kind) != kinds.end(); };
    std::vector<const CatalogEntry*> chosen;
    std::string error;
    if (single) {
        const CatalogEntry* e = keys.empty() ? nullptr : Locate(keys.front());
        if (!e || !ofKind(e))
            error = "no asset of that kind under key '" + (keys.empty() ? std::string() : keys.front()) + "'";
        else
            chosen.push_back(e);
    } else {
        // Suppose the first key finds A and B and the second B and C. UseFirst gives A, B; Union
        // gives A, B, C; the remaining mode keeps what every key found, here B. The order of the
        // first key's matches is preserved.
        for (size_t i = 0; i < keys.size(); ++i) {
            std::vector<const CatalogEntry*> found;
            for (const CatalogEntry* e : Resolve(keys[i]))
                if (ofKind(e)) found.push_back(e);
            if (found.empty()) {
                // A key that finds nothing fails the whole request, even if earlier keys had
                // matches. With UseFirst the loop ends after the first key, so later ones are not
                // looked at.
                error = "no asset of that kind under '" + keys[i] + "'";
                break;
            }
            if (i == 0) {
                chosen = found;
                if (mode == MergeMode::UseFirst) break;
            } else if (mode == MergeMode::Union) {
                for (const CatalogEntry* e : found)
                    if (std::find(chosen.begin(), chosen.end(), e) == chosen.end()) chosen.push_back(e);
            } else {
                std::erase_if(chosen, [&](const CatalogEntry* e) {
                    return std::find(found.begin(), found.end(), e) == found.end();
                });
            }
        }
        if (keys.empty()) error = "no key given";
    }
    // The entries are copied now, while the pointers in `chosen` are valid. The coroutine runs in
    // later frames, when the catalogues may have changed.
    std::vector<Source> sources;
    for (const CatalogEntry* e : chosen) {
        sources.push_back(MakeSource(*e));
    }
    if (!error.empty()) {
        // Reported a frame later, as every load is.
        sources.clear();
        auto failing = [](std::shared_ptr<detail::Operation> o, std::string why) -> Task<> {
            co_await NextFrame();
            Fail(*o, std::move(why));
        };
        failing(op, std::move(error)).Forget();
        return OperationHandle(op);
    }
    RunLoad(op, std::move(sources)).Forget();
    return OperationHandle(op);
}

SizeHandle AssetStore::GetDownloadSizeAsync(std::string_view keyOrLabel)
{
    auto op = NewOperation();
    auto entries = Resolve(keyOrLabel);
    std::string error;
    if (entries.empty()) error = "no asset under '" + std::string(keyOrLabel) + "'";
    int64_t size = 0;
    for (const CatalogEntry* e : entries) {
        if (!HasFile(e->kind)) continue;
        Source s = MakeSource(*e);
        // Counts whole entry sizes, and only for remote entries without a cached copy: with 300
        // bytes cached and 100 not, the result is 100. Templates, scenes and shipped files add
        // nothing.
        if (s.IsRemote() && !IsCached(s)) size += e->size;
    }
    auto finish = [](std::shared_ptr<detail::Operation> o, int64_t bytes, std::string why) -> Task<> {
        co_await NextFrame();
        if (!why.empty()) co_return Fail(*o, std::move(why));
        o->size = bytes;
        o->percent = 1;
        o->status = OperationStatus::Succeeded;
        o->done = true;
    };
    finish(op, size, std::move(error)).Forget();
    return SizeHandle(op);
}

OperationHandle AssetStore::DownloadDependenciesAsync(std::string_view keyOrLabel)
{
    auto op = NewOperation();
    std::vector<Source> sources;
    for (const CatalogEntry* e : Resolve(keyOrLabel)) {
        if (!HasFile(e->kind)) continue;
        Source s = MakeSource(*e);
        // Shipped entries need no download and are left out. If only such entries match,
        // RunDownload gets an empty list and succeeds at once after its first frame.
        if (s.IsRemote()) sources.push_back(std::move(s));
    }
    if (Resolve(keyOrLabel).empty()) {
        auto failing = [](std::shared_ptr<detail::Operation> o, std::string why) -> Task<> {
            co_await NextFrame();
            Fail(*o, std::move(why));
        };
        failing(op, "no asset under '" + std::string(keyOrLabel) + "'").Forget();
        return OperationHandle(op);
    }
    RunDownload(op, std::move(sources)).Forget();
    return OperationHandle(op);
}

CatalogHandle AssetStore::LoadContentCatalogAsync(std::string url)
{
    auto op = NewOperation();
    RunCatalog(op, std::move(url)).Forget();
    return CatalogHandle(op);
}

SceneHandle AssetStore::LoadSceneAsync(std::string_view key)
{
    auto op = NewOperation();
    const CatalogEntry* entry = Locate(key);
    std::string error;
    if (!entry) error = "no catalogue lists the scene '" + std::string(key) + "'";
    else if (entry->kind != AssetKind::Scene) error = "'" + std::string(key) + "' is not a scene";
    // The key was checked against the catalogues above, but its error travels into the coroutine,
    // so a bad key is also reported a frame later and through the handle.
    auto run = [](std::shared_ptr<detail::Operation> o, std::string k, std::string why) -> Task<> {
        co_await NextFrame();
        if (!why.empty()) co_return Fail(*o, std::move(why));
        Engine* engine = Engine::Current();
        // Without a running engine the scene stays null and takes the same failure path as a scene
        // that did not load.
        Scene* scene = engine ? co_await engine->GetSceneManager().LoadSceneAsync(k) : nullptr;
        if (!scene) co_return Fail(*o, "the scene '" + k + "' could not be loaded");
        o->scene = scene;
        o->percent = 1;
        o->status = OperationStatus::Succeeded;
        o->done = true;
    };
    run(op, std::string(key), std::move(error)).Forget();
    return SceneHandle(op);
}

InstanceHandle AssetStore::InstantiateAsync(std::string_view key, InstantiationParameters parameters)
{
    auto op = NewOperation();
    // Goes straight to the registered templates and does not ask the catalogues. The parent is
    // used a frame later, so it has to live until then.
    auto run = [](std::shared_ptr<detail::Operation> o, std::string k, InstantiationParameters p) -> Task<> {
        co_await NextFrame();
        auto& templates = ObjectTemplates::Shared();
        if (!templates.Contains(k)) co_return Fail(*o, "no object template '" + k + "'");
        SceneObject* made = nullptr;
        if (p.parent) {
            // A given parent comes first; otherwise the object goes into the active scene. With
            // neither, `made` stays null and the operation fails.
            made = templates.Instantiate(k, *p.parent);
        } else if (Engine* engine = Engine::Current(); engine && engine->GetSceneManager().ActiveScene()) {
            made = templates.Instantiate(k, *engine->GetSceneManager().ActiveScene());
        }
        if (!made) co_return Fail(*o, "object template '" + k + "' could not be made");
        if (p.setPositionRotation) {
            // These are local values, so under a parent the position and rotation are relative to
            // it.
            made->GetTransform().localPosition = p.position;
            made->GetTransform().localRotation = p.rotation;
        }
        o->instance = made;
        o->percent = 1;
        o->status = OperationStatus::Succeeded;
        o->done = true;
    };
    run(op, std::string(key), parameters).Forget();
    return InstanceHandle(op);
}

void AssetStore::ReleaseInstance(const InstanceHandle& handle)
{
    if (!handle.IsValid()) return;
    ObjectTemplates::ReleaseInstance(handle.Op()->instance);
    // Other handles may share this operation, and they should not find a pointer to an object
    // already given back.
    handle.Op()->instance = nullptr;
    Release(handle);
}

void AssetStore::Release(const OperationHandle& handle)
{
    if (!handle.IsValid()) return;
    auto& op = *handle.Op();
    // Extra releases are logged and ignored, so the count does not fall below zero.
    if (op.refs <= 0) {
        Log::Warning("asset store: operation {} released more often than it was handed out", op.id);
        return;
    }
    if (--op.refs == 0) {
        if (!op.cacheKey.empty()) {
            auto it = shared_.find(op.cacheKey);
            // Reset may have emptied the map and a new load with the same key may have taken the
            // place. Only the entry that still refers to this very operation is removed.
            if (it != shared_.end() && it->second.lock() == handle.Op()) shared_.erase(it);
        }
        // Drops the operation's references only. An asset that someone still holds by shared_ptr
        // lives on.
        op.assets.clear();
    }
}

bool AssetStore::ClearCache()
{
    fs::path folder = CacheFolder();
    std::error_code ec;
    auto status = fs::symlink_status(folder, ec);
    // A cache that is not there counts as cleared.
    if (ec || !fs::exists(status)) return true;
    if (fs::is_symlink(status)) {
        // Only the link goes; what it points at is not ours.
        fs::remove(folder, ec);
        if (ec) Log::Error("asset cache: cannot remove the link {}: {}", folder.string(), ec.message());
        return !ec;
    }
    // Something else in the folder's place, such as a plain file, is left untouched and reported
    // as false.
    if (!fs::is_directory(status)) return false;
    bool ok = true;
    // Empties the folder but keeps it, so cacheReady_ stays true to the facts. Each entry has its
    // own error code: one that cannot be removed makes the result false but does not stop the
    // rest, while an error in listing ends the loop and is reported after it.
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code rm;
        // remove_all removes links as links and does not descend through them.
        if (it->is_symlink(rm) || !it->is_directory(rm))
            fs::remove(it->path(), rm);
        else
            fs::remove_all(it->path(), rm);
        if (rm) {
            Log::Error("asset cache: cannot remove {}: {}", it->path().string(), rm.message());
            ok = false;
        }
    }
    if (ec) {
        Log::Error("asset cache: cannot list {}: {}", folder.string(), ec.message());
        ok = false;
    }
    return ok;
}

}  // namespace engine::assets
