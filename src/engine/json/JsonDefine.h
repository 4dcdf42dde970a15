#pragma once
// The bodies of JSON bindings: include this from .cpp files (and from the
// headers of class-template bindings' users). The rules and an example are in
// Json.h.
//
//   TN_JSON_DEFINE(Type, field1, field2, ...)           keys in this order
//   TN_JSON_DEFINE_DERIVED(Type, Base, field1, ...)     Base's keys first
//
// A record's binding is two functions, which the macros write; a hand-made
// binding (a key that is no C++ name) writes them itself and adds the tree
// conversions with TN_JSON_DEFINE_TREE:
//
//   bool TnJsonReadMember(engine::json::Reader& in, std::string_view key, Odd& v)
//   {
//       if (key != "class") return false;        // not ours: skipped
//       engine::json::ReadMember(in, v.klass);
//       return true;
//   }
//   void TnJsonWriteMembers(engine::json::Writer& out, const Odd& v)
//   {
//       engine::json::WriteMember(out, "\"class\":", v.klass);
//   }
//   TN_JSON_DEFINE_TREE(Odd)
//
// Any supported value reads from a whole text with ReadValueText (a top-level
// array of records, say) and writes with ToValueText.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/Json.h"
#include "engine/json/JsonStream.h"

namespace engine::json {

template <typename T>
void Read(Reader& in, T& out);
template <typename T>
void Write(Writer& out, const T& in);

namespace detail {

template <typename T>
struct IsVector : std::false_type {};
template <typename U, typename A>
struct IsVector<std::vector<U, A>> : std::true_type {};

template <typename T>
struct IsOptional : std::false_type {};
template <typename U>
struct IsOptional<std::optional<U>> : std::true_type {};

template <typename T>
concept Record = requires(Reader& in, Writer& out, std::string_view key, T& v, const T& c) {
    { TnJsonReadMember(in, key, v) } -> std::same_as<bool>;
    TnJsonWriteMembers(out, c);
};

template <typename>
inline constexpr bool kAlwaysFalse = false;

using ReadValueFn = void (*)(Reader& in, void* value);
using WriteValueFn = void (*)(Writer& out, const void* value);
// The text is one value (of any kind) that read takes; every failure is a JsonError.
void ReadValueText(std::string_view text, void* value, ReadValueFn read);
std::string WriteValueText(const void* value, WriteValueFn write);
// A value read from a document tree, or written into one (through its text).
void ReadTree(const Json& j, void* value, ReadValueFn read);
void WriteTree(Json& j, const void* value, WriteValueFn write);
// The member of a tree object, or null when it is missing or null.
const Json* TreeMember(const Json& object, const char* key);
// object[key], made when missing.
Json& TreeSlot(Json& object, const char* key);
// The key of a written-out "name": back as name.
std::string_view KeyName(std::string_view quotedKeyAndColon);

template <typename T>
void ReadRecord(Reader& in, T& record)
{
    in.ReadObject([&record](std::string_view key, Reader& value) { return TnJsonReadMember(value, key, record); });
}

template <typename T>
void WriteRecord(Writer& out, const T& record)
{
    out.BeginObject();
    TnJsonWriteMembers(out, record);
    out.EndObject();
}

template <typename T>
T ReadInteger(Reader& in)
{
    if constexpr (std::is_signed_v<T>)
        return static_cast<T>(in.ReadInteger(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    else
        return static_cast<T>(in.ReadUnsigned(std::numeric_limits<T>::max()));
}

template <typename T>
void ReadErased(Reader& in, void* value)
{
    Read(in, *static_cast<T*>(value));
}

template <typename T>
void WriteErased(Writer& out, const void* value)
{
    Write(out, *static_cast<const T*>(value));
}

template <typename T>
void ReadDomRecord(const Json& j, T& record)
{
    ReadTree(j, &record, [](Reader& in, void* p) { ReadRecord(in, *static_cast<T*>(p)); });
}

template <typename T>
void WriteDomRecord(Json& j, const T& record)
{
    WriteTree(j, &record, [](Writer& out, const void* p) { WriteRecord(out, *static_cast<const T*>(p)); });
}

}  // namespace detail

// Reads one value of any supported type (see Json.h); throws JsonError.
template <typename T>
void Read(Reader& in, T& out)
{
    if constexpr (std::is_same_v<T, bool>) {
        out = in.ReadBool();
    } else if constexpr (std::is_integral_v<T>) {
        out = detail::ReadInteger<T>(in);
    } else if constexpr (std::is_floating_point_v<T>) {
        out = static_cast<T>(in.ReadNumber(static_cast<double>(std::numeric_limits<T>::max())));
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<T>(detail::ReadInteger<std::underlying_type_t<T>>(in));
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = in.ReadString();
    } else if constexpr (detail::IsOptional<T>::value) {
        if (in.IsNull()) {
            out.reset();
        } else {
            typename T::value_type v{};
            Read(in, v);
            out = std::move(v);
        }
    } else if constexpr (detail::IsVector<T>::value) {
        T result;
        in.ReadArray([&result](Reader& element) {
            typename T::value_type v{};
            Read(element, v);
            result.push_back(std::move(v));
        });
        out = std::move(result);
    } else if constexpr (detail::Record<T>) {
        detail::ReadRecord(in, out);
    } else {
        static_assert(detail::kAlwaysFalse<T>, "no JSON binding for this type: give it TN_JSON_DECLARE");
    }
}

// Writes one value of any supported type; throws JsonError.
template <typename T>
void Write(Writer& out, const T& in)
{
    if constexpr (std::is_same_v<T, bool>) {
        out.Bool(in);
    } else if constexpr (std::is_integral_v<T>) {
        out.Integer(in);
    } else if constexpr (std::is_same_v<T, float>) {
        out.Float(in);
    } else if constexpr (std::is_floating_point_v<T>) {
        out.Double(static_cast<double>(in));
    } else if constexpr (std::is_enum_v<T>) {
        out.Integer(static_cast<std::underlying_type_t<T>>(in));
    } else if constexpr (std::is_same_v<T, std::string>) {
        out.String(in);
    } else if constexpr (detail::IsOptional<T>::value) {
        if (in)
            Write(out, *in);
        else
            out.Null();
    } else if constexpr (detail::IsVector<T>::value) {
        out.BeginArray();
        std::size_t index = 0;
        for (const auto& element : in) {
            out.Element();
            try {
                Write(out, static_cast<const typename T::value_type&>(element));
            } catch (const JsonError& e) {
                throw e.Within("[" + std::to_string(index) + "]");
            }
            ++index;
        }
        out.EndArray();
    } else if constexpr (detail::Record<T>) {
        detail::WriteRecord(out, in);
    } else {
        static_assert(detail::kAlwaysFalse<T>, "no JSON binding for this type: give it TN_JSON_DECLARE");
    }
}

template <typename T>
void ReadMember(Reader& in, T& field)
{
    if (!in.IsNull()) Read(in, field);
}

template <typename T>
void WriteMember(Writer& out, std::string_view quotedKeyAndColon, const T& field)
{
    out.QuotedKey(quotedKeyAndColon);
    try {
        Write(out, field);
    } catch (const JsonError& e) {
        throw e.Within(detail::KeyName(quotedKeyAndColon));
    }
}

/* WHOLE TEXTS OF ANY VALUE */

// Reads the text as one value of T (a record, a vector of records, ...) over
// what `value` holds. Throws JsonError.
template <typename T>
void ReadValueText(std::string_view text, T& value)
{
    detail::ReadValueText(text, &value, &detail::ReadErased<T>);
}

template <typename T>
std::string ToValueText(const T& value)
{
    return detail::WriteValueText(&value, &detail::WriteErased<T>);
}

/* DOCUMENT TREES */

// One value from a tree, or into one; throws JsonError.
template <typename T>
void Read(const Json& j, T& out)
{
    detail::ReadTree(j, &out, &detail::ReadErased<T>);
}

template <typename T>
void Write(Json& j, const T& in)
{
    detail::WriteTree(j, &in, &detail::WriteErased<T>);
}

template <typename T>
void ReadField(const Json& object, const char* key, T& field)
{
    const Json* member = detail::TreeMember(object, key);
    if (!member) return;
    try {
        Read(*member, field);
    } catch (const JsonError& e) {
        throw e.Within(key);
    }
}

template <typename T>
void WriteField(Json& object, const char* key, const T& field)
{
    try {
        Write(detail::TreeSlot(object, key), field);
    } catch (const JsonError& e) {
        throw e.Within(key);
    }
}

}  // namespace engine::json

// The document-tree conversions of a record that has its two binding functions.
#define TN_JSON_DEFINE_TREE(Type)                                                                               \
    void TnJsonRead(const ::engine::json::Json& tnJson, Type& tnValue)                                          \
    {                                                                                                           \
        ::engine::json::detail::ReadDomRecord(tnJson, tnValue);                                                 \
    }                                                                                                           \
    void TnJsonWrite(::engine::json::Json& tnJson, const Type& tnValue)                                         \
    {                                                                                                           \
        ::engine::json::detail::WriteDomRecord(tnJson, tnValue);                                                \
    }                                                                                                           \
    void to_json(::engine::json::Json& tnJson, const Type& tnValue) { TnJsonWrite(tnJson, tnValue); }           \
    void from_json(const ::engine::json::Json& tnJson, Type& tnValue) { TnJsonRead(tnJson, tnValue); }

// Defines the binding declared by TN_JSON_DECLARE(Type); fields in key order.
#define TN_JSON_DEFINE(Type, ...)                                                                               \
    bool TnJsonReadMember(::engine::json::Reader& tnIn, std::string_view tnKey, Type& tnValue)                  \
    {                                                                                                           \
        (void)tnIn, (void)tnKey, (void)tnValue;                                                                 \
        __VA_OPT__(TN_JSON_FOR_EACH(TN_JSON_DETAIL_READ_MEMBER, __VA_ARGS__))                                   \
        return false;                                                                                           \
    }                                                                                                           \
    void TnJsonWriteMembers(::engine::json::Writer& tnOut, const Type& tnValue)                                 \
    {                                                                                                           \
        (void)tnOut, (void)tnValue;                                                                             \
        __VA_OPT__(TN_JSON_FOR_EACH(TN_JSON_DETAIL_WRITE_MEMBER, __VA_ARGS__))                                  \
    }                                                                                                           \
    TN_JSON_DEFINE_TREE(Type)

// As TN_JSON_DEFINE, with the keys of Base (which has its own binding) first.
#define TN_JSON_DEFINE_DERIVED(Type, Base, ...)                                                                 \
    bool TnJsonReadMember(::engine::json::Reader& tnIn, std::string_view tnKey, Type& tnValue)                  \
    {                                                                                                           \
        if (TnJsonReadMember(tnIn, tnKey, static_cast<Base&>(tnValue))) return true;                            \
        __VA_OPT__(TN_JSON_FOR_EACH(TN_JSON_DETAIL_READ_MEMBER, __VA_ARGS__))                                   \
        return false;                                                                                           \
    }                                                                                                           \
    void TnJsonWriteMembers(::engine::json::Writer& tnOut, const Type& tnValue)                                 \
    {                                                                                                           \
        TnJsonWriteMembers(tnOut, static_cast<const Base&>(tnValue));                                           \
        __VA_OPT__(TN_JSON_FOR_EACH(TN_JSON_DETAIL_WRITE_MEMBER, __VA_ARGS__))                                  \
    }                                                                                                           \
    TN_JSON_DEFINE_TREE(Type)
