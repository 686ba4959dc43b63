#pragma once

namespace wrenfold::platform {
class Environment;
}

namespace wrenfold {

// The switches that shape the tracker's work, read once when it is built.
struct AppTrackerSwitches {
    bool eventAXAsyncEnabled = true;      // VUZE_EVENT_AX_ASYNC: event reads run in the background
    bool reconcileSkipEnabled = true;     // VUZE_RECONCILE_SKIP: the periodic pass skips unchanged apps
    bool scanGateEnabled = true;          // VUZE_SCAN_GATE: the scan skips unchanged apps without windows
    bool frontmostCacheEnabled = true;    // VUZE_FRONTMOST_CACHE: reuse the last frontmost read
    bool absentSeatReleaseEnabled = true; // VUZE_ABSENT_SEAT_RELEASE: release seats proven absent
    bool elementCacheEnabled = true;      // VUZE_AX_ELEMENT_CACHE: keep window elements between reads

    static AppTrackerSwitches fromEnvironment(const platform::Environment& environment);

    bool operator==(const AppTrackerSwitches&) const = default;
};

} // namespace wrenfold
