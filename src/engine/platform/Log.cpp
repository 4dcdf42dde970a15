/*
 * Sends messages to the console and to the installed sinks. One mutex guards the shared state;
 * Write takes what it needs under the lock and does its output after releasing it. LogCapture is a
 * sink tied to an object's life: its constructor installs it and may mute the console, and its
 * destructor undoes both.
 */
#include "engine/platform/Log.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    int consoleMuted = 0;
    LogLevel consoleLevel = LogLevel::Info;
};

LogState& State()
{
    static LogState state;
    return state;
}

}  // namespace

std::string LogSafe(std::string_view text, std::size_t limit)
{
    bool cut = text.size() > limit;
    if (cut) {
        // text[limit] is the first byte cut off; while that is a UTF-8 continuation byte, the cut
        // moves back. With limit 200, a two-byte letter at bytes 199 and 200 gives end 199, so the
        // whole letter goes.
        std::size_t end = limit;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        text = text.substr(0, end);
    }
    std::string out;
    out.reserve(text.size() + 3);
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        // A line feed comes out as \x0a; bytes from 0x80 up pass unchanged, which keeps UTF-8 text
        // readable.
        if (u < 0x20 || u == 0x7f)
            out += fmt::format("\\x{:02x}", u);
        else
            out += c;
    }
    if (cut) out += "…";
    return out;
}

std::string ReadableTypeName(const std::type_info& type)
{
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : type.name();
    // __cxa_demangle allocates the name with malloc; on failure it is null, which free accepts.
    std::free(name);
    return text;
}

std::string_view ToString(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message)
{
    auto& state = State();
    // Copies, so that a sink may itself log or add and remove sinks without locking the mutex
    // twice. The map's order runs them by id, oldest first.
    std::vector<Sink> sinks;
    bool console = false;
    {
        std::lock_guard lock(state.mutex);
        sinks.reserve(state.sinks.size());
        for (auto& [id, sink] : state.sinks) sinks.push_back(sink);
        console = state.consoleMuted == 0 && level >= state.consoleLevel;
    }
    if (console) {
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(ToString(level).size()),
                     ToString(level).data(), static_cast<int>(message.size()), message.data());
    }
    for (auto& sink : sinks) sink(level, message);
}

int Log::AddSink(Sink sink)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    int id = state.nextId++;
    state.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.erase(id);
}

void Log::SetConsoleEnabled(bool enabled)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Sets the count outright, so enabling also lifts the muting of a live LogCapture.
    state.consoleMuted = enabled ? 0 : 1;
}

void Log::SetConsoleLevel(LogLevel level)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.consoleLevel = level;
}

LogCapture::LogCapture(bool silenceConsole) : silenced_(silenceConsole)
{
    sinkId_ = Log::AddSink([this](LogLevel level, std::string_view message) {
        // The view may point at a temporary of the caller, hence the copied string.
        entries_.push_back({level, std::string(message)});
    });
    if (silenced_) {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        ++state.consoleMuted;
    }
}

LogCapture::~LogCapture()
{
    Log::RemoveSink(sinkId_);
    if (silenced_) {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        // SetConsoleEnabled(true) may have zeroed the count meanwhile; below zero, Write's test
        // for 0 would keep the console silent.
        state.consoleMuted = std::max(0, state.consoleMuted - 1);
    }
}

bool LogCapture::Contains(std::string_view text) const
{
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.message.find(text) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const
{
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    });
}

int LogCapture::Count(LogLevel level) const
{
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const Entry& e) { return e.level == level; }));
}

}  // namespace engine
