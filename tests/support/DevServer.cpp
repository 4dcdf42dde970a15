/*
 * Starts the devserver with fork and execve, learns its port from the first line it prints, and
 * then talks to it over HTTP on loopback. The constructor returns only after that line has been
 * read, so control calls can follow at once. They go through Get or Post, which turn anything but
 * a 200 into an exception. A positive pid_ means a child still has to be reaped; Stop resets it to
 * -1, which makes a second Stop harmless.
 */
#include "support/DevServer.h"

#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/crypto/Digest.h"

extern char** environ;

namespace tn_test {

namespace {

// The first line the child writes, waiting at most `timeoutMs`.
std::string ReadFirstLine(int fd, int timeoutMs)
{
    std::string line;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (line.find('\n') == std::string::npos) {
        // Each poll gets only the time left, so output trickling in without a newline cannot
        // stretch the total wait.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buf[256];
        auto n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<size_t>(n));
    }
    // With no newline, find gives npos and substr keeps everything read, so a time-out or an early
    // end of file returns partial or empty text.
    return line.substr(0, line.find('\n'));
}

}  // namespace

std::filesystem::path DevServer::KeysDir() { return TN_KEYS_DIR; }

DevServer::DevServer(std::filesystem::path content, bool faults)
{
    if (content.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tn-devserver-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder for the devserver");
        // mkdtemp has filled in the XXXXXX in place. ownContent_ is set only here, so the
        // destructor never deletes a folder the caller passed in.
        ownContent_ = pattern;
        content = ownContent_;
    }
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
    const std::string program = std::string(TN_BINARY_DIR) + "/bin/tn-devserver";
    const std::string keys = KeysDir().string();
    const std::string contentDir = content.string();
    // These are bare pointers into the strings above, which must stay alive until execve.
    std::vector<const char*> argv = {program.c_str(), "--port", "0", "--content", contentDir.c_str(), "--keys",
                                     keys.c_str()};
    if (faults) argv.push_back("--faults");
    argv.push_back(nullptr);
    // The server goes with the test process, also when that one aborts (a
    // failed check under a sanitizer): a server left behind would hold the
    // test runner's output open until its time-out.
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would come; a changed
        // parent id reveals that.
        if (::getppid() != parent) ::_exit(127);
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execve(program.c_str(), const_cast<char* const*>(argv.data()), environ);
        ::_exit(127);
    }
    ::close(out[1]);
    if (pid_ < 0) {
        ::close(out[0]);
        pid_ = -1;
        throw std::runtime_error("tn-devserver did not start: " + program);
    }
    // The parent's write end is closed by now, so a child that exits early ends this read at once
    // instead of after 10 s.
    std::string line = ReadFirstLine(out[0], 10000);
    ::close(out[0]);
    const std::string prefix = "listening on http://127.0.0.1:";
    if (!line.starts_with(prefix)) {
        // A throwing constructor runs no destructor, so the child has to be stopped here.
        Stop();
        throw std::runtime_error("tn-devserver said \"" + line + "\" instead of its address");
    }
    port_ = std::stoi(line.substr(prefix.size()));
}

DevServer::~DevServer()
{
    Stop();
    if (!ownContent_.empty()) {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(ownContent_, ec);
    }
}

std::string DevServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void DevServer::Stop()
{
    // kill treats 0 and -1 as groups of processes, so neither may reach it.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 500; ++i) {  // at most 5 s, then it is killed
        // WNOHANG gives 0 while the child still runs. Once reaped, its id may be reused and must
        // be forgotten.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

std::string DevServer::Get(const std::string& path)
{
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(10, 0);
    auto res = client.Get(path.c_str());
    if (!res || res->status != 200) throw std::runtime_error("the devserver did not answer " + path);
    return res->body;
}

std::string DevServer::Post(const std::string& path, const std::string& body)
{
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(10, 0);
    auto res = client.Post(path.c_str(), body, "application/json");
    // An error answer's body goes into the message; without any answer there is none to add.
    if (!res || res->status != 200)
        throw std::runtime_error("the devserver refused " + path + (res ? ": " + res->body : std::string()));
    return res->body;
}

void DevServer::Fault(const std::string& faultJson) { Post("/_faults/next", faultJson); }
void DevServer::Clear() { Post("/_faults/clear", "{}"); }
std::string DevServer::Requests() { return Get("/_faults/requests"); }

std::string DevServer::Masked(std::string_view secret)
{
    if (secret.empty() || secret == "HEADER_EMPTY") return std::string(secret);
    // Keeps the first 12 of SHA-1's 40 hex digits, so equal secrets give equal masks.
    return "masked:" + engine::crypto::ToHex(engine::crypto::Sha1(engine::crypto::AsBytes(secret))).substr(0, 12);
}
std::string DevServer::State() { return Get("/_faults/state"); }
std::string DevServer::AdvanceDays(int days) { return Post("/_faults/day", R"({"days":)" + std::to_string(days) + "}"); }

std::string DevServer::SetNextDelivery(long long seconds)
{
    return Post("/_faults/delivery", R"({"seconds":)" + std::to_string(seconds) + "}");
}

}  // namespace tn_test
