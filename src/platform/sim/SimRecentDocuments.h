#pragma once

#include "platform/Lifetime.h"
#include "platform/RecentDocuments.h"

#include <map>
#include <memory>
#include <mutex>

namespace wrenfold::platform {

// Recent-documents lists held in memory for the demo desktop and tests. Setting a list stamps it and tells
// the watchers at once (call it on the main thread); documents are given as the lists hold them, most recent
// first, and are not checked against the disk.
class SimRecentDocuments final : public RecentDocuments {
public:
    void setList(const std::string& listName, std::vector<std::filesystem::path> documents, Date stamp);
    void removeList(const std::string& listName);
    // Folders among the documents, for the folders-only reads.
    void markFolder(const std::filesystem::path& path);
    std::size_t documentReads() const;

    std::map<std::string, Date> listStamps() const override;
    std::vector<std::filesystem::path> documents(std::string_view listName, std::size_t limit,
                                                 bool foldersOnly) const override;
    std::vector<std::filesystem::path> allDocuments(std::size_t limit, bool foldersOnly) const override;
    WorkspaceObservation watch(std::function<void()> changed) override;

private:
    struct List {
        std::vector<std::filesystem::path> documents;
        Date stamp;
    };
    std::vector<std::filesystem::path> pick(const std::vector<std::filesystem::path>& documents,
                                            std::size_t limit, bool foldersOnly) const;
    void notify();

    mutable std::mutex mutex_;
    std::map<std::string, List, std::less<>> lists_;
    std::vector<std::filesystem::path> folders_;
    mutable std::size_t documentReads_ = 0;
    std::map<int, std::function<void()>> watchers_;
    int nextWatcher_ = 0;
    Lifetime lifetime_;
};

} // namespace wrenfold::platform
