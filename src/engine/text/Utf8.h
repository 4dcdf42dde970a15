#pragma once
// Characters of UTF-8 text: counting and cutting by code point, never inside
// one. A byte that is not a continuation byte starts a character (so a broken
// sequence counts as characters of its own, never as none).
//
//   engine::CodePointCount("あいう");       // 3
//   engine::CodePointPrefix("あいう", 2);   // "あい"

#include <cstddef>
#include <string_view>

namespace engine {

size_t CodePointCount(std::string_view text);
// The first `count` characters of text (all of it when it has fewer).
std::string_view CodePointPrefix(std::string_view text, size_t count);

}  // namespace engine
