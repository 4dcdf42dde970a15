// What tn-devserver does with callers that are not the game client: another
// host name, an oversized body, floods of idle or dripping connections, and
// what its log of calls keeps.

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ServerFixture.h"
#include "savedata/cipher/Encryptor.h"
#include "support/DevServer.h"

namespace {

// A TCP connection to the devserver, closed with the object.
class Connection {
public:
    explicit Connection(int port)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~Connection()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Connection(Connection&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Connection(const Connection&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    bool Send(const std::string& bytes) { return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) >= 0; }
    // The reply's status line, read for at most `seconds`.
    std::string StatusLine(int seconds = 10)
    {
        std::string got;
        char buffer[4096];
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (got.find("\r\n") == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            auto n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            got.append(buffer, static_cast<size_t>(n));
        }
        return got.substr(0, got.find("\r\n"));
    }

private:
    int fd_ = -1;
};

std::string Host(const tn_test::DevServer& server) { return "127.0.0.1:" + std::to_string(server.Port()); }

// Connections that send a request head one byte every `interval`, never
// finishing it, from a thread of their own until Stop (or the object's end).
class Drips {
public:
    Drips(const tn_test::DevServer& server, int count, std::chrono::milliseconds interval)
    {
        for (int i = 0; i < count; ++i) connections_.emplace_back(server.Port());
        thread_ = std::thread([this, head = "GET /content/master/mst_cities.json HTTP/1.1\r\nHost: " + Host(server) +
                                            "\r\nX-A: ",
                               interval] {
            for (size_t i = 0; !stop_; ++i) {
                for (auto& c : connections_) c.Send(std::string(1, i < head.size() ? head[i] : 'a'));
                for (auto slept = std::chrono::milliseconds(0); slept < interval && !stop_; slept += std::chrono::milliseconds(20))
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~Drips() { Stop(); }
    void Stop()
    {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }

private:
    std::vector<Connection> connections_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

TEST(DevServerLimits, OnlyItsOwnLoopbackAddressIsAnswered)
{
    tn_test::DevServer server;
    const std::pair<std::string, const char*> cases[] = {
        {Host(server), "HTTP/1.1 200 OK"},
        {"rebound.example.test:" + std::to_string(server.Port()), "HTTP/1.1 421 Misdirected Request"},
        {"localhost:" + std::to_string(server.Port()), "HTTP/1.1 421 Misdirected Request"},
        {"127.0.0.1:1", "HTTP/1.1 421 Misdirected Request"},
        {"", "HTTP/1.1 421 Misdirected Request"},
    };
    for (const auto& [host, status] : cases) {
        SCOPED_TRACE(host);
        for (const char* path : {"/_faults/state", "/content/master/none.json"}) {
            Connection c(server.Port());
            ASSERT_TRUE(c.IsOpen());
            c.Send(std::string("GET ") + path + " HTTP/1.1\r\n" + (host.empty() ? "" : "Host: " + host + "\r\n") +
                   "Connection: close\r\n\r\n");
            std::string line = c.StatusLine();
            if (std::string(path) == "/content/master/none.json" && host == Host(server))
                EXPECT_EQ(line, "HTTP/1.1 404 Not Found");
            else
                EXPECT_EQ(line, status) << path;
        }
    }
}

TEST(DevServerLimits, ABodyPastTheLimitIsRefusedUnread)
{
    tn_test::DevServer server;
    Connection c(server.Port());
    ASSERT_TRUE(c.IsOpen());
    // Two GiB announced, a few bytes sent: the answer comes without the rest.
    c.Send("POST /api/version/url HTTP/1.1\r\nHost: " + Host(server) +
           "\r\nContent-Type: text/plain\r\nContent-Length: 2147483648\r\n\r\nAAAA");
    EXPECT_EQ(c.StatusLine(), "HTTP/1.1 413 Payload Too Large");

    // A body of a legitimate size is read.
    httplib::Client client("127.0.0.1", server.Port());
    auto r = client.Post("/api/version/url", std::string(64 * 1024, 'A'), "text/plain");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);  // read, and refused as no cipher text
}

TEST(DevServerLimits, ABodyOfUnannouncedLengthIsRefusedUnread)
{
    tn_test::DevServer server;
    Connection c(server.Port());
    ASSERT_TRUE(c.IsOpen());
    // A chunked body (no length to check against the limit): its first chunk
    // only, and the answer comes without the rest.
    c.Send("POST /api/version/url HTTP/1.1\r\nHost: " + Host(server) +
           "\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n400\r\n" + std::string(1024, 'A') +
           "\r\n");
    EXPECT_EQ(c.StatusLine(5), "HTTP/1.1 411 Length Required");
}

TEST(DevServerLimits, ConnectionsThatDripTheirRequestsAreCutAtTheRequestsDeadline)
{
    tn_test::DevServer server;
    // More dripping callers than the server has workers, a byte a second each.
    Drips drips(server, 300, std::chrono::seconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // every worker holds a drip

    httplib::Client client("127.0.0.1", server.Port());
    client.set_connection_timeout(5);
    client.set_read_timeout(25);
    const auto start = std::chrono::steady_clock::now();
    auto r = client.Get("/_faults/state");
    const auto waited = std::chrono::steady_clock::now() - start;
    drips.Stop();
    ASSERT_TRUE(r) << "no answer within the client's time-out: " << httplib::to_string(r.error());
    EXPECT_EQ(r->status, 200);
    EXPECT_LT(waited, std::chrono::seconds(20)) << "a drip holds a worker for the request's bound (10 s) at most";
}

TEST(DevServerLimits, ANormalCallIsAnsweredUnderFloodsOfIdleAndDrippingConnections)
{
    tn_test::DevServer server;
    std::vector<Connection> idle;
    for (int i = 0; i < 3000; ++i) {
        idle.emplace_back(server.Port());
        if (!idle.back().IsOpen()) break;
    }
    ASSERT_EQ(idle.size(), 3000u);
    Drips drips(server, 100, std::chrono::milliseconds(200));

    httplib::Client client("127.0.0.1", server.Port());
    client.set_connection_timeout(10);
    client.set_read_timeout(10);
    auto r = client.Get("/_faults/state");
    drips.Stop();
    ASSERT_TRUE(r) << "no answer within the client's time-out: " << httplib::to_string(r.error());
    EXPECT_EQ(r->status, 200);
}

class DevServerLogTest : public tn_test::ServerTest {};

TEST_F(DevServerLogTest, TheLogOfCallsKeepsNoSecretAndOnlyTheLatestCalls)
{
    auto player = NewPlayer();
    auto login = Await(player->LoginRequestAsync());
    ASSERT_TRUE(login);
    Await(player->HomeRequestAsync());
    Await(player->LinkSettingRequestAsync("pass-word-123"));
    const std::string log = server.Requests();
    for (const std::string& secret : {login->param.accessToken, player->loginData.Guid().ToStringN(),
                                      std::string("pass-word-123")})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    EXPECT_NE(log.find(tn_test::DevServer::Masked(login->param.accessToken)), std::string::npos);

    // Many calls later only the latest are kept.
    httplib::Client client("127.0.0.1", server.Port());
    for (int i = 0; i < 600; ++i) client.Post("/api/home", "not the cipher", "text/plain");
    Await(player->HomeRequestAsync());
    auto calls = nlohmann::json::parse(server.Requests());
    EXPECT_EQ(calls.size(), 500u);
    EXPECT_EQ(calls.back()["path"], "home");
    EXPECT_TRUE(calls.back()["readable"].get<bool>());
}

TEST_F(DevServerLogTest, ABodyNestedDeepIsAnsweredAndNotKept)
{
    auto player = NewPlayer();
    const std::string deep = std::string(300'000, '[') + std::string(300'000, ']');
    httplib::Client client("127.0.0.1", server.Port());
    auto r = client.Post("/api/home", Encryptor::EncryptServerString(deep), "text/plain");
    ASSERT_TRUE(r) << "the server answers: " << httplib::to_string(r.error());
    auto calls = nlohmann::json::parse(server.Requests());
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back()["path"], "home");
    EXPECT_EQ(calls.back()["body"], "") << "too deep to keep";
    EXPECT_TRUE(Await(player->HomeRequestAsync()).has_value()) << "and goes on serving";
}

// A test process that dies without stopping its server (an abort under a
// sanitizer) takes the server with it: one left running would hold the test
// runner's output open until the runner's time-out.
TEST(DevServerLifetime, TheServerGoesWithATestProcessThatDiesWithoutStoppingIt)
{
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        auto* server = new tn_test::DevServer;  // never stopped
        int port = server->Port();
        (void)!::write(pipeFds[1], &port, sizeof port);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    int port = 0;
    ASSERT_EQ(::read(pipeFds[0], &port, sizeof port), static_cast<ssize_t>(sizeof port));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    bool gone = false;
    for (int i = 0; i < 100 && !gone; ++i) {
        gone = !Connection(port).IsOpen();
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(gone) << "the server on port " << port << " still answers";
}
