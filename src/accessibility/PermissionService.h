#pragma once

#include <filesystem>
#include <functional>
#include <optional>

namespace wrenfold::platform {
class Accessibility;
}

namespace wrenfold {

// The three questions the permission code asks the system, as replaceable operations so that onboarding and
// recovery can be driven with substitutes. Stateless; every operation may be called from any thread.
struct PermissionService {
    // Whether this process is trusted for Accessibility; never prompts.
    std::function<bool()> trustCheck;
    // Whether trustCheck answers without waiting for the system: then it may run on the main thread.
    bool trustAnswersWithoutWaiting = false;
    // Asks the system to prompt for Accessibility trust when it is not granted; the trust at the moment of
    // the call.
    std::function<bool()> promptRequest;
    // Whether the location's volume is read-only; nothing when that cannot be told (callers read it as
    // false).
    std::function<std::optional<bool>(const std::filesystem::path& location)> readOnlyVolumeCheck;

    // The value over the platform's own answers. `accessibility` must outlive every copy.
    static PermissionService live(platform::Accessibility& accessibility);
};

} // namespace wrenfold
