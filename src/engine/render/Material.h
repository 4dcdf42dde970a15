#pragma once
// Material: how a surface or an image effect is drawn. Mesh renderers use
// its colour and main texture; a render pass blits through its shader
// (pipeline/RenderPipeline.h), which reads the material's colour and floats.
//
//   auto wood = engine::render::Material::Make("Wood", {0.6f, 0.4f, 0.2f, 1});
//   auto fade = std::make_shared<engine::render::Material>(engine::render::Shader::Find("Adv/ImageEffect/ColorFade"));
//   fade->SetFloat("_Strength", 0.5f);

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine::ui {
class Sprite;
}

namespace engine::render {

class Shader;

class Material {
public:
    Material() = default;
    explicit Material(const Shader* shader) : shader_(shader) {}

    std::string name;
    Color color = Color::White();
    std::shared_ptr<const ui::Sprite> mainTexture;  // may be empty: the colour alone

    static std::shared_ptr<Material> Make(std::string name, Color color = Color::White())
    {
        auto m = std::make_shared<Material>();
        m->name = std::move(name);
        m->color = color;
        return m;
    }

    // The shader a blit through the material runs; none for plain surfaces.
    const Shader* GetShader() const { return shader_; }
    void SetFloat(std::string_view property, float value) { floats_[std::string(property)] = value; }
    // 0 when the material has no such float.
    float GetFloat(std::string_view property) const
    {
        auto it = floats_.find(property);
        return it == floats_.end() ? 0.0f : it->second;
    }

private:
    const Shader* shader_ = nullptr;
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine::render
