#pragma once

#include "platform/UserDefaults.h"

#include <filesystem>

namespace wrenfold::platform {

class SystemLog;

// Defaults kept as one JSON file per domain ("<domain>.json") in a preferences folder, replaced atomically
// on every change. A damaged file is logged and moved aside (never deleted); its domain starts empty.
class FileUserDefaults final : public UserDefaults {
public:
    FileUserDefaults(std::filesystem::path preferencesFolder, SystemLog& log,
                     std::string standardDomain = "com.ostrel.wrenfold.v2");

    std::filesystem::path fileForDomain(std::string_view name) const;

protected:
    std::optional<PropertyDictionary> loadDomain(std::string_view name) const override;
    void storeDomain(std::string_view name, const PropertyDictionary* values) override;

private:
    std::filesystem::path folder_;
    SystemLog& log_;
};

} // namespace wrenfold::platform
