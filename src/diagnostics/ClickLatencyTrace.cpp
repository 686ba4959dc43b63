#include "diagnostics/ClickLatencyTrace.h"

#include "diagnostics/LogsFolder.h"
#include "diagnostics/TraceFile.h"
#include "diagnostics/TraceLine.h"
#include "diagnostics/TraceQueue.h"
#include "model/EnvironmentSwitch.h"
#include "platform/Clock.h"

#include <map>
#include <vector>

namespace wrenfold {

class ClickLatencyTrace::Runtime {
public:
    Runtime(std::filesystem::path folder, platform::SystemLog& log)
        : file_(std::move(folder), "click-latency.jsonl", log) {}

    struct Stage {
        std::string name;
        double at = 0;
        std::optional<std::string> detail;
    };
    struct Session {
        std::string kind;
        std::string status;
        std::optional<std::string> bundleID;
        double startedAt = 0;
        std::vector<Stage> stages;
    };

    // Everything below runs on `queue` only.
    void begin(const std::string& windowID, Session session) {
        sessions_.insert_or_assign(windowID, std::move(session));
    }

    void mark(const std::string& windowID, Stage stage) {
        if (auto it = sessions_.find(windowID); it != sessions_.end()) {
            it->second.stages.push_back(std::move(stage));
        }
    }

    void finish(const std::string& windowID, bool success, double endedAt) {
        auto it = sessions_.find(windowID);
        if (it == sessions_.end()) {
            return;
        }
        const Session session = std::move(it->second);
        sessions_.erase(it);
        // Times are milliseconds from the session's start, in hundredths.
        TraceLine line;
        line.text("kind", session.kind)
            .text("status", session.status)
            .textOrNull("bundleID", session.bundleID)
            .boolean("success", success)
            .hundredths("totalMs", (endedAt - session.startedAt) * 1000.0);
        for (const Stage& stage : session.stages) {
            line.hundredths(stage.name + "Ms", (stage.at - session.startedAt) * 1000.0);
            if (stage.detail) {
                line.text(stage.name + "Detail", *stage.detail);
            }
        }
        file_.append(line.finish());
    }

private:
    std::map<std::string, Session> sessions_;
    TraceFile file_;
};

ClickLatencyTrace::ClickLatencyTrace(const platform::Environment& environment, const platform::Paths& paths,
                                     platform::Clock& clock, platform::DispatchQueues& queues,
                                     platform::SystemLog& log)
    : enabled_(wrenfold::isEnabled(EnvironmentSwitch::clickTrace, environment)), clock_(clock),
      queue_(std::make_unique<TraceQueue<Runtime>>(
          queues, std::string(platform::kBundleIdentifier) + ".click-latency-trace",
          [folder = logsFolder(paths), &log] { return std::make_shared<Runtime>(folder, log); })) {}

ClickLatencyTrace::~ClickLatencyTrace() = default;

void ClickLatencyTrace::begin(const std::string& windowID, const std::string& kind, const std::string& status,
                              const std::optional<std::string>& bundleID) {
    if (!enabled_) {
        return;
    }
    const double now = clock_.uptime();
    queue_->run([windowID, session = Runtime::Session{kind, status, bundleID, now, {}}](Runtime& trace) {
        trace.begin(windowID, session);
    });
}

void ClickLatencyTrace::mark(const std::optional<std::string>& windowID, const std::string& stage,
                             const std::optional<std::string>& detail) {
    if (!enabled_ || !windowID) {
        return;
    }
    const double now = clock_.uptime();
    queue_->run([windowID = *windowID, entry = Runtime::Stage{stage, now, detail}](Runtime& trace) {
        trace.mark(windowID, entry);
    });
}

void ClickLatencyTrace::finish(const std::string& windowID, bool success) {
    if (!enabled_) {
        return;
    }
    const double now = clock_.uptime();
    queue_->run([windowID, success, now](Runtime& trace) { trace.finish(windowID, success, now); });
}

} // namespace wrenfold
