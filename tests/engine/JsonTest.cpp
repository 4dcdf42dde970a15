/*
 * Checks the binding between C++ records and JSON text. Records are declared to the JSON layer
 * next to their types, so that later records can hold them as fields, and their field lists are
 * defined together further down; class templates do both in one step. The tests then write records
 * with ToJsonText and read them with FromJsonText, which throws a JsonError carrying the field's
 * path, or with TryFromJsonText, which returns an empty optional and a message. The last two tests
 * use nlohmann's own parser and writer as the reference, on fixed texts and on seeded random ones.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/json/Json.h"
#include "engine/json/JsonDefine.h"

namespace jsontest {

// Travels as its underlying number, so the range of int32 decides what can be read, and a value
// without a name is kept.
enum class Mood : std::int32_t { Calm = 0, Happy = 1, Cross = -1 };

struct Item {
    std::uint32_t id = 0;
    int count = 0;
};
TN_JSON_DECLARE(Item);

// Name and level have defaults other than empty and zero, so a missing key can be told apart from
// a field that was reset.
struct Profile {
    std::string name = "nobody";
    int level = 1;
    float speed = 0;
    double ratio = 0;
    bool active = false;
    Mood mood = Mood::Calm;
    // An empty optional is written as null and not left out.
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
    // Lets the binding reach the private field, which neither reading nor writing could otherwise
    // touch.
    TN_JSON_FRIEND(Secret);
};
TN_JSON_DECLARE(Secret);

// With no fields, each key in a text is unknown to it. Reading into it therefore tests the parsing
// alone, without type errors from fields.
struct Empty {};
TN_JSON_DECLARE(Empty);

// Covers the widths where range checks differ: both 64-bit kinds and two narrower than int.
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
    // P needs a binding of its own, as Item and Reply<int> have, or must be a plain type the layer
    // already writes.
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
    // Widened to double, this value would print as 0.10000000149011612. The expected 0.1 shows
    // that the float is written with its own shortest digits.
    p.speed = 0.1f;
    p.ratio = 0.1;
    p.active = true;
    p.mood = Mood::Cross;
    p.favourite = Item{7, 2};
    p.items = {{1, 10}, {2, 20}};
    p.codes = {800, 202};
    // The whole number -2 must come out as -2.0, so a float stays recognisable as one in the text.
    p.pos = {1.5f, -2, 0.3f};
    EXPECT_EQ(ToJsonText(p),
              "{\"name\":\"ねこ \\\"Tove\\\"\",\"level\":3,\"speed\":0.1,\"ratio\":0.1,\"active\":true,"
              "\"mood\":-1,\"cityId\":null,\"favourite\":{\"id\":7,\"count\":2},"
              "\"items\":[{\"id\":1,\"count\":10},{\"id\":2,\"count\":20}],\"codes\":[800,202],"
              "\"pos\":{\"x\":1.5,\"y\":-2.0,\"z\":0.3}}");
    EXPECT_EQ(ToJsonText(Empty{}), "{}");
    // The key is the member's name exactly as spelled, trailing underscore included.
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
    // One item holds both the largest unsigned id and the smallest signed count, so mixing up the
    // two kinds would show.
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
    // An explicit empty array is a value and replaces the list, while null leaves the field alone.
    // The unknown key holds nested data, which must be skipped as a whole.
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
    // A double has 53 bits of precision, so these 64-bit edges survive only if the digits are read
    // as integers.
    EXPECT_EQ(w.huge, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(w.tiny, -128);
    EXPECT_EQ(w.small, 65535);
    // Written as a float but without a fraction, so it fits an int; 2.5 is refused in the error
    // cases below.
    EXPECT_EQ(FromJsonText<Item>(R"({"count":5.0})").count, 5);
    EXPECT_EQ(static_cast<int>(FromJsonText<Profile>(R"({"mood":77})").mood), 77);
}

TEST(Json, DerivedRecordWritesItsBaseFirst)
{
    Settings s;
    s.version = 2;
    s.volume = 9;
    EXPECT_EQ(ToJsonText(s), "{\"version\":2,\"volume\":9}");
    // The base's fields lie flat in the same object, and one that is missing keeps its default
    // just like the record's own.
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
    // Many of the numbers lie one step outside the range: 4294967296 is 2^32 for an unsigned id,
    // and 2147483648 is one above the largest int. 1e39 fits a double but not a float. A syntax
    // error or a broken UTF-8 byte spoils the whole text, so its path is empty even when it occurs
    // inside a field.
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
            // Reached when nothing was thrown; without it a text that is wrongly accepted would
            // pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const JsonError& e) {
            EXPECT_EQ(e.Path(), c.path);
            EXPECT_FALSE(e.Reason().empty());
        }
        // The same text goes through the non-throwing form, which has to fail as well and explain
        // why.
        std::string error;
        EXPECT_FALSE(TryFromJsonText<Profile>(c.text, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(TryFromJsonText<Wide>(R"({"tiny":128})").has_value());
    EXPECT_FALSE(TryFromJsonText<Wide>(R"({"small":-1})").has_value());
    // This is 2^64, one above the largest uint64. Converted to double, that maximum rounds up to
    // the same number, so a plain comparison of doubles would let it through.
    EXPECT_FALSE(TryFromJsonText<Wide>(R"({"huge":1.8446744073709552e19})").has_value());
}

TEST(Json, ParseErrorsDoNotQuoteTheInput)
{
    std::string error;
    // The text breaks right after the name, where a parser likes to quote what it last read.
    // Messages may end up in logs, so the value must not appear.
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
    // Each bad value is put back before the next one is set, so that one field alone can cause the
    // failure. JSON has no notation for infinity or NaN.
    p.speed = 0;
    p.ratio = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW((void)ToJsonText(p), JsonError);
    p.ratio = 0;
    // The first byte of a two-byte UTF-8 character, with the second missing.
    p.name = "\xc3";
    EXPECT_THROW((void)ToJsonText(p), JsonError);
}

TEST(Json, PlugsIntoNlohmannConversions)
{
    engine::json::Json j = Item{3, 4};
    EXPECT_EQ(j.dump(), "{\"id\":3,\"count\":4}");
    // The tree itself accepts a negative number; the range check comes when the record is read,
    // and still reports a JsonError through nlohmann's own get.
    j["id"] = -3;
    EXPECT_THROW((void)j.get<Item>(), JsonError);
}

TEST(Json, ClassTemplatesBindInTheirHeader)
{
    Envelope<Item> e;
    e.code = 200;
    e.param = {5, 6};
    EXPECT_EQ(ToJsonText(e), "{\"code\":200,\"param\":{\"id\":5,\"count\":6}}");
    // The keys come in another order than the fields were declared, which reading must not depend
    // on.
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
        // The path is joined across both templates and the list. The number is one below the
        // smallest int.
        EXPECT_EQ(e.Path(), "param.items[1]");
    }
}

namespace {

// Texts made from a valid one by a few random byte changes, from characters
// that matter to JSON (and a few that must not appear raw).
std::vector<std::string> Mutations(const std::string& base, unsigned seed, int count)
{
    static const std::string kAlphabet = "{}[]:,\"\\ \t\n0123456789eE+-.truefalsnl/bu\x01\x7f\xc3\xa9\xff";
    // A fixed seed gives the same texts on each run. The standard fixes this generator's output,
    // and taking remainders avoids the distributions, whose results differ between libraries.
    std::mt19937 rng(seed);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        std::string t = base;
        const int edits = 1 + static_cast<int>(rng() % 3);
        // Erasing can leave the text empty, and a remainder by its size would then divide by zero,
        // so the edits stop there.
        for (int e = 0; e < edits && !t.empty(); ++e) {
            const std::size_t at = rng() % t.size();
            const char c = kAlphabet[rng() % kAlphabet.size()];
            switch (rng() % 3) {
            case 0: t[at] = c; break;
            case 1: t.insert(t.begin() + static_cast<std::ptrdiff_t>(at), c); break;
            // Removes one to four characters; erase cuts the count off at the end of the string.
            default: t.erase(at, 1 + rng() % 4); break;
            }
        }
        out.push_back(std::move(t));
    }
    return out;
}

}  // namespace

TEST(Json, ReadingAcceptsExactlyTheTextsAWholeParseAccepts)
{
    // Every value is checked, the ones of keys the record lacks too (Empty has none).
    std::vector<std::string> texts = {
        R"({})", R"( {"a" : [ 1 , 2 ] } )", R"({"a":1,"a":2})", R"({"a":18446744073709551616})",
        R"({"a":-9223372036854775809})", R"({"a":1e-400})", R"({"a":-0.0e-0})", R"({"a":"\u0000\ud83d\ude00"})",
        "\xEF\xBB\xBF{}", R"({"a":1,})", R"({"a":[1,]})", R"({"a" 1})", R"({"a":01})", R"({"a":1.})", R"({"a":.5})",
        R"({"a":+1})", R"({"a":1e})", R"({"a":tru})", R"({"a":nulll})", R"({"a":"\ud800"})", R"({"a":"\udc00x"})",
        R"({"a":"\x"})", "{\"a\":\"\x01\"}", "{\"a\":\"\xc3\"}", "{\"a\":1}\x0b", "{\"a\":1}\f", R"({"a":1}})",
        R"({"a":[1}})", R"({"a":NaN})", R"({"a":Infinity})", R"({'a':1})", R"({a:1})", R"({"a":1})" "\n",
        R"({"a":288888888888888888888e888888})", R"({"a":[[[[[[[[[[]]]]]]]]]]})", R"({"a":[[[[[[[[[[]]]]]]]]]})",
    };
    const std::string base =
        R"({"name":"ねこ \"Tove\"","level":3,"items":[{"id":1,"count":-2}],)"
        R"("extra":{"deep":[1.5e3,true,false,null,"\u00e9\n"],"e":{}},"z":[]})";
    for (auto& t : Mutations(base, 7, 4000)) texts.push_back(std::move(t));
    int rejected = 0;
    for (const auto& text : texts) {
        // Accept is asked first, so parse runs on valid text alone and cannot throw. A record also
        // needs an object at the top, so a valid array or number counts as rejected.
        bool whole = nlohmann::json::accept(text) && nlohmann::json::parse(text).is_object();
        std::string error;
        bool ours = TryFromJsonText<Empty>(text, &error).has_value();
        EXPECT_EQ(ours, whole) << text << " / " << error;
        rejected += !ours;
    }
    // Guards the test itself: if nearly all mutations stayed valid, agreement would say little
    // about errors.
    EXPECT_GT(rejected, 1000);  // the mutations reach the error paths
}

TEST(Json, NumbersAndTextsAreWrittenAsTheDocumentTreeWritesThem)
{
    using engine::json::ToValueText;
    std::mt19937_64 rng(11);
    std::vector<double> doubles = {0.0,  -0.0,   1.0,    -2.0,   0.1,    1e15,  1e16,    123456789012345678.0,
                                   1e-4, 1e-5,   1.5e-4, 5e-324, 1e308,  1e20,  1e-300,  1.7976931348623157e308,
                                   100,  1e21,   2.5e-5, 0.3,    1.0 / 3, 12345.678, 999999999999999.9};
    for (int i = 0; i < 20000; ++i) {
        // Any 64 random bits taken as a double reach the full range of exponents. Infinities and
        // NaN are dropped because they cannot be written.
        double d = std::bit_cast<double>(rng());
        if (std::isfinite(d)) doubles.push_back(d);
        // Random bits hardly ever give short decimals, so these are added: at most seven digits,
        // divided by a power of ten up to 10^11.
        doubles.push_back(static_cast<double>(rng() % 2000000) / std::pow(10.0, static_cast<double>(rng() % 12)));
    }
    auto readsBack = [](const std::string& text) {
        double d = 0;
        std::from_chars(text.data(), text.data() + text.size(), d);
        return d;
    };
    int differ = 0;
    for (double d : doubles) {
        const std::string ours = ToValueText(d), tree = nlohmann::json(d).dump();
        if (ours == tree) continue;
        // Where several digit strings are shortest the tree's writer may pick another one, or
        // one digit more; ours is never longer and reads back as the same value.
        ++differ;
        EXPECT_LE(ours.size(), tree.size()) << tree;
        EXPECT_EQ(readsBack(ours), d) << tree;
        // Both writers must choose the exponent form for the same values, even where their digits
        // differ.
        EXPECT_EQ(ours.find('e') == std::string::npos, tree.find('e') == std::string::npos) << tree;
    }
    // Differing digits are tolerated for fewer than one value in a hundred, so the exception above
    // cannot hide a general mismatch.
    EXPECT_LT(differ, static_cast<int>(doubles.size()) / 100);
    for (int i = 0; i < 5000; ++i) {
        float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        if (!std::isfinite(f)) continue;
        char shortest[32];
        double d = 0;
        // Takes the float's shortest digits and reads them as a double, so 0.1f becomes 0.1 for
        // the tree. Otherwise the tree would print the long widened value and the length check
        // would mean nothing. The end pointer is needed because to_chars writes no terminating
        // zero.
        std::from_chars(shortest, std::to_chars(shortest, shortest + sizeof shortest, f).ptr, d);
        EXPECT_EQ(static_cast<float>(readsBack(ToValueText(f))), f);
        EXPECT_LE(ToValueText(f).size(), nlohmann::json(d).dump().size());
    }

    // The zero byte is built by length, since a literal would end at it. The last three pieces are
    // broken UTF-8: a lone first byte, an encoded surrogate, and a code point above U+10FFFF.
    const std::string alphabet[] = {"a", "\"", "\\", "/", "\b", "\f", "\n", "\r", "\t", std::string(1, '\0'),
                                    "\x01", "\x1f", "\x7f", "é", "ねこ", "😀", "\xc3", "\xed\xa0\x80", "\xf4\x90\x80\x80"};
    for (int i = 0; i < 3000; ++i) {
        std::string s;
        for (int n = static_cast<int>(rng() % 8); n > 0; --n) s += alphabet[rng() % std::size(alphabet)];
        std::string tree;
        // The tree's writer decides which strings are broken; where it throws, ours must fail too,
        // but with its own error type.
        try {
            tree = nlohmann::json(s).dump();
        } catch (const nlohmann::json::type_error&) {
            EXPECT_THROW((void)ToValueText(s), JsonError) << s;
            continue;
        }
        EXPECT_EQ(ToValueText(s), tree);
    }
}
