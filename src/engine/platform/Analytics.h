#pragma once
// The engine's usage-statistics switches. Nothing is ever sent anywhere; the
// switches exist so the application can turn them off as it starts.

namespace engine {

struct Analytics {
    static inline bool enabled = true;                // usage analytics
    static inline bool deviceStatsEnabled = true;     // device statistics
    static inline bool limitUserTracking = false;     // limit on user tracking
    static inline bool initializeOnStartup = true;    // analytics initialisation at start-up
    static inline bool performanceReporting = true;   // performance reporting
};

}  // namespace engine
