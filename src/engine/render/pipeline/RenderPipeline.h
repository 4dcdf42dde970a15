#pragma once
// The render pipeline's extension points: renderer features that add render
// passes per camera, passes that record commands (temporary textures, blits
// through materials) into pooled command buffers, and shaders found by name.
//
//   camera->rendererFeatures.push_back(std::make_shared<MyFeature>());
//   camera->renderPostProcessing = true;
//   engine::render::ScriptableRenderContext context;
//   engine::render::RenderPipeline::RenderCamera(*camera, context);  // runs the passes
//   engine::render::RenderPipeline::Apply(context.Executed(), picture); // carries out the blits
//
// A blit copies one picture into another, through the material's shader
// when it has one (a function of each pixel and the material); Apply carries
// the commands out on a picture of colours. The renderer (Renderer.h) runs
// the features of each camera with post-processing after drawing it, and
// draws every blit into the camera's picture whose shader has an overlay
// form as that overlay.
//
// Sections: SHADERS AND MATERIALS, COMMANDS, PASSES AND FEATURES, RUNNING.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {
class Camera;
}

namespace engine::render {

/* SHADERS (materials: engine/render/Material.h) */

class Shader {
public:
    // Colour of one pixel through the shader: the source pixel and the material.
    using PixelFunction = std::function<Color(Color source, const Material& material)>;
    // For a shader whose effect is a flat colour laid over the picture: that
    // colour, its alpha the amount. A renderer then draws the overlay in place
    // of shading each pixel.
    using OverlayFunction = std::function<Color(const Material& material)>;

    Shader(std::string name, PixelFunction function, OverlayFunction overlay = nullptr)
        : name_(std::move(name)), function_(std::move(function)), overlay_(std::move(overlay))
    {
    }
    const std::string& Name() const { return name_; }
    Color Shade(Color source, const Material& material) const { return function_(source, material); }
    bool HasOverlay() const { return static_cast<bool>(overlay_); }
    Color Overlay(const Material& material) const { return overlay_ ? overlay_(material) : Color::Clear(); }

    // The registered shader of the name; nullptr when none is.
    static const Shader* Find(std::string_view name);
    // Registers (or replaces) a shader; it lives for the run.
    static const Shader* Register(std::string name, PixelFunction function, OverlayFunction overlay = nullptr);
    // A property name's id (the same name, the same id).
    static int PropertyToID(std::string_view name);

private:
    std::string name_;
    PixelFunction function_;
    OverlayFunction overlay_;
};

/* COMMANDS */

// A picture the commands name: the camera's target or a temporary texture.
struct RenderTargetIdentifier {
    int id = 0;  // 0: none
    constexpr bool operator==(const RenderTargetIdentifier&) const = default;
    static constexpr RenderTargetIdentifier CameraTarget() { return {-1}; }
};

enum class FilterMode { Point, Bilinear };
enum class RenderTextureFormat { Default };

struct RenderCommand {
    enum class Kind { GetTemporaryRT, ReleaseTemporaryRT, Blit };
    Kind kind = Kind::Blit;
    RenderTargetIdentifier source;
    RenderTargetIdentifier destination;  // the texture made or released, or the blit's target
    std::shared_ptr<const Material> material;  // blits only; may be empty
    int width = 0, height = 0, depth = 0;
    FilterMode filter = FilterMode::Point;
    RenderTextureFormat format = RenderTextureFormat::Default;
};

class CommandBuffer {
public:
    explicit CommandBuffer(std::string name = {}) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // A temporary texture for a property id (see Shader::PropertyToID).
    void GetTemporaryRT(int nameId, int width, int height, int depth, FilterMode filter, RenderTextureFormat format);
    void ReleaseTemporaryRT(int nameId);
    void Blit(RenderTargetIdentifier source, RenderTargetIdentifier destination,
              std::shared_ptr<const Material> material = nullptr);
    const std::vector<RenderCommand>& Commands() const { return commands_; }
    void Clear() { commands_.clear(); }

    static RenderTargetIdentifier Temporary(int nameId) { return {nameId}; }

private:
    std::string name_;
    std::vector<RenderCommand> commands_;
};

// Command buffers to borrow for one pass and give back.
class CommandBufferPool {
public:
    static std::unique_ptr<CommandBuffer> Get(std::string name);
    static void Release(std::unique_ptr<CommandBuffer> buffer);
    static size_t FreeCount();
};

// Records what the passes executed, in order, with the buffer names.
class ScriptableRenderContext {
public:
    void ExecuteCommandBuffer(const CommandBuffer& buffer);
    const std::vector<RenderCommand>& Executed() const { return executed_; }
    const std::vector<std::string>& ExecutedBufferNames() const { return names_; }

private:
    std::vector<RenderCommand> executed_;
    std::vector<std::string> names_;
};

/* PASSES AND FEATURES */

struct CameraData {
    Camera* camera = nullptr;
    bool postProcessEnabled = false;
    int scaledPixelWidth = 0;  // the screen by the render scale
    int scaledPixelHeight = 0;
};

struct RenderingData {
    CameraData cameraData;
};

// When in a camera's frame a pass runs (lower first).
namespace RenderPassEvent {
inline constexpr int BeforeRendering = 0;
inline constexpr int AfterRenderingOpaques = 300;
inline constexpr int BeforeRenderingPostProcessing = 550;
inline constexpr int AfterRenderingPostProcessing = 600;
inline constexpr int AfterRendering = 1000;
}  // namespace RenderPassEvent

class ScriptableRenderPass {
public:
    virtual ~ScriptableRenderPass() = default;
    int renderPassEvent = RenderPassEvent::AfterRenderingPostProcessing;
    virtual void Execute(ScriptableRenderContext& context, RenderingData& renderingData) = 0;
};

class ScriptableRenderer {
public:
    RenderTargetIdentifier CameraColorTarget() const { return RenderTargetIdentifier::CameraTarget(); }
    void EnqueuePass(ScriptableRenderPass* pass) { passes_.push_back(pass); }
    const std::vector<ScriptableRenderPass*>& Passes() const { return passes_; }

private:
    std::vector<ScriptableRenderPass*> passes_;
};

class ScriptableRendererFeature {
public:
    virtual ~ScriptableRendererFeature() = default;
    bool isActive = true;
    // Once, before the feature first adds passes.
    virtual void Create() = 0;
    // Each frame of each camera that has the feature.
    virtual void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& renderingData) = 0;

private:
    friend class RenderPipeline;
    bool created_ = false;
};

/* RUNNING */

// A picture of colours, row by row from the top.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<Color> pixels;
    Color& At(int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; }
};

class RenderPipeline {
public:
    // Runs the camera's features: updates the volume stack, lets each active
    // feature add its passes, and executes them by event (stable).
    static void RenderCamera(Camera& camera, ScriptableRenderContext& context);
    // Carries out executed commands on the camera's picture.
    static void Apply(const std::vector<RenderCommand>& commands, PixelBuffer& cameraTarget);
};

}  // namespace engine::render
