#pragma once

#include "chips/ChipHoverVisual.h"
#include "platform/Scheduler.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace wrenfold {

template <class State> class TraceQueue;

namespace platform {
class Clock;
class DispatchQueues;
class Environment;
class Paths;
class SystemLog;
} // namespace platform

// A developer's record of the chips' hover and press animations: with "VUZE_CHIP_ANIM_TRACE" = "1" every
// hover frame, press, release, entry and exit a chip reports is kept (the newest 4096) and appended to
// "chip-animation-trace.jsonl" once the chips have been quiet for 0.4 s, one JSON object with sorted keys per
// line, grouped in sessions per chip and kind that end at each export. With the switch off nothing is made.
// Reports come from the main thread; formatting and file work run on the trace's serial queue.
class ChipAnimationTrace {
public:
    static constexpr std::size_t kCapacity = 4096;
    static constexpr platform::TimeInterval kQuietPeriod = 0.4;
    static constexpr const char* kFileName = "chip-animation-trace.jsonl";
    static constexpr const char* kQueueLabel = "com.ostrel.wrenfold.v2.chip-animation-trace";

    ChipAnimationTrace(const platform::Environment& environment, const platform::Paths& paths,
                       platform::Clock& clock, platform::Scheduler& scheduler,
                       platform::DispatchQueues& queues, platform::SystemLog& log);
    ~ChipAnimationTrace();
    ChipAnimationTrace(const ChipAnimationTrace&) = delete;
    ChipAnimationTrace& operator=(const ChipAnimationTrace&) = delete;

    bool isEnabled() const { return enabled_; }

    // `kind` is how the chip names itself: "window", "icon" or "launcher".
    void recordVisual(std::string_view kind, std::string_view chipID, const ChipHoverVisual& visual,
                      bool isTapPressed, bool showsHover);
    // "tapPressed", "tapReleased", "hoverEntered" or "hoverExited".
    void recordEvent(std::string_view kind, std::string_view chipID, std::string_view event,
                     bool isTapPressed, bool showsHover);

    struct Runtime;

private:
    void scheduleQuiescentExport();

    bool enabled_;
    platform::Clock& clock_;
    platform::Scheduler& scheduler_;
    std::unique_ptr<TraceQueue<Runtime>> queue_;
    platform::TimerHandle exportTimer_;
};

} // namespace wrenfold
