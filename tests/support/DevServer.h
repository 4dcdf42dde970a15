#pragma once
// DevServer: tn-devserver as a child process of a test, on a free loopback
// port with the build's development key material and fault injection on.
// It is stopped (SIGTERM, then SIGKILL after a bound) when the object dies.
//
//   tn_test::DevServer server;                     // started; Port() known
//   TN::Network::Server::SetBaseURL(server.BaseUrl());
//   server.Fault(R"({"path":"home","kind":"code","code":503,"message":"混雑"})");
//   auto calls = server.Requests();                // JSON array of the calls received

#include <filesystem>
#include <string>
#include <string_view>

namespace tn_test {

class DevServer {
public:
    // content: the content folder to serve (an empty temporary one when not
    // given); faults: start with --faults (the control plane below).
    explicit DevServer(std::filesystem::path content = {}, bool faults = true);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:PORT/"
    std::string BaseUrl() const;
    static std::filesystem::path KeysDir();

    /* CONTROL PLANE (throw std::runtime_error when the server does not answer) */
    // One fault for the next call(s) of a path, as the JSON of the control plane.
    void Fault(const std::string& faultJson);
    // Forgets the faults and the log of calls.
    void Clear();
    // The calls received so far: [{"path":…,"headers":{…},"body":"<deciphered JSON>"}, …],
    // with the token and the identity as Masked gives them and passwords as "***".
    std::string Requests();
    // How the log of calls shows a token or an identity.
    static std::string Masked(std::string_view secret);
    // The players' state.
    std::string State();
    // Moves the server's clock on by whole days (a new day for the login
    // bonus); the server's new date ("yyyy-MM-dd HH:mm:ss").
    std::string AdvanceDays(int days = 1);
    // The next event story is delivered `seconds` from the server's now (0 or
    // less: due at once), until it is handed out; that time.
    std::string SetNextDelivery(long long seconds);

    // Stops the server now (the destructor does it too).
    void Stop();

private:
    std::string Get(const std::string& path);
    std::string Post(const std::string& path, const std::string& body);

    int pid_ = -1;
    int port_ = 0;
    std::filesystem::path ownContent_;
};

}  // namespace tn_test
