#pragma once

#include "platform/FileOpener.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold::platform {

// Records what was opened; an application listed in `refusing`, or a file in `unopenable`, is not opened.
class SimFileOpener final : public FileOpener {
public:
    struct Opened {
        std::filesystem::path file;
        std::optional<std::filesystem::path> application;
        bool operator==(const Opened&) const = default;
    };

    bool open(const std::filesystem::path& file) override {
        if (std::ranges::find(unopenable, file) != unopenable.end())
            return false;
        opened.push_back({file, std::nullopt});
        return true;
    }
    void open(const std::filesystem::path& file, const std::filesystem::path& application,
              std::function<void(bool opened)> completion) override {
        const bool refused = std::ranges::find(refusing, application) != refusing.end();
        if (!refused) {
            opened.push_back({file, application});
        }
        if (completion) {
            completion(!refused);
        }
    }

    std::vector<Application> applicationsFor(const std::filesystem::path&) const override {
        return applications;
    }

    // What every file lists under "Open With".
    std::vector<Application> applications;
    bool openLocation(const std::string& uri) override {
        if (std::ranges::find(unopenableLocations, uri) != unopenableLocations.end())
            return false;
        openedLocations.push_back(uri);
        return true;
    }

    std::vector<Opened> opened;
    std::vector<std::string> openedLocations;
    std::vector<std::string> unopenableLocations;
    std::vector<std::filesystem::path> refusing;
    std::vector<std::filesystem::path> unopenable;
};

} // namespace wrenfold::platform
