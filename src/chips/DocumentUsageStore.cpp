#include "chips/DocumentUsageStore.h"

#include "model/UnicodeText.h"
#include "platform/Clock.h"
#include "platform/DispatchQueue.h"
#include "platform/JsonDocument.h"
#include "platform/LogFile.h"
#include "platform/Paths.h"
#include "platform/SaturatingCount.h"
#include "platform/SystemLog.h"
#include "platform/Volumes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <set>
#include <unordered_map>

namespace wrenfold {

namespace {

using json = nlohmann::json;
using platform::priv;
using platform::pub;

// The file's dates count from 2001-01-01 00:00:00 UTC.
constexpr double kReferenceDateOffset = 978307200.0;

double toFileDate(platform::Date date) {
    return date.secondsSince1970 - kReferenceDateOffset;
}
platform::Date fromFileDate(double seconds) {
    return platform::Date{seconds + kReferenceDateOffset};
}

platform::Logger logger(platform::SystemLog& log) {
    return platform::Logger(log, "DocumentUsage");
}

using UsageMap = std::map<std::string, BundleDocumentUsage>;

enum class ReadFailure { damaged, otherVersion };

// Strict: a missing member or a member of the wrong type makes the whole file unusable.
std::expected<UsageMap, ReadFailure> decodeArchive(const std::string& bytes) {
    const auto parsed = platform::parseJsonDocument(bytes);
    if (!parsed) {
        return std::unexpected(ReadFailure::damaged);
    }
    const json& root = *parsed;
    if (!root.is_object() || !root.contains("version") || !root["version"].is_number_integer() ||
        !root.contains("bundles") || !root["bundles"].is_object()) {
        return std::unexpected(ReadFailure::damaged);
    }
    std::map<std::string, BundleDocumentUsage> usage;
    for (const auto& [bundleID, app] : root["bundles"].items()) {
        if (!app.is_object() || !app.contains("files") || !app["files"].is_object() ||
            !app.contains("touchedAt") || !app["touchedAt"].is_number()) {
            return std::unexpected(ReadFailure::damaged);
        }
        BundleDocumentUsage value;
        value.touchedAt = fromFileDate(app["touchedAt"].get<double>());
        if (app.contains("lastTop") && !app["lastTop"].is_null()) {
            if (!app["lastTop"].is_string()) {
                return std::unexpected(ReadFailure::damaged);
            }
            value.lastTop = app["lastTop"].get<std::string>();
        }
        for (const auto& [path, record] : app["files"].items()) {
            const auto count = record.is_object() && record.contains("count")
                                   ? platform::jsonCount(record["count"])
                                   : std::nullopt;
            if (!count || !record.contains("lastOpened") || !record["lastOpened"].is_number()) {
                return std::unexpected(ReadFailure::damaged);
            }
            value.files[path] = DocumentUsageRecord{*count, fromFileDate(record["lastOpened"].get<double>())};
        }
        usage[bundleID] = std::move(value);
    }
    if (root["version"].get<std::int64_t>() != DocumentUsageStore::kVersion) {
        return std::unexpected(ReadFailure::otherVersion);
    }
    return usage;
}

struct EncodedArchive {
    std::string bytes;
    // Identifiers and paths left out because JSON text cannot hold them (they are not UTF-8).
    std::size_t skipped = 0;
};

EncodedArchive encodeArchive(const UsageMap& usage) {
    EncodedArchive encoded;
    const auto writable = [&](const std::string& text) {
        const bool valid = unicodetext::isValidUtf8(text);
        encoded.skipped += valid ? 0 : 1;
        return valid;
    };
    json bundles = json::object();
    for (const auto& [bundleID, value] : usage) {
        if (!writable(bundleID)) {
            continue;
        }
        json files = json::object();
        for (const auto& [path, record] : value.files) {
            if (writable(path)) {
                files[path] = {{"count", record.count}, {"lastOpened", toFileDate(record.lastOpened)}};
            }
        }
        json app = {{"files", std::move(files)}, {"touchedAt", toFileDate(value.touchedAt)}};
        if (value.lastTop && writable(*value.lastTop)) {
            app["lastTop"] = *value.lastTop;
        }
        bundles[bundleID] = std::move(app);
    }
    encoded.bytes = json{{"version", DocumentUsageStore::kVersion}, {"bundles", std::move(bundles)}}.dump();
    return encoded;
}

// The least used path: the lowest count, then the oldest open, then the smallest path.
bool lessUsed(const std::pair<const std::string, DocumentUsageRecord>& a,
              const std::pair<const std::string, DocumentUsageRecord>& b) {
    if (a.second.count != b.second.count) {
        return a.second.count < b.second.count;
    }
    if (a.second.lastOpened != b.second.lastOpened) {
        return a.second.lastOpened < b.second.lastOpened;
    }
    return a.first < b.first;
}

// Kept for the user (and for a newer version of the program): the next save must not replace it.
void moveAside(const std::filesystem::path& path, std::string_view why, platform::SystemLog& log) {
    std::filesystem::path aside;
    for (int n = 1;; ++n) {
        aside = path;
        aside += "." + std::string(why) + "-" + std::to_string(n);
        if (!platform::pathExists(aside)) {
            break;
        }
    }
    const auto moved = platform::movePath(path, aside);
    logger(log).error("{} is {}; moved aside to {} ({}); starting empty",
                      {pub(DocumentUsageStore::kFileName), pub(std::string(why)), priv(aside.string()),
                       pub(moved ? "ok" : moved.error().message())});
}

// On the store's queue. Empty when there is no usable file.
UsageMap readArchive(const std::filesystem::path& path, platform::SystemLog& log) {
    if (!platform::pathExists(path)) {
        return {};
    }
    auto file = platform::LogFile::open(path, platform::LogFile::Access::read);
    const auto size = file ? file->size() : std::unexpected(file.error());
    if (size && *size > DocumentUsageStore::kMaximumFileSize) {
        file->close();
        moveAside(path, "oversized", log);
        return {};
    }
    auto bytes = size ? file->readAll() : std::unexpected(size.error());
    if (!bytes) {
        logger(log).error("cannot read {}: {}; starting empty",
                          {priv(path.string()), pub(bytes.error().message())});
        return {};
    }
    auto decoded = decodeArchive(*bytes);
    if (!decoded) {
        moveAside(path, decoded.error() == ReadFailure::otherVersion ? "other-version" : "damaged", log);
        return {};
    }
    return DocumentUsageStore::withinLimits(std::move(*decoded));
}

// The paths beyond `limit` that are used least go.
void keepMostUsed(std::map<std::string, DocumentUsageRecord>& files, std::size_t limit) {
    if (files.size() <= limit) {
        return;
    }
    std::vector<std::map<std::string, DocumentUsageRecord>::iterator> order;
    order.reserve(files.size());
    for (auto it = files.begin(); it != files.end(); ++it) {
        order.push_back(it);
    }
    const auto dropped = order.begin() + static_cast<std::ptrdiff_t>(files.size() - limit);
    std::ranges::nth_element(order, dropped, [](const auto& a, const auto& b) { return lessUsed(*a, *b); });
    for (auto it = order.begin(); it != dropped; ++it) {
        files.erase(*it);
    }
}

} // namespace

DocumentUsageStore::DocumentUsageStore(Services services)
    : services_(std::move(services)), ioQueue_(services_.queues.make(kQueueLabel, platform::QueueKind::serial,
                                                                     platform::QualityOfService::utility)) {
    load();
}

DocumentUsageStore::~DocumentUsageStore() {
    stop();
}

std::filesystem::path DocumentUsageStore::fileURL() const {
    return services_.paths.applicationSupport() / platform::kBundleIdentifier / kFileName;
}

bool DocumentUsageStore::isUsableListName(std::string_view bundleID) {
    return !bundleID.empty() && !bundleID.starts_with('.') && bundleID.find('/') == std::string_view::npos &&
           bundleID.find('\0') == std::string_view::npos;
}

void DocumentUsageStore::load() {
    platform::asyncThenMain(
        *ioQueue_, services_.scheduler,
        [path = fileURL(), &log = services_.log, slot = loadSlot_] { *slot = readArchive(path, log); },
        [weak = std::weak_ptr(self_)] {
            if (const auto self = weak.lock()) {
                (*self)->finishLoading();
            }
        });
}

// Opens counted before the read add to the counts read; the latest of everything else wins.
void DocumentUsageStore::finishLoading() {
    if (std::exchange(loaded_, true)) {
        return;
    }
    UsageMap merged = std::move(loadSlot_->value());
    loadSlot_.reset();
    for (auto& [bundleID, value] : usageByBundle_) {
        auto& into = merged[bundleID];
        for (const auto& [path, record] : value.files) {
            auto& target = into.files[path];
            target.count = platform::saturatingAdd(target.count, record.count);
            target.lastOpened = std::max(target.lastOpened, record.lastOpened);
        }
        into.lastTop = std::move(value.lastTop);
        into.touchedAt = std::max(into.touchedAt, value.touchedAt);
    }
    usageByBundle_ = withinLimits(std::move(merged));
    if (std::exchange(saveWanted_, false)) {
        scheduleSave();
    }
}

std::map<std::string, BundleDocumentUsage>
DocumentUsageStore::withinLimits(std::map<std::string, BundleDocumentUsage> usage) {
    for (auto& [bundleID, value] : usage) {
        keepMostUsed(value.files, kPathsPerBundle);
    }
    return pruneBundles(std::move(usage), kBundlesKept);
}

std::map<std::string, DocumentUsageRecord>
DocumentUsageStore::countOpen(std::map<std::string, DocumentUsageRecord> files, const std::string& path,
                              platform::Date date, std::size_t limit) {
    auto& record = files[path];
    record.count = platform::saturatingAdd(record.count, 1);
    record.lastOpened = date;
    while (files.size() > limit) {
        const auto least = std::ranges::min_element(files, lessUsed);
        if (least->first == path) {
            break;
        }
        files.erase(least);
    }
    return files;
}

std::map<std::string, BundleDocumentUsage>
DocumentUsageStore::pruneBundles(std::map<std::string, BundleDocumentUsage> usage, std::size_t limit) {
    if (usage.size() <= limit) {
        return usage;
    }
    std::vector<std::pair<platform::Date, std::string>> byTouch;
    byTouch.reserve(usage.size());
    for (const auto& [bundleID, value] : usage) {
        byTouch.emplace_back(value.touchedAt, bundleID);
    }
    // Latest first; equal dates by identifier, so the same store always keeps the same applications.
    std::ranges::sort(byTouch, [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (std::size_t i = limit; i < byTouch.size(); ++i) {
        usage.erase(byTouch[i].second);
    }
    return usage;
}

std::vector<std::string>
DocumentUsageStore::rankedPaths(const std::map<std::string, DocumentUsageRecord>& files,
                                const std::vector<std::string>& recentPaths, std::size_t limit) {
    std::unordered_map<std::string, std::size_t> position;
    std::vector<std::string> candidates;
    for (std::size_t i = 0; i < recentPaths.size(); ++i) {
        if (position.emplace(recentPaths[i], i).second) {
            candidates.push_back(recentPaths[i]);
        }
    }
    for (const auto& [path, record] : files) {
        if (!position.contains(path)) {
            candidates.push_back(path);
        }
    }
    const auto key = [&](const std::string& path) {
        const auto found = files.find(path);
        const auto at = position.find(path);
        return std::tuple(found == files.end() ? 0 : found->second.count,
                          found == files.end() ? kDocumentUsageDistantPast : found->second.lastOpened,
                          at == position.end() ? std::numeric_limits<std::size_t>::max() : at->second);
    };
    std::ranges::sort(candidates, [&](const std::string& a, const std::string& b) {
        const auto [countA, dateA, positionA] = key(a);
        const auto [countB, dateB, positionB] = key(b);
        if (countA != countB) {
            return countA > countB;
        }
        if (dateA != dateB) {
            return dateA > dateB;
        }
        if (positionA != positionB) {
            return positionA < positionB;
        }
        return a < b;
    });
    if (candidates.size() > limit) {
        candidates.resize(limit);
    }
    return candidates;
}

void DocumentUsageStore::store(const std::string& bundleID, BundleDocumentUsage value) {
    usageByBundle_[bundleID] = std::move(value);
    usageByBundle_ = pruneBundles(std::move(usageByBundle_), kBundlesKept);
    scheduleSave();
}

void DocumentUsageStore::noteTopDocument(const std::string& bundleID, const std::optional<std::string>& top) {
    const auto stored = usageByBundle_.find(bundleID);
    BundleDocumentUsage value = stored == usageByBundle_.end() ? BundleDocumentUsage{} : stored->second;
    const auto previous = std::exchange(value.lastTop, top);
    const auto now = services_.clock.now();
    if (previous && top && *previous != *top) {
        value.files = countOpen(std::move(value.files), *top, now, kPathsPerBundle);
        value.touchedAt = now;
    } else if (previous.has_value() != top.has_value()) {
        value.touchedAt = now;
    }
    if (stored == usageByBundle_.end() || stored->second != value) {
        store(bundleID, std::move(value));
    }
}

void DocumentUsageStore::recordOpen(const std::string& bundleID, const std::string& path) {
    const auto stored = usageByBundle_.find(bundleID);
    BundleDocumentUsage value = stored == usageByBundle_.end() ? BundleDocumentUsage{} : stored->second;
    const auto now = services_.clock.now();
    value.files = countOpen(std::move(value.files), path, now, kPathsPerBundle);
    // The application will report this document as its most recent one: that must not count it again.
    value.lastTop = path;
    value.touchedAt = now;
    store(bundleID, std::move(value));
}

std::vector<std::string> DocumentUsageStore::mostUsedFiles(const std::string& bundleID,
                                                           const std::vector<std::string>& recentPaths,
                                                           std::size_t limit) {
    const auto stored = usageByBundle_.find(bundleID);
    const std::map<std::string, DocumentUsageRecord> files =
        stored == usageByBundle_.end() ? std::map<std::string, DocumentUsageRecord>{} : stored->second.files;
    const std::set<std::string> recent(recentPaths.begin(), recentPaths.end());
    std::vector<std::string> kept;
    bool dirty = false;
    for (const auto& path : rankedPaths(files, recentPaths, limit + kExtraCandidates)) {
        if (recent.contains(path) || platform::pathExists(path)) {
            kept.push_back(path);
        } else if (stored != usageByBundle_.end() &&
                   !platform::isOnUnmountedVolume(path, services_.removableVolumeRoots)) {
            stored->second.files.erase(path);
            dirty = true;
        }
    }
    if (dirty) {
        scheduleSave();
    }
    if (kept.size() > limit) {
        kept.resize(limit);
    }
    return kept;
}

void DocumentUsageStore::scheduleSave() {
    if (!loaded_) {
        saveWanted_ = true;
        return;
    }
    pendingSave_ = usageByBundle_;
    saveWork_ = services_.scheduler.after(kSaveDelay, [this] {
        if (auto copy = std::exchange(pendingSave_, std::nullopt)) {
            ioQueue_->async(saveWork(std::move(*copy)));
        }
    });
}

void DocumentUsageStore::flushPendingSave() {
    if (!loaded_) {
        // The serial queue has read the file once it runs this; what it read is merged here and now.
        ioQueue_->sync([] {});
        finishLoading();
    }
    saveWork_.cancel();
    if (auto copy = std::exchange(pendingSave_, std::nullopt)) {
        ioQueue_->sync(saveWork(std::move(*copy)));
    }
}

// Holds only copies and the log, so a save still queued when the store goes writes safely.
std::function<void()> DocumentUsageStore::saveWork(UsageMap copy) const {
    return [path = fileURL(), &log = services_.log, copy = std::move(copy)] {
        const auto encoded = encodeArchive(copy);
        if (encoded.skipped > 0) {
            logger(log).error("left {} application or document names out of {}: they are not UTF-8",
                              {pub(std::to_string(encoded.skipped)), pub(kFileName)});
        }
        auto written = platform::makePrivateDirectory(path.parent_path());
        if (written) {
            written = platform::replaceFileAtomically(path, encoded.bytes, 0600);
        }
        if (!written) {
            logger(log).error("cannot save {}: {}", {priv(path.string()), pub(written.error().message())});
        }
    };
}

} // namespace wrenfold
