#include "stores/InstallLineage.h"

#include "platform/UserDefaults.h"

namespace wrenfold {

InstallLineage detectInstallLineage(const platform::UserDefaults& defaults,
                                    const std::optional<std::string>& bundleID) {
    if (!bundleID || bundleID->empty()) {
        return InstallLineage::priorUse;
    }
    const auto domain = defaults.persistentDomain(*bundleID);
    return domain && !domain->empty() ? InstallLineage::priorUse : InstallLineage::pristine;
}

} // namespace wrenfold
