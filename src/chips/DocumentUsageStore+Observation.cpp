#include "chips/DocumentUsageStore.h"

#include "platform/DispatchQueue.h"
#include "platform/RecentDocuments.h"

#include <set>

namespace wrenfold {

// A scan's outcome: the stamps now, the stamps it compared against and the lists whose stamp changed.
struct DocumentUsageStore::ScanResult {
    std::map<std::string, platform::Date> current;
    std::map<std::string, platform::Date> previous;
    std::vector<std::string> changed;
};

void DocumentUsageStore::start() {
    if (started_) {
        return;
    }
    started_ = true;
    // Bursts of writes to the lists make one scan, 0.3 s after the last.
    watcher_ = services_.recentDocuments.watch([this] { scheduleRescan(); });
    rescanSharedFileLists();
    activationObserver_ = services_.workspace.observe(
        platform::WorkspaceEvent::didActivateApplication,
        [this](const platform::WorkspaceNotification& notification) { handleActivation(notification); });
}

void DocumentUsageStore::stop() {
    started_ = false;
    watcher_.reset();
    rescanWork_.cancel();
    activationObserver_.reset();
    flushPendingSave();
}

void DocumentUsageStore::scheduleRescan() {
    rescanWork_ = services_.scheduler.after(kRescanDelay, [this] { rescanSharedFileLists(); });
}

void DocumentUsageStore::rescanSharedFileLists() {
    platform::asyncThenMain(
        *ioQueue_, services_.scheduler,
        [previous = mtimeByFile_, &recent = services_.recentDocuments] {
            ScanResult result{recent.listStamps(), previous, {}};
            for (const auto& [name, stamp] : result.current) {
                const auto before = previous.find(name);
                if (before == previous.end() || before->second != stamp) {
                    result.changed.push_back(name);
                }
            }
            return result;
        },
        [weak = std::weak_ptr(self_)](ScanResult result) {
            if (const auto self = weak.lock()) {
                (*self)->applyScanResult(std::move(result));
            }
        });
}

void DocumentUsageStore::applyScanResult(ScanResult result) {
    mtimeByFile_ = std::move(result.current);
    // A first scan only records the stamps: lists changed while the program was away are caught when their
    // application next comes to the front.
    if (!result.previous.empty()) {
        readTopDocuments(std::move(result.changed));
    }
}

void DocumentUsageStore::readTopDocuments(std::vector<std::string> keys) {
    std::erase_if(keys, [](const std::string& key) { return !isUsableListName(key); });
    if (keys.empty()) {
        return;
    }
    platform::asyncThenMain(
        *ioQueue_, services_.scheduler,
        [keys = std::set<std::string>(keys.begin(), keys.end()), &recent = services_.recentDocuments] {
            std::map<std::string, std::string> tops;
            for (const auto& key : keys) {
                if (const auto documents = recent.documents(key, 1, false); !documents.empty()) {
                    tops[key] = documents.front().lexically_normal().string();
                }
            }
            return tops;
        },
        [weak = std::weak_ptr(self_)](const std::map<std::string, std::string>& tops) {
            if (const auto self = weak.lock()) {
                (*self)->applyTopDocuments(tops);
            }
        });
}

void DocumentUsageStore::applyTopDocuments(const std::map<std::string, std::string>& tops) {
    for (const auto& [bundleID, path] : tops) {
        noteTopDocument(bundleID, path);
    }
}

void DocumentUsageStore::handleActivation(const platform::WorkspaceNotification& notification) {
    if (notification.application && notification.application->bundleIdentifier) {
        readTopDocuments({*notification.application->bundleIdentifier});
    }
}

} // namespace wrenfold
