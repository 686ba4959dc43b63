#include "diagnostics/HoverTrace.h"

#include "diagnostics/DiagnosticsSwitches.h"
#include "diagnostics/LogsFolder.h"
#include "diagnostics/TraceFile.h"
#include "diagnostics/TraceQueue.h"
#include "platform/BundleIdentifiers.h"
#include "platform/Clock.h"

#include <cmath>

namespace wrenfold {

namespace {
// Virtual and media clocks subtract to values a hair under a whole millisecond; thresholds allow for it.
constexpr double kThresholdNoise = 1e-6;
} // namespace

HoverTrace::HoverTrace(const DiagnosticsSwitches& switches, const platform::Paths& paths,
                       platform::Clock& clock, platform::DispatchQueues& queues, platform::SystemLog& log)
    : enabled_(switches.hoverTraceEnabled), labelEnabled_(enabled_ || switches.labelProbeEnabled),
      clock_(clock), queue_(std::make_unique<TraceQueue<TraceFile>>(
                         queues, std::string(platform::kBundleIdentifier) + ".hovertrace",
                         [folder = logsFolder(paths), &log] {
                             return std::make_shared<TraceFile>(folder, "hover-trace.jsonl", log);
                         })) {}

HoverTrace::~HoverTrace() = default;

TraceLine HoverTrace::startLine(std::string_view kind) const {
    TraceLine line;
    line.millisecondsFromSeconds("t", clock_.mediaTime()).text("kind", kind);
    return line;
}

void HoverTrace::enqueue(const TraceLine& line) {
    queue_->run([text = line.finish()](TraceFile& file) { file.append(text); });
}

void HoverTrace::action(std::string_view what, std::string_view phase) {
    if (!labelEnabled_)
        return;
    enqueue(startLine("action").text("what", what).text("phase", phase));
}

void HoverTrace::relayout(double measureSeconds, double width, bool changed, bool animated,
                          std::string_view timing) {
    if (!labelEnabled_)
        return;
    enqueue(startLine("relayout")
                .millisecondsFromSeconds("measureMs", measureSeconds)
                .tenths("width", width)
                .boolean("changed", changed)
                .boolean("animated", animated)
                .text("timing", timing));
}

void HoverTrace::width(std::string_view who, double w) {
    if (!labelEnabled_)
        return;
    enqueue(startLine("width").text("who", who).tenths("w", w));
}

void HoverTrace::recordFramesSkipped() {
    if (!enabled_)
        return;
    enqueue(startLine("framesSkipped"));
}

void HoverTrace::span(std::string_view name, double startMediaTime) {
    if (!enabled_)
        return;
    const double ms = (clock_.mediaTime() - startMediaTime) * 1000.0;
    if (ms < kSpanThresholdMs - kThresholdNoise)
        return;
    enqueue(startLine("span").text("name", name).tenths("ms", ms));
}

void HoverTrace::stall(double lateMs, const std::optional<StallSchedule>& schedule) {
    if (!enabled_ || lateMs < kStallThresholdMs - kThresholdNoise)
        return;
    enqueue(startLine("stall").tenths("lateMs", lateMs));
    if (schedule) {
        enqueue(startLine("stallSchedule")
                    .tenths("lateMs", lateMs)
                    .tenths("runqMs", schedule->waitingForCpuMs)
                    .tenths("cpuMs", schedule->onCpuMs));
    }
}

void HoverTrace::hover(std::string_view chip, bool in) {
    if (!enabled_)
        return;
    enqueue(startLine("hover").text("chip", chip).boolean("in", in));
}

void HoverTrace::present(std::string_view chip, bool cold, double seconds) {
    if (!enabled_)
        return;
    enqueue(
        startLine("present").text("chip", chip).boolean("cold", cold).millisecondsFromSeconds("ms", seconds));
}

void HoverTrace::barArrowCursor(std::string_view surface, std::string_view decision) {
    if (!enabled_)
        return;
    enqueue(startLine("barArrowCursor").text("surface", surface).text("decision", decision));
}

void HoverTrace::pointer(double x, const std::optional<std::string>& chip) {
    if (!enabled_)
        return;
    enqueue(startLine("pointer").tenths("x", x).textOrNull("chip", chip));
}

void HoverTrace::liveOrder(const std::vector<std::string>& ids) {
    if (!enabled_)
        return;
    enqueue(startLine("liveOrder").texts("ids", ids));
}

void HoverTrace::stripInput(std::string_view name, std::string_view surface,
                            const std::function<bool()>& changed) {
    if (!enabled_)
        return;
    enqueue(
        startLine("stripInput").text("name", name).text("surface", surface).boolean("changed", changed()));
}

void HoverTrace::stripBody(std::int64_t items, std::string_view surface) {
    if (!enabled_)
        return;
    enqueue(startLine("stripBody").integer("items", items).text("surface", surface));
}

void HoverTrace::orderSync(std::int64_t n, const std::optional<std::string>& carried, bool has) {
    if (!enabled_)
        return;
    enqueue(startLine("orderSync").integer("n", n).textOrNull("carried", carried).boolean("has", has));
}

void HoverTrace::d2s(platform::Point pointer, const platform::Rect& strip, bool enter, bool out,
                     std::string_view mode, bool conv) {
    if (!enabled_)
        return;
    const platform::Rect r = strip.standardized();
    enqueue(startLine("d2s")
                .tenths("x", pointer.x)
                .tenths("y", pointer.y)
                .tenths("sx", r.origin.x)
                .tenths("sy", r.origin.y)
                .tenths("sw", r.size.width)
                .tenths("sh", r.size.height)
                .boolean("enter", enter)
                .boolean("out", out)
                .text("mode", mode)
                .boolean("conv", conv));
}

void HoverTrace::d2sStage(std::string_view bid, const std::optional<std::string>& target, bool after) {
    if (!enabled_)
        return;
    enqueue(startLine("d2sStage").text("bid", bid).textOrNull("target", target).boolean("after", after));
}

void HoverTrace::blockReorder(const std::optional<std::string>& target, bool after, std::string_view why) {
    if (!enabled_)
        return;
    enqueue(startLine("blockReorder").textOrNull("target", target).boolean("after", after).text("why", why));
}

void HoverTrace::d2m(std::string_view bid, const std::optional<platform::Point>& pointer,
                     const std::optional<platform::Rect>& zone, bool fallback, std::string_view mode,
                     bool snap, bool run, bool inZone, bool released, std::string_view stop) {
    if (!enabled_)
        return;
    const platform::Point at = pointer.value_or(platform::Point{-1.0, -1.0});
    enqueue(startLine("d2m")
                .text("bid", bid)
                .tenths("x", at.x)
                .tenths("y", at.y)
                .rect("zone", zone)
                .boolean("fallback", fallback)
                .text("mode", mode)
                .boolean("snap", snap)
                .boolean("run", run)
                .boolean("inZone", inZone)
                .boolean("released", released)
                .text("stop", stop));
}

void HoverTrace::snapshot(double ms, double w, double h, bool ok) {
    if (!enabled_)
        return;
    enqueue(startLine("snapshot").tenths("ms", ms).tenths("w", w).tenths("h", h).boolean("ok", ok));
}

void HoverTrace::landingAnchor(std::string_view owner, const std::optional<platform::Rect>& rect) {
    if (!enabled_)
        return;
    enqueue(startLine("landingAnchor").text("owner", owner).rect("rect", rect));
}

void HoverTrace::landing(platform::Point from, const std::optional<platform::Point>& to,
                         std::string_view src) {
    if (!enabled_)
        return;
    enqueue(startLine("landing").point("from", from).point("to", to).text("src", src));
}

void HoverTrace::landingPublish() {
    if (!enabled_)
        return;
    enqueue(startLine("landingPublish"));
}

void HoverTrace::landingRetarget(platform::Point from, platform::Point to, platform::Point previous) {
    if (!enabled_)
        return;
    enqueue(startLine("landingRetarget")
                .point("from", from)
                .point("to", to)
                .point("prev", previous)
                .tenths("shift", std::hypot(to.x - previous.x, to.y - previous.y)));
}

void HoverTrace::landingDelta(double dx, double dy) {
    if (!enabled_ || !(std::hypot(dx, dy) > kLandingDeltaThreshold))
        return;
    enqueue(startLine("landingDelta").tenths("dx", dx).tenths("dy", dy));
}

void HoverTrace::handoff(std::string_view what, double ms) {
    if (!enabled_)
        return;
    enqueue(startLine("handoff").text("what", what).tenths("ms", ms));
}

void HoverTrace::dragStart(double ms, double carrierMs, bool created, bool prepared) {
    if (!enabled_)
        return;
    enqueue(startLine("dragStart")
                .tenths("ms", ms)
                .tenths("carrierMs", carrierMs)
                .boolean("created", created)
                .boolean("prepared", prepared));
}

void HoverTrace::carrierRep(const std::optional<std::string>& rep, const std::optional<std::string>& hidden) {
    if (!enabled_)
        return;
    enqueue(startLine("carrierRep").textOrNull("rep", rep).textOrNull("hidden", hidden));
}

void HoverTrace::gap(std::string_view why, double alpha, platform::Point position) {
    if (!enabled_)
        return;
    enqueue(startLine("GAP")
                .text("why", why)
                .hundredths("alpha", alpha)
                .tenths("hx", position.x)
                .tenths("hy", position.y));
}

void HoverTrace::extswap(const platform::Rect& source, const std::optional<platform::Rect>& icon,
                         platform::Point pointer, const platform::Rect& target, std::int64_t valid) {
    if (!enabled_)
        return;
    enqueue(startLine("extswap")
                .rect("source", source)
                .rect("icon", icon)
                .point("pointer", pointer)
                .rect("target", target)
                .integer("valid", valid));
}

void HoverTrace::extdrop(std::string_view phase, double x, bool isApp, std::string_view target,
                         std::string_view fileTarget, std::string_view op,
                         const std::optional<std::int64_t>& ghost, const std::optional<double>& frozen,
                         double rectX, double rectW) {
    if (!enabled_)
        return;
    TraceLine line = startLine("extdrop");
    line.text("phase", phase)
        .tenths("x", x)
        .boolean("isApp", isApp)
        .text("target", target)
        .text("fileTarget", fileTarget)
        .text("op", op)
        .integer("ghost", ghost);
    if (frozen) {
        line.tenths("frozen", *frozen);
    } else {
        line.null("frozen");
    }
    enqueue(line.tenths("rectX", rectX).tenths("rectW", rectW));
}

} // namespace wrenfold
