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

void SimFinderScripting::setTrashItems(std::vector<std::string> urls) {
    std::lock_guard lock(mutex_);
    trashItems_ = std::move(urls);
}

std::vector<std::string> SimFinderScripting::trashItems() const {
    std::lock_guard lock(mutex_);
    return trashItems_;
}

void SimFinderScripting::setError(Request request, std::int32_t code) {
    std::lock_guard lock(mutex_);
    errors_[request] = code;
}

void SimFinderScripting::failOnce(Request request, std::int32_t code) {
    std::lock_guard lock(mutex_);
    onceErrors_[request] = code;
}

std::size_t SimFinderScripting::requestCount(Request request) const {
    std::lock_guard lock(mutex_);
    const auto it = requests_.find(request);
    return it == requests_.end() ? 0 : it->second;
}

std::vector<std::pair<std::vector<std::string>, bool>> SimFinderScripting::deletions() const {
    std::lock_guard lock(mutex_);
    return deletions_;
}

std::int32_t SimFinderScripting::answer(Request request) {
    ++requests_[request];
    if (!running_)
        return appleevent::kProcessNotFound;
    if (permission_ == Permission::denied)
        return appleevent::kNotPermitted;
    if (permission_ == Permission::undetermined)
        return appleevent::kWouldRequireConsent;
    if (const auto once = onceErrors_.find(request); once != onceErrors_.end()) {
        const auto code = once->second;
        onceErrors_.erase(once);
        return code;
    }
    const auto it = errors_.find(request);
    return it == errors_.end() ? 0 : it->second;
}

std::expected<std::int64_t, std::int32_t> SimFinderScripting::countTrashItems() {
    std::lock_guard lock(mutex_);
    if (const auto code = answer(Request::count))
        return std::unexpected(code);
    return static_cast<std::int64_t>(trashItems_.size());
}

std::expected<std::vector<std::string>, std::int32_t> SimFinderScripting::trashItemURLs() {
    std::lock_guard lock(mutex_);
    if (const auto code = answer(Request::list))
        return std::unexpected(code);
    return trashItems_;
}

std::int32_t SimFinderScripting::emptyTrash(bool) {
    std::lock_guard lock(mutex_);
    const auto code = answer(Request::empty);
    if (code == 0)
        trashItems_.clear();
    return code;
}

std::int32_t SimFinderScripting::deleteItems(const std::vector<std::string>& paths, bool interactive) {
    std::lock_guard lock(mutex_);
    deletions_.emplace_back(paths, interactive);
    const auto code = answer(Request::deleteItems);
    if (code == 0) {
        for (const auto& path : paths)
            trashItems_.push_back("file://" + path);
    }
    return code;
}

std::int32_t SimFinderScripting::activate() {
    std::lock_guard lock(mutex_);
    return answer(Request::activate);
}

std::int32_t SimFinderScripting::openTrash() {
    std::lock_guard lock(mutex_);
    return answer(Request::openTrash);
}

std::int32_t SimFinderScripting::reveal(const std::string&) {
    std::lock_guard lock(mutex_);
    return answer(Request::reveal);
}

std::int32_t SimFinderScripting::reopen() {
    std::lock_guard lock(mutex_);
    return answer(Request::reopen);
}

} // namespace wrenfold::platform
