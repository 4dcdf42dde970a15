#pragma once
// The bodies of JSON bindings: include this from .cpp files only (it brings in
// the whole of nlohmann/json.hpp). The rules and an example are in Json.h.
//
//   TN_JSON_DEFINE(Type, field1, field2, ...)           keys in this order
//   TN_JSON_DEFINE_DERIVED(Type, Base, field1, ...)     Base's keys first
//
// Hand-made bindings (a key that is no C++ name, a class template) use the
// same pieces the macros use:
//
//   void TnJsonWrite(engine::json::Json& j, const Odd& v)
//   {
//       j = engine::json::Json::object();
//       engine::json::WriteField(j, "class", v.klass);
//   }
//   void TnJsonRead(const engine::json::Json& j, Odd& v)
//   {
//       engine::json::detail::ExpectObject(j);
//       engine::json::ReadField(j, "class", v.klass);
//   }

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/Json.h"

namespace engine::json {

template <typename T>
void Read(const Json& j, T& out);
template <typename T>
void Write(Json& j, const T& in);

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
concept Record = requires(const Json& j, Json& w, T& v, const T& c) {
    TnJsonRead(j, v);
    TnJsonWrite(w, c);
};

template <typename>
inline constexpr bool kAlwaysFalse = false;

// "expected an integer, got string"
[[noreturn]] void ThrowMismatch(const char* expected, const Json& j);
// "-1 is out of range"
[[noreturn]] void ThrowOutOfRange(const Json& j);
// The double nearest to the shortest decimal form of f. Throws when not finite.
double ShortestFloat(float f);
double FiniteDouble(double d);

template <typename T>
T ReadInteger(const Json& j)
{
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (!std::in_range<T>(v)) ThrowOutOfRange(j);
        return static_cast<T>(v);
    }
    if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        if (!std::in_range<T>(v)) ThrowOutOfRange(j);
        return static_cast<T>(v);
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // Integral values only; the upper bound max() + 1 is a power of two, exact in double.
        if (std::trunc(d) != d || d < static_cast<double>(std::numeric_limits<T>::min()) ||
            d >= static_cast<double>(std::numeric_limits<T>::max()) + 1.0)
            ThrowOutOfRange(j);
        return static_cast<T>(d);
    }
    ThrowMismatch("an integer", j);
}

}  // namespace detail

// Reads one value of any supported type (see Json.h); throws JsonError.
template <typename T>
void Read(const Json& j, T& out)
{
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) detail::ThrowMismatch("a boolean", j);
        out = j.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        out = detail::ReadInteger<T>(j);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) detail::ThrowMismatch("a number", j);
        double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            detail::ThrowOutOfRange(j);
        out = static_cast<T>(d);
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<T>(detail::ReadInteger<std::underlying_type_t<T>>(j));
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) detail::ThrowMismatch("a string", j);
        out = j.template get_ref<const std::string&>();
    } else if constexpr (detail::IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
        } else {
            typename T::value_type v{};
            Read(j, v);
            out = std::move(v);
        }
    } else if constexpr (detail::IsVector<T>::value) {
        if (!j.is_array()) detail::ThrowMismatch("an array", j);
        T result;
        result.reserve(j.size());
        std::size_t index = 0;
        for (const Json& element : j) {
            typename T::value_type v{};
            try {
                Read(element, v);
            } catch (const JsonError& e) {
                throw e.Within("[" + std::to_string(index) + "]");
            }
            result.push_back(std::move(v));
            ++index;
        }
        out = std::move(result);
    } else if constexpr (detail::Record<T>) {
        TnJsonRead(j, out);
    } else {
        static_assert(detail::kAlwaysFalse<T>, "no JSON binding for this type: give it TN_JSON_DECLARE");
    }
}

// Writes one value of any supported type; throws JsonError.
template <typename T>
void Write(Json& j, const T& in)
{
    if constexpr (std::is_same_v<T, bool>) {
        j = in;
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        j = static_cast<std::int64_t>(in);
    } else if constexpr (std::is_integral_v<T>) {
        j = static_cast<std::uint64_t>(in);
    } else if constexpr (std::is_same_v<T, float>) {
        j = detail::ShortestFloat(in);
    } else if constexpr (std::is_floating_point_v<T>) {
        j = detail::FiniteDouble(static_cast<double>(in));
    } else if constexpr (std::is_enum_v<T>) {
        Write(j, static_cast<std::underlying_type_t<T>>(in));
    } else if constexpr (std::is_same_v<T, std::string>) {
        j = in;
    } else if constexpr (detail::IsOptional<T>::value) {
        if (in)
            Write(j, *in);
        else
            j = nullptr;
    } else if constexpr (detail::IsVector<T>::value) {
        j = Json::array();
        std::size_t index = 0;
        for (const auto& element : in) {
            Json item;
            try {
                Write(item, static_cast<const typename T::value_type&>(element));
            } catch (const JsonError& e) {
                throw e.Within("[" + std::to_string(index) + "]");
            }
            j.push_back(std::move(item));
            ++index;
        }
    } else if constexpr (detail::Record<T>) {
        TnJsonWrite(j, in);
    } else {
        static_assert(detail::kAlwaysFalse<T>, "no JSON binding for this type: give it TN_JSON_DECLARE");
    }
}

template <typename T>
void ReadField(const Json& object, const char* key, T& field)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return;
    try {
        Read(*it, field);
    } catch (const JsonError& e) {
        throw e.Within(key);
    }
}

template <typename T>
void WriteField(Json& object, const char* key, const T& field)
{
    try {
        Write(object[key], field);
    } catch (const JsonError& e) {
        throw e.Within(key);
    }
}

}  // namespace engine::json

#define TN_JSON_DETAIL_INTEROP(Type)                                                                 \
    void to_json(::engine::json::Json& tnJson, const Type& tnValue) { TnJsonWrite(tnJson, tnValue); } \
    void from_json(const ::engine::json::Json& tnJson, Type& tnValue) { TnJsonRead(tnJson, tnValue); }

// Defines the binding declared by TN_JSON_DECLARE(Type); fields in key order.
#define TN_JSON_DEFINE(Type, ...)                                                         \
    void TnJsonWrite(::engine::json::Json& tnJson, const Type& tnValue)                   \
    {                                                                                     \
        (void)tnValue;                                                                    \
        tnJson = ::engine::json::Json::object();                                          \
        __VA_OPT__(TN_JSON_FOR_EACH(TN_JSON_DETAIL_WRITE_FIELD, __VA_ARGS__))             \
    }                                                                                     \
    void TnJsonRead(const ::engine::json::Json& tnJson, Type& tnValue)                    \
    {                                                                                     \
        (void)tnValue;                                                                    \
        ::engine::json::detail::ExpectObject(tnJson);                                     \
        __VA_OPT__(TN_JSON_FOR_EACH(TN_JSON_DETAIL_READ_FIELD, __VA_ARGS__))              \
    }                                                                                     \
    TN_JSON_DETAIL_INTEROP(Type)

// As TN_JSON_DEFINE, with the keys of Base (which has its own binding) first.
#define TN_JSON_DEFINE_DERIVED(Type, Base, ...)                                           \
    void TnJsonWrite(::engine::json::Json& tnJson, const Type& tnValue)                   \
    {                                                                                     \
        TnJsonWrite(tnJson, static_cast<const Base&>(tnValue));                           \
        __VA_OPT__(TN_JSON_FOR_EACH(TN_JSON_DETAIL_WRITE_FIELD, __VA_ARGS__))             \
    }                                                                                     \
    void TnJsonRead(const ::engine::json::Json& tnJson, Type& tnValue)                    \
    {                                                                                     \
        TnJsonRead(tnJson, static_cast<Base&>(tnValue));                                  \
        __VA_OPT__(TN_JSON_FOR_EACH(TN_JSON_DETAIL_READ_FIELD, __VA_ARGS__))              \
    }                                                                                     \
    TN_JSON_DETAIL_INTEROP(Type)
