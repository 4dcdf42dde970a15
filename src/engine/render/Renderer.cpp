#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RichTextLayout.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldGeometry.h"
#include "engine/render/pipeline/RenderPipeline.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"

namespace engine::render {

uint32_t Picture::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

namespace {

constexpr int kTextCacheFrames = 120;  // a text picture unused this long is let go
constexpr float kNearPlane = 0.01f;
constexpr float kMeshCellSize = 1.5f;  // world units: the largest side of a drawn piece of a mesh face
constexpr int kMaxMeshCells = 32;      // per side of a face

// A corner of a triangle being clipped: its position is first in world
// space, then after the projection (target x, target y, depth).
struct ClipVertex {
    Vec3 p;
    Color color;
    Vec2 uv;
};

ClipVertex Between(const ClipVertex& a, const ClipVertex& b, float t)
{
    return {a.p + (b.p - a.p) * t,
            {a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
             a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t},
            a.uv + (b.uv - a.uv) * t};
}

// Keeps the part of the polygon where `distance` (linear along its edges) is
// not negative.
template <typename Distance>
void ClipPolygon(std::vector<ClipVertex>& polygon, Distance distance, std::vector<ClipVertex>& scratch)
{
    scratch.clear();
    for (size_t i = 0; i < polygon.size(); ++i) {
        const ClipVertex& a = polygon[i];
        const ClipVertex& b = polygon[(i + 1) % polygon.size()];
        float da = distance(a), db = distance(b);
        if (da >= 0) scratch.push_back(a);
        if ((da >= 0) != (db >= 0)) scratch.push_back(Between(a, b, da / (da - db)));
    }
    polygon.swap(scratch);
}

constexpr float kSpriteCell = 256;  // texture pixels of one cell of a sprite's grid

// Sprites drawn by the scene's sprite renderers.
void SpriteRendererGeometry(const Camera& camera, WorldGeometrySink& sink)
{
    auto* engine = Engine::Current();
    if (!engine) return;
    for (auto* scene : engine->GetSceneManager().LoadedScenes())
        for (auto* r : scene->FindComponents<SpriteRenderer>()) {
            if (!r->IsActiveAndEnabled() || !r->sprite || !camera.DrawsLayer(r->Owner()->Layer())) continue;
            Bounds b = r->LocalBounds();
            const SceneObject* o = r->Owner();
            Vec3 lo = b.Min(), hi = b.Max();
            // A large picture goes as a grid of cells of at most kSpriteCell
            // pixels: SDL's software renderer misplaces texels of large
            // textured triangles.
            const Vec2 size = r->sprite->Size();
            const int columns = std::max(1, static_cast<int>(std::ceil(size.x / kSpriteCell)));
            const int rows = std::max(1, static_cast<int>(std::ceil(size.y / kSpriteCell)));
            std::vector<WorldVertex> quads;
            quads.reserve(static_cast<size_t>(columns * rows * 6));
            for (int j = 0; j < rows; ++j)
                for (int i = 0; i < columns; ++i) {
                    float u0 = static_cast<float>(i) / columns, u1 = static_cast<float>(i + 1) / columns;
                    float v0 = static_cast<float>(j) / rows, v1 = static_cast<float>(j + 1) / rows;
                    auto at = [&](float u, float v) {
                        return o->LocalToWorld({lo.x + (hi.x - lo.x) * u, hi.y - (hi.y - lo.y) * v, 0});
                    };
                    WorldVertex tl{at(u0, v0), r->color, {u0, v0}};
                    WorldVertex tr{at(u1, v0), r->color, {u1, v0}};
                    WorldVertex br{at(u1, v1), r->color, {u1, v1}};
                    WorldVertex bl{at(u0, v1), r->color, {u0, v1}};
                    quads.insert(quads.end(), {tl, tr, br, tl, br, bl});
                }
            sink.AddTriangles(r->sprite, quads, DrawOrderOf(o, r->sortingOrder));
        }
}

// The boxes of the scene's mesh renderers, each face in the colour and
// texture of its material slot; faces turned away from the camera are left
// out, and each side is shaded a little so that the box reads as one.
void MeshRendererGeometry(const Camera& camera, WorldGeometrySink& sink)
{
    auto* engine = Engine::Current();
    if (!engine) return;
    const Vec3 eye = camera.Owner() ? camera.Owner()->WorldPosition() : Vec3{};
    const Vec3 forward = camera.Forward();
    struct Face {
        Mesh::Face face;
        Vec3 normal, u, v;  // u, v: the face's axes, each half a side long
        float shade;
    };
    using F = Mesh::Face;
    static const Face kFaces[] = {
        {F::Top, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 1.0f},    {F::Bottom, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}, 0.6f},
        {F::Right, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0.85f}, {F::Left, {-1, 0, 0}, {0, 0, -1}, {0, 1, 0}, 0.8f},
        {F::Back, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, 0.75f}, {F::Front, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 0.9f},
    };
    std::vector<WorldVertex> quads;
    for (auto* scene : engine->GetSceneManager().LoadedScenes())
        for (auto* r : scene->FindComponents<MeshRenderer>()) {
            if (!r->IsActiveAndEnabled() || !r->mesh || !camera.DrawsLayer(r->Owner()->Layer())) continue;
            const SceneObject* o = r->Owner();
            Bounds b = r->mesh->LocalBounds();
            for (const Face& f : kFaces) {
                const size_t slot = r->mesh->FaceMaterial(f.face);
                const Material* material = r->SharedMaterial(slot < r->MaterialCount() ? slot : 0);
                Color base = material ? material->color : Color::White();
                std::shared_ptr<const ui::Sprite> texture = material ? material->mainTexture : nullptr;
                Vec3 centre = b.center + f.normal.Scale(b.extents);
                Vec3 u = f.u.Scale(b.extents), v = f.v.Scale(b.extents);
                Vec3 worldCentre = o->LocalToWorld(centre);
                Vec3 worldNormal = o->LocalToWorld(centre + f.normal) - worldCentre;
                Vec3 view = camera.orthographic ? forward : worldCentre - eye;
                if (Vec3::Dot(worldNormal, view) >= 0) continue;
                Color c{base.r * f.shade, base.g * f.shade, base.b * f.shade, base.a};
                // Large faces go in cells, so that they sort against what stands on them
                // and their texture bends little.
                auto cells = [&](Vec3 axis) {
                    float length = 2 * Vec3::Distance(o->LocalToWorld(centre + axis), worldCentre);
                    return std::clamp(static_cast<int>(std::ceil(length / kMeshCellSize)), 1, kMaxMeshCells);
                };
                const int nu = cells(u), nv = cells(v);
                // The point at fractions (a, b) from the face's top-left corner.
                auto at = [&](int i, int j) {
                    float a = static_cast<float>(i) / static_cast<float>(nu), b = static_cast<float>(j) / static_cast<float>(nv);
                    return WorldVertex{o->LocalToWorld(centre + u * (2 * a - 1) + v * (1 - 2 * b)), c, {a, b}};
                };
                quads.clear();
                for (int j = 0; j < nv; ++j)
                    for (int i = 0; i < nu; ++i) {
                        WorldVertex tl = at(i, j), tr = at(i + 1, j), br = at(i + 1, j + 1), bl = at(i, j + 1);
                        quads.insert(quads.end(), {tl, tr, br, tl, br, bl});
                    }
                sink.AddTriangles(texture, quads, DrawOrderOf(o, r->sortingOrder));
            }
        }
}

// The scene's lines: a strip of quads along the points, each as wide as the
// line is there and turned to face the camera, coloured from start to end.
void LineRendererGeometry(const Camera& camera, WorldGeometrySink& sink)
{
    auto* engine = Engine::Current();
    if (!engine) return;
    const Vec3 eye = camera.Owner() ? camera.Owner()->WorldPosition() : Vec3{};
    const Vec3 forward = camera.Forward();
    std::vector<WorldVertex> strip;
    for (auto* scene : engine->GetSceneManager().LoadedScenes())
        for (auto* line : scene->FindComponents<LineRenderer>()) {
            const auto& points = line->Positions();
            if (!line->IsActiveAndEnabled() || points.size() < 2 || !camera.DrawsLayer(line->Owner()->Layer())) continue;
            const SceneObject* o = line->Owner();
            auto world = [&](size_t i) { return line->useWorldSpace ? points[i] : o->LocalToWorld(points[i]); };
            const float last = static_cast<float>(points.size() - 1);
            strip.clear();
            for (size_t i = 0; i + 1 < points.size(); ++i) {
                Vec3 a = world(i), b = world(i + 1);
                Vec3 view = camera.orthographic ? forward : (a + b) * 0.5f - eye;
                Vec3 side = Vec3::Cross(b - a, view).Normalized();
                float fa = static_cast<float>(i) / last, fb = static_cast<float>(i + 1) / last;
                Vec3 sa = side * (Lerp(line->startWidth, line->endWidth, fa) * 0.5f);
                Vec3 sb = side * (Lerp(line->startWidth, line->endWidth, fb) * 0.5f);
                Color ca = line->ColorAt(fa), cb = line->ColorAt(fb);
                WorldVertex v[] = {{a + sa, ca, {fa, 0}}, {b + sb, cb, {fb, 0}}, {b - sb, cb, {fb, 1}},
                                   {a + sa, ca, {fa, 0}}, {b - sb, cb, {fb, 1}}, {a - sa, ca, {fa, 1}}};
                strip.insert(strip.end(), std::begin(v), std::end(v));
            }
            sink.AddTriangles(nullptr, strip, DrawOrderOf(o, line->sortingOrder));
        }
}

struct BuiltInSources {
    BuiltInSources()
    {
        AddWorldGeometrySource("lines", LineRendererGeometry);
        AddWorldGeometrySource("meshes", MeshRendererGeometry);
        AddWorldGeometrySource("sprites", SpriteRendererGeometry);
    }
};

}  // namespace

struct Renderer::Impl : WorldGeometrySink {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // off screen: the picture drawn into
    SDL_Texture* frameTexture = nullptr;  // with a window: the frame, at the Screen's size times frameScale
    float frameScale = 1;                 // with a window smaller than the Screen: the window's share of it
    bool offscreen = true;
    std::filesystem::path fontFile;
    std::map<int, TTF_Font*> fonts;
    bool fontFailed = false;
    int width = 0, height = 0;  // of the frame being drawn
    long long frame = 0;

    struct SpriteTexture {
        std::weak_ptr<const ui::Sprite> sprite;
        SDL_Texture* texture = nullptr;
        bool opaque = false;  // every pixel has full alpha: copied without blending when drawn opaque
    };
    std::unordered_map<const ui::Sprite*, SpriteTexture> sprites;

    struct TextKey {
        std::string text;
        int size;
        int wrap;
        int align;
        uint32_t tint = 0;  // marked-up texts: the colour their plain runs are drawn in (RGB)
        float unitScale = 1;  // marked-up texts: pixels per unit of their size tags
        bool operator<(const TextKey& o) const
        {
            return std::tie(size, wrap, align, tint, unitScale, text) <
                   std::tie(o.size, o.wrap, o.align, o.tint, o.unitScale, o.text);
        }
    };
    struct TextPicture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        long long used = 0;
        TextEnd end;  // where a caret after the text stands
    };
    std::map<TextKey, TextPicture> texts;

    // Off screen (SDL's software renderer), a picture drawn at another size
    // than its own is scaled once into a picture of that size and copied from
    // there: the software renderer would scale it again, through scratch
    // surfaces, each time it is drawn. Any texture made or let go empties it,
    // so a pointer reused by a new texture never finds an old picture.
    struct ScaledKey {
        SDL_Texture* texture;
        int sx, sy, sw, sh, w, h;
        bool operator<(const ScaledKey& o) const
        {
            return std::tie(texture, sx, sy, sw, sh, w, h) < std::tie(o.texture, o.sx, o.sy, o.sw, o.sh, o.w, o.h);
        }
    };
    struct ScaledPicture {
        SDL_Texture* texture = nullptr;
        long long used = 0;
    };
    std::map<ScaledKey, ScaledPicture> scaled_;
    uint64_t scaledEpoch_ = 0;

    // The triangles of one camera, before sorting.
    struct Triangle {
        std::shared_ptr<const ui::Sprite> texture;
        SDL_Vertex v[3];
        float depth;
        DrawOrder order;
    };
    const Camera* camera = nullptr;
    std::vector<Triangle> triangles;
    std::vector<ClipVertex> polygon_, scratch_;  // one triangle being clipped

    // A frame is first collected as a list of draw commands; it is drawn
    // (and then presented) only when it differs from the list drawn last.
    struct Command {
        enum class Kind : uint8_t {
            Fill,      // `rect` (whole: the target) in `color` with `blend`
            Copy,      // `texture` (part `src` when hasSrc) into `rect`, tinted `color`, with `blend`
            Geometry,  // triangles of `vertices` (by `indices` when indexCount > 0), `texture` or none
            Clip,      // the clip `clip` (none: hasClip false) for what follows
        };
        Kind kind = Kind::Fill;
        SDL_Texture* texture = nullptr;
        SDL_Color color{0, 0, 0, 0};
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_FRect rect{0, 0, 0, 0};
        bool whole = false;
        SDL_Rect src{0, 0, 0, 0};
        bool hasSrc = false;
        SDL_Rect clip{0, 0, 0, 0};
        bool hasClip = false;
        size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    };
    struct FrameList {
        int width = 0, height = 0;
        uint64_t textureEpoch = 0;
        std::vector<Command> commands;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        void Clear()
        {
            commands.clear();
            vertices.clear();
            indices.clear();
        }
    };
    FrameList collecting_, drawn_;  // this frame's list; the list the picture shows
    bool drawnValid_ = false;       // false: the picture shows no list (nothing drawn yet, or invalidated)
    bool presentPending_ = false;   // a frame drawn since the last Present
    // Moves on whenever a texture is made or let go, so that a list naming a
    // texture made at the address of one let go never counts as unchanged.
    uint64_t textureEpoch_ = 0;
    long long framesDrawn_ = 0, framesPresented_ = 0;

    ~Impl() override
    {
        for (auto& [p, t] : sprites) SDL_DestroyTexture(t.texture);
        for (auto& [k, t] : texts) SDL_DestroyTexture(t.texture);
        ForgetScaled();
        for (auto& [s, f] : fonts) TTF_CloseFont(f);
        if (frameTexture) SDL_DestroyTexture(frameTexture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        TTF_Quit();
    }

    /* TARGET */
    bool PrepareTarget()
    {
        width = ui::Screen::Width();
        height = ui::Screen::Height();
        if (offscreen && (!surface || surface->w != width || surface->h != height)) {
            ++textureEpoch_;
            for (auto& [p, t] : sprites) SDL_DestroyTexture(t.texture);
            for (auto& [k, t] : texts) SDL_DestroyTexture(t.texture);
            sprites.clear();
            texts.clear();
            ForgetScaled();
            if (renderer) SDL_DestroyRenderer(renderer);
            if (surface) SDL_FreeSurface(surface);
            surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
            renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
            if (!renderer) {
                Log::Error("renderer: no off-screen picture of {} x {}: {}", width, height, SDL_GetError());
                return false;
            }
        }
        if (!offscreen) {
            // A window smaller than the screen gets a frame of its own size:
            // what is drawn is scaled down as it is drawn, not afterwards.
            int ow = 0, oh = 0;
            SDL_GetRendererOutputSize(renderer, &ow, &oh);
            frameScale = ow > 0 && oh > 0 ? std::min({1.0f, static_cast<float>(ow) / static_cast<float>(width),
                                                      static_cast<float>(oh) / static_cast<float>(height)})
                                          : 1.0f;
            const int fw = std::max(1, static_cast<int>(std::ceil(static_cast<float>(width) * frameScale)));
            const int fh = std::max(1, static_cast<int>(std::ceil(static_cast<float>(height) * frameScale)));
            int tw = 0, th = 0;
            if (frameTexture) SDL_QueryTexture(frameTexture, nullptr, nullptr, &tw, &th);
            if (!frameTexture || tw != fw || th != fh) {
                ++textureEpoch_;
                if (frameTexture) SDL_DestroyTexture(frameTexture);
                frameTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, fw, fh);
                if (!frameTexture) {
                    Log::Error("renderer: no frame of {} x {}: {}", fw, fh, SDL_GetError());
                    return false;
                }
            }
        }
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        return true;
    }

    // With a window the frame texture is the target only while a frame is
    // drawn into it or read: between frames the window is, so that SDL maps
    // the window's mouse and touch points onto the frame.
    void TargetFrame()
    {
        if (offscreen) return;
        SDL_SetRenderTarget(renderer, frameTexture);
        SDL_RenderSetScale(renderer, frameScale, frameScale);
    }
    void TargetWindow() const
    {
        if (!offscreen) SDL_SetRenderTarget(renderer, nullptr);
    }

    /* TEXTURES */
    SDL_Texture* TextureOf(const std::shared_ptr<const ui::Sprite>& sprite, bool* opaque = nullptr)
    {
        if (!sprite || !sprite->Pixels()) return nullptr;
        auto it = sprites.find(sprite.get());
        if (it != sprites.end() && !it->second.sprite.expired()) {
            if (opaque) *opaque = it->second.opaque;
            return it->second.texture;
        }
        if (it != sprites.end()) {
            SDL_DestroyTexture(it->second.texture);
            sprites.erase(it);
        }
        int w = static_cast<int>(sprite->Size().x), h = static_cast<int>(sprite->Size().y);
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        ++textureEpoch_;
        if (!t) return nullptr;
        const auto& pixels = *sprite->Pixels();
        SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        bool allOpaque = true;
        for (size_t i = 3; i < pixels.size() && allOpaque; i += 4) allOpaque = pixels[i] == 255;
        sprites[sprite.get()] = {sprite, t, allOpaque};
        if (opaque) *opaque = allOpaque;
        return t;
    }

    void ForgetScaled()
    {
        for (auto& [k, t] : scaled_) SDL_DestroyTexture(t.texture);
        scaled_.clear();
    }

    // The picture of `c` at the size the software renderer draws it (its
    // rectangle's whole pixels), or null when it is drawn at its own size or
    // cannot be made.
    SDL_Texture* Prescaled(const Command& c)
    {
        const int w = static_cast<int>(c.rect.w), h = static_cast<int>(c.rect.h);
        if (w <= 0 || h <= 0) return nullptr;
        SDL_Rect src = c.src;
        if (!c.hasSrc) {
            src.x = src.y = 0;
            if (SDL_QueryTexture(c.texture, nullptr, nullptr, &src.w, &src.h) != 0) return nullptr;
        }
        if (src.w == w && src.h == h) return nullptr;
        if (static_cast<long long>(w) * h > static_cast<long long>(width) * height) return nullptr;
        if (scaledEpoch_ != textureEpoch_) {
            ForgetScaled();
            scaledEpoch_ = textureEpoch_;
        }
        const ScaledKey key{c.texture, src.x, src.y, src.w, src.h, w, h};
        if (auto it = scaled_.find(key); it != scaled_.end()) {
            it->second.used = frame;
            return it->second.texture;
        }
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!t) return nullptr;
        // Scaled without blending or tint, as the software renderer scales
        // before it blends; the tint and blend of the copy apply afterwards.
        SDL_Rect clip;
        const bool clipped = SDL_RenderIsClipEnabled(renderer);
        if (clipped) SDL_RenderGetClipRect(renderer, &clip);
        SDL_SetRenderTarget(renderer, t);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_SetTextureColorMod(c.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(c.texture, 255);
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, c.texture, &src, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
        scaled_[key] = {t, frame};
        return t;
    }

    void ForgetUnused()
    {
        for (auto it = scaled_.begin(); it != scaled_.end();) {
            if (frame - it->second.used > kTextCacheFrames) {
                SDL_DestroyTexture(it->second.texture);
                it = scaled_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = sprites.begin(); it != sprites.end();) {
            if (it->second.sprite.expired()) {
                ++textureEpoch_;
                SDL_DestroyTexture(it->second.texture);
                it = sprites.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = texts.begin(); it != texts.end();) {
            if (frame - it->second.used > kTextCacheFrames) {
                ++textureEpoch_;
                SDL_DestroyTexture(it->second.texture);
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
    }

    TTF_Font* Font(int size)
    {
        if (fontFailed) return nullptr;
        size = std::clamp(size, 1, 512);
        if (auto it = fonts.find(size); it != fonts.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(fontFile.c_str(), size);
        if (!f) {
            Log::Error("renderer: font {} does not open: {}", fontFile.string(), TTF_GetError());
            fontFailed = true;
            return nullptr;
        }
        fonts[size] = f;
        return f;
    }

    /* GEOMETRY */
    SDL_FPoint ToTarget(Vec2 screen) const { return {screen.x, static_cast<float>(height) - screen.y}; }

    /* DRAW COMMANDS (collected into collecting_, drawn by Execute) */
    void Geometry(SDL_Texture* texture, const SDL_Vertex* v, int count, const int* indices = nullptr, int indexCount = 0)
    {
        if (count <= 0) return;
        Command c;
        c.kind = Command::Kind::Geometry;
        c.texture = texture;
        c.firstVertex = collecting_.vertices.size();
        c.vertexCount = static_cast<size_t>(count);
        collecting_.vertices.insert(collecting_.vertices.end(), v, v + count);
        if (indices && indexCount > 0) {
            c.firstIndex = collecting_.indices.size();
            c.indexCount = static_cast<size_t>(indexCount);
            collecting_.indices.insert(collecting_.indices.end(), indices, indices + indexCount);
        }
        collecting_.commands.push_back(c);
    }
    // `rect` nullptr: the whole target.
    void Fill(const SDL_FRect* rect, SDL_Color color, SDL_BlendMode blend = SDL_BLENDMODE_BLEND)
    {
        Command c;
        c.kind = Command::Kind::Fill;
        c.color = color;
        c.blend = blend;
        c.whole = rect == nullptr;
        if (rect) c.rect = *rect;
        collecting_.commands.push_back(c);
    }
    // `src` nullptr: the whole texture.
    void Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color tint, SDL_BlendMode blend)
    {
        Command c;
        c.kind = Command::Kind::Copy;
        c.texture = texture;
        c.color = tint;
        c.blend = blend;
        c.rect = dst;
        c.hasSrc = src != nullptr;
        if (src) c.src = *src;
        collecting_.commands.push_back(c);
    }
    // nullptr: no clip.
    void SetClip(const SDL_Rect* clip)
    {
        Command c;
        c.kind = Command::Kind::Clip;
        c.hasClip = clip != nullptr;
        if (clip) c.clip = *clip;
        collecting_.commands.push_back(c);
    }

    static bool Same(const SDL_FRect& a, const SDL_FRect& b)
    {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    }
    static bool Same(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
    static bool Same(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
    static bool Same(const Command& a, const Command& b)
    {
        return a.kind == b.kind && a.texture == b.texture && Same(a.color, b.color) && a.blend == b.blend &&
               a.whole == b.whole && Same(a.rect, b.rect) && a.hasSrc == b.hasSrc && Same(a.src, b.src) &&
               a.hasClip == b.hasClip && Same(a.clip, b.clip) && a.firstVertex == b.firstVertex &&
               a.vertexCount == b.vertexCount && a.firstIndex == b.firstIndex && a.indexCount == b.indexCount;
    }
    static bool Same(const FrameList& a, const FrameList& b)
    {
        if (a.width != b.width || a.height != b.height || a.textureEpoch != b.textureEpoch ||
            a.commands.size() != b.commands.size() || a.vertices.size() != b.vertices.size() || a.indices != b.indices)
            return false;
        for (size_t i = 0; i < a.commands.size(); ++i)
            if (!Same(a.commands[i], b.commands[i])) return false;
        // Compared as the bytes they are: a vertex is floats and bytes only.
        return a.vertices.empty() ||
               std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(SDL_Vertex)) == 0;
    }

    // The first command covers the whole target with opaque pixels, so
    // clearing under it would be drawn over at once.
    bool FirstCommandIsOpaqueAndWhole(const FrameList& list) const
    {
        if (list.commands.empty()) return false;
        const Command& c = list.commands.front();
        auto covers = [&](const SDL_FRect& r) {
            return r.x <= 0 && r.y <= 0 && r.x + r.w >= static_cast<float>(list.width) &&
                   r.y + r.h >= static_cast<float>(list.height) && r.x == std::floor(r.x) && r.y == std::floor(r.y) &&
                   r.w == std::floor(r.w) && r.h == std::floor(r.h);
        };
        if (c.kind == Command::Kind::Fill) return c.color.a == 255 && (c.whole || covers(c.rect));
        if (c.kind == Command::Kind::Copy)
            return c.blend == SDL_BLENDMODE_NONE && c.color.a == 255 && !c.hasSrc && covers(c.rect);
        return false;
    }

    // Draws the list into the target.
    void Execute(const FrameList& list)
    {
        if (!FirstCommandIsOpaqueAndWhole(list)) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
        }
        for (const Command& c : list.commands) {
            switch (c.kind) {
            case Command::Kind::Fill:
                SDL_SetRenderDrawBlendMode(renderer, c.blend);
                SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
                if (c.whole) SDL_RenderFillRect(renderer, nullptr);
                else SDL_RenderFillRectF(renderer, &c.rect);
                break;
            case Command::Kind::Copy: {
                SDL_Texture* texture = c.texture;
                const SDL_Rect* src = c.hasSrc ? &c.src : nullptr;
                SDL_FRect rect = c.rect;
                if (offscreen) {
                    if (SDL_Texture* t = Prescaled(c)) {
                        texture = t;
                        src = nullptr;
                        rect.w = std::floor(rect.w);
                        rect.h = std::floor(rect.h);
                    }
                }
                SDL_SetTextureColorMod(texture, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(texture, c.color.a);
                SDL_SetTextureBlendMode(texture, c.blend);
                SDL_RenderCopyF(renderer, texture, src, &rect);
                break;
            }
            case Command::Kind::Geometry:
                if (c.texture) {
                    SDL_SetTextureColorMod(c.texture, 255, 255, 255);  // the vertices carry the colour
                    SDL_SetTextureAlphaMod(c.texture, 255);
                    SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
                }
                SDL_RenderGeometry(renderer, c.texture, list.vertices.data() + c.firstVertex,
                                   static_cast<int>(c.vertexCount),
                                   c.indexCount ? list.indices.data() + c.firstIndex : nullptr,
                                   static_cast<int>(c.indexCount));
                break;
            case Command::Kind::Clip: SDL_RenderSetClipRect(renderer, c.hasClip ? &c.clip : nullptr); break;
            }
        }
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }

    void AddTriangles(std::shared_ptr<const ui::Sprite> texture, std::span<const WorldVertex> vertices,
                      DrawOrder order) override
    {
        // Each triangle is cut to the part in front of the camera, then to the
        // target (with a small margin), so that no corner projects far off it.
        const float margin = 2, w = static_cast<float>(width), h = static_cast<float>(height);
        for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
            polygon_.clear();
            for (size_t k = 0; k < 3; ++k) {
                const WorldVertex& v = vertices[i + k];
                polygon_.push_back({v.position, v.color, v.uv});
            }
            if (!camera->orthographic)
                ClipPolygon(polygon_, [&](const ClipVertex& v) { return camera->WorldToScreenPoint(v.p).z - kNearPlane; },
                            scratch_);
            for (auto& v : polygon_) v.p = camera->WorldToScreenPoint(v.p);
            ClipPolygon(polygon_, [&](const ClipVertex& v) { return v.p.x + margin; }, scratch_);
            ClipPolygon(polygon_, [&](const ClipVertex& v) { return w + margin - v.p.x; }, scratch_);
            ClipPolygon(polygon_, [&](const ClipVertex& v) { return v.p.y + margin; }, scratch_);
            ClipPolygon(polygon_, [&](const ClipVertex& v) { return h + margin - v.p.y; }, scratch_);
            if (polygon_.size() < 3) continue;
            float depth = 0;
            for (const auto& v : polygon_) depth += v.p.z;
            depth /= static_cast<float>(polygon_.size());
            auto corner = [&](const ClipVertex& v) {
                return SDL_Vertex{ToTarget({v.p.x, v.p.y}), ToSdl(v.color), {v.uv.x, v.uv.y}};
            };
            for (size_t k = 1; k + 1 < polygon_.size(); ++k) {
                Triangle t;
                t.texture = texture;
                t.order = order;
                t.depth = depth;
                t.v[0] = corner(polygon_[0]);
                t.v[1] = corner(polygon_[k]);
                t.v[2] = corner(polygon_[k + 1]);
                triangles.push_back(std::move(t));
            }
        }
    }

    void DrawCamera(const Camera& c)
    {
        camera = &c;
        triangles.clear();
        CollectWorldGeometry(c, *this);
        std::stable_sort(triangles.begin(), triangles.end(), [](const Triangle& a, const Triangle& b) {
            if (a.order != b.order) return a.order < b.order;
            return a.depth > b.depth;
        });
        for (auto& t : triangles) Geometry(TextureOf(t.texture), t.v, 3);
        triangles.clear();
        camera = nullptr;
    }

    void DrawScene()
    {
        std::vector<Camera*> bases;
        for (auto* c : Camera::AllCameras())
            if (c->RenderType() == CameraRenderType::Base) bases.push_back(c);
        std::stable_sort(bases.begin(), bases.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
        for (auto* base : bases) {
            DrawCamera(*base);
            DrawImageEffects(*base);
            for (auto& overlay : base->CameraStack())
                if (auto* o = overlay.Get(); o && o->IsActiveAndEnabled()) {
                    DrawCamera(*o);
                    DrawImageEffects(*o);
                }
        }
    }

    // The camera's image effects (pipeline/RenderPipeline.h): each blit into
    // its picture through a shader with an overlay form is drawn as that
    // overlay over the whole picture.
    void DrawImageEffects(Camera& c)
    {
        if (!c.renderPostProcessing || c.rendererFeatures.empty()) return;
        ScriptableRenderContext context;
        RenderPipeline::RenderCamera(c, context);
        for (const auto& command : context.Executed()) {
            if (command.kind != RenderCommand::Kind::Blit || !command.material ||
                !(command.destination == RenderTargetIdentifier::CameraTarget()))
                continue;
            const Shader* shader = command.material->GetShader();
            if (!shader || !shader->HasOverlay()) continue;
            Color o = shader->Overlay(*command.material);
            if (o.a <= 0) continue;
            Fill(nullptr, ToSdl(o));
        }
    }

    /* UI */
    // The clip of the RectMask2Ds above the object, in target pixels; false when none clips it.
    bool ClipOf(const SceneObject* object, SDL_Rect& clip) const
    {
        bool any = false;
        float x0 = 0, y0 = 0, x1 = static_cast<float>(width), y1 = static_cast<float>(height);
        for (auto* o = object; o; o = o->Parent())
            for (auto* m : o->GetComponents<ui::RectMask2D>()) {
                if (!m->IsEnabled()) continue;
                auto* r = m->GetComponent<ui::RectTransform>();
                if (!r) continue;
                Rect w = r->WorldRect();
                x0 = std::max(x0, w.x), x1 = std::min(x1, w.XMax());
                y0 = std::max(y0, w.y), y1 = std::min(y1, w.YMax());
                any = true;
            }
        if (!any) return false;
        clip.x = static_cast<int>(std::floor(x0));
        clip.y = static_cast<int>(std::floor(static_cast<float>(height) - y1));
        clip.w = std::max(0, static_cast<int>(std::ceil(x1 - x0)));
        clip.h = std::max(0, static_cast<int>(std::ceil(y1 - y0)));
        return true;
    }

    // The rectangle's corners on the screen (lower-left, upper-left, upper-right,
    // lower-right), turned by the object's rotation about its pivot.
    static std::array<Vec2, 4> Corners(const ui::RectTransform& rect)
    {
        auto world = rect.GetWorldCorners();
        std::array<Vec2, 4> c;
        for (int i = 0; i < 4; ++i) c[i] = {world[i].x, world[i].y};
        // The turn in the screen's plane, from where the rotation takes the x axis
        // (Euler angles may give a half turn about z as half turns about x and y).
        Vec3 xAxis = rect.Owner()->WorldRotation() * Vec3{1, 0, 0};
        float rad = std::atan2(xAxis.y, xAxis.x);
        if (std::fabs(rad) > 1e-5f) {
            Vec2 pivot = c[0] + (c[3] - c[0]) * rect.Pivot().x + (c[1] - c[0]) * rect.Pivot().y;
            float cs = std::cos(rad), sn = std::sin(rad);
            for (auto& p : c) {
                Vec2 d = p - pivot;
                p = pivot + Vec2{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
            }
        }
        return c;
    }

    void DrawImage(const ui::Image& image, Color color)
    {
        auto* rect = image.GetRectTransform();
        if (!rect) return;
        auto c = Corners(*rect);  // ll, ul, ur, lr
        bool opaque = false;
        SDL_Texture* texture = TextureOf(image.GetSprite(), &opaque);
        SDL_Color col = ToSdl(color);
        auto vertex = [&](Vec2 p, float u, float v) { return SDL_Vertex{ToTarget(p), col, {u, v}}; };
        auto at = [&](float fx, float fy) {  // a point of the rectangle by fractions from its lower-left corner
            return c[0] + (c[3] - c[0]) * fx + (c[1] - c[0]) * fy;
        };
        float fill = image.GetType() == ui::Image::Type::Filled ? Clamp01(image.FillAmount()) : 1.0f;
        if (fill <= 0) return;
        auto method = image.GetFillMethod();
        if (fill >= 1 || method == ui::Image::FillMethod::Horizontal || method == ui::Image::FillMethod::Vertical) {
            float fx = method == ui::Image::FillMethod::Horizontal ? fill : 1.0f;
            float fy = method == ui::Image::FillMethod::Vertical ? fill : 1.0f;
            if (fill >= 1) fx = fy = 1;
            if (c[0].x == c[1].x && c[0].y == c[3].y && c[3].x >= c[0].x && c[1].y >= c[0].y) {
                // Not turned (a half turn is, though it stays square with the
                // screen): a copy of (part of) the texture, exact at any size.
                Vec2 lo = at(0, 0), hi = at(fx, fy);
                SDL_FRect dst{lo.x, static_cast<float>(height) - hi.y, hi.x - lo.x, hi.y - lo.y};
                if (!texture) {
                    Fill(&dst, col);
                    return;
                }
                int tw = 0, th = 0;
                SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
                SDL_Rect src{0, static_cast<int>(std::lround(static_cast<float>(th) * (1 - fy))),
                             static_cast<int>(std::lround(static_cast<float>(tw) * fx)),
                             static_cast<int>(std::lround(static_cast<float>(th) * fy))};
                Copy(texture, &src, dst, col, opaque && col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                return;
            }
            SDL_Vertex v[4] = {vertex(at(0, 0), 0, 1), vertex(at(0, fy), 0, 1 - fy), vertex(at(fx, fy), fx, 1 - fy),
                               vertex(at(fx, 0), fx, 1)};
            static const int kQuad[] = {0, 1, 2, 0, 2, 3};
            Geometry(texture, v, 4, kQuad, 6);
            return;
        }
        // Radial: a fan from the centre (360), the bottom middle (180) or the
        // lower-left corner (90), clockwise from the top.
        float span = method == ui::Image::FillMethod::Radial360 ? 360.0f : method == ui::Image::FillMethod::Radial180 ? 180.0f : 90.0f;
        Vec2 originF = method == ui::Image::FillMethod::Radial360 ? Vec2{0.5f, 0.5f}
                       : method == ui::Image::FillMethod::Radial180 ? Vec2{0.5f, 0} : Vec2{0, 0};
        float start = method == ui::Image::FillMethod::Radial180 ? -90.0f : 0.0f;
        int steps = std::max(2, static_cast<int>(std::ceil(span * fill / 6)));
        std::vector<SDL_Vertex> v;
        v.push_back(vertex(at(originF.x, originF.y), originF.x, 1 - originF.y));
        for (int i = 0; i <= steps; ++i) {
            float a = (start + span * fill * static_cast<float>(i) / static_cast<float>(steps)) * std::numbers::pi_v<float> / 180;
            // Along the direction, out to the rectangle's edge.
            float dx = std::sin(a), dy = std::cos(a);
            float tx = dx > 1e-6f ? (1 - originF.x) / dx : dx < -1e-6f ? -originF.x / dx : 1e9f;
            float ty = dy > 1e-6f ? (1 - originF.y) / dy : dy < -1e-6f ? -originF.y / dy : 1e9f;
            float t = std::min(tx, ty);
            float fx = Clamp01(originF.x + dx * t), fy = Clamp01(originF.y + dy * t);
            v.push_back(vertex(at(fx, fy), fx, 1 - fy));
        }
        std::vector<int> idx;
        for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
        Geometry(texture, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
    }

    TextPicture* TextOf(const std::string& text, int size, int wrap, ui::Text::Anchor alignment)
    {
        int align = static_cast<int>(alignment) % 3;  // left, centre, right
        TextKey key{text, size, wrap, align};
        if (auto it = texts.find(key); it != texts.end()) {
            it->second.used = frame;
            return &it->second;
        }
        // One white run, laid out as marked-up texts are; tinted when drawn.
        RichTextStyle style{size, 1, wrap, align, SDL_Color{255, 255, 255, 255}};
        TextRun run;
        run.text = text;
        TextEnd end;
        SDL_Surface* s = RenderRichText({run}, style, [this](int px) { return Font(px); }, &end);
        return Keep(std::move(key), s, end);
    }

    // A marked-up text, its plain runs in `tint`: the picture is drawn untinted.
    TextPicture* RichTextOf(const std::string& raw, const std::vector<TextRun>& runs, int size, float unitScale, int wrap,
                            ui::Text::Anchor alignment, SDL_Color tint)
    {
        int align = static_cast<int>(alignment) % 3;
        uint32_t rgb = (uint32_t{tint.r} << 16) | (uint32_t{tint.g} << 8) | tint.b;
        TextKey key{raw, size, wrap, align, rgb | 0x1000000u, unitScale};
        if (auto it = texts.find(key); it != texts.end()) {
            it->second.used = frame;
            return &it->second;
        }
        tint.a = 255;
        RichTextStyle style{size, unitScale, wrap, align, tint};
        TextEnd end;
        SDL_Surface* s = RenderRichText(runs, style, [this](int px) { return Font(px); }, &end);
        return Keep(std::move(key), s, end);
    }

    // A text's surface as a cached texture; the surface is freed.
    TextPicture* Keep(TextKey key, SDL_Surface* s, TextEnd end)
    {
        if (!s) return nullptr;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        ++textureEpoch_;
        TextPicture picture{t, s->w, s->h, frame, end};
        SDL_FreeSurface(s);
        if (!t) return nullptr;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return &(texts[std::move(key)] = picture);
    }

    void DrawText(const ui::Text& text, Color color)
    {
        const std::string& raw = text.GetText();
        std::vector<TextRun> runs;
        if (text.SupportRichText() && raw.find('<') != std::string::npos) runs = ParseRichText(raw);
        const bool styled = std::any_of(runs.begin(), runs.end(), [](const TextRun& r) {
            return r.bold || r.italic || r.color || r.size > 0 || r.sizeFactor != 1;
        });
        const std::string content = runs.empty() ? raw : StripRichTextTags(raw);
        auto* rect = text.GetRectTransform();
        if ((content.empty() && !text.CaretShown()) || !rect || fontFile.empty()) return;
        Rect box = rect->WorldRect();
        if (box.width <= 0 || box.height <= 0) return;  // scaled to nothing (a panel that has closed)
        Vec2 local = rect->Size();
        float scale = local.x > 0 ? box.width / local.x : 1.0f;
        int wrap = std::max(1, static_cast<int>(box.width));
        SDL_Color col = ToSdl(color);
        auto pictureOf = [&](int px) {
            return styled ? RichTextOf(raw, runs, px, scale, wrap, text.Alignment(), col)
                          : TextOf(content, px, wrap, text.Alignment());
        };
        int size = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.FontSize()) * scale)));
        const int anchor = static_cast<int>(text.Alignment());
        const int column = anchor % 3, row = anchor / 3;  // row 0: upper
        if (content.empty()) {
            // Nothing typed yet: the caret alone, where the text would begin.
            TTF_Font* font = Font(size);
            if (!font) return;
            const float line = static_cast<float>(TTF_FontLineSkip(font));
            const float top = box.YMax() - (box.height - line) * (static_cast<float>(row) / 2);
            DrawCaret(box.x + box.width * (static_cast<float>(column) / 2), static_cast<float>(height) - top, line, size, col);
            return;
        }
        TextPicture* picture = nullptr;
        if (text.ResizeTextForBestFit()) {
            size = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.ResizeTextMaxSize()) * scale)));
            while ((picture = pictureOf(size)) && size > 4 && (picture->h > box.height || picture->w > box.width))
                size = std::max(4, size * 9 / 10);
        } else {
            picture = pictureOf(size);
        }
        if (!picture) return;
        float x = box.x + (box.width - static_cast<float>(picture->w)) * (static_cast<float>(column) / 2);
        float top = box.YMax() - (box.height - static_cast<float>(picture->h)) * (static_cast<float>(row) / 2);
        SDL_FRect dst{x, static_cast<float>(height) - top, static_cast<float>(picture->w), static_cast<float>(picture->h)};
        // A marked-up text's colours are its own.
        const SDL_Color tint = styled ? SDL_Color{255, 255, 255, col.a} : col;
        Copy(picture->texture, nullptr, dst, tint, SDL_BLENDMODE_BLEND);
        if (text.CaretShown())
            DrawCaret(dst.x + static_cast<float>(picture->end.x), dst.y + static_cast<float>(picture->end.top),
                      static_cast<float>(picture->end.height), size, col);
    }

    // A text field's caret: a bar of the line's height at (x, top), target pixels.
    void DrawCaret(float x, float top, float lineHeight, int fontSize, SDL_Color col)
    {
        const float width = std::max(2.0f, std::round(static_cast<float>(fontSize) / 16));
        const float gap = std::round(static_cast<float>(fontSize) / 12);  // clear of a glyph that overhangs its advance
        SDL_FRect bar{x + gap, top + lineHeight * 0.1f, width, lineHeight * 0.8f};
        Fill(&bar, col);
    }

    void DrawUi()
    {
        for (auto* graphic : ui::CollectDrawOrder()) {
            Color color = graphic->GetColor();
            color.a *= ui::GroupAlpha(graphic->Owner());
            const Color tint = ui::DisabledTint(graphic->Owner());
            color = {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
            if (color.a <= 0) continue;
            SDL_Rect clip;
            bool clipped = ClipOf(graphic->Owner(), clip);
            if (clipped) SetClip(&clip);
            if (auto* image = dynamic_cast<const ui::Image*>(graphic)) DrawImage(*image, color);
            else if (auto* text = dynamic_cast<const ui::Text*>(graphic)) DrawText(*text, color);
            if (clipped) SetClip(nullptr);
        }
    }

    bool Draw()
    {
        static BuiltInSources builtIn;
        const uint64_t epochBefore = textureEpoch_;
        if (!PrepareTarget()) return false;
        if (textureEpoch_ != epochBefore) drawnValid_ = false;  // a new target holds nothing yet
        ++frame;
        collecting_.Clear();
        collecting_.width = width;
        collecting_.height = height;
        if (Engine::Current()) {
            DrawScene();
            DrawUi();
        }
        collecting_.textureEpoch = textureEpoch_;
        const bool changed = !drawnValid_ || !Same(collecting_, drawn_);
        if (changed) {
            TargetFrame();
            Execute(collecting_);
            TargetWindow();
            std::swap(collecting_, drawn_);
            drawnValid_ = true;
            presentPending_ = true;
            ++framesDrawn_;
        }
        // Let go of what this frame did not use; the list drawn keeps naming
        // only textures it used, and the epoch marks any that went.
        ForgetUnused();
        return changed;
    }

    // With a window: the frame, letterboxed into the window, when a new one
    // was drawn since the last time.
    bool Present()
    {
        if (!presentPending_) return false;
        presentPending_ = false;
        ++framesPresented_;
        if (offscreen || !frameTexture) return true;
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderSetLogicalSize(renderer, width, height);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, frameTexture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        // The window stays the target between frames, so that SDL maps the
        // window's mouse and touch points onto the frame.
        return true;
    }

    Picture Read() const
    {
        Picture p;
        if (!renderer) return p;
        int w = width, h = height;
        if (!offscreen) {
            if (!frameTexture) return p;
            SDL_QueryTexture(frameTexture, nullptr, nullptr, &w, &h);
            SDL_SetRenderTarget(renderer, frameTexture);
        }
        p.width = w;
        p.height = h;
        p.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, p.rgba.data(), w * 4) != 0) p = {};
        TargetWindow();
        return p;
    }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

namespace {
bool StartTtf(std::string* error)
{
    if (TTF_Init() != 0) {
        if (error) *error = TTF_GetError();
        return false;
    }
    return true;
}
}  // namespace

std::unique_ptr<Renderer> Renderer::CreateOffscreen(Options options, std::string* error)
{
    if (!StartTtf(error)) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->fontFile = std::move(options.font);
    if (!impl->PrepareTarget()) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

std::unique_ptr<Renderer> Renderer::CreateForWindow(platform::Window& window, Options options, std::string* error)
{
    if (!StartTtf(error)) return nullptr;
    auto* sdlWindow = static_cast<SDL_Window*>(window.NativeHandle());
    SDL_Renderer* r = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        if (error) *error = SDL_GetError();
        TTF_Quit();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->renderer = r;
    impl->offscreen = false;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    impl->fontFile = std::move(options.font);
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

bool Renderer::Draw() { return impl_->Draw(); }

bool Renderer::Present() { return impl_->Present(); }

void Renderer::Invalidate()
{
    impl_->drawnValid_ = false;
}

long long Renderer::FramesDrawn() const { return impl_->framesDrawn_; }
long long Renderer::FramesPresented() const { return impl_->framesPresented_; }

Picture Renderer::ReadPixels() const { return impl_->Read(); }

bool Renderer::SavePng(const std::filesystem::path& file, std::string* error) const
{
    Picture p = ReadPixels();
    if (p.rgba.empty()) {
        if (error) *error = "nothing was drawn";
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(p.rgba.data(), p.width, p.height, 32, p.width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        if (error) *error = SDL_GetError();
        return false;
    }
    bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    if (!ok && error) *error = IMG_GetError();
    SDL_FreeSurface(s);
    return ok;
}

size_t Renderer::CachedTextureCount() const { return impl_->sprites.size() + impl_->texts.size(); }

}  // namespace engine::render
