#include "diagnostics/IssueLog.h"

#include "diagnostics/LogsFolder.h"
#include "diagnostics/TraceLine.h"
#include "model/EnvironmentSwitch.h"
#include "platform/BundleIdentifiers.h"
#include "platform/Clock.h"
#include "platform/DispatchQueue.h"
#include "platform/LogFile.h"
#include "platform/Paths.h"
#include "platform/SaturatingCount.h"
#include "platform/Scheduler.h"
#include "platform/SystemLog.h"

#include <algorithm>
#include <cmath>
#include <expected>
#include <map>
#include <mutex>
#include <tuple>

namespace wrenfold {

using platform::Date;
using platform::LogFile;

namespace {

constexpr const char* kFileName = "issues.jsonl";
constexpr const char* kLockFileName = "issues.lock";

// lockf does not exclude two threads of one process: this serialises the file work of every log object in
// the process, the lock file does it across processes.
std::mutex& processFileLock() {
    static std::mutex lock;
    return lock;
}

std::string describe(std::string_view step, std::error_code error) {
    return std::string(step) + ": " + error.message();
}

// Window-lift stops aggregate per reason and screen; every other kind has the empty scope.
std::string scopeFor(const IssueDetail& detail) {
    if (!detail.liftStopReason) {
        return {};
    }
    std::string scope = std::string(rawValue(*detail.liftStopReason)) + "|";
    if (!detail.screenWidth) {
        return scope + "?";
    }
    return scope + std::to_string(*detail.screenWidth) + "x" +
           std::to_string(detail.screenHeight.value_or(0)) + "@" +
           traceDecimal(detail.screenScale.value_or(0)) + "-" +
           (detail.builtInScreen.value_or(false) ? "true" : "false");
}

void sortByTimestamp(std::vector<IssueLogEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const IssueLogEntry& a, const IssueLogEntry& b) { return a.ts < b.ts; });
}

} // namespace

class IssueLog::Core : public std::enable_shared_from_this<IssueLog::Core> {
public:
    Core(std::filesystem::path directory, platform::Clock& clock, platform::Scheduler& scheduler,
         std::weak_ptr<platform::DispatchQueue> queue, platform::SystemLog& log)
        : directory_(std::move(directory)), file_(directory_ / kFileName), clock_(clock),
          scheduler_(scheduler), queue_(std::move(queue)), logger_(log, "issue-log") {}

    // Every block runs through here: nothing once failed, and the first error turns the log off.
    template <class Work> void run(Work work) {
        if (failed_) {
            return;
        }
        if (std::expected<void, std::string> done = work(); !done) {
            failed_ = true;
            timer_.cancel();
            logger_.error("问题记录写入失败，已停用：{}", {platform::pub(done.error())});
        }
    }

    bool failed() const { return failed_; }

    std::expected<void, std::string> compact(Date now) {
        return underLock([&] { return rewrite(now); });
    }

    std::expected<void, std::string> aggregate(const IssueOccurrence& occurrence,
                                               const std::optional<std::string>& bundleID, Date at) {
        if (auto flushed = flushDue(at); !flushed) {
            return flushed;
        }
        const Key key{occurrence.kind, bundleID.value_or("unknown"), scopeFor(occurrence.detail)};
        if (auto it = pending_.find(key); it != pending_.end()) {
            IssueLogEntry& entry = it->second.entry;
            entry.count = platform::saturatingAdd(entry.count, 1);
            entry.ts = std::max(entry.ts, at);
            entry.detail = occurrence.detail;
        } else {
            pending_.emplace(
                key, Pending{at, IssueLogEntry{at, occurrence.kind, std::get<1>(key), 1, occurrence.detail}});
        }
        rescheduleTimer();
        return {};
    }

    std::expected<void, std::string> flushAll() {
        for (const IssueLogEntry& entry : openEntries()) {
            if (auto appended = append(entry); !appended) {
                return appended;
            }
        }
        pending_.clear();
        timer_.cancel();
        return {};
    }

    void timerFired() {
        run([&]() -> std::expected<void, std::string> {
            if (auto flushed = flushDue(clock_.now()); !flushed) {
                return flushed;
            }
            rescheduleTimer();
            return {};
        });
    }

    std::vector<IssueLogEntry> recentEntries() {
        if (failed_) {
            return {};
        }
        std::vector<IssueLogEntry> entries = readAll();
        for (const auto& [key, group] : pending_) {
            entries.push_back(group.entry);
        }
        const Date cutoff = clock_.now().addingTimeInterval(-kRetention);
        std::erase_if(entries, [&](const IssueLogEntry& entry) { return entry.ts < cutoff; });
        sortByTimestamp(entries);
        return entries;
    }

private:
    using Key = std::tuple<IssueKind, std::string, std::string>;
    struct Pending {
        Date openedAt;
        IssueLogEntry entry;
    };

    // The open groups' entries, oldest time stamp first.
    std::vector<IssueLogEntry> openEntries(std::optional<Date> dueAt = std::nullopt) const {
        std::vector<IssueLogEntry> entries;
        for (const auto& [key, group] : pending_) {
            if (!dueAt || dueAt->timeIntervalSince(group.openedAt) >= kGroupLifetime) {
                entries.push_back(group.entry);
            }
        }
        sortByTimestamp(entries);
        return entries;
    }

    std::expected<void, std::string> flushDue(Date now) {
        for (const IssueLogEntry& entry : openEntries(now)) {
            if (auto appended = append(entry); !appended) {
                return appended;
            }
            pending_.erase(Key{entry.kind, entry.bundleID, scopeFor(entry.detail)});
        }
        return {};
    }

    void rescheduleTimer() {
        timer_.cancel();
        if (pending_.empty()) {
            return;
        }
        Date oldest = pending_.begin()->second.openedAt;
        for (const auto& [key, group] : pending_) {
            oldest = std::min(oldest, group.openedAt);
        }
        double delay = oldest.addingTimeInterval(kGroupLifetime).timeIntervalSince(clock_.now());
        if (!(delay > 0)) {
            delay = 0;
        }
        timer_ = scheduler_.after(delay, [weak = weak_from_this()] {
            auto core = weak.lock();
            auto queue = core ? core->queue_.lock() : nullptr;
            if (queue) {
                queue->async([core] { core->timerFired(); });
            }
        });
    }

    // Holds the lock file beside the log for `work`, so that a compaction in another process, which reads the
    // file and replaces it, never drops a line appended here, and the other way round.
    template <class Work> std::expected<void, std::string> underLock(Work work) {
        std::lock_guard processLock(processFileLock());
        if (auto ready = ensureDirectory(); !ready) {
            return ready;
        }
        auto lock = LogFile::open(directory_ / kLockFileName, LogFile::Access::readWrite, 0600);
        if (!lock) {
            return std::unexpected(describe("open lock", lock.error()));
        }
        if (auto locked = lock->lock(); !locked) {
            return std::unexpected(describe("lock", locked.error()));
        }
        return work();
    }

    std::expected<void, std::string> append(const IssueLogEntry& entry) {
        auto line = encodeIssueLogLine(entry);
        if (!line) {
            return std::unexpected(std::string("encode: a number is not finite"));
        }
        return underLock([&] { return appendLine(*line); });
    }

    std::expected<void, std::string> appendLine(const std::string& line) {
        auto file = LogFile::open(file_, LogFile::Access::append, 0600);
        if (!file) {
            return std::unexpected(describe("open", file.error()));
        }
        if (auto chmod = file->setPermissions(0600); !chmod) {
            return std::unexpected(describe("chmod", chmod.error()));
        }
        if (auto written = file->writeAll(line); !written) {
            return std::unexpected(describe("write", written.error()));
        }
        file->close();
        const auto size = platform::regularFileSize(file_);
        if (!size) {
            return std::unexpected(describe("attributes", size.error()));
        }
        if (*size && **size > kCompactAbove) {
            return rewrite(clock_.now());
        }
        return {};
    }

    // Drops entries past retention and, when the file is oversize, the oldest lines; sorts the rest and
    // replaces the file with them. Runs under the lock.
    std::expected<void, std::string> rewrite(Date now) {
        const Date cutoff = now.addingTimeInterval(-kRetention);
        const auto size = platform::regularFileSize(file_);
        const bool oversize = size && *size && **size > kCompactAbove;
        std::vector<IssueLogEntry> entries = readAll();
        std::erase_if(entries, [&](const IssueLogEntry& entry) { return entry.ts < cutoff; });
        sortByTimestamp(entries);
        std::vector<std::string> lines;
        std::uint64_t total = 0;
        for (const IssueLogEntry& entry : entries) {
            auto line = encodeIssueLogLine(entry);
            if (!line) {
                return std::unexpected(std::string("encode: a number is not finite"));
            }
            total += line->size();
            lines.push_back(std::move(*line));
        }
        std::size_t first = 0;
        while (oversize && total > kCompactTarget && first < lines.size()) {
            total -= lines[first++].size();
        }
        std::string content;
        for (std::size_t i = first; i < lines.size(); ++i) {
            content += lines[i];
        }
        // Written aside and renamed over the file, so a crash or full disk mid-rewrite loses nothing.
        if (auto replaced = platform::replaceFileAtomically(file_, content, 0600); !replaced) {
            return std::unexpected(describe("rewrite", replaced.error()));
        }
        return {};
    }

    // A missing or unreadable file reads as empty; a line that does not decode is skipped.
    std::vector<IssueLogEntry> readAll() const {
        std::vector<IssueLogEntry> entries;
        auto file = LogFile::open(file_, LogFile::Access::read);
        if (!file) {
            return entries;
        }
        auto content = file->readAll();
        if (!content) {
            return entries;
        }
        std::string_view rest = *content;
        while (!rest.empty()) {
            const auto end = std::min(rest.find('\n'), rest.size());
            if (end > 0) {
                if (auto entry = decodeIssueLogLine(rest.substr(0, end))) {
                    entries.push_back(std::move(*entry));
                }
            }
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
        return entries;
    }

    std::expected<void, std::string> ensureDirectory() const {
        if (auto made = platform::makePrivateDirectory(directory_, 0700); !made) {
            return std::unexpected(describe("create directory", made.error()));
        }
        return {};
    }

    const std::filesystem::path directory_;
    const std::filesystem::path file_;
    platform::Clock& clock_;
    platform::Scheduler& scheduler_;
    const std::weak_ptr<platform::DispatchQueue> queue_;
    platform::Logger logger_;
    // Touched only on the queue.
    std::map<Key, Pending> pending_;
    platform::TimerHandle timer_;
    bool failed_ = false;
};

IssueLog::IssueLog(const platform::Environment& environment, const platform::Paths& paths,
                   platform::Clock& clock, platform::Scheduler& scheduler, platform::DispatchQueues& queues,
                   platform::SystemLog& log)
    : enabled_(isEnabled(EnvironmentSwitch::issueLog, environment)) {
    if (!enabled_) {
        return;
    }
    queue_ = queues.make(std::string(platform::kBundleIdentifier) + ".issue-log", platform::QueueKind::serial,
                         platform::QualityOfService::utility);
    core_ = std::make_shared<Core>(logsFolder(paths), clock, scheduler, queue_, log);
    queue_->async([core = core_, &clock] { core->run([&] { return core->compact(clock.now()); }); });
}

IssueLog::~IssueLog() = default;

void IssueLog::record(const std::optional<IssueOccurrence>& occurrence,
                      const std::optional<std::string>& bundleID, Date at) {
    if (!enabled_ || !occurrence) {
        return;
    }
    queue_->async([core = core_, occurrence = *occurrence, bundleID, at] {
        core->run([&] { return core->aggregate(occurrence, bundleID, at); });
    });
}

void IssueLog::flushNow() {
    if (!enabled_) {
        return;
    }
    queue_->sync([core = core_] { core->run([&] { return core->flushAll(); }); });
}

std::vector<IssueLogEntry> IssueLog::recentEntries() {
    if (!enabled_) {
        return {};
    }
    return queue_->syncValue([core = core_] { return core->recentEntries(); });
}

std::vector<std::string> IssueLog::recentIssueLines() {
    if (!enabled_) {
        return {};
    }
    return queue_->syncValue([core = core_] {
        std::vector<IssueLogEntry> entries = core->recentEntries();
        const std::size_t first = entries.size() > kReportLines ? entries.size() - kReportLines : 0;
        std::vector<std::string> lines;
        for (std::size_t i = first; i < entries.size(); ++i) {
            std::string line = encodeIssueLogLine(entries[i]).value_or("\n");
            line.pop_back();
            lines.push_back(isUserFacing(entries[i].kind) ? line : "observation " + line);
        }
        return lines;
    });
}

} // namespace wrenfold
