// Reading JSON texts straight into records: simdjson's On-Demand parser walks
// the text's tokens and each value goes to its field as it comes (see
// JsonStream.h). Values of keys a record lacks are walked too, so that a text
// is accepted only when it is JSON as a whole.
//
// simdjson's On-Demand code is compiled for one instruction set at a time: the
// reader is built twice, for AVX2 and for any x86-64 (or any CPU), and the
// first read picks the one this CPU runs.

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/json/Json.h"
#include "engine/json/JsonDefine.h"
#include "engine/json/JsonStream.h"

namespace engine::json {
namespace detail {

std::string FormatNumber(double value);  // JsonWriter.cpp

namespace {

// Objects and arrays nested deeper than this in a value nobody reads are refused.
constexpr int kMaxDepth = 512;

// The text is not JSON; the read ends with a JsonError at the top level.
struct NotJson {
    const char* reason = nullptr;  // null: "not JSON (at byte N)"
};

[[noreturn]] void Syntax(simdjson::error_code) { throw NotJson{}; }
[[noreturn]] void TooDeep() { throw NotJson{"not JSON: nested too deeply"}; }

const char* KindName(Reader::Kind kind)
{
    switch (kind) {
    case Reader::Kind::Null: return "null";
    case Reader::Kind::Boolean: return "boolean";
    case Reader::Kind::Number: return "number";
    case Reader::Kind::String: return "string";
    case Reader::Kind::Array: return "array";
    case Reader::Kind::Object: return "object";
    }
    return "value";
}

[[noreturn]] void Mismatch(const char* expected, Reader::Kind got)
{
    throw JsonError("", std::string("expected ") + expected + ", got " + KindName(got));
}

// Only numbers get here; their text holds nothing private.
[[noreturn]] void OutOfRange(std::int64_t value) { throw JsonError("", std::to_string(value) + " is out of range"); }
[[noreturn]] void OutOfRange(std::uint64_t value) { throw JsonError("", std::to_string(value) + " is out of range"); }
[[noreturn]] void OutOfRange(double value) { throw JsonError("", FormatNumber(value) + " is out of range"); }

std::string IndexStep(std::size_t index) { return "[" + std::to_string(index) + "]"; }

namespace sj = simdjson::ondemand;

using Kind = Reader::Kind;

sj::value& V(void* value) { return *static_cast<sj::value*>(value); }

Kind KindOf(sj::value& v)
{
    sj::json_type type{};
    if (auto error = v.type().get(type)) Syntax(error);
    switch (type) {
    case sj::json_type::array: return Kind::Array;
    case sj::json_type::object: return Kind::Object;
    case sj::json_type::number: return Kind::Number;
    case sj::json_type::string: return Kind::String;
    case sj::json_type::boolean: return Kind::Boolean;
    case sj::json_type::null: return Kind::Null;
    }
    Syntax(simdjson::INCORRECT_TYPE);
}

void Expect(sj::value& v, Kind kind, const char* expected)
{
    Kind got = KindOf(v);
    if (got != kind) Mismatch(expected, got);
}

bool IsNullValue(sj::value& v)
{
    bool null = false;
    if (auto error = v.is_null().get(null)) Syntax(error);
    return null;
}

bool ReadBoolValue(sj::value& v)
{
    Expect(v, Kind::Boolean, "a boolean");
    bool b = false;
    if (auto error = v.get_bool().get(b)) Syntax(error);
    return b;
}

// A number the integer readers cannot take whole: beyond 64 bits, or with a
// fraction or an exponent.
double DoubleOf(sj::value& v)
{
    double d = 0;
    if (auto error = v.get_double().get(d)) Syntax(error);
    return d;
}

std::int64_t ReadIntegerValue(sj::value& v, std::int64_t min, std::int64_t max)
{
    Expect(v, Kind::Number, "an integer");
    sj::number number;
    if (v.get_number().get(number)) OutOfRange(DoubleOf(v));  // an integer beyond 64 bits
    switch (number.get_number_type()) {
    case sj::number_type::signed_integer: {
        std::int64_t i = number.get_int64();
        if (i < min || i > max) OutOfRange(i);
        return i;
    }
    case sj::number_type::unsigned_integer: OutOfRange(number.get_uint64());  // above every int64
    case sj::number_type::floating_point_number: break;
    }
    double d = number.get_double();
    // Integral values only; the upper bound max + 1 is a power of two, exact in double.
    if (std::trunc(d) != d || d < static_cast<double>(min) || d >= static_cast<double>(max) + 1.0) OutOfRange(d);
    return static_cast<std::int64_t>(d);
}

std::uint64_t ReadUnsignedValue(sj::value& v, std::uint64_t max)
{
    Expect(v, Kind::Number, "an integer");
    sj::number number;
    if (v.get_number().get(number)) OutOfRange(DoubleOf(v));
    switch (number.get_number_type()) {
    case sj::number_type::signed_integer: {
        std::int64_t i = number.get_int64();
        if (i < 0 || static_cast<std::uint64_t>(i) > max) OutOfRange(i);
        return static_cast<std::uint64_t>(i);
    }
    case sj::number_type::unsigned_integer: {
        std::uint64_t u = number.get_uint64();
        if (u > max) OutOfRange(u);
        return u;
    }
    case sj::number_type::floating_point_number: break;
    }
    double d = number.get_double();
    if (std::trunc(d) != d || d < 0 || d >= static_cast<double>(max) + 1.0) OutOfRange(d);
    return static_cast<std::uint64_t>(d);
}

double ReadNumberValue(sj::value& v, double maxMagnitude)
{
    Expect(v, Kind::Number, "a number");
    double d = DoubleOf(v);
    if (!std::isfinite(d) || std::fabs(d) > maxMagnitude) OutOfRange(d);
    return d;
}

std::string_view ReadStringValue(sj::value& v)
{
    Expect(v, Kind::String, "a string");
    std::string_view s;
    if (auto error = v.get_string().get(s)) Syntax(error);
    return s;
}

void ReadArrayValue(sj::value& v, void* context, ElementFn element)
{
    Expect(v, Kind::Array, "an array");
    sj::array array;
    if (auto error = v.get_array().get(array)) Syntax(error);
    std::size_t index = 0;
    for (auto item : array) {
        sj::value itemValue;
        if (auto error = std::move(item).get(itemValue)) Syntax(error);
        Reader reader(&itemValue);
        try {
            element(context, reader);
        } catch (const JsonError& e) {
            throw e.Within(IndexStep(index));
        }
        ++index;
    }
}

void SkipValue(sj::value& v, int depth);

void ReadObjectValue(sj::value& v, void* context, MemberFn member)
{
    Expect(v, Kind::Object, "an object");
    sj::object object;
    if (auto error = v.get_object().get(object)) Syntax(error);
    for (auto item : object) {
        sj::field field;
        if (auto error = std::move(item).get(field)) Syntax(error);
        std::string_view key;
        if (auto error = field.unescaped_key().get(key)) Syntax(error);
        sj::value& fieldValue = field.value();
        Reader reader(&fieldValue);
        bool read = false;
        try {
            read = member(context, key, reader);
        } catch (const JsonError& e) {
            throw e.Within(key);
        }
        if (!read) SkipValue(fieldValue, 1);
    }
}

// Reads a value nobody needs, checking it as a whole parse would.
void SkipValue(sj::value& v, int depth)
{
    if (depth > kMaxDepth) TooDeep();
    switch (KindOf(v)) {
    case Kind::Object: {
        sj::object object;
        if (auto error = v.get_object().get(object)) Syntax(error);
        for (auto item : object) {
            sj::field field;
            if (auto error = std::move(item).get(field)) Syntax(error);
            std::string_view key;
            if (auto error = field.unescaped_key().get(key)) Syntax(error);
            SkipValue(field.value(), depth + 1);
        }
        return;
    }
    case Kind::Array: {
        sj::array array;
        if (auto error = v.get_array().get(array)) Syntax(error);
        for (auto item : array) {
            sj::value itemValue;
            if (auto error = std::move(item).get(itemValue)) Syntax(error);
            SkipValue(itemValue, depth + 1);
        }
        return;
    }
    case Kind::Number: {
        sj::number number;
        if (v.get_number().get(number)) DoubleOf(v);
        return;
    }
    case Kind::String: (void)ReadStringValue(v); return;
    case Kind::Boolean: (void)ReadBoolValue(v); return;
    case Kind::Null:
        if (!IsNullValue(v)) Syntax(simdjson::N_ATOM_ERROR);
        return;
    }
}

// The parser and the padded copy of the text, kept per thread between reads.
struct Session {
    sj::parser parser;
    std::string buffer;
    bool busy = false;
};

// Reads the whole text as one value through read(reader). A text that is one
// number, string, literal or nothing at all is read as the one element of an
// array around it (the token reader walks objects and arrays).
void Parse(std::string_view text, void* context, ElementFn read, Session& session)
{
    const std::size_t whole = text.size();
    std::ptrdiff_t offset = 0;  // where the buffer's first byte stands in the text
    if (text.starts_with("\xEF\xBB\xBF")) {  // a byte-order mark is no part of the JSON
        text.remove_prefix(3);
        offset = 3;
    }
    std::string& buffer = session.buffer;
    buffer.assign(text);
    buffer.append(simdjson::SIMDJSON_PADDING, '\0');
    sj::document document;
    bool started = false;  // a document exists to ask where the reading stopped
    try {
        if (auto error = session.parser.iterate(buffer.data(), text.size(), buffer.size()).get(document))
            Syntax(error);
        started = true;
        bool scalar = false;
        if (auto error = document.is_scalar().get(scalar)) Syntax(error);
        if (scalar) {
            std::string wrapped;
            wrapped.reserve(text.size() + 2 + simdjson::SIMDJSON_PADDING);
            wrapped.append("[").append(text).append("]");
            const std::size_t size = wrapped.size();
            wrapped.append(simdjson::SIMDJSON_PADDING, '\0');
            buffer.swap(wrapped);
            offset -= 1;  // the "[" before the text
            started = false;
            if (auto error = session.parser.iterate(buffer.data(), size, buffer.size()).get(document)) Syntax(error);
            started = true;
            sj::array array;
            if (auto error = document.get_array().get(array)) Syntax(error);
            for (auto item : array) {
                sj::value itemValue;
                if (auto error = std::move(item).get(itemValue)) Syntax(error);
                Reader reader(&itemValue);
                read(context, reader);
            }
        } else {
            sj::value root;
            if (auto error = document.get_value().get(root)) Syntax(error);
            Reader reader(&root);
            read(context, reader);
        }
        const char* at = nullptr;
        if (!document.current_location().get(at)) Syntax(simdjson::TRAILING_CONTENT);
    } catch (const NotJson& e) {
        const char* at = nullptr;
        std::ptrdiff_t byte = static_cast<std::ptrdiff_t>(whole);
        if (started && !document.current_location().get(at))
            byte = std::clamp<std::ptrdiff_t>(at - buffer.data() + offset, 0, byte);
        throw JsonError("", e.reason ? std::string(e.reason) : "not JSON (at byte " + std::to_string(byte) + ")");
    }
}

void ParseText(std::string_view text, void* context, ElementFn read)
{
    thread_local Session session;
    if (session.busy) {  // a read inside a read
        Session nested;
        nested.busy = true;
        Parse(text, context, read, nested);
        return;
    }
    session.busy = true;
    struct Release {
        Session& s;
        ~Release() { s.busy = false; }
    } release{session};
    Parse(text, context, read, session);
}

}  // namespace

}  // namespace detail

Reader::Kind Reader::Peek() { return detail::KindOf(detail::V(value_)); }
bool Reader::IsNull() { return detail::IsNullValue(detail::V(value_)); }
bool Reader::ReadBool() { return detail::ReadBoolValue(detail::V(value_)); }
std::string_view Reader::ReadString() { return detail::ReadStringValue(detail::V(value_)); }

std::int64_t Reader::ReadInteger(std::int64_t min, std::int64_t max)
{
    return detail::ReadIntegerValue(detail::V(value_), min, max);
}

std::uint64_t Reader::ReadUnsigned(std::uint64_t max) { return detail::ReadUnsignedValue(detail::V(value_), max); }

double Reader::ReadNumber(double maxMagnitude) { return detail::ReadNumberValue(detail::V(value_), maxMagnitude); }

void Reader::ReadArrayWith(void* context, detail::ElementFn element)
{
    detail::ReadArrayValue(detail::V(value_), context, element);
}

void Reader::ReadObjectWith(void* context, detail::MemberFn member)
{
    detail::ReadObjectValue(detail::V(value_), context, member);
}

void Reader::Skip() { detail::SkipValue(detail::V(value_), 0); }

namespace detail {

void ReadRecordText(std::string_view text, void* record, ReadMemberFn read)
{
    struct Context {
        void* record;
        ReadMemberFn read;
    } context{record, read};
    ParseText(text, &context, [](void* c, Reader& reader) {
        auto& ctx = *static_cast<Context*>(c);
        reader.ReadObject([&ctx](std::string_view key, Reader& value) { return ctx.read(key, value, ctx.record); });
    });
}

void ReadValueText(std::string_view text, void* value, ReadValueFn read)
{
    struct Context {
        void* value;
        ReadValueFn read;
    } context{value, read};
    ParseText(text, &context, [](void* c, Reader& reader) {
        auto& ctx = *static_cast<Context*>(c);
        ctx.read(reader, ctx.value);
    });
}

}  // namespace detail
}  // namespace engine::json
