#pragma once

namespace wrenfold::platform {
class Environment;
}

namespace wrenfold {

// The switches that shape the runtime's work, read once when it is built.
struct RuntimeSwitches {
    bool titleSettleEnabled = true;             // VUZE_TITLE_SETTLE: hold a changing title until it settles
    bool launchTraceEnabled = false;            // VUZE_LAUNCH_TRACE: the launch trace lines
    bool chipProbeEnabled = false;              // VUZE_CHIP_PROBE: the chip probe lines
    bool handoffActiveGraceEnabled = true;      // VUZE_HANDOFF_ACTIVE_GRACE
    bool minimizeSettleGateEnabled = true;      // VUZE_MINIMIZE_SETTLE_GATE
    bool handoffActivePredictionEnabled = true; // VUZE_HANDOFF_ACTIVE_PREDICTION
    bool displayTraceEnabled = false;           // VUZE_DISPLAY_TRACE: the display trace lines

    static RuntimeSwitches fromEnvironment(const platform::Environment& environment);

    bool operator==(const RuntimeSwitches&) const = default;
};

} // namespace wrenfold
