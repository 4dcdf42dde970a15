/*
 * Lists and serves the master tables straight from the folder, reading and hashing the files anew
 * on each call, so nothing has to be refreshed when one changes. A client first gets names, sizes,
 * digests and addresses from List, then fetches each file through the route that AddRoutes
 * installs. The only changing state is the map of faults, which a mutex guards because the control
 * route writes it while List and the file route read it on other server threads. A fault bends
 * what is sent or listed; the file on disk is not touched.
 */
#include "MasterFiles.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/crypto/Digest.h"

namespace DevServer {
namespace {

// A table name is a plain word, so a file name made of it stays in the folder.
bool IsTableName(const std::string& name)
{
    // The empty name needs its own check, as all_of is true for an empty range.
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::optional<std::string> ReadFile(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as they are on disk, so the listed size and digest match what is
    // served.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Sha1Hex(const std::string& text)
{
    return engine::crypto::ToHex(engine::crypto::Sha1(engine::crypto::AsBytes(text)));
}

// An unknown word gives nullopt and not None, so that the control route can refuse a typing
// mistake instead of ending a fault.
std::optional<MasterFiles::Fault> ParseFault(const std::string& word)
{
    if (word == "none") return MasterFiles::Fault::None;
    if (word == "short") return MasterFiles::Fault::OneByteShort;
    if (word == "digest") return MasterFiles::Fault::WrongDigest;
    if (word == "stall") return MasterFiles::Fault::Stall;
    return std::nullopt;
}

}  // namespace

MasterFiles::MasterFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

TN::Network::MasterShareVersionResponseBody::Body MasterFiles::List(const std::string& baseUrl)
{
    std::vector<std::string> names;
    std::error_code error;
    // With the error code a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        const auto& path = entry.path();
        if (entry.is_regular_file() && path.extension() == ".json" && IsTableName(path.stem().string()))
            names.push_back(path.stem().string());
    }
    // The order of a directory walk is unspecified; sorting keeps the list the same from call to
    // call.
    std::sort(names.begin(), names.end());

    TN::Network::MasterShareVersionResponseBody::Body body;
    // Held while the files are read and hashed, so a fault set meanwhile waits and shows in the
    // next list.
    std::lock_guard lock(mutex_);
    for (const auto& name : names) {
        auto text = ReadFile(folder_ / (name + ".json"));
        // A file removed since the walk is left out of the list.
        if (!text) continue;
        std::string digest = Sha1Hex(*text);
        auto fault = faults_.find(name);
        // The digest of other text is still 40 well-formed digits, so a client fails on the
        // comparison and not on the format. The size stays true.
        if (fault != faults_.end() && fault->second == Fault::WrongDigest) digest = Sha1Hex(*text + "!");
        body.data.push_back(
            {name, digest, static_cast<int>(text->size()), baseUrl + "content/master/" + name + ".json"});
    }
    body.version = listVersion;
    body.resourceUrl = baseUrl + "content/assets/";
    return body;
}

// Takes no lock: it reads only the folder path, which does not change after construction.
std::optional<std::string> MasterFiles::File(const std::string& mstName) const
{
    if (!IsTableName(mstName)) return std::nullopt;
    return ReadFile(folder_ / (mstName + ".json"));
}

void MasterFiles::SetFault(const std::string& mstName, Fault fault)
{
    std::lock_guard lock(mutex_);
    // None is stored like the others, and FaultOf answers the same for it as for a table without
    // an entry.
    faults_[mstName] = fault;
}

MasterFiles::Fault MasterFiles::FaultOf(const std::string& mstName) const
{
    std::lock_guard lock(mutex_);
    auto it = faults_.find(mstName);
    return it == faults_.end() ? Fault::None : it->second;
}

// The handlers outlive this call: "files" is copied into them, while "stopping" is held by
// reference and must live as long as the server.
void MasterFiles::AddRoutes(httplib::Server& server, bool faults, std::function<MasterFiles*()> files,
                            const std::atomic<bool>& stopping)
{
    server.Get(R"(/content/master/([a-z0-9_]+)\.json)",
               [files, &stopping](const httplib::Request& req, httplib::Response& res) {
                   MasterFiles* tables = files();
                   const std::string name = req.matches[1];
                   // The route's pattern sets no length limit, so a name of 65 characters gets
                   // this far and is refused by File, ending as a 404.
                   auto text = tables ? tables->File(name) : std::nullopt;
                   if (!text) {
                       res.status = 404;
                       res.set_content("not found", "text/plain");
                       return;
                   }
                   Fault fault = tables->FaultOf(name);
                   // A stall keeps one server thread busy, looking at the flag every 5 ms, so the
                   // server can still shut down.
                   if (fault == Fault::Stall) {
                       while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                       res.status = 503;
                       return;
                   }
                   // The reply is consistent in itself; the loss shows only against the list. A
                   // table listed with 1000 bytes arrives with 999.
                   if (fault == Fault::OneByteShort && !text->empty()) text->pop_back();
                   res.set_content(*text, "application/json");
               });
    if (!faults) return;
    server.Post("/_faults/master", [files](const httplib::Request& req, httplib::Response& res) {
        std::istringstream in(req.body);
        std::string name, word;
        in >> name >> word;
        // A missing second word leaves "word" empty, which is no fault name and so ends in the 400
        // below.
        auto fault = ParseFault(word);
        MasterFiles* tables = files();
        if (!tables || !IsTableName(name) || !fault) {
            res.status = 400;
            res.set_content("expected \"<mstName> none|short|digest|stall\"", "text/plain");
            return;
        }
        tables->SetFault(name, *fault);
        res.set_content("ok", "text/plain");
    });
}

}  // namespace DevServer
