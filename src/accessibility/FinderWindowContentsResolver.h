#pragma once

#include "accessibility/FinderWindowContentsError.h"
#include "accessibility/FinderWindowContentsTarget.h"
#include "accessibility/FinderWindowListOutput.h"
#include "platform/SystemLog.h"

#include <QUrl>

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold::platform {
class Clock;
class FinderScripting;
class Workspace;
} // namespace wrenfold::platform

namespace wrenfold {

class AXWindowReader;

// Finds the folder a Finder window shows: first through Accessibility (the window's document or URL), then,
// when that gives none, by asking Finder for its windows through its scripting interface and picking the one
// whose name and frame match. Keeps no state between calls; every call blocks for its reads and may run on
// any thread. Each call takes a request label that only tags its log lines ("none" when absent).
class FinderWindowContentsResolver {
public:
    FinderWindowContentsResolver(const AXWindowReader& reader, platform::Workspace& workspace,
                                 platform::FinderScripting& finder, platform::Clock& clock,
                                 platform::SystemLog& log);

    std::expected<FinderWindowContentsTarget, FinderWindowContentsError>
    resolveFinderWindowContentsTarget(const FinderWindowReference& reference,
                                      const std::optional<std::string>& request = {}) const;
    // Runs Finder's window-list script, so it can take seconds: call it off the main thread.
    std::expected<QUrl, FinderWindowContentsError>
    matchFinderWindowViaAppleEvents(const FinderWindowAppleEventsTarget& target,
                                    const std::optional<std::string>& request = {}) const;
    // May show the system's consent prompt and returns once it is answered; true when permission is granted.
    bool requestFinderAutomationPermission(const std::optional<std::string>& request = {}) const;

    // Finder's windows that could stand for a folder, in Accessibility order; empty when they cannot be read.
    std::vector<AXFinderWindow> readAXFinderWindows(platform::Pid pid, const std::string& request) const;
    // The folder an attribute of the window names, when it names an existing directory.
    std::optional<QUrl> readFolderURLAttribute(std::string_view attribute, const platform::AXElement& window,
                                               std::string_view label, const std::string& request) const;
    std::vector<AEFinderWindow> runFinderWindowListScript(const std::string& request) const;
    // The one window with the target's name and a frame within 8 points of its frame; nothing for none or
    // several.
    std::optional<AEFinderWindow> matchAEFinderWindow(const FinderWindowAppleEventsTarget& target,
                                                      const std::vector<AEFinderWindow>& windows,
                                                      const std::string& request) const;

private:
    // Whole milliseconds of wall-clock time since `startedAt`, truncated.
    std::string elapsedMS(double startedAt) const;
    double now() const;

    const AXWindowReader& reader_;
    platform::Workspace& workspace_;
    platform::FinderScripting& finder_;
    platform::Clock& clock_;
    platform::Logger logger_;
};

} // namespace wrenfold
