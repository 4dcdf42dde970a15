#pragma once
// JSON of plain records: public fields listed once, read and written by name.
//
// This header is light (it includes only nlohmann/json_fwd.hpp) and is the one
// to include from other headers. The bodies live in a .cpp that includes
// engine/json/JsonDefine.h (which brings in the full nlohmann/json.hpp).
//
//   // Profile.h
//   #include "engine/json/Json.h"
//   namespace game {
//   struct Profile {
//       std::string name;
//       int level = 1;                        // a missing key keeps this default
//       std::optional<int> cityId;            // null or missing: absent
//       std::vector<Item> items;              // Item has its own TN_JSON_DECLARE
//       Mood mood = Mood::Calm;               // enums travel as their integer
//   };
//   TN_JSON_DECLARE(Profile);
//   }
//
//   // Profile.cpp
//   #include "engine/json/JsonDefine.h"
//   namespace game {
//   TN_JSON_DEFINE(Profile, name, level, cityId, items, mood)
//   }
//
//   std::string text = engine::json::ToJsonText(profile);   // {"name":"…","level":1,…}
//   Profile p = engine::json::FromJsonText<Profile>(text);    // throws engine::json::JsonError
//   std::optional<Profile> q = engine::json::TryFromJsonText<Profile>(text, &error);
//   engine::json::ReadJsonText(text, profile);                // over the values it has
//
// Rules, both ways:
// - Keys are the field names, written in the order the macro lists them,
//   compact (no blanks), UTF-8 kept raw.
// - Reading: a missing key, or a null value, keeps the field as constructed;
//   keys the record lacks are ignored. A value of the wrong JSON type, or a
//   number outside the field's range (-1 into an unsigned field, 1e20 into an
//   int, 2.5 into an int) is an error naming the field's path, never a wrap.
//   A number with an integral value (5.0) is accepted by an integer field.
// - Writing: a float is written in its shortest float form (0.1f as 0.1); a
//   non-finite number is an error; an absent std::optional is written as null.
// - Supported field types: bool, every integer type, float, double,
//   std::string, enums (as their underlying integer), std::vector and
//   std::optional of any supported type, engine::Vec2 / engine::Vec3 (objects
//   with "x", "y"(, "z")), and any record with TN_JSON_DECLARE.
// - A derived record lists its base first: TN_JSON_DEFINE_DERIVED(Type, Base,
//   fields...) writes the base's fields, then its own.
// - Private fields: put TN_JSON_FRIEND(Type) inside the class.
// - A class template: TN_JSON_TEMPLATE((typename P), Envelope<P>, code, param)
//   (or TN_JSON_TEMPLATE_DERIVED((typename P), Response<P>, Base, param)) in
//   the header, after the template. Its bodies are templates too, so the
//   header stays light, but a .cpp that reads or writes such a record
//   includes JsonDefine.h (without it: "incomplete type ... basic_json").
// - A key that is not a valid C++ name, or any other hand-made binding: write
//   TnJsonRead / TnJsonWrite yourself with engine::json::ReadField /
//   WriteField (see JsonDefine.h).
// - TN_JSON_DECLARE and TN_JSON_DEFINE stand in the record's own namespace
//   (after the class for a nested record: TN_JSON_DECLARE(Outer::Inner)).
//
// Up to 64 fields per macro. Bindings also plug into nlohmann's own
// conversions for engine::json::Json (j.get<Profile>(), Json j = profile).

#include <nlohmann/json_fwd.hpp>

#include "engine/json/JsonForEach.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {
struct Vec2;
struct Vec3;
}  // namespace engine

namespace engine::json {

// The JSON value type of the engine: keys keep their insertion order.
using Json = nlohmann::ordered_json;

// Every failure of reading or writing: not JSON, wrong type, out of range.
// what() is "<path>: <reason>", or the reason alone at the top level.
class JsonError : public std::runtime_error {
public:
    JsonError(std::string path, std::string reason);
    const std::string& Path() const { return path_; }      // e.g. "param.items[2].id"
    const std::string& Reason() const { return reason_; }  // e.g. "-1 is out of range"
    // The same error one level further out: field "items" before "[2].id".
    JsonError Within(std::string_view step) const;

private:
    std::string path_;
    std::string reason_;
};

// Reads object[key] into field when the key is there and not null; appends
// key with the field's value. Defined in JsonDefine.h.
template <typename T>
void ReadField(const Json& object, const char* key, T& field);
template <typename T>
void WriteField(Json& object, const char* key, const T& field);

namespace detail {
// Throws JsonError unless j is an object.
void ExpectObject(const Json& j);
using ReadFn = void (*)(const Json&, void*);
using WriteFn = void (*)(Json&, const void*);
// Parse text and hand the value to read; every failure is a JsonError.
void ParseInto(std::string_view text, void* out, ReadFn read);
// Build the value with write and dump it compact.
std::string DumpFrom(const void* in, WriteFn write);
}  // namespace detail

/* TEXT HELPERS (T: a record with TN_JSON_DECLARE) */

// Compact JSON text of the record. Throws JsonError (a non-finite number,
// a text that is not valid UTF-8).
template <typename T>
std::string ToJsonText(const T& record)
{
    return detail::DumpFrom(&record, [](Json& j, const void* p) { TnJsonWrite(j, *static_cast<const T*>(p)); });
}

// Reads a record from text into a value-initialised T. Throws JsonError.
template <typename T>
T FromJsonText(std::string_view text)
{
    T out{};
    detail::ParseInto(text, &out, [](const Json& j, void* p) { TnJsonRead(j, *static_cast<T*>(p)); });
    return out;
}

// Reads text into an existing record: keys that are missing keep the record's
// current values (so a caller can start from its own defaults). Throws
// JsonError; on an error the record may be partly changed.
template <typename T>
void ReadJsonText(std::string_view text, T& record)
{
    detail::ParseInto(text, &record, [](const Json& j, void* p) { TnJsonRead(j, *static_cast<T*>(p)); });
}

// As FromJsonText, but an error gives no record and, when asked, its message.
template <typename T>
std::optional<T> TryFromJsonText(std::string_view text, std::string* error = nullptr)
{
    try {
        return FromJsonText<T>(text);
    } catch (const JsonError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace engine::json

// Declares the binding of a record; stands in the record's namespace.
// (maybe_unused: a record of an unnamed namespace may be read or written only.)
#define TN_JSON_DECLARE(Type)                                                          \
    [[maybe_unused]] void TnJsonRead(const ::engine::json::Json& tnJson, Type& tnValue);  \
    [[maybe_unused]] void TnJsonWrite(::engine::json::Json& tnJson, const Type& tnValue); \
    [[maybe_unused]] void to_json(::engine::json::Json& tnJson, const Type& tnValue);     \
    [[maybe_unused]] void from_json(const ::engine::json::Json& tnJson, Type& tnValue)

// Inside a class whose listed fields are private.
#define TN_JSON_FRIEND(Type)                                                 \
    friend void TnJsonRead(const ::engine::json::Json& tnJson, Type& tnValue); \
    friend void TnJsonWrite(::engine::json::Json& tnJson, const Type& tnValue)

#define TN_JSON_DETAIL_WRITE_FIELD(field) ::engine::json::WriteField(tnJson, #field, tnValue.field);
#define TN_JSON_DETAIL_READ_FIELD(field) ::engine::json::ReadField(tnJson, #field, tnValue.field);
#define TN_JSON_DETAIL_UNPAREN(...) __VA_ARGS__

// The binding of a class template, in its header: Params is the template's
// parameter list in parentheses, Type the template with its parameters.
#define TN_JSON_TEMPLATE(Params, Type, ...)                                                \
    template <typename TnJ, TN_JSON_DETAIL_UNPAREN Params>                                 \
    void TnJsonWrite(TnJ& tnJson, const Type& tnValue)                                     \
    {                                                                                      \
        (void)tnValue;                                                                     \
        tnJson = TnJ::object();                                                            \
        __VA_OPT__(TN_JSON_FOR_EACH(TN_JSON_DETAIL_WRITE_FIELD, __VA_ARGS__))              \
    }                                                                                      \
    template <typename TnJ, TN_JSON_DETAIL_UNPAREN Params>                                 \
    void TnJsonRead(const TnJ& tnJson, Type& tnValue)                                      \
    {                                                                                      \
        (void)tnValue;                                                                     \
        ::engine::json::detail::ExpectObject(tnJson);                                      \
        __VA_OPT__(TN_JSON_FOR_EACH(TN_JSON_DETAIL_READ_FIELD, __VA_ARGS__))               \
    }

// As TN_JSON_TEMPLATE, with the keys of Base (which has its own binding) first.
#define TN_JSON_TEMPLATE_DERIVED(Params, Type, Base, ...)                                  \
    template <typename TnJ, TN_JSON_DETAIL_UNPAREN Params>                                 \
    void TnJsonWrite(TnJ& tnJson, const Type& tnValue)                                     \
    {                                                                                      \
        TnJsonWrite(tnJson, static_cast<const Base&>(tnValue));                            \
        __VA_OPT__(TN_JSON_FOR_EACH(TN_JSON_DETAIL_WRITE_FIELD, __VA_ARGS__))              \
    }                                                                                      \
    template <typename TnJ, TN_JSON_DETAIL_UNPAREN Params>                                 \
    void TnJsonRead(const TnJ& tnJson, Type& tnValue)                                      \
    {                                                                                      \
        TnJsonRead(tnJson, static_cast<Base&>(tnValue));                                   \
        __VA_OPT__(TN_JSON_FOR_EACH(TN_JSON_DETAIL_READ_FIELD, __VA_ARGS__))               \
    }

namespace engine {
TN_JSON_DECLARE(Vec2);
TN_JSON_DECLARE(Vec3);
}  // namespace engine
