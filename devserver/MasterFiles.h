#pragma once
// MasterFiles: the master tables the local game server offers, read from the
// content folder's master/ (one "<mstName>.json" per table) whenever asked, so
// that a changed file is a changed table at once.
//
//   GET /content/master/<mstName>.json   a table file, the address the list gives
//
// Each entry carries the file's byte count and the lower-case hex SHA-1 of its
// bytes, so a changed file shows in its entry. The list's version stays 1: a
// client fetches every table again when the version goes up, and only the
// changed table when just its entry changed.
//
// With faults on, the control plane gains
//
//   POST /_faults/master    "<mstName> none|short|digest|stall"
//
// which makes that table's file answer one byte short, be listed with a wrong
// digest, or stall (no answer until the server stops); "none" ends it.
// Everything here is safe from the server's threads.

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "server/bodies/AccountBodies.h"

namespace httplib {
class Server;
}

namespace DevServer {

class MasterFiles {
public:
    enum class Fault {
        None,
        OneByteShort,  // the file's body lacks its last byte
        WrongDigest,   // the list names another digest
        Stall,         // the file is not answered until the server stops
    };

    explicit MasterFiles(std::filesystem::path folder);
    MasterFiles(const MasterFiles&) = delete;
    MasterFiles& operator=(const MasterFiles&) = delete;

    static constexpr int listVersion = 1;

    // The param of "master/share/version", with addresses under baseUrl (ending in "/").
    TN::Network::MasterShareVersionResponseBody::Body List(const std::string& baseUrl);
    // The file of a table by its server name (a plain word), or nullopt.
    std::optional<std::string> File(const std::string& mstName) const;
    void SetFault(const std::string& mstName, Fault fault);
    Fault FaultOf(const std::string& mstName) const;

    // Adds the file route (and with faults the control route) to server;
    // files gives the current tables, or null while there are none. Call
    // before any route that would match "/content/…". stopping ends stalls.
    static void AddRoutes(httplib::Server& server, bool faults, std::function<MasterFiles*()> files,
                          const std::atomic<bool>& stopping);

private:
    std::filesystem::path folder_;
    mutable std::mutex mutex_;
    std::map<std::string, Fault> faults_;
};

}  // namespace DevServer
