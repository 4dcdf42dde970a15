// The engine's HTTP client against a small server on loopback
// (the server runs on its own thread; the client stays on the frame loop).

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "engine/net/Http.h"
#include "engine/net/Url.h"
#include "engine/platform/UrlOpener.h"
#include "support/EngineFixture.h"
#include "support/StaticHttpServer.h"
#include "support/TempDir.h"

using namespace engine;
using namespace engine::net;

namespace {

// The loopback server of these tests and its routes:
//   POST /echo   the body back, with "X-Seen" (the X- headers received) and
//                "X-Length" (the Content-Length received)
//   GET  /get    "got";  POST /fail  500 "server says no"
//   GET  /bytes?n=N  N bytes with a Content-Length, "&chunked=1" without one
//   POST /slow   "late", once released (or when the server stops)
class LoopbackServer : public tn_test::StaticHttpServer {
public:
    LoopbackServer() { AddRoutes(); }
    explicit LoopbackServer(const TlsIdentity& tls) : StaticHttpServer(tls) { AddRoutes(); }

private:
    using Mode = StaticHttpServer::Mode;

    void AddRoutes()
    {
        SetRoute("/echo", [](const Request& req) {
            // Collects the headers in the order received, for example "X-One=1;X-Two=two words;",
            // so a test can check names, values and order in one comparison.
            std::string seen;
            for (auto& [name, value] : req.headers)
                if (name.starts_with("X-")) seen += name + "=" + value + ";";
            return Reply(req.body, 200, "text/plain", Mode::Normal,
                         {{"X-Seen", seen}, {"X-Length", req.Header("Content-Length")}});
        });
        Put("/get", {"got", 200, "text/plain"});
        Put("/fail", {"server says no", 500, "text/plain"});
        SetRoute("/bytes", [](const Request& req) {
            // The n parameter is required: std::stoul throws when it is missing or not a number.
            size_t n = std::stoul(req.Param("n"));
            // Any non-empty value selects chunked mode. The fill byte differs too, 'c' for chunked
            // and 'b' for a plain reply.
            bool chunked = !req.Param("chunked").empty();
            return Reply(std::string(n, chunked ? 'c' : 'b'), 200, "application/octet-stream",
                         chunked ? Mode::Chunked : Mode::Normal);
        });
        Put("/slow", {"late", 200, "text/plain", Mode::Stall});
    }
};

class NetTest : public tn_test::EngineTest {
protected:
    // These settings are in place before a test body runs. Tests that need other limits read the
    // current settings, change one field and set them again, which keeps the poll wait.
    NetTest()
    {
        HttpSettings settings;
        settings.pollWaitMs = 10;
        Http().SetSettings(settings);
    }
    HttpClient& Http() { return Eng().GetHttp(); }

    // Sends and steps frames until the exchange ends (bounded).
    HttpResponse Exchange(HttpRequest request, CancellationToken token = {})
    {
        // The task stays in a local variable because destroying it aborts the transfer. If the
        // step limit is reached, leaving this method therefore also ends the exchange.
        auto task = Http().Send(std::move(request), token);
        EXPECT_TRUE(RunUntil([&] { return task.IsDone(); }, 5000)) << "the exchange did not end";
        // The result is read only from a finished task. Otherwise the failed expectation above is
        // already recorded and the caller gets a default response.
        return task.IsDone() ? task.Result() : HttpResponse{};
    }

    // Leaves the method at the request's default, while tests that want a GET set it themselves.
    // Passing std::nullopt means no body at all, which differs from leaving the argument out and
    // sending "hello".
    static HttpRequest Post(std::string url, std::optional<std::string> body = std::string("hello"))
    {
        HttpRequest r;
        r.url = std::move(url);
        r.body = std::move(body);
        return r;
    }
};

// Accepts one connection, keeps the raw request head and answers 204.
class RawCapture {
public:
    // Binds and listens before starting the thread, so a client may connect as soon as the
    // constructor returns. The port stays 0 in the zeroed address, which lets the system pick a
    // free one; getsockname then tells which.
    RawCapture()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 1);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        thread_ = std::thread([this] {
            int c = ::accept(fd_, nullptr, nullptr);
            // Taken when the destructor shuts the listening socket down before a client came.
            if (c < 0) return;
            char buf[4096];
            // Searches the whole text collected so far, because the blank line that ends the head
            // may be split between two reads. A closed connection or an error ends the loop with
            // whatever arrived.
            while (head.find("\r\n\r\n") == std::string::npos) {
                auto n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                head.append(buf, static_cast<size_t>(n));
            }
            // Sent after the last append to head, so a client that has this reply can read head
            // without a lock. The size minus 1 leaves out the literal's terminating NUL.
            const char reply[] = "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n";
            ::send(c, reply, sizeof reply - 1, 0);
            ::close(c);
        });
    }
    // The order matters: the shutdown wakes a thread still blocked in accept, the join waits for
    // it, and only then is the descriptor closed, so the thread cannot use a number that has been
    // given to another file.
    ~RawCapture()
    {
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }
    int port = 0;
    std::string head;  // read after the exchange ended

private:
    int fd_ = -1;
    std::thread thread_;
};

TEST_F(NetTest, HeadersGoOnTheWireInTheOrderGiven)
{
    RawCapture capture;
    auto request = Post("http://127.0.0.1:" + std::to_string(capture.port) + "/api/home", "{}");
    request.headers = {{"Content-Type", "application/json"}, {"X-PLATFORM", "2"}, {"X-CLIENT-VERSION", "v1.0"},
                       {"X-LOGIN-ID", "HEADER_EMPTY"}, {"X-USER-TOKEN", "HEADER_EMPTY"}, {"X-Empty", ""}};
    auto r = Exchange(request);
    ASSERT_TRUE(r.IsSuccess()) << r.errorText;
    EXPECT_EQ(r.status, 204);
    // Zero works as the start because the request line comes first, so even the first header's
    // line break is found at a later position.
    size_t last = 0;
    for (auto& h : request.headers) {
        // A header with an empty value is expected as "X-Empty:" with no space after the colon,
        // and must not be dropped.
        auto line = h.value.empty() ? h.name + ":" : h.name + ": " + h.value;
        // The line breaks on both sides make this match a whole header line, not a part of a
        // longer one.
        auto at = capture.head.find("\r\n" + line + "\r\n");
        ASSERT_NE(at, std::string::npos) << h.name;
        EXPECT_GT(at, last) << h.name << " out of order";
        last = at;
    }
    // The request must not announce a wait for an interim 100 reply, which the capture does not
    // send.
    EXPECT_EQ(capture.head.find("Expect:"), std::string::npos);
}

TEST_F(NetTest, PostSendsTheHeadersAndTheBodyAndReadsTheReply)
{
    LoopbackServer server;
    auto request = Post(server.Url("/echo"), "{\"a\":1}");
    request.headers = {{"X-One", "1"}, {"X-Two", "two words"}};
    auto r = Exchange(request);
    ASSERT_TRUE(r.IsSuccess()) << r.errorText;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "{\"a\":1}");
    // A fatal check, since the next line dereferences the result of the same lookup.
    ASSERT_NE(r.Header("x-seen"), nullptr);  // names compare without case
    EXPECT_EQ(*r.Header("X-SEEN"), "X-One=1;X-Two=two words;");
    EXPECT_EQ(r.Header("X-Missing"), nullptr);
}

TEST_F(NetTest, APostWithoutABodyIsAnEmptyUploadAndAGetHasNone)
{
    LoopbackServer server;
    auto r = Exchange(Post(server.Url("/echo"), std::nullopt));
    ASSERT_TRUE(r.IsSuccess()) << r.errorText;
    EXPECT_EQ(r.body, "");
    // The upload must state its length as 0. Without a Content-Length header the server would have
    // echoed something else here.
    EXPECT_EQ(*r.Header("X-Length"), "0");

    HttpRequest get;
    get.method = HttpMethod::Get;
    get.url = server.Url("/get");
    auto g = Exchange(get);
    ASSERT_TRUE(g.IsSuccess()) << g.errorText;
    EXPECT_EQ(g.body, "got");
}

TEST_F(NetTest, FailuresAreValuesThatNameTheirKind)
{
    LoopbackServer server;
    auto status = Exchange(Post(server.Url("/fail")));
    // An HTTP error reply is a finished exchange: the kind is Status, and both the code and the
    // body are kept beside it.
    EXPECT_EQ(status.error, HttpError::Status);
    EXPECT_EQ(status.status, 500);
    EXPECT_EQ(status.body, "server says no");  // the reply stays readable for the error text
    EXPECT_EQ(status.errorText, "HTTP/1.1 500");

    int closedPort = 0;
    {
        // Starting a server and letting it go yields a port that was just in use and has no
        // listener any more, so the connection is refused.
        LoopbackServer gone;
        closedPort = gone.Port();
    }
    auto refused = Exchange(Post("http://127.0.0.1:" + std::to_string(closedPort) + "/echo"));
    EXPECT_EQ(refused.error, HttpError::Network);
    EXPECT_FALSE(refused.errorText.empty());

    auto settings = Http().Settings();
    // The route holds its reply back until released, so the total time limit of 200 ms is what
    // ends this exchange.
    settings.totalTimeoutMs = 200;
    Http().SetSettings(settings);
    auto stalled = Exchange(Post(server.Url("/slow")));
    EXPECT_EQ(stalled.error, HttpError::Timeout);
    // A timed-out exchange must not stay in the client's running list.
    EXPECT_EQ(Http().RunningCount(), 0u);
}

TEST_F(NetTest, AReplyPastTheBodyLimitFailsAsTooLarge)
{
    LoopbackServer server;
    auto settings = Http().Settings();
    settings.maxReplyBytes = 10000;
    Http().SetSettings(settings);
    struct Case {
        const char* what;
        std::string path;
        // When both limits are given the smaller one counts: 600 bytes fail against 599, and 10001
        // bytes fail against the setting's 10000 even though the request allows 50000.
        std::optional<int64_t> requestLimit;
        bool fits;
    };
    // The limit is inclusive, so 10000 bytes pass and 10001 do not. The chunked cases carry no
    // announced length, so the excess can show only while the body is arriving.
    const Case cases[] = {
        {"at the setting's limit", "/bytes?n=10000", std::nullopt, true},
        {"one byte past it, length announced", "/bytes?n=10001", std::nullopt, false},
        {"far past it, chunked", "/bytes?n=3000000&chunked=1", std::nullopt, false},
        {"one byte past it, chunked", "/bytes?n=10001&chunked=1", std::nullopt, false},
        {"the request's tighter limit", "/bytes?n=600", 599, false},
        {"a request limit above the setting does not lift it", "/bytes?n=10001", 50000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HttpRequest get;
        get.method = HttpMethod::Get;
        get.url = server.Url(c.path);
        get.maxReplyBytes = c.requestLimit;
        auto r = Exchange(get);
        if (c.fits) {
            ASSERT_TRUE(r.IsSuccess()) << r.errorText;
            // The number is fixed because the single case that fits asks for 10000 bytes.
            EXPECT_EQ(r.body.size(), 10000u);
            continue;
        }
        EXPECT_EQ(r.error, HttpError::TooLarge);
        // No partial body is handed out, unlike the status failure, which keeps its text.
        EXPECT_TRUE(r.body.empty());
        EXPECT_NE(r.errorText.find("larger than"), std::string::npos) << r.errorText;
    }
    EXPECT_EQ(Http().RunningCount(), 0u);
}

TEST_F(NetTest, RefusesWhatMayNotBeSentAndSendsNothing)
{
    LoopbackServer server;
    struct Case {
        const char* what;
        HttpRequest request;
    };
    std::vector<Case> cases;
    // These addresses lack an http or https scheme, lack a host, or contain a space. The literal
    // also serves as the case's label in a failure message.
    for (const char* url : {"", "ftp://127.0.0.1/x", "file:///etc/passwd", "http://", "https:///path",
                            "javascript:alert(1)", "http://127.0.0.1/a b", "127.0.0.1/echo"})
        cases.push_back({url, Post(url)});
    auto withHeader = [&](HttpHeader h) {
        auto r = Post(server.Url("/echo"));
        // A valid header goes first, so the test shows that one bad header refuses the whole
        // request and is not just left out.
        r.headers = {{"X-Ok", "fine"}, std::move(h)};
        return r;
    };
    // Sent as it stands, the line break would end this header and turn the rest of the value into
    // a header of its own.
    cases.push_back({"value with a line break", withHeader({"X-LOGIN-ID", "user\r\nX-Evil: 1"})});
    // The explicit length of 3 keeps the NUL in the string; building it from the literal alone
    // would stop after "a".
    cases.push_back({"value with a NUL", withHeader({"X-LOGIN-ID", std::string("a\0b", 3)})});
    cases.push_back({"name with a colon", withHeader({"X-A:B", "v"})});
    cases.push_back({"empty name", withHeader({"", "v"})});

    for (auto& c : cases) {
        auto r = Exchange(c.request);
        EXPECT_EQ(r.error, HttpError::Refused) << c.what;
    }
    // The header cases point at this running server, so zero hits show that they were refused
    // before a request reached it.
    EXPECT_EQ(server.Hits(), 0);
}

TEST(UrlCheck, AcceptsOnlyAbsoluteHttpAddressesAndMailLinks)
{
    // The two flags are the expected answers of the two checks. Schemes match in either case, and
    // a space or line break anywhere refuses the address even when its scheme and host are good.
    struct Case {
        const char* url;
        bool http, mail;
    } cases[] = {
        {"http://127.0.0.1:8080/", true, false},
        {"HTTPS://game.example.test/v1/", true, false},
        {"https://a.test/x", true, false},
        {"mailto:a@b.test?subject=%E3%81%82", false, true},
        {"MAILTO:a@b.test", false, true},
        {"", false, false},
        {"https://", false, false},
        {"https:///path", false, false},
        {"mailto:", false, false},
        {"//game.example.test/", false, false},
        {"httpx://game.example.test/", false, false},
        {"javascript:alert(1)", false, false},
        {"file:///etc/passwd", false, false},
        {"intent://x#Intent;end", false, false},
        {"https://game.example.test/\n", false, false},
        {"https://a.test/\nx", false, false},
        {"https://a.test/a b", false, false},
        {"mailto:a@b.test\r\nBcc: c@d.test", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsHttpUrl(c.url), c.http) << c.url;
        EXPECT_EQ(IsMailtoUrl(c.url), c.mail) << c.url;
        // The opener must accept exactly what one of the two checks accepts, so a change to either
        // check changes what may be opened.
        EXPECT_EQ(engine::UrlOpener::IsAllowed(c.url), c.http || c.mail) << c.url;
    }
}

TEST(JoinUrl, PutsExactlyOneSlashBetweenTheParts)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"http://h/assets", "Android/catalog_1.0.json", "http://h/assets/Android/catalog_1.0.json"},
        {"http://h/assets/", "Android/catalog_1.0.json", "http://h/assets/Android/catalog_1.0.json"},
        {"http://h/assets//", "/Android/x", "http://h/assets/Android/x"},
        {"http://h:8080", "x", "http://h:8080/x"},
    };
    for (const auto& [base, path, joined] : cases) EXPECT_EQ(JoinUrl(base, path), joined);
}

TEST_F(NetTest, AnUnreachableNetworkAnswersAtOnceWithoutSending)
{
    LoopbackServer server;
    Http().SetReachable(false);
    auto task = Http().Send(Post(server.Url("/echo")));
    // No frame is stepped between sending and this check, so the answer must be there when Send
    // returns.
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result().error, HttpError::Unreachable);
    Http().SetReachable(true);
    EXPECT_TRUE(Exchange(Post(server.Url("/echo"))).IsSuccess());
    // The one hit belongs to the second exchange; the unreachable one added none.
    EXPECT_EQ(server.Hits(), 1);
}

TEST_F(NetTest, CancellingEndsTheExchangeBeforeOrWhileItRuns)
{
    LoopbackServer server;
    CancellationSource before;
    before.Cancel();
    // The token is already cancelled when the request is sent, so the exchange ends without
    // reaching the server.
    EXPECT_EQ(Exchange(Post(server.Url("/echo")), before.Token()).error, HttpError::Canceled);
    EXPECT_EQ(server.Hits(), 0);

    CancellationSource during;
    auto task = Http().Send(Post(server.Url("/slow")), during.Token());
    // Waiting for the hit makes sure the transfer is under way, so this covers a cancel in the
    // middle and not the early case again.
    ASSERT_TRUE(RunUntil([&] { return server.Hits() == 1; }, 5000));
    during.Cancel();
    // The bound is only 2, because a cancel must end the task promptly and not wait for the
    // stalled reply.
    ASSERT_TRUE(RunUntil([&] { return task.IsDone(); }, 2));
    EXPECT_EQ(task.Result().error, HttpError::Canceled);
    EXPECT_EQ(Http().RunningCount(), 0u);
}

TEST_F(NetTest, DestroyingTheAwaitingTaskAbortsTheTransfer)
{
    LoopbackServer server;
    {
        // The inner scope destroys the task while the server still holds its reply back.
        auto task = Http().Send(Post(server.Url("/slow")));
        ASSERT_TRUE(RunUntil([&] { return server.Hits() == 1; }, 5000));
        EXPECT_EQ(Http().RunningCount(), 1u);
    }
    // Checked without stepping a frame, so the task's destruction itself has to remove the
    // transfer.
    EXPECT_EQ(Http().RunningCount(), 0u);
    Frames(2);  // nothing left to resume
}

TEST_F(NetTest, OverlappingExchangesFinishIndependently)
{
    LoopbackServer server;
    // The slow request goes out first: if exchanges waited for one another, the quick one could
    // not finish before the release.
    auto slow = Http().Send(Post(server.Url("/slow")));
    auto quick = Http().Send(Post(server.Url("/echo"), "quick"));
    ASSERT_TRUE(RunUntil([&] { return quick.IsDone(); }, 5000));
    EXPECT_FALSE(slow.IsDone());
    EXPECT_EQ(quick.Result().body, "quick");
    server.Release();
    ASSERT_TRUE(RunUntil([&] { return slow.IsDone(); }, 5000));
    EXPECT_EQ(slow.Result().body, "late");
}

// A self-signed certificate for 127.0.0.1 and its key, written to PEM files.
struct SelfSigned {
    // Both pointers are owned here and freed in the destructor.
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    SelfSigned(const std::filesystem::path& pem, const std::filesystem::path& keyPem)
    {
        key = EVP_RSA_gen(2048);
        cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // The certificate is valid from a minute ago until an hour from now, so a start time
        // rounded to seconds cannot lie in the future.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        // This points into the certificate and is not freed separately. Using the same name as
        // issuer below is what makes the certificate self-issued, so the entry has to be added
        // first.
        auto* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        // The client connects to an IP address, so the alternative name carries an IP entry for
        // it. The CA flag lets the same certificate serve as the trust anchor in the client's
        // bundle.
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                  std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            X509_add_ext(cert, ext, -1);
            // X509_add_ext stores a copy, so the original still has to be freed.
            X509_EXTENSION_free(ext);
        }
        // Signing comes after the fields and extensions are set, because the signature covers them
        // and a later change would make it invalid.
        X509_sign(cert, key, EVP_sha256());
        FILE* f = std::fopen(pem.c_str(), "wb");
        PEM_write_X509(f, cert);
        std::fclose(f);
        f = std::fopen(keyPem.c_str(), "wb");
        // With no cipher and no passphrase the key is written unencrypted, so it can be loaded
        // without a prompt.
        PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(f);
    }
    ~SelfSigned()
    {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

TEST_F(NetTest, TlsCertificatesAreVerified)
{
    // Declared before the server, so the directory outlives it: locals are destroyed in reverse
    // order.
    tn_test::TempDir dir;
    SelfSigned identity(dir / "ca.pem", dir / "key.pem");
    LoopbackServer server(LoopbackServer::TlsIdentity{dir / "ca.pem", dir / "key.pem"});

    auto untrusted = Exchange(Post(server.Url("/echo")));
    EXPECT_EQ(untrusted.error, HttpError::Network) << untrusted.errorText;
    // The handshake fails before any HTTP is exchanged, so the server counts no request.
    EXPECT_EQ(server.Hits(), 0);

    auto settings = Http().Settings();
    // The same server and certificate now succeed, which shows that the missing trust caused the
    // failure above.
    settings.caBundle = (dir / "ca.pem").string();
    Http().SetSettings(settings);
    auto trusted = Exchange(Post(server.Url("/echo"), "secret"));
    ASSERT_TRUE(trusted.IsSuccess()) << trusted.errorText;
    EXPECT_EQ(trusted.body, "secret");
}

}  // namespace
