/*
 * Keeps the pictures of a scenario in a tree of scene objects: the manager builds one child object
 * per layer setting and files each layer under a background, character or sprite group, and a
 * layer holds graphic objects found by label. A graphic object shows either an instantiated object
 * or a plain texture from a loaded file. Its colour effect is the one state behind fades and
 * tints, and changes to it are pushed to the sprite and to custom components below the object.
 * Layers must be remade from the settings before a group has anything to find.
 */
#include "engine/vn/AdvGraphic.h"

#include <algorithm>

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::vn {

/* GRAPHIC OBJECTS */

void AdvGraphicObject::SetResource(const AdvGraphicInfo& graphic, const AdvAssetFile& file)
{
    // The same path with its picture still alive only refreshes the info, so nothing is rebuilt
    // and the custom components are not told. If the earlier attempt left no picture, the same
    // path is tried again.
    if (graphic.path == graphic_.path && (spriteObject_ || instance_)) {
        graphic_ = graphic;
        return;
    }
    // The two kinds of picture end differently: the sprite child is destroyed, while an instance
    // goes back through ObjectTemplates.
    if (auto* s = spriteObject_.Get()) Destroy(s);
    if (auto* i = instance_.Get()) assets::ObjectTemplates::ReleaseInstance(i);
    spriteObject_.Reset();
    instance_.Reset();
    graphic_ = graphic;
    int renderLayer = Owner()->Layer();
    if (auto object = file.Object()) {
        if (auto* made = object->Instantiate(*Owner())) {
            instance_ = Ref<SceneObject>(made);
            SetLayerRecursive(made, renderLayer);
        }
    } else if (auto texture = file.Texture()) {
        auto* child = Owner()->CreateChild("Sprite");
        auto* sprite = child->AddComponent<render::SpriteRenderer>();
        sprite->sprite = texture;
        sprite->pixelsPerUnit = 1;
        child->SetLayer(renderLayer);
        spriteObject_ = Ref<SceneObject>(child);
    } else {
        Log::Warning("scenario graphic {}: {} holds no picture", label_, graphic.path);
    }
    // Runs after the new picture exists, so custom components inside it are found too. The effect
    // is then applied again because a new renderer does not yet carry the current colour, such as
    // the alpha of a fade under way.
    for (auto* c : Customs()) c->ChangeResourceOnDrawSub(graphic_);
    ApplyEffect();
}

render::SpriteRenderer* AdvGraphicObject::Sprite() const
{
    auto* s = spriteObject_.Get();
    return s ? s->GetComponent<render::SpriteRenderer>() : nullptr;
}

void AdvGraphicObject::FadeIn(float seconds)
{
    // Cancels the destruction a running fade-out may have asked for, so an object called back in
    // time survives.
    destroyAfterFade_ = false;
    if (seconds <= 0) {
        fadeTime_ = 0;
        effect_.multiply.a = 1;
        ApplyEffect();
        return;
    }
    // Turning round in mid-fade continues from the present alpha, avoiding a jump; otherwise the
    // fade starts from fully transparent.
    fadeFrom_ = IsFading() ? effect_.multiply.a : 0;
    fadeTo_ = 1;
    fadeTime_ = seconds;
    fadeElapsed_ = 0;
    effect_.multiply.a = fadeFrom_;
    ApplyEffect();
}

void AdvGraphicObject::FadeOut(float seconds, bool destroy)
{
    destroyAfterFade_ = destroy;
    if (seconds <= 0) {
        fadeTime_ = 0;
        effect_.multiply.a = 0;
        ApplyEffect();
        if (destroy) Destroy(Owner());
        return;
    }
    // Starts from whatever alpha is shown. From 0.5 over 2 seconds, Update reaches 0.375 after
    // half a second.
    fadeFrom_ = effect_.multiply.a;
    fadeTo_ = 0;
    fadeTime_ = seconds;
    fadeElapsed_ = 0;
}

void AdvGraphicObject::Update()
{
    if (fadeTime_ <= 0) return;
    Engine* engine = Engine::Current();
    fadeElapsed_ += engine ? static_cast<float>(engine->GetTime().DeltaTime()) : 0.0f;
    // The clamp makes a long frame land exactly on the target alpha instead of passing it.
    float t = std::clamp(fadeElapsed_ / fadeTime_, 0.0f, 1.0f);
    effect_.multiply.a = fadeFrom_ + (fadeTo_ - fadeFrom_) * t;
    ApplyEffect();
    if (t >= 1) {
        fadeTime_ = 0;
        if (destroyAfterFade_) Destroy(Owner());
    }
}

void AdvGraphicObject::SetColorEffect(const AdvColorEffect& effect)
{
    // Replaces the whole effect, alpha included; while a fade runs, the next Update writes its own
    // alpha over this one.
    effect_ = effect;
    ApplyEffect();
}

void AdvGraphicObject::NotifyCommand(const AdvCommand& command)
{
    for (auto* c : Customs()) c->SetCommandArg(command);
}

std::vector<IAdvGraphicObjectCustom*> AdvGraphicObject::Customs() const
{
    // Searched afresh on each call, since changing the resource changes the children.
    std::vector<IAdvGraphicObjectCustom*> out;
    for (auto* c : Owner()->GetComponentsInChildren<Component>(true))
        if (auto* custom = dynamic_cast<IAdvGraphicObjectCustom*>(c)) out.push_back(custom);
    return out;
}

void AdvGraphicObject::ApplyEffect()
{
    if (auto* s = Sprite()) s->color = effect_.multiply;
    for (auto* c : Customs()) c->OnEffectColorsChange(effect_);
}

/* LAYERS */

AdvGraphicObject* AdvGraphicLayer::FindObject(std::string_view label) const
{
    for (auto* o : Objects())
        if (o->Label() == label) return o;
    return nullptr;
}

AdvGraphicObject* AdvGraphicLayer::GetOrCreateObject(const std::string& label)
{
    if (auto* existing = FindObject(label)) return existing;
    auto* child = Owner()->CreateChild(label);
    child->SetLayer(setting_.renderLayer);
    auto* object = child->AddComponent<AdvGraphicObject>();
    object->label_ = label;
    object->layer_ = Ref<AdvGraphicLayer>(this);
    return object;
}

std::vector<AdvGraphicObject*> AdvGraphicLayer::Objects() const
{
    std::vector<AdvGraphicObject*> out;
    for (const auto& child : Owner()->Children()) {
        // An object already marked for destruction is skipped, so its label can be given to a new
        // object straight away.
        if (child->IsDestroying()) continue;
        if (auto* o = child->GetComponent<AdvGraphicObject>()) out.push_back(o);
    }
    return out;
}

void AdvGraphicLayer::Clear()
{
    for (auto* o : Objects()) Destroy(o->Owner());
}

/* GROUPS */

AdvGraphicObject* AdvGraphicGroup::FindObject(std::string_view label) const
{
    for (auto* layer : Layers())
        if (auto* o = layer->FindObject(label)) return o;
    return nullptr;
}

AdvGraphicLayer* AdvGraphicGroup::FindLayer(std::string_view name) const
{
    for (auto* layer : Layers())
        if (layer->Name() == name) return layer;
    return nullptr;
}

AdvGraphicLayer* AdvGraphicGroup::DefaultLayer() const
{
    auto layers = Layers();
    return layers.empty() ? nullptr : layers.front();
}

std::vector<AdvGraphicLayer*> AdvGraphicGroup::Layers() const
{
    std::vector<AdvGraphicLayer*> out;
    for (const auto& l : layers_)
        if (auto* layer = l.Get(); layer && !layer->IsDestroying()) out.push_back(layer);
    return out;
}

/* THE MANAGER */

AdvGraphicManager::AdvGraphicManager() = default;

SceneObject* AdvGraphicManager::Root() const { return root ? root.Get() : Owner(); }

void AdvGraphicManager::Remake(const std::vector<AdvLayerSetting>& layerSettings)
{
    for (auto& o : layerObjects_)
        if (auto* obj = o.Get()) Destroy(obj);
    // The groups refer to the same layers as this list, so both are emptied before the new ones
    // are added.
    layerObjects_.clear();
    for (auto* g : {&bgs_, &characters_, &sprites_}) g->layers_.clear();
    for (const auto& setting : layerSettings) {
        auto* object = Root()->CreateChild(setting.name);
        object->SetLayer(setting.renderLayer);
        // A higher order gives a lower z: order 3 sits at z -3.
        object->GetTransform().localPosition = {0, 0, -static_cast<float>(setting.order)};
        auto* layer = object->AddComponent<AdvGraphicLayer>();
        layer->setting_ = setting;
        layerObjects_.emplace_back(object);
        Group(setting.type).layers_.emplace_back(layer);
    }
}

AdvGraphicGroup& AdvGraphicManager::Group(AdvLayerType type)
{
    switch (type) {
    case AdvLayerType::Bg:
        return bgs_;
    case AdvLayerType::Sprite:
        return sprites_;
    case AdvLayerType::Character:
        break;
    }
    return characters_;
}

void AdvGraphicManager::Clear()
{
    // Empties the layers but keeps them, so the next scenario can use them without a Remake.
    for (auto* g : {&bgs_, &characters_, &sprites_})
        for (auto* layer : g->Layers()) layer->Clear();
}

void SetLayerRecursive(SceneObject* object, int renderLayer)
{
    if (!object) return;
    object->SetLayer(renderLayer);
    for (const auto& child : object->Children()) SetLayerRecursive(child.get(), renderLayer);
}

}  // namespace engine::vn
