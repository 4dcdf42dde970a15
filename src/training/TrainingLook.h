#pragma once
// The kit the training's scene builders place their parts with: texts in the
// training's ink that let touches through to what lies beneath, pictures of
// the shipped sprites that take touches, and every part moved by its centre
// (as a freshly made part is).
//
//   kit.Label(*root, "Title", "トレーニング", 40, {.offset = {0, 740}, .size = {800, 100}});
//   kit.Press(*root, "OkButton", kButtonPicture, "OK", {.offset = {0, -700}, .size = {420, 130}});

#include "engine/core/Math.h"
#include "ui/LookKit.h"

namespace Training {

inline constexpr engine::Color kInk{0.27f, 0.18f, 0.27f, 1};
inline constexpr const char* kButtonPicture = "Common/Button";

inline constexpr LookKit::Kit kit{{.ink = kInk,
                                   .pivot = LookKit::Pivot::Centre,
                                   .sprite = LookKit::ShippedPicture,
                                   .pictureRaycast = true,
                                   .textRaycast = false,
                                   .captionSize = 40}};

}  // namespace Training
