#pragma once
// UTF-8 <-> UTF-16. A byte that starts no sequence, or a sequence cut off by
// the end, becomes U+FFFD (continuation bytes are taken as they come); an
// unpaired surrogate is written in its own three-byte form.

#include <string>
#include <string_view>

namespace engine {

std::u16string ToUtf16(std::string_view s);
std::string ToUtf8(std::u16string_view s);

}  // namespace engine
