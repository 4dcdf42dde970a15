// Writing JSON text: one string, appended to as the record's fields come.
// Numbers and escapes follow one set of rules (JsonStream.h), the same that
// readers of our texts (the devserver, the tree form) are checked against.

#include <simdjson.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/json/Json.h"
#include "engine/json/JsonDefine.h"
#include "engine/json/JsonStream.h"

namespace engine::json {
namespace detail {
namespace {

[[noreturn]] void NotFinite() { throw JsonError("", "a number that is not finite cannot be written"); }

// Appends a finite double: the shortest digits that read back as the same
// value, laid out with the decimal point where it falls between 1e-4 and
// 1e15, with an exponent (at least two digits, signed) outside.
void AppendDouble(std::string& out, double value)
{
    if (std::signbit(value)) {
        out += '-';
        value = -value;
    }
    if (value == 0) {
        out += "0.0";
        return;
    }
    char scientific[40];
    auto end = std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific).ptr;
    // scientific: d[.ddd]e±XX
    char digits[20];
    int k = 0;
    const char* p = scientific;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.') digits[k++] = *p;
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
    const int n = exponent + 1;  // the decimal point's place among the digits
    constexpr int kMinExp = -4, kMaxExp = 15;
    if (k <= n && n <= kMaxExp) {  // digits000.0
        out.append(digits, static_cast<std::size_t>(k));
        out.append(static_cast<std::size_t>(n - k), '0');
        out += ".0";
    } else if (0 < n && n <= kMaxExp) {  // dig.its
        out.append(digits, static_cast<std::size_t>(n));
        out += '.';
        out.append(digits + n, static_cast<std::size_t>(k - n));
    } else if (kMinExp < n && n <= 0) {  // 0.000digits
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out.append(digits, static_cast<std::size_t>(k));
    } else {  // d.igitse+XX
        out += digits[0];
        if (k > 1) {
            out += '.';
            out.append(digits + 1, static_cast<std::size_t>(k - 1));
        }
        out += 'e';
        int e = n - 1;
        out += e < 0 ? '-' : '+';
        if (e < 0) e = -e;
        if (e < 10) out += '0';
        char exp[8];
        auto expEnd = std::to_chars(exp, exp + sizeof exp, e).ptr;
        out.append(exp, static_cast<std::size_t>(expEnd - exp));
    }
}

// Which bytes a string must escape: 0 none, 'u' as \u00xx, else the letter after the backslash.
constexpr std::array<char, 256> MakeEscapes()
{
    std::array<char, 256> table{};
    for (int c = 0; c < 0x20; ++c) table[static_cast<std::size_t>(c)] = 'u';
    table['\b'] = 'b';
    table['\f'] = 'f';
    table['\n'] = 'n';
    table['\r'] = 'r';
    table['\t'] = 't';
    table['"'] = '"';
    table['\\'] = '\\';
    return table;
}
constexpr auto kEscapes = MakeEscapes();

}  // namespace

std::string FormatNumber(double value)
{
    std::string out;
    AppendDouble(out, value);
    return out;
}

std::string_view KeyName(std::string_view quotedKeyAndColon)
{
    return quotedKeyAndColon.size() >= 3 ? quotedKeyAndColon.substr(1, quotedKeyAndColon.size() - 3)
                                         : quotedKeyAndColon;
}

std::string WriteRecordText(const void* record, WriteMembersFn write)
{
    std::string text;
    text.reserve(256);
    Writer out(text);
    out.BeginObject();
    write(out, record);
    out.EndObject();
    return text;
}

std::string WriteValueText(const void* value, WriteValueFn write)
{
    std::string text;
    text.reserve(256);
    Writer out(text);
    write(out, value);
    return text;
}

}  // namespace detail

void Writer::Double(double value)
{
    if (!std::isfinite(value)) detail::NotFinite();
    detail::AppendDouble(out_, value);
}

void Writer::Float(float value)
{
    if (!std::isfinite(value)) detail::NotFinite();
    // The double nearest to the float's shortest decimal form: 0.1f is written as 0.1.
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    double d = 0;
    std::from_chars(buffer, end, d);
    detail::AppendDouble(out_, d);
}

void Writer::String(std::string_view value)
{
    if (!simdjson::validate_utf8(value.data(), value.size())) throw JsonError("", "a text is not valid UTF-8");
    out_ += '"';
    const char* run = value.data();
    const char* end = value.data() + value.size();
    for (const char* p = run; p < end; ++p) {
        const char escape = detail::kEscapes[static_cast<unsigned char>(*p)];
        if (!escape) continue;
        out_.append(run, static_cast<std::size_t>(p - run));
        run = p + 1;
        if (escape == 'u') {
            constexpr char kHex[] = "0123456789abcdef";
            const auto c = static_cast<unsigned char>(*p);
            const char code[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
            out_.append(code, sizeof code);
        } else {
            const char pair[2] = {'\\', escape};
            out_.append(pair, sizeof pair);
        }
    }
    out_.append(run, static_cast<std::size_t>(end - run));
    out_ += '"';
}

}  // namespace engine::json
