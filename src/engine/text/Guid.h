#pragma once
// A 128-bit identifier in its two text forms:
//   ToString()  "D": 36 characters, 8-4-4-4-12 lower-case hex digits with hyphens
//   ToStringN() "N": 32 lower-case hex digits
// NewGuid() makes a random (version 4) one from the secure random source; the
// default value is the empty GUID (all zeros).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Guid {
public:
    Guid() = default;  // the empty GUID
    explicit Guid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    /* MAKING */
    // A fresh random GUID; throws engine::crypto::CryptoError when the source fails.
    static Guid NewGuid();
    static Guid Empty() { return {}; }
    // Reads the "D" or the "N" form, upper or lower case; anything else gives nothing.
    static std::optional<Guid> Parse(std::string_view text);

    /* READING */
    bool IsEmpty() const { return *this == Guid(); }
    std::string ToString() const;
    std::string ToStringN() const;
    const std::array<std::uint8_t, 16>& Bytes() const { return bytes_; }

    bool operator==(const Guid&) const = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace engine
