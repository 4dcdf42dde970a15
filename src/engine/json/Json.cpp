/*
 * Holds the error type of the JSON bindings, the bridge between document trees and the text reader
 * and writer, and the bindings of the vector types.
 */
#include "engine/json/Json.h"

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/json/JsonDefine.h"

namespace engine::json {

// The base is initialised first, so it reads both strings before they are moved away.
JsonError::JsonError(std::string path, std::string reason)
    : std::runtime_error(path.empty() ? reason : path + ": " + reason), path_(std::move(path)),
      reason_(std::move(reason))
{
}

// Called from the inside out: "[2].id" within "items" gives "items[2].id", with no dot before a
// bracket.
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

void ExpectObject(const Json& j)
{
    if (!j.is_object()) throw JsonError("", std::string("expected an object, got ") + j.type_name());
}

// The tree forms go through the text: one binding serves both.
void ReadTree(const Json& j, void* value, ReadValueFn read)
{
    std::string text;
    try {
        text = j.dump();
    } catch (const Json::type_error&) {
        // dump() throws on invalid UTF-8; translated so that callers meet only JsonError.
        throw JsonError("", "a text is not valid UTF-8");
    }
    ReadValueText(text, value, read);
}

void WriteTree(Json& j, const void* value, WriteValueFn write) { j = Json::parse(WriteValueText(value, write)); }

const Json* TreeMember(const Json& object, const char* key)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

// Creates a missing key as null. Adding another key may invalidate the reference, as ordered_json
// stores members in a vector.
Json& TreeSlot(Json& object, const char* key) { return object[key]; }

}  // namespace detail
}  // namespace engine::json

namespace engine {
TN_JSON_DEFINE(Vec2, x, y)
TN_JSON_DEFINE(Vec3, x, y, z)
}  // namespace engine
