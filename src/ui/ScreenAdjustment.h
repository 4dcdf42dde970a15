#pragma once
// ScreenAdjustment and ApplyScreenAdjustment: a screen that draws heavy 3D
// carries an ApplyScreenAdjustment with the render scale it wants. While any
// of them exists, the render scale is the lowest one they ask for (never above
// the recorded default once one has gone away) and the frame rate is fixed at
// 60 without vertical sync; when the last goes away, the recorded defaults
// come back.
//
// The ScreenAdjustment component (one, on the persistent scene) records the
// defaults when it starts. Should a registration come first, the defaults are
// recorded then, from the settings as they are, so that they are never the
// zeros of an empty record; and a start while registrations are in force
// does not record the adjusted values as defaults.
//
// The set and the counter live for the whole run (Reset: tests only).

#include <vector>

#include "engine/core/Component.h"

class ApplyScreenAdjustment;

class ScreenAdjustment : public engine::Component {
public:
    static constexpr int vSyncCount = 0;
    static constexpr int targetFrameRate = 60;

    /* THE REGISTRY (all static) */
    // Registers c; render scale = the lowest of all registered scales (c's included).
    static void Add(ApplyScreenAdjustment* c);
    // Takes c out; render scale = the lowest of the default and the remaining
    // scales. A component that is not registered changes nothing.
    static void Remove(ApplyScreenAdjustment* c);
    static int GetCounter() { return counter; }
    // Not 0: vertical sync 0 and 60 frames a second; 0: the recorded defaults.
    // Values below 0 count as 0.
    static void SetCounter(int value);
    static float GetMinRenderScale(const std::vector<ApplyScreenAdjustment*>& set, float renderScale);
    static void SetRenderScale(float scale);
    static const std::vector<ApplyScreenAdjustment*>& Registered() { return applyScreenAdjustments; }

    /* RECORDED DEFAULTS */
    static float DefaultRenderScale() { return defaultRenderScale; }
    static int DefaultVSyncCount() { return defaultVSyncCount; }
    static int DefaultTargetFrameRate() { return defaultTargetFrameRate; }
    static bool DefaultsRecorded() { return defaultsRecorded; }

    // Forgets the registrations, the counter and the defaults.
    static void Reset();

protected:
    void Start() override;

private:
    static void RecordDefaults();

    static inline int defaultTargetFrameRate = 0;
    static inline int defaultVSyncCount = 0;
    static inline float defaultRenderScale = 0;
    static inline bool defaultsRecorded = false;
    static inline std::vector<ApplyScreenAdjustment*> applyScreenAdjustments;
    static inline int counter = 0;
};

class ApplyScreenAdjustment : public engine::Component {
public:
    float RenderScale() const { return renderScale; }
    void SetRenderScale(float value) { renderScale = value; }

protected:
    void Start() override { ScreenAdjustment::Add(this); }
    void OnDestroy() override { ScreenAdjustment::Remove(this); }

private:
    float renderScale = 1;
};
