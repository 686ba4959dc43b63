#include "platform/sim/SimFinderScripting.h"

#include <charconv>
#include <cmath>

namespace wrenfold::platform {

namespace {

constexpr int kNoSuchObject = -1728;
constexpr int kEventTimedOut = -1712;

// As the script's "as text" prints a number: whole values without a fraction.
std::string numberText(double value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

std::string failed(std::string_view field, int number) {
    return std::string(field) + ":" + std::to_string(number) + ";";
}

} // namespace

void SimFinderScripting::setWindows(std::vector<Window> windows) {
    std::lock_guard lock(mutex_);
    windows_ = std::move(windows);
}

void SimFinderScripting::setOutput(std::optional<std::string> output) {
    std::lock_guard lock(mutex_);
    output_ = std::move(output);
}

void SimFinderScripting::setFinderRunning(bool running) {
    std::lock_guard lock(mutex_);
    running_ = running;
}

void SimFinderScripting::setWindowListTimesOut(bool timesOut) {
    std::lock_guard lock(mutex_);
    windowListTimesOut_ = timesOut;
}

void SimFinderScripting::setPermission(Permission permission) {
    std::lock_guard lock(mutex_);
    permission_ = permission;
}

void SimFinderScripting::setConsentAnswer(bool grants) {
    std::lock_guard lock(mutex_);
    consentAnswer_ = grants;
}

std::size_t SimFinderScripting::consentPromptCount() const {
    std::lock_guard lock(mutex_);
    return consentPrompts_;
}

std::size_t SimFinderScripting::permissionCheckCount() const {
    std::lock_guard lock(mutex_);
    return permissionChecks_;
}

std::string SimFinderScripting::line(const Window& window) {
    std::string name, left, top, right, bottom, target, errors;
    if (window.timesOut) {
        errors = failed("name", kEventTimedOut) + failed("bounds", kEventTimedOut) +
                 failed("target", kEventTimedOut);
    } else {
        name = window.name;
        left = numberText(window.frame.origin.x);
        top = numberText(window.frame.origin.y);
        right = numberText(window.frame.origin.x + window.frame.size.width);
        bottom = numberText(window.frame.origin.y + window.frame.size.height);
        if (window.targetUnreadable) {
            errors = failed("target", kNoSuchObject);
        } else if (window.targetURL) {
            target = *window.targetURL;
        } else if (window.targetPath) {
            target = *window.targetPath;
        } else {
            errors = "url:" + std::to_string(kNoSuchObject) + ";path:" + std::to_string(kNoSuchObject) + ";";
        }
    }
    return name + '\t' + left + '\t' + top + '\t' + right + '\t' + bottom + '\t' + target + '\t' + errors +
           '\n';
}

std::expected<std::string, ScriptFailure> SimFinderScripting::runScript(std::string_view) {
    std::lock_guard lock(mutex_);
    if (!running_) {
        return std::unexpected(ScriptFailure{"{NSAppleScriptErrorNumber = -600; "
                                             "NSAppleScriptErrorMessage = \"Application isn't running.\"}"});
    }
    if (permission_ != Permission::granted) {
        return std::unexpected(
            ScriptFailure{"{NSAppleScriptErrorNumber = -1743; "
                          "NSAppleScriptErrorMessage = \"Not authorized to send Apple events "
                          "to Finder.\"}"});
    }
    if (windowListTimesOut_) {
        return std::unexpected(
            ScriptFailure{"{NSAppleScriptErrorNumber = -1712; "
                          "NSAppleScriptErrorMessage = \"Finder got an error: AppleEvent timed "
                          "out.\"}"});
    }
    if (output_) {
        return *output_;
    }
    std::string out;
    for (const auto& window : windows_) {
        out += line(window);
    }
    return out;
}

std::int32_t SimFinderScripting::automationPermission(bool askUserIfNeeded) {
    std::lock_guard lock(mutex_);
    ++permissionChecks_;
    if (!running_) {
        return automation::kProcessNotFound;
    }
    if (permission_ == Permission::undetermined && askUserIfNeeded) {
        ++consentPrompts_;
        permission_ = consentAnswer_ ? Permission::granted : Permission::denied;
    }
    switch (permission_) {
    case Permission::granted:
        return automation::kGranted;
    case Permission::denied:
        return automation::kDenied;
    case Permission::undetermined:
        break;
    }
    return automation::kWouldRequireConsent;
}

} // namespace wrenfold::platform
