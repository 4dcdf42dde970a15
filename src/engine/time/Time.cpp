/*
 * Advances the frame times by one delta per frame and reads the steady clock for real time.
 */
#include "engine/time/Time.h"

#include <chrono>

namespace engine {

void Time::BeginFrame(double delta, double realtime)
{
    if (delta < 0) delta = 0;
    deltaTime_ = delta;
    scaledTime_ += delta * timeScale_;
    // Recounted from the total, so no remainder is carried; the small addition saves a step that
    // rounding left just short.
    fixedSteps_ = static_cast<int64_t>(scaledTime_ / kFixedDeltaTime + 1e-9);
    unscaledTime_ += delta;
    realtime_ = realtime;
    ++frameCount_;
}

namespace {
int64_t SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

SystemClock::SystemClock() : startNs_(SteadyNs()) {}

double SystemClock::Now() const { return static_cast<double>(SteadyNs() - startNs_) * 1e-9; }

}  // namespace engine
