#pragma once
// Where a text may be broken into lines, by the Unicode line-breaking rules
// with Japanese typesetting's strict rules (no line starts with a small kana,
// "ー", a closing bracket or punctuation such as "、" and "。") and Japanese
// phrases kept together ("ボタンを|スワイプ|する"), from ICU.
//
//   auto breaks = engine::FindLineBreaks("ボタンをスワイプする");
//   breaks.phrases;  // {12, 24}: byte offsets where a line may best start
//   breaks.allowed;  // every offset where one may start at all (inside phrases too)
//
// Offsets count bytes of the UTF-8 text, from 1 to its size (a break at the
// end is not listed); a line may start after the spaces that end a word, not
// at them. Bytes that are not UTF-8 count as characters of their own.

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

struct LineBreaks {
    std::vector<size_t> phrases;  // ascending; a subset of allowed
    std::vector<size_t> allowed;  // ascending
};

LineBreaks FindLineBreaks(std::string_view utf8);

}  // namespace engine
