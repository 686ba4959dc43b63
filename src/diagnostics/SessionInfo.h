#pragma once

#include <optional>
#include <string>

namespace wrenfold {

// What the inventory log's sessionStart event says about this program.
struct SessionInfo {
    std::optional<std::string> version;
    std::optional<std::string> build;
    std::string operatingSystem;
};

} // namespace wrenfold
