/*
 * Judges an address by its prefix and characters alone, with no full parse. Both public checks
 * match the scheme first, then scan the text for forbidden characters.
 */
#include "engine/net/Url.h"

#include <algorithm>
#include <cctype>

namespace engine::net {
namespace {

// The prefix must be given in lower case, since only the text is folded.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               return std::tolower(static_cast<unsigned char>(t)) == p;
           });
}

bool HasControl(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        // Compared unsigned, so UTF-8 bytes from 0x80 up are not taken for negative values below
        // 0x20.
        return u < 0x20 || u == 0x7f;
    });
}

}  // namespace

bool IsHttpUrl(std::string_view url)
{
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://")) rest = url.substr(7);
    else return false;
    if (rest.empty() || rest.front() == '/' || rest.front() == ':' || rest.front() == '?' || rest.front() == '#')
        return false;
    return !HasControl(url) && url.find(' ') == std::string_view::npos;
}

bool IsMailtoUrl(std::string_view url)
{
    return StartsWithNoCase(url, "mailto:") && url.size() > 7 && !HasControl(url);
}

}  // namespace engine::net
