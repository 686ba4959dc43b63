#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wrenfold {

class AppNameRegistry;

// Which of a messaging application's windows its zone chip carries.
namespace MessagingMainWindowDecision {

struct WindowFact {
    std::string id;
    std::string title;
    bool isMinimized = false;
    double area = 0; // square points
    bool operator==(const WindowFact&) const = default;
};

// Lower-cased titles of auxiliary windows per application, which never count as the main window.
const std::map<std::string, std::set<std::string>>& auxiliaryTitlesByBundleID();

// Of the windows titled with one of the application's names, a visible one before a minimized one and
// then the largest (the first on ties); without such a window, the one window that is not auxiliary, if
// exactly one is left.
std::optional<std::string> mainWindowID(const std::string& bundleID, const std::vector<WindowFact>& windows,
                                        AppNameRegistry& names);

} // namespace MessagingMainWindowDecision

} // namespace wrenfold
