#pragma once
// Standard Base64 ("+" and "/", "=" padding, no line breaks).
//
// Decoding is strict: the length is a multiple of four, only the 64 letters
// appear before at most two "=" at the very end, and the unused low bits of
// the last letter are zero (the one form Encode writes). Anything else, blanks
// and line breaks included, is a CryptoError.

#include "engine/crypto/Bytes.h"

namespace engine::crypto {

std::string Base64Encode(ByteView data);
Bytes Base64Decode(std::string_view text);
// The same into a caller's buffer (resized to the decoded length), e.g. to decipher a text in place.
void Base64Decode(std::string_view text, std::string& out);

}  // namespace engine::crypto
