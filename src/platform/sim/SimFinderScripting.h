#pragma once

#include "platform/FinderScripting.h"
#include "platform/Geometry.h"

#include <cstddef>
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

    std::expected<std::string, ScriptFailure> runScript(std::string_view source) override;
    std::int32_t automationPermission(bool askUserIfNeeded) override;

private:
    static std::string line(const Window& window);

    mutable std::mutex mutex_;
    std::vector<Window> windows_;
    std::optional<std::string> output_;
    bool running_ = true;
    bool windowListTimesOut_ = false;
    Permission permission_ = Permission::granted;
    bool consentAnswer_ = true;
    std::size_t consentPrompts_ = 0;
    std::size_t permissionChecks_ = 0;
};

} // namespace wrenfold::platform
