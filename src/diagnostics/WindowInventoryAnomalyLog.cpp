#include "diagnostics/WindowInventoryAnomalyLog.h"

#include "diagnostics/JsonLine.h"
#include "platform/BundleIdentifiers.h"
#include "platform/Clock.h"
#include "platform/DispatchQueue.h"
#include "platform/LogFile.h"
#include "platform/Paths.h"
#include "platform/SystemLog.h"

#include <atomic>
#include <expected>
#include <limits>
#include <mutex>

namespace wrenfold {

using platform::LogFile;

namespace {

constexpr const char* kLogFileName = "window-inventory.jsonl";
constexpr const char* kLockFileName = "window-inventory.lock";
constexpr platform::TimeInterval kLockPollInterval = 0.005;
constexpr double kNoDeadline = std::numeric_limits<double>::infinity();

// Serialises the file work of every log object in the process; the advisory lock does it across processes.
std::mutex& processFileLock() {
    static std::mutex lock;
    return lock;
}

std::string describe(std::string_view step, std::error_code error) {
    return std::string(step) + ": " + error.message();
}

// Whether a line reached the file, or was dropped because a flush stopped waiting for the lock.
enum class Append { written, abandoned };

// Releases the advisory lock however the append ends.
struct AdvisoryLock {
    LogFile& file;
    ~AdvisoryLock() { file.unlock(); }
};

} // namespace

class WindowInventoryAnomalyLog::Writer {
public:
    Writer(WindowInventoryLogConfiguration configuration, std::string sessionID, platform::Clock& clock,
           platform::SystemLog& log, FailureReporter reporter)
        : configuration_(std::move(configuration)), sessionID_(std::move(sessionID)), clock_(clock),
          logger_(log, "window-inventory-log"), reporter_(std::move(reporter)) {
        if (!reporter_) {
            reporter_ = [logger = logger_](const std::string& text) {
                logger.error("inventory log disabled after error: {}", {platform::pub(text)});
            };
        }
    }

    void writeEvent(const WindowInventoryLogEvent& event, platform::Date at) {
        if (disabledAfterFailure_) {
            return;
        }
        const std::uint64_t seq = ++sequence_;
        nlohmann::json envelope = {{"schemaVersion", 1},
                                   {"sessionID", sessionID_},
                                   {"seq", seq},
                                   {"timestamp", at.iso8601(true)},
                                   {"event", event.name()},
                                   {"payload", event.payloadJson()}};
        auto line = encodeJsonLine(envelope);
        std::expected<Append, std::string> appended =
            line ? appendLine(*line) : std::unexpected(std::string("encode: a number is not finite"));
        if (!appended) {
            disabledAfterFailure_ = true;
            if (!didReportFailure_) {
                didReportFailure_ = true;
                reporter_(appended.error());
            }
        }
    }

    // Set by a waiting flush: past this uptime a line still waiting for another process's lock is dropped.
    std::atomic<double> flushDeadline{kNoDeadline};

private:
    std::filesystem::path file(const std::string& name) const { return configuration_.directory / name; }

    std::filesystem::path archive(int index) const {
        return file("window-inventory." + std::to_string(index) + ".jsonl");
    }

    std::expected<Append, std::string> appendLine(const std::string& line) {
        std::lock_guard processLock(processFileLock());
        if (auto made = platform::makePrivateDirectory(configuration_.directory, 0700); !made) {
            return std::unexpected(describe("create directory", made.error()));
        }
        auto lockFile = LogFile::open(file(kLockFileName), LogFile::Access::readWrite, 0600);
        if (!lockFile) {
            return std::unexpected(describe("open lock", lockFile.error()));
        }
        auto locked = waitForLock(*lockFile);
        if (!locked) {
            return std::unexpected(locked.error());
        }
        if (!*locked) {
            return Append::abandoned;
        }
        AdvisoryLock release{*lockFile};
        if (auto chmod = lockFile->setPermissions(0600); !chmod) {
            return std::unexpected(describe("chmod lock", chmod.error()));
        }
        auto log = openLogFile();
        if (!log) {
            return std::unexpected(log.error());
        }
        auto size = repairTornTail(*log);
        if (!size) {
            return std::unexpected(size.error());
        }
        if (*size > 0 && *size + line.size() > configuration_.maxFileSize) {
            log->close();
            if (auto rotated = rotate(); !rotated) {
                return std::unexpected(rotated.error());
            }
            log = openLogFile();
            if (!log) {
                return std::unexpected(log.error());
            }
        }
        if (auto written = log->writeAll(line); !written) {
            return std::unexpected(describe("write log", written.error()));
        }
        return Append::written;
    }

    // Waits for the advisory lock, polling so that a flush can stop the wait. False: a flush gave up.
    std::expected<bool, std::string> waitForLock(LogFile& lockFile) {
        for (;;) {
            auto locked = lockFile.tryLock();
            if (!locked) {
                return std::unexpected(describe("lock", locked.error()));
            }
            if (*locked) {
                return true;
            }
            if (clock_.uptime() >= flushDeadline.load()) {
                if (!reportedFlushGiveUp_) {
                    reportedFlushGiveUp_ = true;
                    logger_.error(
                        "inventory log flush stopped waiting for a file lock held by another process; "
                        "lines recorded before the flush were dropped");
                }
                return false;
            }
            clock_.sleep(kLockPollInterval);
        }
    }

    std::expected<LogFile, std::string> openLogFile() {
        auto log = LogFile::open(file(kLogFileName), LogFile::Access::readAppend, 0600);
        if (!log) {
            return std::unexpected(describe("open log", log.error()));
        }
        if (auto chmod = log->setPermissions(0600); !chmod) {
            return std::unexpected(describe("chmod log", chmod.error()));
        }
        return std::move(*log);
    }

    // A line torn by a crash or a full disk is cut back to the last complete line. Returns the size after.
    std::expected<std::uint64_t, std::string> repairTornTail(LogFile& log) {
        auto size = log.size();
        auto complete = size ? log.completeLinesLength() : size;
        if (!complete) {
            return std::unexpected(describe("seek log", complete.error()));
        }
        if (*complete != *size) {
            if (auto truncated = log.truncate(*complete); !truncated) {
                return std::unexpected(describe("truncate log", truncated.error()));
            }
        }
        return *complete;
    }

    // The oldest archive is dropped, each other moves up by one, and the current file becomes archive 1.
    // Missing archives are skipped, so gaps stay where they are.
    std::expected<void, std::string> rotate() {
        const int count = configuration_.archiveCount;
        if (platform::pathExists(archive(count))) {
            if (auto removed = platform::removePath(archive(count)); !removed) {
                return std::unexpected(describe("remove archive", removed.error()));
            }
        }
        for (int i = count - 1; i >= 1; --i) {
            if (!platform::pathExists(archive(i)))
                continue;
            if (auto moved = platform::movePath(archive(i), archive(i + 1)); !moved) {
                return std::unexpected(describe("move archive", moved.error()));
            }
        }
        if (platform::pathExists(file(kLogFileName))) {
            if (auto moved = platform::movePath(file(kLogFileName), archive(1)); !moved) {
                return std::unexpected(describe("archive log", moved.error()));
            }
        }
        return {};
    }

    const WindowInventoryLogConfiguration configuration_;
    const std::string sessionID_;
    platform::Clock& clock_;
    platform::Logger logger_;
    FailureReporter reporter_;
    // Touched only on the log's queue.
    std::uint64_t sequence_ = 0;
    bool disabledAfterFailure_ = false;
    bool didReportFailure_ = false;
    bool reportedFlushGiveUp_ = false;
};

WindowInventoryAnomalyLog::WindowInventoryAnomalyLog(WindowInventoryLogConfiguration configuration,
                                                     platform::DispatchQueues& queues, platform::Clock& clock,
                                                     platform::SystemLog& log, std::string sessionID,
                                                     FailureReporter failureReporter)
    : configuration_(std::move(configuration)), sessionID_(std::move(sessionID)), clock_(clock) {
    if (configuration_.enabled) {
        queue_ = queues.make(std::string(platform::kBundleIdentifier) + ".window-inventory-log",
                             platform::QueueKind::serial, platform::QualityOfService::utility);
        writer_ =
            std::make_shared<Writer>(configuration_, sessionID_, clock, log, std::move(failureReporter));
    }
}

WindowInventoryAnomalyLog::~WindowInventoryAnomalyLog() = default;

void WindowInventoryAnomalyLog::record(WindowInventoryLogEvent event, platform::Date at) {
    if (!queue_) {
        return;
    }
    // The block keeps the writer alive until it has run.
    queue_->async([writer = writer_, event = std::move(event), at] { writer->writeEvent(event, at); });
}

void WindowInventoryAnomalyLog::flush() {
    if (!queue_ || queue_->isCurrent()) {
        return;
    }
    writer_->flushDeadline = clock_.uptime() + kFlushLockWait;
    queue_->sync([] {});
    writer_->flushDeadline = kNoDeadline;
}

} // namespace wrenfold
