#pragma once
// JSON of plain records: public fields listed once, read and written by name.
//
// This header is light (it includes only nlohmann/json_fwd.hpp) and is the one
// to include from other headers. The bodies live in a .cpp that includes
// engine/json/JsonDefine.h (light too: the JSON libraries stay in the engine's
// own .cpp files). Reading goes straight from the text's token stream to the
// fields, writing appends to one string; no document tree is built.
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
//   keys the record lacks are ignored (a key given twice: the last one
//   counts). The whole text must be JSON, the values of ignored keys
//   included. A value of the wrong JSON type, or a
//   number outside the field's range (-1 into an unsigned field, 1e20 into an
//   int, 2.5 into an int) is an error naming the field's path, never a wrap.
//   A number with an integral value (5.0) is accepted by an integer field.
// - Writing: a number is written in the shortest form that reads back as
//   the same value, a float in its shortest float form (0.1f as 0.1), an
//   integral double with ".0", beyond 1e15 with an exponent ("1e+20"); a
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
//   includes JsonDefine.h (without it: "undefined reference to ReadMember").
// - A key that is not a valid C++ name, or any other hand-made binding: write
//   TnJsonReadMember / TnJsonWriteMembers yourself (see JsonDefine.h).
// - TN_JSON_DECLARE and TN_JSON_DEFINE stand in the record's own namespace
//   (after the class for a nested record: TN_JSON_DECLARE(Outer::Inner)).
//
// Up to 64 fields per macro. Bindings also plug into nlohmann's own
// conversions for engine::json::Json (j.get<Profile>(), Json j = profile), for
// code that really needs a document tree; those go through the text.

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

// The document tree type, for code that needs one: keys keep their insertion order.
using Json = nlohmann::ordered_json;

class Reader;  // engine/json/JsonStream.h
class Writer;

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

// One member of a record, by the bindings (defined in JsonDefine.h): reads the
// value unless it is null; writes the key (written out as "name":) and the value.
template <typename T>
void ReadMember(Reader& in, T& field);
template <typename T>
void WriteMember(Writer& out, std::string_view quotedKeyAndColon, const T& field);

// Document-tree forms, for hand-made bindings over a tree (defined in JsonDefine.h).
template <typename T>
void ReadField(const Json& object, const char* key, T& field);
template <typename T>
void WriteField(Json& object, const char* key, const T& field);

namespace detail {
// Throws JsonError unless j is an object.
void ExpectObject(const Json& j);

using ReadMemberFn = bool (*)(std::string_view key, Reader& value, void* record);
using WriteMembersFn = void (*)(Writer& out, const void* record);
// The text is one object whose members go to read; every failure is a JsonError.
void ReadRecordText(std::string_view text, void* record, ReadMemberFn read);
// The compact text of one object whose members write gives.
std::string WriteRecordText(const void* record, WriteMembersFn write);

// A record read from or written to a document tree (through its text).
template <typename T>
void ReadDomRecord(const Json& j, T& record);
template <typename T>
void WriteDomRecord(Json& j, const T& record);
}  // namespace detail

/* TEXT HELPERS (T: a record with TN_JSON_DECLARE) */

// Compact JSON text of the record. Throws JsonError (a non-finite number,
// a text that is not valid UTF-8).
template <typename T>
std::string ToJsonText(const T& record)
{
    return detail::WriteRecordText(
        &record, [](Writer& out, const void* p) { TnJsonWriteMembers(out, *static_cast<const T*>(p)); });
}

// Reads text into an existing record: keys that are missing keep the record's
// current values (so a caller can start from its own defaults). Throws
// JsonError; on an error the record may be partly changed.
template <typename T>
void ReadJsonText(std::string_view text, T& record)
{
    detail::ReadRecordText(text, &record, [](std::string_view key, Reader& value, void* p) -> bool {
        return TnJsonReadMember(value, key, *static_cast<T*>(p));
    });
}

// Reads a record from text into a value-initialised T. Throws JsonError.
template <typename T>
T FromJsonText(std::string_view text)
{
    T out{};
    ReadJsonText(text, out);
    return out;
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
#define TN_JSON_DECLARE(Type)                                                                               \
    [[maybe_unused]] bool TnJsonReadMember(::engine::json::Reader& tnIn, std::string_view tnKey, Type& tnValue); \
    [[maybe_unused]] void TnJsonWriteMembers(::engine::json::Writer& tnOut, const Type& tnValue);             \
    [[maybe_unused]] void TnJsonRead(const ::engine::json::Json& tnJson, Type& tnValue);                      \
    [[maybe_unused]] void TnJsonWrite(::engine::json::Json& tnJson, const Type& tnValue);                     \
    [[maybe_unused]] void to_json(::engine::json::Json& tnJson, const Type& tnValue);                         \
    [[maybe_unused]] void from_json(const ::engine::json::Json& tnJson, Type& tnValue)

// Inside a class whose listed fields are private.
#define TN_JSON_FRIEND(Type)                                                                    \
    friend bool TnJsonReadMember(::engine::json::Reader& tnIn, std::string_view tnKey, Type& tnValue); \
    friend void TnJsonWriteMembers(::engine::json::Writer& tnOut, const Type& tnValue);         \
    friend void TnJsonRead(const ::engine::json::Json& tnJson, Type& tnValue);                  \
    friend void TnJsonWrite(::engine::json::Json& tnJson, const Type& tnValue)

#define TN_JSON_DETAIL_READ_MEMBER(field)                   \
    if (tnKey == #field) {                                  \
        ::engine::json::ReadMember(tnIn, tnValue.field);    \
        return true;                                        \
    }
#define TN_JSON_DETAIL_WRITE_MEMBER(field) ::engine::json::WriteMember(tnOut, "\"" #field "\":", tnValue.field);
#define TN_JSON_DETAIL_UNPAREN(...) __VA_ARGS__

// The binding of a class template, in its header: Params is the template's
// parameter list in parentheses, Type the template with its parameters.
#define TN_JSON_TEMPLATE(Params, Type, ...)                                                             \
    template <typename TnR, TN_JSON_DETAIL_UNPAREN Params>                                              \
    bool TnJsonReadMember(TnR& tnIn, std::string_view tnKey, Type& tnValue)                             \
    {                                                                                                   \
        (void)tnIn, (void)tnKey, (void)tnValue;                                                         \
        __VA_OPT__(TN_JSON_FOR_EACH(TN_JSON_DETAIL_READ_MEMBER, __VA_ARGS__))                           \
        return false;                                                                                   \
    }                                                                                                   \
    template <typename TnW, TN_JSON_DETAIL_UNPAREN Params>                                              \
    void TnJsonWriteMembers(TnW& tnOut, const Type& tnValue)                                            \
    {                                                                                                   \
        (void)tnOut, (void)tnValue;                                                                     \
        __VA_OPT__(TN_JSON_FOR_EACH(TN_JSON_DETAIL_WRITE_MEMBER, __VA_ARGS__))                          \
    }                                                                                                   \
    TN_JSON_DETAIL_TEMPLATE_DOM(Params, Type)

// As TN_JSON_TEMPLATE, with the keys of Base (which has its own binding) first.
#define TN_JSON_TEMPLATE_DERIVED(Params, Type, Base, ...)                                               \
    template <typename TnR, TN_JSON_DETAIL_UNPAREN Params>                                              \
    bool TnJsonReadMember(TnR& tnIn, std::string_view tnKey, Type& tnValue)                             \
    {                                                                                                   \
        if (TnJsonReadMember(tnIn, tnKey, static_cast<Base&>(tnValue))) return true;                    \
        __VA_OPT__(TN_JSON_FOR_EACH(TN_JSON_DETAIL_READ_MEMBER, __VA_ARGS__))                           \
        return false;                                                                                   \
    }                                                                                                   \
    template <typename TnW, TN_JSON_DETAIL_UNPAREN Params>                                              \
    void TnJsonWriteMembers(TnW& tnOut, const Type& tnValue)                                            \
    {                                                                                                   \
        TnJsonWriteMembers(tnOut, static_cast<const Base&>(tnValue));                                   \
        __VA_OPT__(TN_JSON_FOR_EACH(TN_JSON_DETAIL_WRITE_MEMBER, __VA_ARGS__))                          \
    }                                                                                                   \
    TN_JSON_DETAIL_TEMPLATE_DOM(Params, Type)

#define TN_JSON_DETAIL_TEMPLATE_DOM(Params, Type)                                                       \
    template <typename TnJ, TN_JSON_DETAIL_UNPAREN Params>                                              \
    void TnJsonWrite(TnJ& tnJson, const Type& tnValue)                                                  \
    {                                                                                                   \
        ::engine::json::detail::WriteDomRecord(tnJson, tnValue);                                        \
    }                                                                                                   \
    template <typename TnJ, TN_JSON_DETAIL_UNPAREN Params>                                              \
    void TnJsonRead(const TnJ& tnJson, Type& tnValue)                                                   \
    {                                                                                                   \
        ::engine::json::detail::ReadDomRecord(tnJson, tnValue);                                         \
    }

namespace engine {
TN_JSON_DECLARE(Vec2);
TN_JSON_DECLARE(Vec3);
}  // namespace engine
