#pragma once

#include "diagnostics/IssueLogEntry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

namespace platform {
class Clock;
class DispatchQueue;
class DispatchQueues;
class Environment;
class Paths;
class Scheduler;
class SystemLog;
} // namespace platform

// The user-visible record of anomalies the system noticed and worked around. Occurrences of one kind for
// one application (and, for window-lift stops, one reason and screen) aggregate for 600 s, then become one
// JSON line of "issues.jsonl" in the logs folder, kept to 14 days and about 256 KiB. All state and file work
// live on the log's own serial queue; the first failure turns the log off for the rest of the process and is
// reported once. Off when "VUZE_ISSUE_LOG" is "0": then nothing is ever created.
class IssueLog {
public:
    static constexpr platform::TimeInterval kGroupLifetime = 600;
    static constexpr platform::TimeInterval kRetention = 1'209'600;
    static constexpr std::uint64_t kCompactAbove = 262'144;
    static constexpr std::uint64_t kCompactTarget = 209'715;
    static constexpr std::size_t kReportLines = 50;

    // Reads the switch once. When on, compacts the file on the queue first thing.
    IssueLog(const platform::Environment& environment, const platform::Paths& paths, platform::Clock& clock,
             platform::Scheduler& scheduler, platform::DispatchQueues& queues, platform::SystemLog& log);
    ~IssueLog();
    IssueLog(const IssueLog&) = delete;
    IssueLog& operator=(const IssueLog&) = delete;

    bool enabled() const { return enabled_; }

    // Hands the occurrence, with the time it happened, to the queue; never waits. Nothing for an absent
    // occurrence or a disabled log; an absent bundle identifier is recorded as "unknown".
    void record(const std::optional<IssueOccurrence>& occurrence, const std::optional<std::string>& bundleID,
                platform::Date at);
    // Writes every open group, young ones too, oldest first. Waits on the queue (not callable from it).
    void flushNow();
    // The file's entries and the open groups of the last 14 days, oldest first. Waits on the queue.
    std::vector<IssueLogEntry> recentEntries();
    // The newest 50 of those as JSON texts, internal kinds prefixed with "observation ". Waits on the queue.
    std::vector<std::string> recentIssueLines();

private:
    class Core;
    bool enabled_;
    std::shared_ptr<Core> core_;
    // Declared after core_ so that it goes first: a host queue finishes its blocks before the core goes.
    std::shared_ptr<platform::DispatchQueue> queue_;
};

} // namespace wrenfold
