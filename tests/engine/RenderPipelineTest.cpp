// The render-pass model: features add passes once created, passes run by
// event, blits go through a material's shader, and the volume stack takes
// overridden parameters in priority order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/pipeline/RenderPipeline.h"
#include "engine/render/pipeline/Volume.h"
#include "engine/scene/Camera.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace engine::render;

namespace {

// The passes' names in the order they ran, over all frames of a test. It is global because the
// passes write to it themselves, so the fixture empties it before each test.
std::vector<std::string> g_ran;

class NamedPass : public ScriptableRenderPass {
public:
    NamedPass(std::string name, int event) : name_(std::move(name)) { renderPassEvent = event; }
    void Execute(ScriptableRenderContext& context, RenderingData& data) override
    {
        // The suffix shows that the camera's post-processing switch reached the pass through the
        // rendering data.
        g_ran.push_back(name_ + (data.cameraData.postProcessEnabled ? "+post" : ""));
        auto buffer = CommandBufferPool::Get(name_);
        buffer->Blit(RenderTargetIdentifier::CameraTarget(), CommandBuffer::Temporary(1));
        context.ExecuteCommandBuffer(*buffer);
        // The buffer goes back only after the context has executed it, and the move gives up
        // ownership, so it must not be used after this.
        CommandBufferPool::Release(std::move(buffer));
    }

private:
    std::string name_;
};

// Owns its passes and hands the renderer plain pointers, so the feature has to outlive the
// rendering that uses them.
class TwoPassFeature : public ScriptableRendererFeature {
public:
    int creates = 0;
    void Create() override
    {
        ++creates;
        late = std::make_unique<NamedPass>("late", RenderPassEvent::AfterRendering);
        early = std::make_unique<NamedPass>("early", RenderPassEvent::BeforeRendering);
    }
    void AddRenderPasses(ScriptableRenderer& renderer, RenderingData&) override
    {
        // The late pass is queued first on purpose: if early still runs before it, the order came
        // from renderPassEvent and not from the queue.
        renderer.EnqueuePass(late.get());
        renderer.EnqueuePass(early.get());
    }
    std::unique_ptr<NamedPass> late, early;
};

struct Tint : VolumeComponentOf<Tint> {
    FloatParameter strength{1};
    ColorParameter color{Color::White()};
    // These point into the component itself, so they are valid only as long as it lives.
    std::vector<VolumeParameterBase*> Parameters() override { return {&strength, &color}; }
};

class RenderPipelineTest : public tn_test::EngineTest {
protected:
    RenderPipelineTest() { g_ran.clear(); }
};

}  // namespace

TEST_F(RenderPipelineTest, FeaturesAreCreatedOnceAndTheirPassesRunByEvent)
{
    auto* camera = NewObject("Camera")->AddComponent<Camera>();
    auto feature = std::make_shared<TwoPassFeature>();
    camera->rendererFeatures.push_back(feature);
    camera->renderPostProcessing = true;
    // Each frame gets a new context, so its buffer names cover that frame alone, while g_ran grows
    // over both. The second frame shows that Create is not called again.
    for (int frame = 0; frame < 2; ++frame) {
        ScriptableRenderContext context;
        RenderPipeline::RenderCamera(*camera, context);
        EXPECT_EQ(context.ExecutedBufferNames(), (std::vector<std::string>{"early", "late"}));
    }
    EXPECT_EQ(feature->creates, 1);
    EXPECT_EQ(g_ran, (std::vector<std::string>{"early+post", "late+post", "early+post", "late+post"}));
    EXPECT_GE(CommandBufferPool::FreeCount(), 1u);  // buffers went back to the pool
    // An inactive feature adds no passes, and the camera has no other feature, so nothing is
    // executed.
    feature->isActive = false;
    ScriptableRenderContext idle;
    RenderPipeline::RenderCamera(*camera, idle);
    EXPECT_TRUE(idle.Executed().empty());
}

TEST_F(RenderPipelineTest, BlitsThroughAMaterialShadeEveryPixel)
{
    // Moves each colour channel towards the material's colour by _Strength and keeps alpha. At 0.5
    // towards black, a red of 1 becomes 1 + (0 - 1) * 0.5 = 0.5, and a green of 0.5 becomes 0.25.
    const Shader* halve = Shader::Register("Test/Fade", [](Color c, const Material& m) {
        float s = m.GetFloat("_Strength");
        return Color{c.r + (m.color.r - c.r) * s, c.g + (m.color.g - c.g) * s, c.b + (m.color.b - c.b) * s, c.a};
    });
    EXPECT_EQ(Shader::Find("Test/Fade"), halve);
    EXPECT_EQ(Shader::Find("Test/None"), nullptr);
    auto material = std::make_shared<Material>(halve);
    material->SetFloat("_Strength", 0.5f);
    material->color = Color::Black();
    CommandBuffer buffer("fade");
    int temp = Shader::PropertyToID("_TempTexture");
    EXPECT_EQ(Shader::PropertyToID("_TempTexture"), temp);
    buffer.GetTemporaryRT(temp, 2, 2, 0, FilterMode::Point, RenderTextureFormat::Default);
    // Copies the picture to the temporary texture without a material, so the colours stay as they
    // are. The second blit reads that copy while it writes the shaded result back to the camera's
    // target.
    buffer.Blit(RenderTargetIdentifier::CameraTarget(), CommandBuffer::Temporary(temp));
    buffer.Blit(CommandBuffer::Temporary(temp), RenderTargetIdentifier::CameraTarget(), material);
    PixelBuffer picture{2, 2, std::vector<Color>(4, Color{1, 0.5f, 0, 1})};
    // Until now the commands were only recorded; this runs them on the picture in place.
    RenderPipeline::Apply(buffer.Commands(), picture);
    for (const Color& c : picture.pixels) EXPECT_EQ(c, (Color{0.5f, 0.25f, 0, 1}));
}

TEST_F(RenderPipelineTest, TheStackTakesOverriddenParametersInPriorityOrder)
{
    // The higher priority is created first, so applying the volumes in order of creation would end
    // with the lower one's 0.75.
    auto* high = NewObject("High")->AddComponent<Volume>();
    high->priority = 2;
    high->Add<Tint>()->strength.Override(0.25f);
    auto* low = NewObject("Low")->AddComponent<Volume>();
    low->priority = 1;
    auto* lowTint = low->Add<Tint>();
    lowTint->strength.Override(0.75f);
    lowTint->color.Override(Color::Black());
    auto* off = NewObject("Off")->AddComponent<Volume>();
    off->priority = 9;
    off->Add<Tint>()->strength.Override(0.0f);
    // With priority 9 this volume would set the strength to 0 if it still counted when disabled.
    off->SetEnabled(false);
    VolumeManager::Update();
    Tint* tint = VolumeManager::Stack().GetComponent<Tint>();
    ASSERT_NE(tint, nullptr);
    EXPECT_FLOAT_EQ(tint->strength.value, 0.25f);    // the higher priority wins
    EXPECT_EQ(tint->color.value, Color::Black());     // what it leaves alone comes from below
    EXPECT_TRUE(tint->strength.overrideState);
}
