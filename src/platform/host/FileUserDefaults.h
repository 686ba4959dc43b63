#pragma once

#include "platform/UserDefaults.h"

#include <expected>
#include <filesystem>
#include <set>
#include <system_error>

namespace wrenfold::platform {

class SystemLog;

// Defaults kept as one compact JSON file per domain ("<domain>.json") in a preferences folder. Every change
// is merged into the file as it stands on disk now, under a lock file beside it ("<domain>.lock"), and the
// file replaced atomically, so writers in several processes keep each other's keys. A damaged file (not
// JSON, nested too deep, a value settings cannot hold) is logged and moved aside, never deleted; its domain
// starts empty. Anything but a regular file at a domain's path is refused without blocking on it: that
// domain lives in memory only.
class FileUserDefaults final : public UserDefaults {
public:
    FileUserDefaults(std::filesystem::path preferencesFolder, SystemLog& log,
                     std::string standardDomain = "com.ostrel.wrenfold.v2");

    std::filesystem::path fileForDomain(std::string_view name) const;

protected:
    std::optional<PropertyDictionary> loadDomain(std::string_view name) const override;
    void storeDomain(std::string_view name, const DomainChange& change,
                     std::optional<PropertyDictionary>& values) override;

private:
    // The domain as the disk holds it now: nothing when it has no file; a damaged file is moved aside and
    // reads as empty. An error when the file cannot be read.
    std::expected<std::optional<PropertyDictionary>, std::error_code> readDomain(std::string_view name) const;

    std::filesystem::path folder_;
    SystemLog& log_;
    // Domains whose file could not be read: never written, so whatever stands there is left alone.
    mutable std::set<std::string, std::less<>> inMemoryOnly_;
};

} // namespace wrenfold::platform
