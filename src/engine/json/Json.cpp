#include "engine/json/Json.h"

#include <fmt/format.h>

#include "engine/core/Math.h"
#include "engine/json/JsonDefine.h"

namespace engine::json {

JsonError::JsonError(std::string path, std::string reason)
    : std::runtime_error(path.empty() ? reason : path + ": " + reason), path_(std::move(path)),
      reason_(std::move(reason))
{
}

JsonError JsonError::Within(std::string_view step) const
{
    std::string path(step);
    if (!path_.empty()) {
        if (path_.front() != '[') path += '.';
        path += path_;
    }
    return JsonError(std::move(path), reason_);
}

namespace detail {

void ThrowMismatch(const char* expected, const Json& j)
{
    throw JsonError("", fmt::format("expected {}, got {}", expected, j.type_name()));
}

void ThrowOutOfRange(const Json& j)
{
    // Only numbers get here; their text holds nothing private.
    throw JsonError("", fmt::format("{} is out of range", j.dump()));
}

void ExpectObject(const Json& j)
{
    if (!j.is_object()) ThrowMismatch("an object", j);
}

double ShortestFloat(float f)
{
    if (!std::isfinite(f)) throw JsonError("", "a number that is not finite cannot be written");
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, f);
    double d = 0;
    std::from_chars(buffer, written.ptr, d);
    return d;
}

double FiniteDouble(double d)
{
    if (!std::isfinite(d)) throw JsonError("", "a number that is not finite cannot be written");
    return d;
}

void ParseInto(std::string_view text, void* out, ReadFn read)
{
    Json j;
    try {
        j = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // The parser's own message quotes the input; the text may be private.
        throw JsonError("", fmt::format("not JSON (at byte {})", e.byte));
    } catch (const Json::exception&) {
        // A number literal beyond a double ("1e999"): the parser raises out_of_range.
        throw JsonError("", "a number in the text is out of range");
    }
    read(j, out);
}

std::string DumpFrom(const void* in, WriteFn write)
{
    Json j;
    write(j, in);
    try {
        return j.dump();
    } catch (const Json::type_error&) {
        throw JsonError("", "a text is not valid UTF-8");
    }
}

}  // namespace detail
}  // namespace engine::json

namespace engine {
TN_JSON_DEFINE(Vec2, x, y)
TN_JSON_DEFINE(Vec3, x, y, z)
}  // namespace engine
