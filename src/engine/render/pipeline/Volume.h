#pragma once
// Volumes: settings of the image effects, set by scene components and read
// by render passes from the volume stack.
//
// A volume component type lists typed parameters; each parameter has a
// value and an override flag. A Volume (a component of a scene object)
// holds a profile: components whose overridden parameters apply. The stack
// holds one component per type: its defaults, then, volume by volume in
// priority order (lower first), every overridden parameter of every active
// global volume's component of that type.
//
//   struct Fade : engine::render::VolumeComponentOf<Fade> {
//       engine::render::FloatParameter strength{1};
//       std::vector<engine::render::VolumeParameterBase*> Parameters() override { return {&strength}; }
//   };
//   volume->Add<Fade>()->strength.Override(0.5f);
//   engine::render::VolumeManager::Update();
//   float s = engine::render::VolumeManager::Stack().GetComponent<Fade>()->strength.value;   // 0.5

#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::render {

class VolumeParameterBase {
public:
    virtual ~VolumeParameterBase() = default;
    bool overrideState = false;
    // Takes the other's value (same type).
    virtual void CopyValue(const VolumeParameterBase& other) = 0;
};

template <typename T>
class VolumeParameter : public VolumeParameterBase {
public:
    VolumeParameter() = default;
    explicit VolumeParameter(T v, bool overridden = false) : value(v) { overrideState = overridden; }
    T value{};
    void Override(T v)
    {
        value = v;
        overrideState = true;
    }
    void CopyValue(const VolumeParameterBase& other) override
    {
        value = static_cast<const VolumeParameter<T>&>(other).value;
    }
};
using FloatParameter = VolumeParameter<float>;
using IntParameter = VolumeParameter<int>;
using ColorParameter = VolumeParameter<Color>;

class VolumeComponent {
public:
    virtual ~VolumeComponent() = default;
    virtual bool IsActive() const { return true; }
    virtual bool IsTileCompatible() const { return false; }
    // The parameters in declaration order.
    virtual std::vector<VolumeParameterBase*> Parameters() = 0;
    // A component of the same type with its defaults.
    virtual std::unique_ptr<VolumeComponent> MakeDefault() const = 0;
};

// The base a volume component type derives from (it must be default-constructible).
template <typename Derived>
class VolumeComponentOf : public VolumeComponent {
public:
    std::unique_ptr<VolumeComponent> MakeDefault() const override { return std::make_unique<Derived>(); }
};

class Volume : public Component {
public:
    Volume() = default;
    Volume(const Volume&) = delete;  // its profile is owned
    Volume& operator=(const Volume&) = delete;

    bool isGlobal = true;  // only global volumes take part (no shapes)
    float priority = 0;

    template <typename T>
    T* Add()
    {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        profile.push_back(std::move(c));
        return raw;
    }
    template <typename T>
    T* Get() const
    {
        for (const auto& c : profile)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    std::vector<std::unique_ptr<VolumeComponent>> profile;
};

class VolumeStack {
public:
    // The stack's component of the type; nullptr when no volume has one.
    template <typename T>
    T* GetComponent() const
    {
        auto it = components_.find(typeid(T));
        return it == components_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    void Clear() { components_.clear(); }

private:
    friend class VolumeManager;
    std::map<std::type_index, std::unique_ptr<VolumeComponent>> components_;
};

class VolumeManager {
public:
    static VolumeStack& Stack();
    // Rebuilds the stack from the enabled volumes of the loaded scenes.
    static void Update();
};

}  // namespace engine::render
