#pragma once
// The engine's log: levelled messages (UTF-8, Japanese texts welcome) sent to
// every installed sink. The default sink writes to standard error; tests
// install a LogCapture to read what was logged.
//
//   engine::Log::Warning("通信エラー({0}) : {1}", code, message);
//
// Formatting uses fmt's "{0}" placeholders, the same form the messages use.

#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

enum class LogLevel {
    Info,     // ordinary progress
    Warning,  // something unexpected, the road goes on
    Error,    // a failure
};

std::string_view ToString(LogLevel level);

// Text from outside (an address, a reply) made safe for one log line: control
// characters become \xNN, and a text longer than `limit` bytes is cut at a
// character boundary and ends in "…".
std::string LogSafe(std::string_view text, std::size_t limit = 200);

// A type's name as the source writes it ("engine::json::JsonError"), for
// log lines that name a type; the compiler's own form when it cannot be read.
std::string ReadableTypeName(const std::type_info& type);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /* WRITING */
    static void Write(LogLevel level, std::string_view message);

    template <typename... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args)
    {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args)
    {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args)
    {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    /* SINKS */
    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Turns the standard-error sink on or off (on by default).
    static void SetConsoleEnabled(bool enabled);
    // The lowest level the console sink prints (Info by default).
    static void SetConsoleLevel(LogLevel level);
};

// Records every message while it lives. Not thread-safe against concurrent
// writers beyond the log's own lock.
class LogCapture {
public:
    struct Entry {
        LogLevel level;
        std::string message;
    };

    explicit LogCapture(bool silenceConsole = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& Entries() const { return entries_; }
    // True when some entry of the level (any level when omitted) contains the text.
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
    int sinkId_ = -1;
    bool silenced_ = false;
};

}  // namespace engine
