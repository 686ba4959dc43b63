#pragma once

namespace wrenfold::platform {
class Environment;
}

namespace wrenfold {

// The switches that shape the executor's work, read once when the runtime builds it.
struct ActionExecutionSwitches {
    bool fastWindowHandleEnabled = true; // VUZE_FAST_WINDOW_HANDLE: look the element up by window number
    bool axElementCacheEnabled = true;   // VUZE_AX_ELEMENT_CACHE: use the tracker's element cache
    bool chipProbeEnabled = false;       // VUZE_CHIP_PROBE: the minimize probe and result lines
    bool minimizeAppFallbackEnabled =
        false; // VUZE_MINIMIZE_APP_FALLBACK: hide the app when no element is found

    static ActionExecutionSwitches fromEnvironment(const platform::Environment& environment);

    bool operator==(const ActionExecutionSwitches&) const = default;
};

} // namespace wrenfold
