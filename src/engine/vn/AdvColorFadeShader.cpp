/*
 * Registers, under a fixed name, a function that pulls a source colour toward the material's
 * colour by a strength, and a second one that gives the same tint as an overlay colour.
 */
#include "engine/vn/AdvColorFadeShader.h"

#include <algorithm>

#include "engine/render/pipeline/RenderPipeline.h"

namespace engine::vn {

const render::Shader* RegisterColorFadeShader()
{
    // Each engine calls this when it awakes, so the name may already be registered.
    if (const auto* existing = render::Shader::Find(kColorFadeShaderName)) return existing;
    return render::Shader::Register(
        kColorFadeShaderName,
        [](Color source, const render::Material& material) {
            float s = std::clamp(material.GetFloat("_Strength"), 0.0f, 1.0f);
            const Color& c = material.color;
            // With source red 0.2, tint red 1 and s 0.5 the result is 0.6. Source alpha is kept.
            return Color{source.r + (c.r - source.r) * s, source.g + (c.g - source.g) * s,
                         source.b + (c.b - source.b) * s, source.a};
        },
        // The same as the colour laid over the picture at the strength.
        [](const render::Material& material) {
            const Color& c = material.color;
            return Color{c.r, c.g, c.b, std::clamp(material.GetFloat("_Strength"), 0.0f, 1.0f)};
        });
}

}  // namespace engine::vn
