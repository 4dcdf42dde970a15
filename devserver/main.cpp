// tn-devserver: the local game server on 127.0.0.1.
//
//   tn-devserver --port N --content DIR --keys DIR [--faults]
//
// Port 0 picks a free port. The first line printed is
// "listening on http://127.0.0.1:PORT/". SIGINT or SIGTERM stops it.

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "Catalog.h"
#include "Game.h"
#include "HttpServer.h"
#include "savedata/cipher/LookupTable.h"

namespace {

const char* kUsage =
    "usage: tn-devserver --port N --content DIR --keys DIR [--faults]\n"
    "  --port N       the port on 127.0.0.1 (0: a free one)\n"
    "  --content DIR  the content folder (master tables under DIR/master)\n"
    "  --keys DIR     the key-material folder of the string cipher\n"
    "  --faults       answers the fault-injection calls of tests (loopback only)\n";

// The defaults mean "not given". The port uses -1 because 0 is a valid request for a free port.
struct Options {
    int port = -1;
    std::string content;
    std::string keys;
    bool faults = false;
};

// Returns nullopt with "error" filled in on the first bad argument. An option given twice keeps
// its last value.
std::optional<Options> Parse(int argc, char** argv, std::string& error)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option. Whatever follows is taken: in "--port --content" the value is "--content", which
        // then fails as a number.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (arg == "--port") {
            auto v = value();
            if (!v) return std::nullopt;
            char* end = nullptr;
            long port = std::strtol(v->c_str(), &end, 10);
            // strtol stops at the first character it cannot use: "80x" is caught by *end, an empty
            // text by empty(), and a number too large for long comes back as the largest long,
            // which the range refuses.
            if (v->empty() || *end != '\0' || port < 0 || port > 65535) {
                error = "--port needs a number from 0 to 65535";
                return std::nullopt;
            }
            o.port = static_cast<int>(port);
        } else if (arg == "--content") {
            auto v = value();
            if (!v) return std::nullopt;
            o.content = *v;
        } else if (arg == "--keys") {
            auto v = value();
            if (!v) return std::nullopt;
            o.keys = *v;
        } else if (arg == "--faults") {
            o.faults = true;
        } else {
            error = "unknown argument " + arg;
            return std::nullopt;
        }
    }
    // An option given with an empty text counts as missing.
    if (o.port < 0 || o.content.empty() || o.keys.empty()) {
        error = "--port, --content and --keys are needed";
        return std::nullopt;
    }
    return o;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string error;
    auto options = Parse(argc, argv, error);
    if (!options) {
        // Exit code 2 means a wrong command line; failures after it give 1.
        std::fprintf(stderr, "tn-devserver: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    try {
        // The cipher's tables are installed before the server and the game exist, so no request
        // can come in without them.
        LookupTable::Install(LookupTable::LoadFromFolder(options->keys));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tn-devserver: the key material could not be read: %s\n", e.what());
        return 1;
    }

    // Signals go to one waiting thread, never into the server's threads.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Must come before the first thread starts: threads inherit the mask, and sigwait needs the
    // signals blocked to receive them.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // A client that hangs up while its reply is written is that write's
    // error, not the end of the server.
    signal(SIGPIPE, SIG_IGN);

    DevServer::HttpServer server(options->faults);
    int port = server.Bind(options->port);
    if (port <= 0) {
        std::fprintf(stderr, "tn-devserver: could not listen on 127.0.0.1:%d\n", options->port);
        return 1;
    }
    // Uses the port Bind returned and not the option, which may be 0. This is why the game, which
    // is given this address, is made after the bind.
    const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";
    DevServer::Game game(DevServer::Catalog::Default(), base, options->content);
    server.SetAssetsFolder(std::filesystem::path(options->content) / "assets");

    // Stop is called from an ordinary thread, where locks and allocation are allowed, unlike in a
    // signal handler. The references it captures stay valid because main joins the thread before
    // it returns.
    std::thread waiter([&] {
        int received = 0;
        sigwait(&signals, &received);
        server.Stop();
    });
    std::printf("listening on %s\n", base.c_str());
    // Output to a pipe is buffered, so without the flush a program waiting for this line would not
    // see it while Listen blocks.
    std::fflush(stdout);
    bool ok = server.Listen(game);
    // Listen also ends when the server failed: wake the waiter.
    pthread_kill(waiter.native_handle(), SIGTERM);
    // When a signal ended the server, the waiter has already taken it; the extra SIGTERM is
    // blocked in every thread and does not end the process.
    waiter.join();
    return ok ? 0 : 1;
}
