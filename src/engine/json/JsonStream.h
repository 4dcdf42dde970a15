#pragma once
// The two ends of the record bindings: Reader reads values straight from the
// token stream of a JSON text, Writer appends JSON text to one string. The
// bindings (JsonDefine.h) are written against these; no JSON library shows
// here (the token stream is simdjson's On-Demand parser, in JsonReader.cpp).
//
// Reader: each value is read once, in the order of the text. Reading a value
// as another type is a JsonError naming what was expected ("expected an
// integer, got string"); a text that is not JSON ends the whole read with
// "not JSON (at byte N)" at the top level, never quoting the text.
//
//   reader.ReadObject([&](std::string_view key, engine::json::Reader& value) {
//       if (key == "id") { id = static_cast<int>(value.ReadInteger(INT_MIN, INT_MAX)); return true; }
//       return false;   // not ours: skipped (and checked)
//   });
//
// Writer: compact JSON, members and elements separated as they come.
//
//   writer.BeginObject();
//   writer.Key("id");
//   writer.Integer(5);
//   writer.EndObject();      // {"id":5}

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine::json {

class Reader;

namespace detail {
using ElementFn = void (*)(void* context, Reader& element);
using MemberFn = bool (*)(void* context, std::string_view key, Reader& value);
}  // namespace detail

class Reader {
public:
    enum class Kind { Null, Boolean, Number, String, Array, Object };

    // value: the token stream's value (JsonReader.cpp makes readers).
    explicit Reader(void* value) : value_(value) {}
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // What the value is, without reading it.
    Kind Peek();
    // Reads a null and says true; says false and reads nothing otherwise.
    bool IsNull();
    bool ReadBool();
    // An integral number within [min, max] (5.0 counts as 5); anything else
    // is a JsonError ("2.5 is out of range").
    std::int64_t ReadInteger(std::int64_t min, std::int64_t max);
    std::uint64_t ReadUnsigned(std::uint64_t max);
    // A number no larger than maxMagnitude either way.
    double ReadNumber(double maxMagnitude);
    // The unescaped text; valid until the read of the whole text ends.
    std::string_view ReadString();
    // element(Reader&) for each element in order; an error inside names its index.
    template <typename F>
    void ReadArray(F&& element)
    {
        using Fn = std::remove_reference_t<F>;
        ReadArrayWith(const_cast<void*>(static_cast<const void*>(&element)),
                        [](void* context, Reader& value) { (*static_cast<Fn*>(context))(value); });
    }
    // member(key, Reader&) -> bool for each member in order: true when it read
    // the value, false to skip it (a key the record does not have). An error
    // inside names the key.
    template <typename F>
    void ReadObject(F&& member)
    {
        using Fn = std::remove_reference_t<F>;
        ReadObjectWith(const_cast<void*>(static_cast<const void*>(&member)),
                         [](void* context, std::string_view key, Reader& value) -> bool {
                             return (*static_cast<Fn*>(context))(key, value);
                         });
    }
    // Reads a value nobody needs (checking that it is JSON).
    void Skip();

private:
    void ReadArrayWith(void* context, detail::ElementFn element);
    void ReadObjectWith(void* context, detail::MemberFn member);

    void* value_;
};

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    std::string& Text() { return out_; }

    void BeginObject()
    {
        out_ += '{';
        first_ = true;
    }
    void EndObject()
    {
        out_ += '}';
        first_ = false;
    }
    void BeginArray()
    {
        out_ += '[';
        first_ = true;
    }
    void EndArray()
    {
        out_ += ']';
        first_ = false;
    }
    // Before each element of an array.
    void Element()
    {
        if (!first_) out_ += ',';
        first_ = false;
    }
    // Before each member's value; the key is escaped as any text.
    void Key(std::string_view key)
    {
        Element();
        String(key);
        out_ += ':';
    }
    // A key already written out as "name": (the bindings' field names).
    void QuotedKey(std::string_view quotedKeyAndColon)
    {
        Element();
        out_ += quotedKeyAndColon;
    }

    void Null() { out_ += "null"; }
    void Bool(bool value) { out_ += value ? std::string_view("true") : std::string_view("false"); }
    template <typename T>
        requires std::is_integral_v<T>
    void Integer(T value)
    {
        char buffer[24];
        auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        out_.append(buffer, static_cast<std::size_t>(end - buffer));
    }
    // The shortest form that reads back as the same double, with ".0" on
    // integral values and an exponent beyond 1e15 or below 1e-4 ("1e+20",
    // "-2.0", "0.1"). A number that is not finite is a JsonError.
    void Double(double value);
    // The float's shortest form (0.1f as 0.1).
    void Float(float value);
    // Quoted and escaped (\" \\ \b \f \n \r \t, other control characters as
    // \u00xx); the rest of UTF-8 raw. A text that is not valid UTF-8 is a JsonError.
    void String(std::string_view value);

private:
    std::string& out_;
    bool first_ = true;
};

}  // namespace engine::json
