#pragma once
// The transport of the game-server API: the base address, the body cipher
// hooks and the server clock of the last response.

#include <functional>
#include <string>

#include "engine/text/DateTime.h"

namespace TN::Network {

class Server {
public:
    using TextFunction = std::function<std::string(const std::string&)>;

    static constexpr const char* prefix = "api";
    static constexpr const char* responseHeaderDateTimeKey = "X-SERVER-DATETIME";
    static constexpr const char* emptyRequestHeaderValue = "HEADER_EMPTY";

    // The address used until the start-up scene or the server gives one
    // (development builds talk to a local server).
    static constexpr const char* defaultBaseURL = "http://127.0.0.1:8080/";

    /* START-UP */
    // Resets the base address, the version cache and the actual-address flag.
    static void Init();

    /* ADDRESS */
    // Stores the address, with "/" appended when it does not end in one.
    static void SetBaseURL(const std::string& url, bool actualUrl = false);
    static const std::string& BaseURL() { return baseURL_; }
    static bool SetActualBaseUrl() { return setActualBaseUrl_; }
    // base address + "api/" + api
    static std::string getURL(const std::string& api);

    /* CIPHER HOOKS */
    static TextFunction EncFunction;
    static TextFunction DecFunction;

    /* SERVER CLOCK */
    static const engine::DateTime& lastResponseDateTime() { return lastResponseDateTime_; }
    static double lastResponseRealtime() { return lastResponseRealtime_; }
    // Records the clock of a response whose date header parsed.
    static void SetLastResponse(const engine::DateTime& dateTime, double realtime);

private:
    static std::string baseURL_;
    static bool setActualBaseUrl_;
    static std::string cacheVersionString_;
    static engine::DateTime lastResponseDateTime_;
    static double lastResponseRealtime_;
};

// The data asset that carries the configured server base address.
struct ServerInfo {
    std::string baseURL;
    const std::string& BaseURL() const { return baseURL; }
};

}  // namespace TN::Network
