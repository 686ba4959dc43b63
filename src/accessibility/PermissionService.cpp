#include "accessibility/PermissionService.h"

#include "platform/Accessibility.h"
#include "platform/Volumes.h"

namespace wrenfold {

PermissionService PermissionService::live(platform::Accessibility& accessibility) {
    return PermissionService{
        .trustCheck = [&accessibility] { return accessibility.isProcessTrusted(); },
        .trustAnswersWithoutWaiting = accessibility.answersTrustWithoutWaiting(),
        .promptRequest = [&accessibility] { return accessibility.isProcessTrustedWithOptions(true); },
        .readOnlyVolumeCheck =
            [](const std::filesystem::path& location) { return platform::isOnReadOnlyVolume(location); },
    };
}

} // namespace wrenfold
