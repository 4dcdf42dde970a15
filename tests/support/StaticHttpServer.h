#pragma once
// StaticHttpServer: a loopback HTTP (or HTTPS) server on a thread of its own,
// for tests. It answers GET and POST by path (without the query) with the
// reply put there, or 404; it counts the requests per path and keeps every
// request it received. A reply can stall until Release() or the server stops,
// come one byte short, or come chunked (without a length); a route computes
// its reply from the request (an echo, a size taken from the query).
//
//   tn_test::StaticHttpServer server;
//   server.Put("/assets/Android/catalog.json", catalogText);
//   server.Put("/slow", {"late", 200, "text/plain", tn_test::StaticHttpServer::Mode::Stall});
//   ... fetch server.Url("/assets/Android/catalog.json") ...
//   EXPECT_EQ(server.Hits("/assets/Android/catalog.json"), 1);

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tn_test {

class StaticHttpServer {
public:
    enum class Mode {
        Normal,
        OneByteShort,  // the body without its last byte, under the full length
        Stall,         // nothing until Release() or the server stops, then the reply
        Chunked,       // the body in chunks, without a Content-Length
    };
    using Headers = std::vector<std::pair<std::string, std::string>>;
    struct Reply {
        Reply(std::string body_ = {}, int status_ = 200, std::string contentType_ = "application/octet-stream",
              Mode mode_ = Mode::Normal, Headers headers_ = {})
            : body(std::move(body_)), status(status_), contentType(std::move(contentType_)), mode(mode_),
              headers(std::move(headers_))
        {
        }
        std::string body;
        int status;
        std::string contentType;
        Mode mode;
        Headers headers;
    };
    struct Request {
        std::string method;  // "GET" or "POST"
        std::string path;    // without the query
        std::string body;
        std::multimap<std::string, std::string> headers;  // as received
        std::multimap<std::string, std::string> params;   // of the query
        // The first value of a header (names without case); empty when none.
        std::string Header(const std::string& name) const;
        std::string Param(const std::string& name) const;
    };
    using Route = std::function<Reply(const Request&)>;
    // PEM files of the server's certificate and key.
    struct TlsIdentity {
        std::filesystem::path certificate;
        std::filesystem::path key;
    };

    StaticHttpServer();
    explicit StaticHttpServer(const TlsIdentity& tls);
    ~StaticHttpServer();  // releases the stalls, stops and joins
    StaticHttpServer(const StaticHttpServer&) = delete;
    StaticHttpServer& operator=(const StaticHttpServer&) = delete;

    /* WHAT IT ANSWERS (a path's latest reply or route holds) */
    void Put(const std::string& path, std::string body);
    void Put(const std::string& path, Reply reply);
    void SetRoute(const std::string& path, Route route);
    void Remove(const std::string& path);
    // Replies of paths that have none of their own (none: 404).
    void SetFallback(Reply reply);
    // Lets every stalled reply answer, now and from now on.
    void Release();

    /* WHERE AND WHAT IT RECEIVED */
    int Port() const;
    // "http(s)://127.0.0.1:PORT" + path.
    std::string Url(const std::string& path = "/") const;
    int Hits(const std::string& path) const;
    int Hits() const;  // all paths
    std::vector<Request> Requests() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tn_test
