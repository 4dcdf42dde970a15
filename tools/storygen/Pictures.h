#pragma once
// Placeholder pictures of the stories, drawn here as PNG bytes: a cat's
// body and face (two layers of one cat), a background, and the effect marks.

#include <cstdint>
#include <string>

namespace tn_tools {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

inline constexpr int kCatWidth = 360;
inline constexpr int kCatHeight = 480;
inline constexpr int kBgWidth = 1080;  // the whole screen
inline constexpr int kBgHeight = 1920;

// A sitting cat of the colour: ears, head, body, tail (transparent around).
std::string CatBodyPng(Rgb fur, Rgb accent);
// Eyes, nose and mouth at the head of CatBodyPng (transparent elsewhere).
std::string CatFacePng(Rgb eyes);
// A room: wall from top to bottom colour, a floor and a window.
std::string BackgroundPng(Rgb top, Rgb bottom, Rgb floor);
// PNG bytes of straight-alpha RGBA pixels, row by row from the top.
std::string EncodePng(int width, int height, const std::uint8_t* rgba);

// The speech bubble's tail: a triangle pointing down (toward a speaker
// below; the window turns it for a speaker above).
std::string TailPng();

// "!" on a round badge.
std::string ExclamationPng();
std::string HeartPng();

}  // namespace tn_tools
