#include "platform/sim/SimNativeVuze.h"

#include <cstdlib>

namespace wrenfold::platform {

namespace {

std::optional<PropertyValue> typedValue(const std::string& type, const std::string& text) {
    if (type == "-bool") {
        if (text == "true" || text == "YES" || text == "1")
            return PropertyValue(true);
        if (text == "false" || text == "NO" || text == "0")
            return PropertyValue(false);
        return std::nullopt;
    }
    if (type == "-float") {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        return end && *end == '\0' && !text.empty() ? std::optional(PropertyValue(value)) : std::nullopt;
    }
    if (type == "-string")
        return PropertyValue(text);
    return std::nullopt;
}

} // namespace

std::expected<void, ProcessRunError>
SimNativeVuze::run(const std::string& executable, const std::vector<std::string>& arguments, TimeInterval) {
    const std::lock_guard lock(mutex_);
    const std::size_t index = commands_.size();
    commands_.push_back({executable, arguments});
    const auto fail = [&](std::int32_t status) {
        return std::unexpected(ProcessRunError{ProcessRunError::Kind::exitStatus, executable, status});
    };
    if (const auto scripted = failures_.find(index); scripted != failures_.end())
        return fail(scripted->second);
    if (executable == "/usr/bin/killall" && arguments == std::vector<std::string>{"Vuze"}) {
        if (!running_)
            return fail(1);
        ++restarts_;
        return {};
    }
    if (executable == "/usr/bin/defaults" && arguments.size() == 5 && arguments[0] == "write" &&
        arguments[1] == kDomain) {
        const auto value = typedValue(arguments[3], arguments[4]);
        if (!value)
            return fail(1);
        domain_[arguments[2]] = *value;
        return {};
    }
    if (executable == "/usr/bin/defaults")
        return fail(1);
    return std::unexpected(ProcessRunError{ProcessRunError::Kind::launchFailed, executable, -1});
}

std::optional<PropertyValue> SimNativeVuze::value(const std::string& key) const {
    const std::lock_guard lock(mutex_);
    const auto found = domain_.find(key);
    return synchronizes_ && found != domain_.end() ? std::optional(found->second) : std::nullopt;
}

bool SimNativeVuze::synchronizes() const {
    const std::lock_guard lock(mutex_);
    return synchronizes_;
}

void SimNativeVuze::setValue(const std::string& key, PropertyValue value) {
    const std::lock_guard lock(mutex_);
    domain_[key] = std::move(value);
}

void SimNativeVuze::setSynchronizes(bool synchronizes) {
    const std::lock_guard lock(mutex_);
    synchronizes_ = synchronizes;
}

void SimNativeVuze::setRunning(bool running) {
    const std::lock_guard lock(mutex_);
    running_ = running;
}

void SimNativeVuze::failCommand(std::size_t fromNow, std::int32_t status) {
    const std::lock_guard lock(mutex_);
    failures_[commands_.size() + fromNow] = status;
}

std::vector<SimNativeVuze::Command> SimNativeVuze::commands() const {
    const std::lock_guard lock(mutex_);
    return commands_;
}

int SimNativeVuze::restarts() const {
    const std::lock_guard lock(mutex_);
    return restarts_;
}

} // namespace wrenfold::platform
