// The transport alone: headers, body forms, addresses, the server clock and
// how each failure of an exchange is raised.

#include "ServerFixture.h"
#include "engine/net/Http.h"
#include "server/Server.h"
#include "support/StaticHttpServer.h"

using namespace TN::Network;
using tn_test::ServerTest;

namespace {

// Works on the calls of Server itself, so a failure arrives as an exception out of the awaited
// task. FailureOf turns that exception into a short name which a test can compare with a table
// entry.
class ServerTransportTest : public ServerTest {
protected:
    engine::Task<std::string> Send(std::string api, std::string body = "", LoginData identity = {},
                                   std::string token = "", engine::CancellationToken cancel = {})
    {
        return Server::RequestAsync(std::move(api), std::move(body), std::move(identity), std::move(token), cancel);
    }

    // The kind of ServerError the call ends with; "none" when it ends otherwise.
    std::string FailureOf(engine::Task<std::string> task, std::string* message = nullptr)
    {
        try {
            // The reply is dropped; what counts is how the task ends. Cancellation has a type of
            // its own beside ServerError and so needs its own catch. Other exceptions pass through
            // and fail the test.
            Await(std::move(task));
        } catch (const ServerError& e) {
            // Written for a ServerError alone: after a success or a cancellation the caller's
            // string is as it was before.
            if (message) *message = e.what();
            return std::string(ServerError::KindName(e.GetKind()));
        } catch (const engine::OperationCanceled&) {
            return "canceled";
        }
        return "none";
    }

    // Date and realtime belong together as one reading of the server clock, so both are compared.
    // The realtime is compared exactly, which holds as long as nobody has written it again.
    void ExpectClockUnchanged(const engine::DateTime& date, double realtime)
    {
        EXPECT_EQ(Server::lastResponseDateTime(), date);
        EXPECT_EQ(Server::lastResponseRealtime(), realtime);
    }
};

// A loopback server of the test's own: a plain success reply everywhere, and
// a long error text at "api/long".
class CaptureServer : public tn_test::StaticHttpServer {
public:
    CaptureServer()
    {
        SetFallback({R"({"error":{"code":200,"message":""},"param":{}})", 200, "text/plain"});
        // Far longer than the 300 characters that the test allows for the whole message.
        Put("/api/long", {std::string(10000, 'x'), 500, "text/plain"});
    }
    std::string BaseUrl() const { return Url("/"); }
};

TEST_F(ServerTransportTest, RequestHeadersAreTheFiveClientHeadersInOrder)
{
    LoginData identity;
    // An empty login id or token still gives a header, with HEADER_EMPTY as its value, so the list
    // has five entries in either case.
    EXPECT_EQ(Server::RequestHeaders(identity, ""),
              (engine::net::HttpHeaders{{"Content-Type", "application/json"},
                                        {"X-PLATFORM", "2"},
                                        {"X-CLIENT-VERSION", "v1.2.3"},
                                        {"X-LOGIN-ID", "HEADER_EMPTY"},
                                        {"X-USER-TOKEN", "HEADER_EMPTY"}}));
    identity.loginId = "100000001";
    auto headers = Server::RequestHeaders(identity, "token-1");
    // Indices 3 and 4 rest on the order that the comparison above has fixed.
    EXPECT_EQ(headers[3].value, "100000001");
    EXPECT_EQ(headers[4].value, "token-1");

    // And they reach the server so.
    Await(Send("version/url", "", identity, "token-1"));
    auto calls = Calls();
    ASSERT_EQ(calls.size(), 1u);
    // The headers are a map read with []: a header that did not arrive reads as an empty string
    // and fails the comparison.
    EXPECT_EQ(calls[0].headers["X-PLATFORM"], "2");
    EXPECT_EQ(calls[0].headers["X-CLIENT-VERSION"], "v1.2.3");
    EXPECT_EQ(calls[0].headers["X-LOGIN-ID"], "100000001");
    EXPECT_EQ(calls[0].headers["Content-Type"], "application/json");
}

TEST_F(ServerTransportTest, ALoginIdWithALineBreakIsRefusedBeforeSending)
{
    LoginData identity;
    // Sent as it stands, the line break would end the X-LOGIN-ID line and the rest would count as
    // a second X-USER-TOKEN header.
    identity.loginId = "100000001\r\nX-USER-TOKEN: stolen";
    std::string message;
    EXPECT_EQ(FailureOf(Send("home", "", identity, "t"), &message), "Refused");
    EXPECT_EQ(message.find("stolen"), std::string::npos);  // the value is never repeated
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ServerTransportTest, TheBaseAddressIsTakenOnlyAsAnAbsoluteHttpAddress)
{
    struct Case {
        const char* given;
        const char* stored;  // nullptr: refused, the address stays
    };
    // An accepted address is stored with a slash at its end, added when missing. Other schemes, an
    // address without a scheme, an empty one and one with a line break are refused.
    const Case cases[] = {
        {"https://game.example.test/v1", "https://game.example.test/v1/"},
        {"http://127.0.0.1:9000/", "http://127.0.0.1:9000/"},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"//game.example.test/", nullptr},
        {"", nullptr},
        {"https://game.example.test/\r\nX: 1", nullptr},
    };
    for (const auto& c : cases) {
        // Each round starts from a known address and with false, so a refusal shows as both of
        // them staying.
        Server::SetBaseURL("http://before.test/", false);
        bool taken = Server::SetBaseURL(c.given, true);
        EXPECT_EQ(taken, c.stored != nullptr) << c.given;
        EXPECT_EQ(Server::BaseURL(), c.stored ? c.stored : "http://before.test/") << c.given;
        // True comes back only if the second call was taken: a refused address must not leave its
        // flag behind either.
        EXPECT_EQ(Server::SetActualBaseUrl(), c.stored != nullptr) << c.given;
    }
    Server::SetBaseURL("https://game.example.test/v1");
    EXPECT_EQ(Server::getURL("live/result"), "https://game.example.test/v1/api/live/result");
}

TEST_F(ServerTransportTest, AnEmptyBodyGoesAsTheCipherOfEmptyBracesAndPlainOnlyWithoutTheHooks)
{
    Await(Send("version/url", ""));
    EXPECT_EQ(Calls().at(0).body, "{}");  // deciphered by the server

    // Before the hub installs the hooks: plain JSON, and no upload for an empty body.
    CaptureServer capture;
    // Both hooks are cleared together, since the capture server answers in plain text and a
    // remaining DecFunction would be given text that was never enciphered.
    Server::EncFunction = nullptr;
    Server::DecFunction = nullptr;
    Server::SetBaseURL(capture.BaseUrl());
    // Without a hook the reply text comes back character for character.
    EXPECT_EQ(Await(Send("home", "")), R"({"error":{"code":200,"message":""},"param":{}})");
    Await(Send("home", R"({"a":1})"));
    auto received = capture.Requests();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].body, "");
    EXPECT_EQ(received[1].body, R"({"a":1})");
    // The length of 0 shows that no "{}" was put in place of the empty body, unlike the enciphered
    // call above.
    EXPECT_EQ(received[0].Header("Content-Length"), "0");
}

TEST_F(ServerTransportTest, AReplyTakesTheServerClockOnlyWhenItsDateHeaderReads)
{
    // Lets engine time pass the 0.4 checked below, so a realtime that was really taken differs
    // from one still at zero.
    Frames(30);
    Await(Send("version/url"));
    const auto date = Server::lastResponseDateTime();
    const double realtime = Server::lastResponseRealtime();
    EXPECT_GT(date.Year(), 2000);
    EXPECT_GT(realtime, 0.4);

    for (const char* kind : {"noDate", "badDate"}) {
        // Time moves on before the faulty reply; a realtime taken again would therefore differ
        // from the saved one.
        Frames(30);
        server.Fault(std::string(R"({"path":"version/url","kind":")") + kind + "\"}");
        EXPECT_FALSE(Await(Send("version/url")).empty()) << kind;  // the reply itself is fine
        ExpectClockUnchanged(date, realtime);  // the pair stays together
    }
}

TEST_F(ServerTransportTest, EachFailureOfTheExchangeIsRaisedAndLeavesTheClock)
{
    // One good reply first, so that there is a clock reading which the failures could spoil.
    Await(Send("version/url"));
    const auto date = Server::lastResponseDateTime();
    const double realtime = Server::lastResponseRealtime();
    auto settings = Eng().GetHttp().Settings();
    // Well below the 3000 ms of the delay fault, so that case ends by the time limit. The other
    // settings are kept as read.
    settings.totalTimeoutMs = 300;
    Eng().GetHttp().SetSettings(settings);

    struct Case {
        const char* fault;  // the devserver's fault kind
        const char* kind;   // what the transport raises
    };
    const Case cases[] = {
        {R"({"kind":"status","status":500})", "Http"},  {R"({"kind":"drop"})", "Network"},
        {R"({"kind":"delay","delayMs":3000})", "Timeout"}, {R"({"kind":"notBase64"})", "Cipher"},
        {R"({"kind":"otherKey"})", "Cipher"},
        // A reply that never ends stops at the cap of an API reply, not at the
        // far larger one of downloads.
        {R"({"kind":"endless"})", "Network"},
    };
    for (const auto& c : cases) {
        std::string fault = c.fault;
        // Goes in right behind the opening brace: {"kind":"drop"} becomes
        // {"path":"home","kind":"drop"}.
        fault.insert(1, R"("path":"home",)");
        server.Fault(fault);
        std::string message;
        EXPECT_EQ(FailureOf(Send("home"), &message), c.kind) << c.fault;
        if (std::string(c.kind) == "Http") {
            // The message is the status line, a line break and the text of the reply.
            EXPECT_EQ(message, "HTTP/1.1 500\ninjected failure");
        }
        // A dropped connection is raised as "Network" too; the text with the limit in it proves
        // that the size cap ended this call.
        if (std::string(c.fault).find("endless") != std::string::npos) {
            EXPECT_EQ(message, "the reply is larger than " + std::to_string(Server::kMaxReplyBytes) + " bytes");
        }
        ExpectClockUnchanged(date, realtime);
    }

    // Offline: nothing is sent.
    server.Clear();
    Eng().GetHttp().SetReachable(false);
    std::string message;
    EXPECT_EQ(FailureOf(Send("home"), &message), "Offline");
    EXPECT_EQ(message, "ネットワークに接続されていません。");
    // Needed before the next case, which would otherwise end as "Offline" before the cipher
    // matters.
    Eng().GetHttp().SetReachable(true);

    // A body the hook cannot encipher is not sent at all, in particular not in the clear.
    Server::EncFunction = [](const std::string&) -> std::string { throw std::runtime_error("no key"); };
    EXPECT_EQ(FailureOf(Send("link/setting", R"({"password":"secret"})")), "Cipher");
    // Nothing was cleared since the offline call, so the empty list covers both that call and the
    // one that failed to encipher.
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ServerTransportTest, CancellationEndsTheCallBeforeOrDuringTheExchange)
{
    engine::CancellationSource before;
    before.Cancel();
    EXPECT_EQ(FailureOf(Send("home", "", {}, "", before.Token())), "canceled");
    EXPECT_TRUE(Calls().empty());

    server.Fault(R"({"path":"home","kind":"delay","delayMs":3000})");
    engine::CancellationSource during;
    auto task = Send("home", "", {}, "", during.Token());
    // Waits until the server holds the request, so the cancel falls into the exchange. The delayed
    // reply leaves time for it.
    ASSERT_TRUE(RunUntil([&] { return Calls().size() == 1; }, 2000));
    during.Cancel();
    EXPECT_EQ(FailureOf(std::move(task)), "canceled");
}

TEST_F(ServerTransportTest, AnErrorReplysTextIsCutInTheMessage)
{
    CaptureServer capture;
    Server::SetBaseURL(capture.BaseUrl());
    std::string message;
    // The reply has 10000 characters; the message keeps the status line and the beginning of the
    // text.
    EXPECT_EQ(FailureOf(Send("long"), &message), "Http");
    EXPECT_TRUE(message.starts_with("HTTP/1.1 500\nxxxx"));
    EXPECT_LT(message.size(), 300u);
}

TEST_F(ServerTransportTest, TheRecordFormGivesNoRecordForAnEmptyReplyAndFailsOnText)
{
    server.Fault(R"({"path":"home","kind":"empty"})");
    // An empty reply is no error in this form: the optional simply has no value, and callers have
    // to check it before use.
    auto none = Await(Server::RequestAsync<HomeResponseBody>("home", "", {}, ""));
    EXPECT_FALSE(none.has_value());

    server.Fault(R"({"path":"home","kind":"notJson"})");
    auto task = Server::RequestAsync<HomeResponseBody>("home", "", {}, "");
    // The exchange itself succeeded, so the parser's JsonError comes through and not a
    // ServerError. A caller that catches ServerError alone does not see it.
    EXPECT_THROW(Await(std::move(task)), engine::json::JsonError);
}

}  // namespace
