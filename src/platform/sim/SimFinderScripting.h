#pragma once

#include "platform/FinderScripting.h"
#include "platform/Geometry.h"

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold::platform {

// A simulated Finder behind its scripting interface. It answers any script with the window list in the
// tab-separated form of the taskbar's window-list script: per window its name, its bounds as left, top,
// right and bottom, its target and the errors of the reads that failed. Thread-safe.
class SimFinderScripting final : public FinderScripting {
public:
    struct Window {
        std::string name;
        Rect frame{0, 0, 800, 600};              // left, top, width, height in Finder's top-left coordinates
        std::optional<std::string> targetURL{};  // "URL of target"; absent: that read fails with -1728
        std::optional<std::string> targetPath{}; // the POSIX path tried when the URL read fails
        bool targetUnreadable = false;           // reading the target itself fails with -1728
        bool timesOut = false;                   // every read of this window times out (-1712)
    };

    // Finder's windows, front to back.
    void setWindows(std::vector<Window> windows);
    // Answer this text instead of the window list (nothing: back to the list).
    void setOutput(std::optional<std::string> output);
    // Not running: every script fails with -600 and the permission check answers -600.
    void setFinderRunning(bool running);
    // Finder does not answer the window-list request within the script's time-out (-1712).
    void setWindowListTimesOut(bool timesOut);

    enum class Permission { granted, denied, undetermined };
    void setPermission(Permission permission);
    // What the user answers to the consent prompt while the permission is undetermined.
    void setConsentAnswer(bool grants);

    std::size_t consentPromptCount() const;
    std::size_t permissionCheckCount() const;

    // ---- The Trash: its items as file URLs (a folder's ends in "/"), and scripted answers per request.
    enum class Request { count, list, empty, deleteItems, activate, openTrash, reveal, reopen };
    void setTrashItems(std::vector<std::string> urls);
    std::vector<std::string> trashItems() const;
    // The request answers this error code (0: back to carrying it out), every time until changed.
    void setError(Request request, std::int32_t code);
    // The request answers `code` once, then is carried out again.
    void failOnce(Request request, std::int32_t code);
    std::size_t requestCount(Request request) const;
    // The paths and interactive flags the deletions were sent with, in order.
    std::vector<std::pair<std::vector<std::string>, bool>> deletions() const;

    std::expected<std::string, ScriptFailure> runScript(std::string_view source) override;
    std::int32_t automationPermission(bool askUserIfNeeded) override;
    std::expected<std::int64_t, std::int32_t> countTrashItems() override;
    std::expected<std::vector<std::string>, std::int32_t> trashItemURLs() override;
    std::int32_t emptyTrash(bool interactive) override;
    std::int32_t deleteItems(const std::vector<std::string>& paths, bool interactive) override;
    std::int32_t activate() override;
    std::int32_t openTrash() override;
    std::int32_t reveal(const std::string& path) override;
    std::int32_t reopen() override;

private:
    static std::string line(const Window& window);
    // Counts the request and answers its scripted error (locked); 0 carries it out.
    std::int32_t answer(Request request);

    mutable std::mutex mutex_;
    std::vector<Window> windows_;
    std::optional<std::string> output_;
    bool running_ = true;
    bool windowListTimesOut_ = false;
    Permission permission_ = Permission::granted;
    bool consentAnswer_ = true;
    std::size_t consentPrompts_ = 0;
    std::size_t permissionChecks_ = 0;
    std::vector<std::string> trashItems_;
    std::map<Request, std::int32_t> errors_;
    std::map<Request, std::int32_t> onceErrors_;
    std::map<Request, std::size_t> requests_;
    std::vector<std::pair<std::vector<std::string>, bool>> deletions_;
};

} // namespace wrenfold::platform
