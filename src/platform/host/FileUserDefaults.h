#pragma once

#include "platform/UserDefaults.h"

#include <condition_variable>
#include <expected>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

namespace wrenfold::platform {

class SystemLog;

// Defaults kept as one compact JSON file per domain ("<domain>.json") in a preferences folder. Every change
// is merged into the file as it stands on disk now, under a lock file beside it ("<domain>.lock"), and the
// file replaced atomically, so writers in several processes keep each other's keys. A damaged file (not
// JSON, nested too deep, a value settings cannot hold) is logged and moved aside, never deleted; its domain
// starts empty. Anything but a regular file at a domain's path is refused without blocking on it: that
// domain lives in memory only.
class FileUserDefaults final : public UserDefaults {
public:
    // When changes reach the file: each before the call that made it returns, or on a writer thread of its
    // own that folds every change made while it was writing into its next replacement (the running program,
    // whose main thread must not wait on the disk). Reads are always served from memory.
    enum class Writes { immediate, background };

    FileUserDefaults(std::filesystem::path preferencesFolder, SystemLog& log,
                     Writes writes = Writes::immediate,
                     std::string standardDomain = "com.ostrel.wrenfold.v2");
    // Writes what is still pending first.
    ~FileUserDefaults() override;

    std::filesystem::path fileForDomain(std::string_view name) const;
    void flush() override;

protected:
    std::optional<PropertyDictionary> loadDomain(std::string_view name) const override;
    void storeDomain(std::string_view name, DomainChange change,
                     std::optional<PropertyDictionary>& values) override;

private:
    // The domain as the disk holds it now: nothing when it has no file; a damaged file is moved aside and
    // reads as empty. An error when the file cannot be read.
    std::expected<std::optional<PropertyDictionary>, std::error_code> readDomain(std::string_view name) const;
    // Replays the changes onto the file as it stands, under its lock, and replaces it: the domain the file
    // now holds, or nothing when it could not be written (logged).
    std::optional<std::optional<PropertyDictionary>> writeDomain(std::string_view name,
                                                                 const std::vector<DomainChange>& changes);
    void runWriter();

    struct PendingChange {
        std::string domain;
        DomainChange change;
    };

    std::filesystem::path folder_;
    SystemLog& log_;
    // Domains whose file could not be read: never written, so whatever stands there is left alone.
    mutable std::set<std::string, std::less<>> inMemoryOnly_;

    // Background writes: the changes not yet taken by the writer, in the order they were made.
    std::mutex pendingLock_;
    std::condition_variable wakeWriter_;
    std::condition_variable writerIdle_;
    std::vector<PendingChange> pending_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread writer_;
};

} // namespace wrenfold::platform
