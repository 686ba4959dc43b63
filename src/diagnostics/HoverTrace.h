#pragma once

#include "diagnostics/TraceLine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

struct DiagnosticsSwitches;
class TraceFile;
template <class State> class TraceQueue;

namespace platform {
class Clock;
class DispatchQueues;
class Paths;
class SystemLog;
} // namespace platform

// A developer's stream of the strip's interactive behaviour: one JSON line per event in
// "hover-trace.jsonl", stamped "t" with the media clock in milliseconds (one decimal), then "kind", then the
// kind's members in a fixed order. The hover-trace switch turns every kind on; the label-probe switch turns
// on only "action", "relayout" and "width". With both off nothing is built, no
// queue exists and no file is touched. Emitters build the line on the caller's (main) thread; the file work
// runs on the trace's serial queue.
class HoverTrace {
public:
    static constexpr double kSpanThresholdMs = 1.0;
    static constexpr double kStallThresholdMs = 12.0;
    static constexpr double kLandingDeltaThreshold = 0.5;

    HoverTrace(const DiagnosticsSwitches& switches, const platform::Paths& paths, platform::Clock& clock,
               platform::DispatchQueues& queues, platform::SystemLog& log);
    ~HoverTrace();
    HoverTrace(const HoverTrace&) = delete;
    HoverTrace& operator=(const HoverTrace&) = delete;

    bool isEnabled() const { return enabled_; }
    bool isLabelTraceEnabled() const { return labelEnabled_; }

    // For components that build their own lines: a line stamped now with "t" and "kind", and the hand-over
    // to the writer (which checks no switch; callers do).
    TraceLine startLine(std::string_view kind) const;
    void enqueue(const TraceLine& line);

    // Label kinds (on with either switch).
    void action(std::string_view what, std::string_view phase);
    void relayout(double measureSeconds, double width, bool changed, bool animated, std::string_view timing);
    void width(std::string_view who, double w);

    // Hover kinds.
    void recordFramesSkipped();
    // Written only when at least 1 ms has passed since `startMediaTime`.
    void span(std::string_view name, double startMediaTime);
    // Written only when the main loop is at least 12 ms late. With the main thread's schedule over the
    // stall, a "stallSchedule" line of our own follows it, saying how long of it the thread waited for a CPU
    // ("runqMs") and ran on one ("cpuMs"): the rest of the lateness is the program's own (its work and its
    // waits). The "stall" line itself carries the lateness alone.
    struct StallSchedule {
        double waitingForCpuMs = 0;
        double onCpuMs = 0;
    };
    void stall(double lateMs, const std::optional<StallSchedule>& schedule = std::nullopt);
    void hover(std::string_view chip, bool in);
    void present(std::string_view chip, bool cold, double seconds);
    void barArrowCursor(std::string_view surface, std::string_view decision);
    void pointer(double x, const std::optional<std::string>& chip);
    void liveOrder(const std::vector<std::string>& ids);
    // `changed` is evaluated only when the line is built.
    void stripInput(std::string_view name, std::string_view surface, const std::function<bool()>& changed);
    void stripBody(std::int64_t items, std::string_view surface);
    void orderSync(std::int64_t n, const std::optional<std::string>& carried, bool has);
    void d2s(platform::Point pointer, const platform::Rect& strip, bool enter, bool out,
             std::string_view mode, bool conv);
    void d2sStage(std::string_view bid, const std::optional<std::string>& target, bool after);
    void blockReorder(const std::optional<std::string>& target, bool after, std::string_view why);
    // Without a pointer position "x" and "y" are -1.0.
    void d2m(std::string_view bid, const std::optional<platform::Point>& pointer,
             const std::optional<platform::Rect>& zone, bool fallback, std::string_view mode, bool snap,
             bool run, bool inZone, bool released, std::string_view stop);
    void snapshot(double ms, double w, double h, bool ok);
    void landingAnchor(std::string_view owner, const std::optional<platform::Rect>& rect);
    void landing(platform::Point from, const std::optional<platform::Point>& to, std::string_view src);
    void landingPublish();
    // "shift" is the distance between `to` and `previous`.
    void landingRetarget(platform::Point from, platform::Point to, platform::Point previous);
    // Written only when the offset is longer than 0.5 points.
    void landingDelta(double dx, double dy);
    void handoff(std::string_view what, double ms);
    void dragStart(double ms, double carrierMs, bool created, bool prepared);
    void carrierRep(const std::optional<std::string>& rep, const std::optional<std::string>& hidden);
    void gap(std::string_view why, double alpha, platform::Point position);
    void extswap(const platform::Rect& source, const std::optional<platform::Rect>& icon,
                 platform::Point pointer, const platform::Rect& target, std::int64_t valid);
    void extdrop(std::string_view phase, double x, bool isApp, std::string_view target,
                 std::string_view fileTarget, std::string_view op, const std::optional<std::int64_t>& ghost,
                 const std::optional<double>& frozen, double rectX, double rectW);

private:
    bool enabled_;
    bool labelEnabled_;
    platform::Clock& clock_;
    std::unique_ptr<TraceQueue<TraceFile>> queue_;
};

} // namespace wrenfold
