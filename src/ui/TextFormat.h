#pragma once
// Texts set on a window in its scene act as formats: "{0}", "{1}", … stand
// for values filled in by code.
//
//   FillFormat("{0}を{1}で購入しますか？", {"ソファ", "コイン"});  // "ソファをコインで購入しますか？"
//
// One pass from left to right: a value that itself holds "{1}" is not filled
// again, a placeholder without a value and every other brace stay as they are.

#include <initializer_list>
#include <string>
#include <string_view>

std::string FillFormat(std::string_view format, std::initializer_list<std::string_view> values);
