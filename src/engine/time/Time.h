#pragma once
// Frame time. The frame loop owns it and hands it the delta of each frame;
// no game code reads a clock of its own.
//
// Three kinds of time:
//   scaled    advances by delta × time scale (game time; 0 while paused by scale)
//   unscaled  advances by delta whatever the scale
//   realtime  seconds since start from the loop's clock (the manual clock in
//             tests and headless runs, the system clock in a window)

#include <cstdint>

namespace engine {

class Time {
public:
    /* READING (all in seconds) */
    double DeltaTime() const { return deltaTime_ * timeScale_; }
    double UnscaledDeltaTime() const { return deltaTime_; }
    double TimeSinceStart() const { return scaledTime_; }
    double UnscaledTimeSinceStart() const { return unscaledTime_; }
    double RealtimeSinceStartup() const { return realtime_; }
    int64_t FrameCount() const { return frameCount_; }

    /* FIXED STEPS (the physics step): steps of FixedDeltaTime of scaled time,
       counted as the scaled time reaches them; a frame may hold none or several */
    static constexpr double kFixedDeltaTime = 0.02;
    double FixedDeltaTime() const { return kFixedDeltaTime; }
    // Fixed steps since start; grows in the frames that reach one.
    int64_t FixedStepCount() const { return fixedSteps_; }

    /* TIME SCALE */
    double TimeScale() const { return timeScale_; }
    // Negative scales are taken as 0.
    void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }

    /* FRAME LOOP ONLY */
    // Starts a new frame of `delta` seconds whose real time is `realtime`.
    void BeginFrame(double delta, double realtime);

private:
    double deltaTime_ = 0;
    double timeScale_ = 1;
    double scaledTime_ = 0;
    double unscaledTime_ = 0;
    double realtime_ = 0;
    int64_t frameCount_ = 0;
    int64_t fixedSteps_ = 0;
};

// A source of real time since start.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

// Real time that moves only when told to: tests and headless runs.
class ManualClock : public Clock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }
    void Set(double seconds) { now_ = seconds; }

private:
    double now_ = 0;
};

// The machine's monotonic clock, counted from construction.
class SystemClock : public Clock {
public:
    SystemClock();
    double Now() const override;

private:
    int64_t startNs_;
};

}  // namespace engine
