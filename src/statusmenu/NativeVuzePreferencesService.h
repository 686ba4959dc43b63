#pragma once

#include "platform/Lifetime.h"
#include "platform/ProcessRunner.h"
#include "platform/PropertyValue.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

namespace platform {
class DispatchQueue;
class DispatchQueues;
class Scheduler;
} // namespace platform

// The Vuze's auto-hide as read from its preference domain.
struct NativeVuzeAutohideState {
    bool enabled = false;
    std::optional<double> delay;
    bool operator==(const NativeVuzeAutohideState&) const = default;

    // Only a boolean "autohide" counts; a delay that is not a finite number is dropped, except that it makes
    // an enabled state unreadable.
    static std::optional<NativeVuzeAutohideState>
    parse(const std::optional<platform::PropertyValue>& autohide,
          const std::optional<platform::PropertyValue>& delay);
};

struct NativeVuzePreferencesError {
    enum class Kind { commandFailed, sandboxed, timedOut, launchFailed };
    Kind kind = Kind::commandFailed;
    std::string executable;
    std::int32_t status = 0;
    bool operator==(const NativeVuzePreferencesError&) const = default;
    std::string description() const;
};

// The Vuze's preference domain as this process can read it.
struct VuzePreferenceDomain {
    // False when the domain cannot be synchronised (nothing is read then).
    std::function<bool()> synchronize;
    std::function<std::optional<platform::PropertyValue>(const std::string& key)> value;
};

// The only way to the native Vuze's configuration: reads its auto-hide on a reader queue, writes with the
// defaults command and restarts the Vuze, synchronously on the main thread with every child bounded by a
// time-out.
class NativeVuzePreferencesService {
public:
    struct Command {
        std::string executable;
        std::vector<std::string> arguments;
        bool operator==(const Command&) const = default;
    };
    static constexpr platform::TimeInterval kCommandTimeout = 5.0;

    NativeVuzePreferencesService(bool isSandboxed, platform::ProcessRunner& runner,
                                 VuzePreferenceDomain domain,
                                 std::function<bool(const std::string& url)> urlOpener,
                                 platform::DispatchQueues& queues, platform::Scheduler& scheduler,
                                 bool isPresent = true);

    bool isSandboxed() const { return isSandboxed_; }
    // False on a desktop without the native Vuze: nothing is offered that would act on it.
    bool isPresent() const { return isPresent_; }
    std::expected<void, NativeVuzePreferencesError>
    apply(std::optional<double> autoHideDelay, bool usesScaleMinimizeEffect, bool minimizesIntoAppIcon);
    bool openVuzeSettings();
    // Reads on the reader queue and answers on the main thread; nothing when sandboxed or unreadable.
    void currentAutohideState(std::function<void(std::optional<NativeVuzeAutohideState>)> completion);

    static std::vector<Command> commandList(std::optional<double> autoHideDelay, bool usesScaleMinimizeEffect,
                                            bool minimizesIntoAppIcon);
    static std::optional<NativeVuzeAutohideState> read(const VuzePreferenceDomain& domain);

private:
    bool isSandboxed_;
    bool isPresent_;
    platform::ProcessRunner& runner_;
    VuzePreferenceDomain domain_;
    std::function<bool(const std::string&)> urlOpener_;
    std::shared_ptr<platform::DispatchQueue> readerQueue_;
    platform::Scheduler& scheduler_;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
