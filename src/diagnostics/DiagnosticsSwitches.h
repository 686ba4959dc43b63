#pragma once

namespace wrenfold::platform {
class Environment;
}

namespace wrenfold {

// The switches of the diagnostic traces, read once when their owner builds them.
struct DiagnosticsSwitches {
    bool clickTraceEnabled = false; // VUZE_CLICK_TRACE: the click-latency trace
    bool hoverTraceEnabled = false; // VUZE_HOVER_TRACE: every kind of the hover trace
    bool labelProbeEnabled = false; // VUZE_LABEL_PROBE: only the hover trace's label kinds

    static DiagnosticsSwitches fromEnvironment(const platform::Environment& environment);

    bool operator==(const DiagnosticsSwitches&) const = default;
};

} // namespace wrenfold
