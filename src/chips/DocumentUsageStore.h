#pragma once

#include "platform/Scheduler.h"
#include "platform/Time.h"
#include "platform/Workspace.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

namespace platform {
class Clock;
class DispatchQueue;
class DispatchQueues;
class Paths;
class RecentDocuments;
class SystemLog;
} // namespace platform

// Earlier than every real date (0001-01-01): the touch of an application whose document never changed.
inline constexpr platform::Date kDocumentUsageDistantPast{-62135596800.0};

struct DocumentUsageRecord {
    // Stops at the largest count rather than wrapping.
    std::uint64_t count = 0;
    platform::Date lastOpened;
    bool operator==(const DocumentUsageRecord&) const = default;
};

struct BundleDocumentUsage {
    // Absolute path → its counted opens; at most 200 paths (201 while the one just counted is the least
    // used).
    std::map<std::string, DocumentUsageRecord> files;
    // The application's most recent document as last noted or recorded.
    std::optional<std::string> lastTop;
    // When the most recent document last changed or an open was recorded; the distant past when never.
    platform::Date touchedAt = kDocumentUsageDistantPast;
    bool operator==(const BundleDocumentUsage&) const = default;
};

// Counts, per application, how often each of its documents was opened, for the "Most Used Files" of the
// application's chip menu; persisted in "document-usage.json" in the application-support folder. Opens are
// counted from changes of each application's most recent document, read from the system's recent-documents
// lists when they change and when an application comes to the front, and from documents picked in the menu.
// Main thread; file work runs on the store's serial queue, which only ever receives copies.
class DocumentUsageStore {
public:
    struct Services {
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::DispatchQueues& queues;
        const platform::Paths& paths;
        platform::SystemLog& log;
        platform::RecentDocuments& recentDocuments;
        platform::Workspace& workspace;
        // Where removable volumes are mounted: their documents are kept while the volume is away.
        std::vector<std::filesystem::path> removableVolumeRoots;
    };

    static constexpr std::size_t kPathsPerBundle = 200;
    static constexpr std::size_t kBundlesKept = 40;
    static constexpr std::size_t kExtraCandidates = 8;
    static constexpr std::size_t kMenuLimit = 10;
    static constexpr std::size_t kRecentListLimit = 20;
    static constexpr platform::TimeInterval kSaveDelay = 1.0;
    static constexpr platform::TimeInterval kRescanDelay = 0.3;
    static constexpr std::int64_t kVersion = 1;
    // A larger file is no usage the store could have written: it is moved aside unread.
    static constexpr std::uint64_t kMaximumFileSize = 16 * 1024 * 1024;
    static constexpr const char* kFileName = "document-usage.json";
    static constexpr const char* kQueueLabel = "com.ostrel.wrenfold.v2.document-usage";

    // Reads the file on the store's queue: a damaged or oversized file, or one of another version, is moved
    // aside and the store starts empty. Opens counted before the file is read are added to what it holds,
    // and nothing is saved before then.
    explicit DocumentUsageStore(Services services);
    ~DocumentUsageStore();
    DocumentUsageStore(const DocumentUsageStore&) = delete;
    DocumentUsageStore& operator=(const DocumentUsageStore&) = delete;

    // The application's current most recent document: a change from one document to another counts one open.
    void noteTopDocument(const std::string& bundleID, const std::optional<std::string>& top);
    // At most `limit` paths: counted documents first (most opened, then latest), then the recent list's
    // order. Counted documents that vanished are dropped, unless their volume is only unmounted.
    std::vector<std::string> mostUsedFiles(const std::string& bundleID,
                                           const std::vector<std::string>& recentPaths, std::size_t limit);
    // A document picked in the menu: counted at once.
    void recordOpen(const std::string& bundleID, const std::string& path);

    // Watches the recent-documents lists and application activations. Idempotent.
    void start();
    // Stops watching and writes a pending save at once, so the last second of changes survives quitting
    // (waiting for the file's first read when it is still under way).
    void stop();
    bool isStarted() const { return started_; }

    const std::map<std::string, BundleDocumentUsage>& usage() const { return usageByBundle_; }
    std::filesystem::path fileURL() const;

    // Pure steps, exposed for their tables.
    static std::map<std::string, DocumentUsageRecord>
    countOpen(std::map<std::string, DocumentUsageRecord> files, const std::string& path, platform::Date date,
              std::size_t limit);
    static std::map<std::string, BundleDocumentUsage>
    pruneBundles(std::map<std::string, BundleDocumentUsage> usage, std::size_t limit);
    // The usage cut to 200 paths per application (the least used go) and 40 applications.
    static std::map<std::string, BundleDocumentUsage>
    withinLimits(std::map<std::string, BundleDocumentUsage> usage);
    static std::vector<std::string> rankedPaths(const std::map<std::string, DocumentUsageRecord>& files,
                                                const std::vector<std::string>& recentPaths,
                                                std::size_t limit);
    // A bundle identifier that can safely name a list file: not empty, no "/", no NUL, not starting with ".".
    static bool isUsableListName(std::string_view bundleID);

private:
    using UsageMap = std::map<std::string, BundleDocumentUsage>;
    struct ScanResult;

    void load();
    void finishLoading();
    void store(const std::string& bundleID, BundleDocumentUsage value);
    void scheduleSave();
    void flushPendingSave();
    std::function<void()> saveWork(UsageMap copy) const;

    void scheduleRescan();
    void rescanSharedFileLists();
    void applyScanResult(ScanResult result);
    void readTopDocuments(std::vector<std::string> keys);
    void applyTopDocuments(const std::map<std::string, std::string>& tops);
    void handleActivation(const platform::WorkspaceNotification& notification);

    Services services_;
    UsageMap usageByBundle_;
    std::map<std::string, platform::Date> mtimeByFile_;
    std::shared_ptr<platform::DispatchQueue> ioQueue_;
    platform::TimerHandle saveWork_;
    std::optional<UsageMap> pendingSave_;
    platform::TimerHandle rescanWork_;
    platform::WorkspaceObservation watcher_;
    platform::WorkspaceObservation activationObserver_;
    bool started_ = false;
    // Until the file is read, changes are kept in memory only: a save then would replace the file unread.
    bool loaded_ = false;
    bool saveWanted_ = false;
    // Filled on the queue by the first read; read on the main thread once that read is known to be done.
    std::shared_ptr<std::optional<UsageMap>> loadSlot_ = std::make_shared<std::optional<UsageMap>>();
    // Results handed back from the queue check this, so none reaches a store that is gone.
    std::shared_ptr<DocumentUsageStore*> self_ = std::make_shared<DocumentUsageStore*>(this);
};

} // namespace wrenfold
