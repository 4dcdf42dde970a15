/*
 * Turns a camera's renderer features into a flat list of recorded commands, then replays that list
 * on a picture in memory. RenderCamera lets the features queue passes, sorts them and executes
 * them; the passes fill command buffers, and the context copies those commands out in execution
 * order. Nothing touches a pixel until Apply walks the list. Shaders, property ids and free
 * command buffers sit in function-local statics shared by the whole process, with no locking here.
 */
#include "engine/render/pipeline/RenderPipeline.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderSettings.h"
#include "engine/render/pipeline/Volume.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Screen.h"

namespace engine::render {
namespace {

std::map<std::string, std::unique_ptr<Shader>, std::less<>>& Shaders()
{
    static std::map<std::string, std::unique_ptr<Shader>, std::less<>> shaders;
    return shaders;
}

std::vector<std::unique_ptr<CommandBuffer>>& Pool()
{
    static std::vector<std::unique_ptr<CommandBuffer>> pool;
    return pool;
}

}  // namespace

/* SHADERS */

const Shader* Shader::Find(std::string_view name)
{
    auto it = Shaders().find(name);
    return it == Shaders().end() ? nullptr : it->second.get();
}

const Shader* Shader::Register(std::string name, PixelFunction function, OverlayFunction overlay)
{
    auto& slot = Shaders()[name];
    slot = std::make_unique<Shader>(name, std::move(function), std::move(overlay));
    return slot.get();
}

int Shader::PropertyToID(std::string_view name)
{
    static std::map<std::string, int, std::less<>> ids;
    auto it = ids.find(name);
    if (it != ids.end()) return it->second;
    // Ids count up from 1 (first name 1, second 2), so a temporary named by one can't collide with
    // 0, meaning none, or -1, the camera target.
    int id = static_cast<int>(ids.size()) + 1;
    ids.emplace(std::string(name), id);
    return id;
}

/* COMMANDS */

void CommandBuffer::GetTemporaryRT(int nameId, int width, int height, int depth, FilterMode filter,
                                   RenderTextureFormat format)
{
    RenderCommand c;
    c.kind = RenderCommand::Kind::GetTemporaryRT;
    c.destination = Temporary(nameId);
    c.width = width;
    c.height = height;
    c.depth = depth;
    c.filter = filter;
    c.format = format;
    commands_.push_back(std::move(c));
}

void CommandBuffer::ReleaseTemporaryRT(int nameId)
{
    RenderCommand c;
    c.kind = RenderCommand::Kind::ReleaseTemporaryRT;
    c.destination = Temporary(nameId);
    commands_.push_back(std::move(c));
}

void CommandBuffer::Blit(RenderTargetIdentifier source, RenderTargetIdentifier destination,
                         std::shared_ptr<const Material> material)
{
    RenderCommand c;
    c.kind = RenderCommand::Kind::Blit;
    c.source = source;
    c.destination = destination;
    c.material = std::move(material);
    commands_.push_back(std::move(c));
}

std::unique_ptr<CommandBuffer> CommandBufferPool::Get(std::string name)
{
    auto& pool = Pool();
    std::unique_ptr<CommandBuffer> buffer;
    if (pool.empty()) {
        buffer = std::make_unique<CommandBuffer>();
    } else {
        buffer = std::move(pool.back());
        pool.pop_back();
    }
    buffer->Clear();
    buffer->SetName(std::move(name));
    return buffer;
}

void CommandBufferPool::Release(std::unique_ptr<CommandBuffer> buffer)
{
    if (!buffer) return;
    // Clearing before pooling drops the commands' shared materials, so an idle buffer doesn't keep
    // them alive.
    buffer->Clear();
    Pool().push_back(std::move(buffer));
}

size_t CommandBufferPool::FreeCount() { return Pool().size(); }

void ScriptableRenderContext::ExecuteCommandBuffer(const CommandBuffer& buffer)
{
    names_.push_back(buffer.Name());
    // The commands are copied, so a pass may release or refill its buffer straight after this
    // call.
    executed_.insert(executed_.end(), buffer.Commands().begin(), buffer.Commands().end());
}

/* RUNNING */

void RenderPipeline::RenderCamera(Camera& camera, ScriptableRenderContext& context)
{
    VolumeManager::Update();
    RenderingData data;
    data.cameraData.camera = &camera;
    data.cameraData.postProcessEnabled = camera.renderPostProcessing;
    float scale = RenderSettings::RenderScale();
    // A 1920 pixel wide screen at scale 0.5 gives 960; the floor of 1 keeps a tiny scale from
    // yielding an empty size.
    data.cameraData.scaledPixelWidth = std::max(1, static_cast<int>(std::lround(ui::Screen::Width() * scale)));
    data.cameraData.scaledPixelHeight = std::max(1, static_cast<int>(std::lround(ui::Screen::Height() * scale)));
    // The queue is new for each call and holds raw pointers: a feature must keep its passes alive
    // until the last Execute below.
    ScriptableRenderer renderer;
    for (const auto& feature : camera.rendererFeatures) {
        if (!feature || !feature->isActive) continue;
        // The flag lives on the feature, so one shared by several cameras is still created only
        // once.
        if (!feature->created_) {
            feature->Create();
            feature->created_ = true;
        }
        feature->AddRenderPasses(renderer, data);
    }
    auto passes = renderer.Passes();
    // Stable, so passes with equal events run in the order the features queued them.
    std::stable_sort(passes.begin(), passes.end(),
                     [](auto* a, auto* b) { return a->renderPassEvent < b->renderPassEvent; });
    for (auto* pass : passes) pass->Execute(context, data);
}

void RenderPipeline::Apply(const std::vector<RenderCommand>& commands, PixelBuffer& cameraTarget)
{
    // Temporaries last for this call only; one left unreleased is freed on return, and a later
    // Apply can't see it.
    std::map<int, PixelBuffer> temporaries;
    auto picture = [&](RenderTargetIdentifier id) -> PixelBuffer* {
        if (id == RenderTargetIdentifier::CameraTarget()) return &cameraTarget;
        auto it = temporaries.find(id.id);
        return it == temporaries.end() ? nullptr : &it->second;
    };
    for (const auto& c : commands) {
        switch (c.kind) {
        case RenderCommand::Kind::GetTemporaryRT: {
            PixelBuffer& t = temporaries[c.destination.id];
            t.width = c.width;
            t.height = c.height;
            // Asking again for a live id resizes and wipes that picture. Depth, filter and format
            // play no part here.
            t.pixels.assign(static_cast<size_t>(std::max(0, c.width * c.height)), Color::Clear());
            break;
        }
        case RenderCommand::Kind::ReleaseTemporaryRT:
            temporaries.erase(c.destination.id);
            break;
        case RenderCommand::Kind::Blit: {
            PixelBuffer* from = picture(c.source);
            PixelBuffer* to = picture(c.destination);
            // Skips blits that name an unknown or released picture, blits onto themselves, and
            // empty sizes, which would divide by zero or read outside the pixels.
            if (!from || !to || from == to || to->width <= 0 || to->height <= 0 || from->width <= 0 || from->height <= 0)
                break;
            const Shader* shader = c.material ? c.material->GetShader() : nullptr;
            // Nearest sampling when the sizes differ (point filtering).
            for (int y = 0; y < to->height; ++y)
                for (int x = 0; x < to->width; ++x) {
                    // Integer scaling rounds down: from width 4 to width 2, target columns 0 and 1
                    // read source columns 0 and 2, never past the edge.
                    int sx = x * from->width / to->width;
                    int sy = y * from->height / to->height;
                    Color src = from->At(sx, sy);
                    to->At(x, y) = shader ? shader->Shade(src, *c.material) : src;
                }
            break;
        }
        }
    }
}

}  // namespace engine::render
