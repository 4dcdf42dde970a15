/*
 * Finds character borders from the top two bits of each byte, without decoding.
 */
#include "engine/text/Utf8.h"

namespace engine {
namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

size_t CodePointCount(std::string_view text)
{
    size_t n = 0;
    for (char c : text)
        if (!IsContinuation(c)) ++n;
    return n;
}

std::string_view CodePointPrefix(std::string_view text, size_t count)
{
    size_t started = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(text[i])) continue;
        // The cut waits for the next character to start, so the last one kept has all its
        // continuation bytes.
        if (started == count) return text.substr(0, i);
        ++started;
    }
    return text;
}

}  // namespace engine
