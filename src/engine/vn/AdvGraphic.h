#pragma once
// The pictures of a scenario: layers made from the layer settings, grouped
// by kind (backgrounds, characters, sprites), each holding graphic objects
// named by their label.
//
//   auto* tove = graphics->CharacterManager().FindObject("Tove");
//   if (tove) tove->FadeIn(0.3f);
//
// A layer is a scene object under the manager's root, named after its
// setting, with the setting's render layer; higher orders lie nearer the
// camera (z = -order). A graphic object is a scene object under its layer,
// named by its label, showing one file: a texture as a SpriteRenderer on a
// child "Sprite", an object template as an instance under it. Its colour
// effect (a multiply colour whose alpha the fades drive) goes to that sprite
// and to every component of its tree that implements IAdvGraphicObjectCustom.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/vn/AdvAssetFile.h"
#include "engine/vn/AdvScenarioData.h"

namespace engine::render {
class SpriteRenderer;
}

namespace engine::vn {

class AdvCommand;
class AdvGraphicLayer;

// What a graphic object shows.
struct AdvGraphicInfo {
    std::string label;
    std::string pattern;
    std::string path;
    AdvAssetFileType fileType = AdvAssetFileType::Texture;
};

struct AdvColorEffect {
    Color multiply = Color::White();
};

// Hooks of components inside a graphic object (a character made of several
// sprites passes the colour on to all of them, for example).
class IAdvGraphicObjectCustom {
public:
    virtual ~IAdvGraphicObjectCustom() = default;
    // The object changed what it shows.
    virtual void ChangeResourceOnDrawSub(const AdvGraphicInfo& graphic) = 0;
    // The object's colour effect changed.
    virtual void OnEffectColorsChange(const AdvColorEffect& effect) = 0;
    // A command acted on the object.
    virtual void SetCommandArg(const AdvCommand& command) = 0;
};

class AdvGraphicObject : public Component {
public:
    const std::string& Label() const { return label_; }
    AdvGraphicLayer* Layer() const { return layer_.Get(); }
    const AdvGraphicInfo& Graphic() const { return graphic_; }

    // Shows the file (loaded): replaces what the object showed before.
    void SetResource(const AdvGraphicInfo& graphic, const AdvAssetFile& file);
    // The sprite of a texture; nullptr for an object template.
    render::SpriteRenderer* Sprite() const;
    // The instance of an object template; nullptr for a texture.
    SceneObject* Instance() const { return instance_.Get(); }

    /* FADES (scaled time; 0 seconds or less: at once) */
    void FadeIn(float seconds);
    // Fades out; with destroy the object is destroyed at the end.
    void FadeOut(float seconds, bool destroy);
    bool IsFading() const { return fadeTime_ > 0; }
    float Alpha() const { return effect_.multiply.a; }

    const AdvColorEffect& ColorEffect() const { return effect_; }
    void SetColorEffect(const AdvColorEffect& effect);
    // Tells the custom hooks that a command acted on the object.
    void NotifyCommand(const AdvCommand& command);

protected:
    void Update() override;

private:
    friend class AdvGraphicLayer;
    std::vector<IAdvGraphicObjectCustom*> Customs() const;
    void ApplyEffect();

    std::string label_;
    Ref<AdvGraphicLayer> layer_;
    AdvGraphicInfo graphic_;
    Ref<SceneObject> spriteObject_;
    Ref<SceneObject> instance_;
    AdvColorEffect effect_;
    float fadeFrom_ = 1;
    float fadeTo_ = 1;
    float fadeTime_ = 0;
    float fadeElapsed_ = 0;
    bool destroyAfterFade_ = false;
};

class AdvGraphicLayer : public Component {
public:
    const AdvLayerSetting& Setting() const { return setting_; }
    const std::string& Name() const { return setting_.name; }
    int RenderLayer() const { return setting_.renderLayer; }

    // The object of the label; nullptr when the layer has none.
    AdvGraphicObject* FindObject(std::string_view label) const;
    // The object of the label, made when missing.
    AdvGraphicObject* GetOrCreateObject(const std::string& label);
    std::vector<AdvGraphicObject*> Objects() const;
    // Destroys every object of the layer.
    void Clear();

private:
    friend class AdvGraphicManager;
    AdvLayerSetting setting_;
};

// The layers of one kind.
class AdvGraphicGroup {
public:
    explicit AdvGraphicGroup(AdvLayerType type) : type_(type) {}
    AdvLayerType Type() const { return type_; }
    // The first object of the label over the group's layers; nullptr when none.
    AdvGraphicObject* FindObject(std::string_view label) const;
    AdvGraphicLayer* FindLayer(std::string_view name) const;
    // The first layer of the group; nullptr when it has none.
    AdvGraphicLayer* DefaultLayer() const;
    std::vector<AdvGraphicLayer*> Layers() const;

private:
    friend class AdvGraphicManager;
    AdvLayerType type_;
    std::vector<Ref<AdvGraphicLayer>> layers_;
};

class AdvGraphicManager : public Component {
public:
    AdvGraphicManager();

    // Where the layers go; the manager's own object when not set.
    Ref<SceneObject> root;

    // Destroys the layers and makes them anew from the settings.
    void Remake(const std::vector<AdvLayerSetting>& layerSettings);
    AdvGraphicGroup& CharacterManager() { return characters_; }
    AdvGraphicGroup& BgManager() { return bgs_; }
    AdvGraphicGroup& SpriteManager() { return sprites_; }
    const AdvGraphicGroup& CharacterManager() const { return characters_; }
    AdvGraphicGroup& Group(AdvLayerType type);
    // Destroys every object of every layer (the layers stay).
    void Clear();

private:
    SceneObject* Root() const;

    std::vector<Ref<SceneObject>> layerObjects_;
    AdvGraphicGroup bgs_{AdvLayerType::Bg};
    AdvGraphicGroup characters_{AdvLayerType::Character};
    AdvGraphicGroup sprites_{AdvLayerType::Sprite};
};

// Gives the object and all its descendants the render layer.
void SetLayerRecursive(SceneObject* object, int renderLayer);

}  // namespace engine::vn
