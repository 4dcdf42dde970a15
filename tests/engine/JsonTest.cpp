#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/json/Json.h"
#include "engine/json/JsonDefine.h"

namespace jsontest {

enum class Mood : std::int32_t { Calm = 0, Happy = 1, Cross = -1 };

struct Item {
    std::uint32_t id = 0;
    int count = 0;
};
TN_JSON_DECLARE(Item);

struct Profile {
    std::string name = "nobody";
    int level = 1;
    float speed = 0;
    double ratio = 0;
    bool active = false;
    Mood mood = Mood::Calm;
    std::optional<int> cityId;
    std::optional<Item> favourite;
    std::vector<Item> items;
    std::vector<int> codes;
    engine::Vec3 pos;
};
TN_JSON_DECLARE(Profile);

struct Versioned {
    int version = 0;
};
TN_JSON_DECLARE(Versioned);

struct Settings : Versioned {
    int volume = 7;
};
TN_JSON_DECLARE(Settings);

class Secret {
public:
    Secret() = default;
    explicit Secret(int v) : hidden_(v) {}
    int Hidden() const { return hidden_; }

private:
    int hidden_ = 0;
    TN_JSON_FRIEND(Secret);
};
TN_JSON_DECLARE(Secret);

struct Empty {};
TN_JSON_DECLARE(Empty);

struct Wide {
    std::int64_t big = 0;
    std::uint64_t huge = 0;
    std::int8_t tiny = 0;
    std::uint16_t small = 0;
};
TN_JSON_DECLARE(Wide);

// Class templates bind in their header, with the light header only.
template <typename P>
struct Envelope {
    int code = 0;
    P param;
};
TN_JSON_TEMPLATE((typename P), Envelope<P>, code, param)

template <typename P>
struct Reply : Versioned {
    std::vector<P> items;
};
TN_JSON_TEMPLATE_DERIVED((typename P), Reply<P>, Versioned, items)

TN_JSON_DEFINE(Item, id, count)
TN_JSON_DEFINE(Profile, name, level, speed, ratio, active, mood, cityId, favourite, items, codes, pos)
TN_JSON_DEFINE(Versioned, version)
TN_JSON_DEFINE_DERIVED(Settings, Versioned, volume)
TN_JSON_DEFINE(Secret, hidden_)
TN_JSON_DEFINE(Empty)
TN_JSON_DEFINE(Wide, big, huge, tiny, small)

}  // namespace jsontest

using namespace jsontest;
using engine::json::FromJsonText;
using engine::json::JsonError;
using engine::json::ToJsonText;
using engine::json::TryFromJsonText;

TEST(Json, WritesCompactInDeclarationOrderWithShortestFloats)
{
    Profile p;
    p.name = "ねこ \"Tove\"";
    p.level = 3;
    p.speed = 0.1f;
    p.ratio = 0.1;
    p.active = true;
    p.mood = Mood::Cross;
    p.favourite = Item{7, 2};
    p.items = {{1, 10}, {2, 20}};
    p.codes = {800, 202};
    p.pos = {1.5f, -2, 0.3f};
    EXPECT_EQ(ToJsonText(p),
              "{\"name\":\"ねこ \\\"Tove\\\"\",\"level\":3,\"speed\":0.1,\"ratio\":0.1,\"active\":true,"
              "\"mood\":-1,\"cityId\":null,\"favourite\":{\"id\":7,\"count\":2},"
              "\"items\":[{\"id\":1,\"count\":10},{\"id\":2,\"count\":20}],\"codes\":[800,202],"
              "\"pos\":{\"x\":1.5,\"y\":-2.0,\"z\":0.3}}");
    EXPECT_EQ(ToJsonText(Empty{}), "{}");
    EXPECT_EQ(ToJsonText(Secret(5)), "{\"hidden_\":5}");
}

TEST(Json, RoundTripsEveryKindOfField)
{
    Profile p;
    p.name = "a\nb";
    p.level = -4;
    p.speed = 3.14159f;
    p.ratio = 1e-300;
    p.mood = Mood::Happy;
    p.cityId = 13;
    p.items = {{std::numeric_limits<std::uint32_t>::max(), std::numeric_limits<int>::min()}};
    p.pos = {0.7f, 0.2f, -9.25f};
    auto back = FromJsonText<Profile>(ToJsonText(p));
    EXPECT_EQ(back.name, p.name);
    EXPECT_EQ(back.level, p.level);
    EXPECT_EQ(back.speed, p.speed);  // exact: the shortest form reads back as the same float
    EXPECT_EQ(back.ratio, p.ratio);
    EXPECT_EQ(back.mood, Mood::Happy);
    EXPECT_EQ(back.cityId, 13);
    EXPECT_FALSE(back.favourite.has_value());
    ASSERT_EQ(back.items.size(), 1u);
    EXPECT_EQ(back.items[0].id, p.items[0].id);
    EXPECT_EQ(back.items[0].count, p.items[0].count);
    EXPECT_EQ(back.pos, p.pos);
    EXPECT_EQ(FromJsonText<Secret>("{\"hidden_\":9}").Hidden(), 9);
}

TEST(Json, MissingOrNullKeysKeepDefaultsAndUnknownKeysAreIgnored)
{
    auto p = FromJsonText<Profile>(R"({"level":5,"name":null,"cityId":null,"extra":{"deep":[1,2]},"codes":[]})");
    EXPECT_EQ(p.level, 5);
    EXPECT_EQ(p.name, "nobody");
    EXPECT_FALSE(p.cityId.has_value());
    EXPECT_TRUE(p.codes.empty());
    EXPECT_EQ(p.mood, Mood::Calm);

    // An integral float and range edges are accepted; an enum keeps an unnamed value.
    auto w = FromJsonText<Wide>(
        R"({"big":-9223372036854775808,"huge":18446744073709551615,"tiny":-128,"small":65535})");
    EXPECT_EQ(w.big, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(w.huge, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(w.tiny, -128);
    EXPECT_EQ(w.small, 65535);
    EXPECT_EQ(FromJsonText<Item>(R"({"count":5.0})").count, 5);
    EXPECT_EQ(static_cast<int>(FromJsonText<Profile>(R"({"mood":77})").mood), 77);
}

TEST(Json, DerivedRecordWritesItsBaseFirst)
{
    Settings s;
    s.version = 2;
    s.volume = 9;
    EXPECT_EQ(ToJsonText(s), "{\"version\":2,\"volume\":9}");
    auto back = FromJsonText<Settings>("{\"volume\":3}");
    EXPECT_EQ(back.version, 0);
    EXPECT_EQ(back.volume, 3);
}

TEST(Json, RejectsWrongTypesAndOutOfRangeNumbersWithTheFieldPath)
{
    struct Case {
        const char* text;
        const char* path;  // empty: an error at the top
    };
    const Case cases[] = {
        {R"({"items":[{"id":1},{"id":-1}]})", "items[1].id"},
        {R"({"items":[{"id":4294967296}]})", "items[0].id"},
        {R"({"level":1e20})", "level"},
        {R"({"level":2147483648})", "level"},
        {R"({"level":-2147483649})", "level"},
        {R"({"level":2.5})", "level"},
        {R"({"level":"5"})", "level"},
        {R"({"level":true})", "level"},
        {R"({"active":1})", "active"},
        {R"({"name":5})", "name"},
        {R"({"speed":1e39})", "speed"},
        {R"({"speed":"fast"})", "speed"},
        {R"({"codes":{"a":1}})", "codes"},
        {R"({"codes":[1,null]})", "codes[1]"},
        {R"({"favourite":[]})", "favourite"},
        {R"({"mood":2147483648})", "mood"},
        {R"({"pos":{"x":"1"}})", "pos.x"},
        {R"([1,2])", ""},
        {R"("text")", ""},
        {R"({"level":1)", ""},
        {R"({"level":1} trailing)", ""},
        {"", ""},
        {"{\"name\":\"\xff\"}", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)FromJsonText<Profile>(c.text);
            ADD_FAILURE() << "no error";
        } catch (const JsonError& e) {
            EXPECT_EQ(e.Path(), c.path);
            EXPECT_FALSE(e.Reason().empty());
        }
        std::string error;
        EXPECT_FALSE(TryFromJsonText<Profile>(c.text, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(TryFromJsonText<Wide>(R"({"tiny":128})").has_value());
    EXPECT_FALSE(TryFromJsonText<Wide>(R"({"small":-1})").has_value());
    EXPECT_FALSE(TryFromJsonText<Wide>(R"({"huge":1.8446744073709552e19})").has_value());
}

TEST(Json, ParseErrorsDoNotQuoteTheInput)
{
    std::string error;
    EXPECT_FALSE(TryFromJsonText<Profile>("{\"name\":\"password123\" oops}", &error).has_value());
    EXPECT_EQ(error.find("password123"), std::string::npos) << error;
    // A number literal beyond a double is a JsonError too, not the parser's own exception.
    EXPECT_THROW(FromJsonText<Profile>(R"({"unknown":288888888888888888888e888888})"), JsonError);
}

TEST(Json, WritingFailsOnNonFiniteNumbersAndBrokenUtf8)
{
    Profile p;
    p.speed = std::numeric_limits<float>::infinity();
    EXPECT_THROW((void)ToJsonText(p), JsonError);
    p.speed = 0;
    p.ratio = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW((void)ToJsonText(p), JsonError);
    p.ratio = 0;
    p.name = "\xc3";
    EXPECT_THROW((void)ToJsonText(p), JsonError);
}

TEST(Json, PlugsIntoNlohmannConversions)
{
    engine::json::Json j = Item{3, 4};
    EXPECT_EQ(j.dump(), "{\"id\":3,\"count\":4}");
    j["id"] = -3;
    EXPECT_THROW((void)j.get<Item>(), JsonError);
}

TEST(Json, ClassTemplatesBindInTheirHeader)
{
    Envelope<Item> e;
    e.code = 200;
    e.param = {5, 6};
    EXPECT_EQ(ToJsonText(e), "{\"code\":200,\"param\":{\"id\":5,\"count\":6}}");
    auto back = FromJsonText<Envelope<Item>>(R"({"param":{"count":9},"code":1})");
    EXPECT_EQ(back.code, 1);
    EXPECT_EQ(back.param.count, 9);

    Reply<int> r;
    r.version = 3;
    r.items = {1, 2};
    EXPECT_EQ(ToJsonText(r), "{\"version\":3,\"items\":[1,2]}");
    EXPECT_EQ(ToJsonText(Envelope<Reply<int>>{7, r}), "{\"code\":7,\"param\":{\"version\":3,\"items\":[1,2]}}");
    try {
        (void)FromJsonText<Envelope<Reply<int>>>(R"({"param":{"items":[1,-2147483649]}})");
        ADD_FAILURE();
    } catch (const JsonError& e) {
        EXPECT_EQ(e.Path(), "param.items[1]");
    }
}
