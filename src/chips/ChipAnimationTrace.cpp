#include "chips/ChipAnimationTrace.h"

#include "diagnostics/LogsFolder.h"
#include "diagnostics/RandomUuid.h"
#include "diagnostics/TraceQueue.h"
#include "model/EnvironmentSwitch.h"
#include "platform/Clock.h"
#include "platform/ExactJson.h"
#include "platform/LogFile.h"
#include "platform/SystemLog.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <map>
#include <set>

namespace wrenfold {

namespace {

struct Sample {
    std::string sessionID;
    std::string chipID;
    std::string kind;
    double uptime = 0;
    std::optional<ChipHoverVisual> visual;
    bool isTapPressed = false;
    bool showsHover = false;
    std::optional<std::string> event;

    // Keys sorted; absent values left out.
    std::string line() const {
        nlohmann::json object = {{"chipID", chipID},
                                 {"kind", kind},
                                 {"isTapPressed", isTapPressed},
                                 {"sessionID", sessionID},
                                 {"showsHover", showsHover},
                                 {"uptime", uptime}};
        if (visual) {
            object["hoverProgress"] = visual->progress;
            object["bareIconSize"] = visual->bareIconSize;
            object["pillHeight"] = visual->pillHeight;
            object["pillIconSize"] = visual->pillIconSize;
            object["emphasisProgress"] = visual->emphasisProgress;
        }
        platform::exactjson::setIfPresent(object, "event", event);
        return platform::exactjson::write(object);
    }
};

// A chip reported under two kinds has two sessions.
std::string traceKey(std::string_view kind, std::string_view chipID) {
    std::string key(kind);
    key += '\0';
    key += chipID;
    return key;
}

} // namespace

// Everything here lives on the trace's queue.
struct ChipAnimationTrace::Runtime {
    std::filesystem::path folder;
    platform::SystemLog& log;
    std::deque<Sample> buffer;
    std::map<std::string, std::string> sessionByChip;
    std::map<std::string, ChipHoverVisual> lastVisualByChip;

    void append(Sample sample) {
        if (buffer.size() == kCapacity) {
            buffer.pop_front();
        }
        buffer.push_back(std::move(sample));
    }

    // The session of the key, opened when there is none; true when this opened it.
    std::pair<std::string, bool> session(const std::string& key) {
        const auto [it, opened] = sessionByChip.try_emplace(key);
        if (opened) {
            it->second = randomUuidString();
        }
        return {it->second, opened};
    }

    void recordVisual(std::string kind, std::string chipID, ChipHoverVisual visual, double uptime,
                      bool pressed, bool hover) {
        const auto key = traceKey(kind, chipID);
        auto [sessionID, opened] = session(key);
        lastVisualByChip[key] = visual;
        append(Sample{std::move(sessionID), std::move(chipID), std::move(kind), uptime, visual, pressed,
                      hover, opened ? std::optional<std::string>("sessionStart") : std::nullopt});
    }

    void recordEvent(std::string kind, std::string chipID, std::string event, double uptime, bool pressed,
                     bool hover) {
        const auto key = traceKey(kind, chipID);
        auto sessionID = session(key).first;
        const auto last = lastVisualByChip.find(key);
        append(Sample{std::move(sessionID), std::move(chipID), std::move(kind), uptime,
                      last == lastVisualByChip.end() ? std::nullopt : std::optional(last->second), pressed,
                      hover, std::move(event)});
    }

    void exportSamples() {
        if (buffer.empty()) {
            return;
        }
        const auto samples = std::exchange(buffer, {});
        sessionByChip.clear();
        lastVisualByChip.clear();
        std::string block;
        std::set<std::string> sessions;
        for (const auto& sample : samples) {
            block += sample.line();
            block += '\n';
            sessions.insert(sample.sessionID);
        }
        const auto path = folder / kFileName;
        platform::Logger logger(log, "ChipAnimation");
        std::expected<void, std::error_code> result = platform::makePrivateDirectory(folder);
        if (result) {
            auto file = platform::LogFile::open(path, platform::LogFile::Access::append, 0600);
            result = file ? file->writeAll(block) : std::unexpected(file.error());
        }
        if (!result) {
            logger.error("trace export failed: {}", {platform::pub(result.error().message())});
            return;
        }
        logger.info("exported samples={} sessions={} path={}",
                    {platform::pub(std::to_string(samples.size())),
                     platform::pub(std::to_string(sessions.size())), platform::pub(path.string())});
    }
};

ChipAnimationTrace::ChipAnimationTrace(const platform::Environment& environment, const platform::Paths& paths,
                                       platform::Clock& clock, platform::Scheduler& scheduler,
                                       platform::DispatchQueues& queues, platform::SystemLog& log)
    : enabled_(wrenfold::isEnabled(EnvironmentSwitch::chipAnimTrace, environment)), clock_(clock),
      scheduler_(scheduler) {
    if (enabled_) {
        queue_ =
            std::make_unique<TraceQueue<Runtime>>(queues, kQueueLabel, [folder = logsFolder(paths), &log] {
                return std::make_shared<Runtime>(Runtime{folder, log, {}, {}, {}});
            });
    }
}

ChipAnimationTrace::~ChipAnimationTrace() = default;

void ChipAnimationTrace::recordVisual(std::string_view kind, std::string_view chipID,
                                      const ChipHoverVisual& visual, bool isTapPressed, bool showsHover) {
    if (!enabled_) {
        return;
    }
    queue_->run([kind = std::string(kind), chipID = std::string(chipID), visual, uptime = clock_.uptime(),
                 isTapPressed, showsHover](Runtime& runtime) {
        runtime.recordVisual(kind, chipID, visual, uptime, isTapPressed, showsHover);
    });
    scheduleQuiescentExport();
}

void ChipAnimationTrace::recordEvent(std::string_view kind, std::string_view chipID, std::string_view event,
                                     bool isTapPressed, bool showsHover) {
    if (!enabled_) {
        return;
    }
    queue_->run([kind = std::string(kind), chipID = std::string(chipID), event = std::string(event),
                 uptime = clock_.uptime(), isTapPressed, showsHover](Runtime& runtime) {
        runtime.recordEvent(kind, chipID, event, uptime, isTapPressed, showsHover);
    });
    scheduleQuiescentExport();
}

// Every report postpones the export: it runs 0.4 s after the last report of a burst, queued behind the
// samples on the same serial queue.
void ChipAnimationTrace::scheduleQuiescentExport() {
    exportTimer_ = scheduler_.after(
        kQuietPeriod, [this] { queue_->run([](Runtime& runtime) { runtime.exportSamples(); }); });
}

} // namespace wrenfold
