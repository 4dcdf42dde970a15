#pragma once
// The engine's colour-fade image effect: a shader that tints the picture
// toward the material's colour by its float "_Strength" (0: as it is, 1:
// the colour alone). A render pass finds it by name.
//
//   auto* shader = engine::render::Shader::Find(engine::vn::kColorFadeShaderName);

namespace engine::render {
class Shader;
}

namespace engine::vn {

inline constexpr const char* kColorFadeShaderName = "Adv/ImageEffect/ColorFade";

// Registers the shader (once; later calls hand back the same one).
const render::Shader* RegisterColorFadeShader();

}  // namespace engine::vn
