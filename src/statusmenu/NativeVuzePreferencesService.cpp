#include "statusmenu/NativeVuzePreferencesService.h"

#include "platform/DispatchQueue.h"
#include "stores/AppSettingsStore.h"

#include <cmath>
#include <cstdio>

namespace wrenfold {

namespace {

constexpr const char* kDefaults = "/usr/bin/defaults";
constexpr const char* kKillall = "/usr/bin/killall";
constexpr const char* kDomain = "com.apple.vuze";

std::optional<double> finiteDouble(const platform::PropertyValue& value) {
    if (const auto* real = value.getIf<double>())
        return std::isfinite(*real) ? std::optional(*real) : std::nullopt;
    if (const auto* integer = value.getIf<std::int64_t>())
        return static_cast<double>(*integer);
    return std::nullopt;
}

std::string delayText(double delay) {
    const double value = delay >= AppSettingsStore::kAutoHideNever
                             ? AppSettingsStore::kAutoHideNever
                             : AppSettingsStore::normalizedAutoHideDelay(delay, 1.0);
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

} // namespace

std::optional<NativeVuzeAutohideState>
NativeVuzeAutohideState::parse(const std::optional<platform::PropertyValue>& autohide,
                               const std::optional<platform::PropertyValue>& delay) {
    const std::optional<double> converted = delay ? finiteDouble(*delay) : std::nullopt;
    if (!autohide)
        return NativeVuzeAutohideState{false, converted};
    const auto* flag = autohide->getIf<bool>();
    if (!flag)
        return std::nullopt;
    if (*flag && delay && !converted)
        return std::nullopt;
    return NativeVuzeAutohideState{*flag, converted};
}

std::string NativeVuzePreferencesError::description() const {
    switch (kind) {
    case Kind::sandboxed:
        return "Vuze settings can’t be changed directly from a sandboxed environment.";
    case Kind::timedOut:
        return executable + " didn’t finish in time and was stopped.";
    case Kind::launchFailed:
        return executable + " couldn’t be started.";
    case Kind::commandFailed:
        break;
    }
    return executable + " failed (status code " + std::to_string(status) + ").";
}

NativeVuzePreferencesService::NativeVuzePreferencesService(bool isSandboxed, platform::ProcessRunner& runner,
                                                           VuzePreferenceDomain domain,
                                                           std::function<bool(const std::string&)> urlOpener,
                                                           platform::DispatchQueues& queues,
                                                           platform::Scheduler& scheduler, bool isPresent)
    : isSandboxed_(isSandboxed), isPresent_(isPresent), runner_(runner), domain_(std::move(domain)),
      urlOpener_(std::move(urlOpener)),
      readerQueue_(queues.make("com.ostrel.wrenfold.v2.native-dock-reader", platform::QueueKind::serial,
                               platform::QualityOfService::userInitiated)),
      scheduler_(scheduler) {}

std::vector<NativeVuzePreferencesService::Command>
NativeVuzePreferencesService::commandList(std::optional<double> autoHideDelay, bool usesScaleMinimizeEffect,
                                          bool minimizesIntoAppIcon) {
    std::vector<Command> commands;
    const auto write = [&](const char* key, const char* type, std::string value) {
        commands.push_back({kDefaults, {"write", kDomain, key, type, std::move(value)}});
    };
    if (autoHideDelay) {
        if (*autoHideDelay <= AppSettingsStore::kAutoHideOff) {
            write("autohide", "-bool", "false");
        } else {
            write("autohide", "-bool", "true");
            write("autohide-delay", "-float", delayText(*autoHideDelay));
        }
    }
    if (usesScaleMinimizeEffect)
        write("mineffect", "-string", "scale");
    if (minimizesIntoAppIcon)
        write("minimize-to-application", "-bool", "true");
    if (!commands.empty())
        commands.push_back({kKillall, {"Vuze"}});
    return commands;
}

std::expected<void, NativeVuzePreferencesError>
NativeVuzePreferencesService::apply(std::optional<double> autoHideDelay, bool usesScaleMinimizeEffect,
                                    bool minimizesIntoAppIcon) {
    using Kind = NativeVuzePreferencesError::Kind;
    if (isSandboxed_)
        return std::unexpected(NativeVuzePreferencesError{Kind::sandboxed, {}, 0});
    for (const auto& command : commandList(autoHideDelay, usesScaleMinimizeEffect, minimizesIntoAppIcon)) {
        const auto result = runner_.run(command.executable, command.arguments, kCommandTimeout);
        if (result)
            continue;
        const auto& error = result.error();
        // killall answers 1 when no Vuze runs: there is nothing to restart, and the next Vuze to start reads
        // the values just written.
        if (error.kind == platform::ProcessRunError::Kind::exitStatus && command.executable == kKillall &&
            error.status == 1)
            continue;
        const Kind kind = error.kind == platform::ProcessRunError::Kind::timedOut       ? Kind::timedOut
                          : error.kind == platform::ProcessRunError::Kind::launchFailed ? Kind::launchFailed
                                                                                        : Kind::commandFailed;
        return std::unexpected(NativeVuzePreferencesError{kind, command.executable, error.status});
    }
    return {};
}

bool NativeVuzePreferencesService::openVuzeSettings() {
    if (urlOpener_("x-apple.systempreferences:com.apple.preference.vuze"))
        return true;
    return urlOpener_("file:///System/Library/PreferencePanes/Vuze.prefPane");
}

std::optional<NativeVuzeAutohideState>
NativeVuzePreferencesService::read(const VuzePreferenceDomain& domain) {
    if (!domain.synchronize || !domain.synchronize())
        return std::nullopt;
    return NativeVuzeAutohideState::parse(domain.value("autohide"), domain.value("autohide-delay"));
}

void NativeVuzePreferencesService::currentAutohideState(
    std::function<void(std::optional<NativeVuzeAutohideState>)> completion) {
    if (isSandboxed_) {
        scheduler_.post(lifetime_.token(),
                        [completion = std::move(completion)] { completion(std::nullopt); });
        return;
    }
    platform::asyncThenMain(
        *readerQueue_, scheduler_, lifetime_.token(), [domain = domain_] { return read(domain); },
        std::move(completion));
}

} // namespace wrenfold
