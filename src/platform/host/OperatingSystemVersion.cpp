#include "platform/host/OperatingSystemVersion.h"

#include <fstream>
#include <map>
#include <string_view>

#include <sys/utsname.h>

namespace wrenfold::platform {

namespace {

// An os-release value: as written, or quoted with its backslash escapes undone.
std::string unquoted(std::string_view value) {
    if (value.size() < 2 || (value.front() != '"' && value.front() != '\'') || value.back() != value.front())
        return std::string(value);
    std::string text;
    value = value.substr(1, value.size() - 2);
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size())
            ++i;
        text += value[i];
    }
    return text;
}

std::map<std::string, std::string> readOsRelease(const std::filesystem::path& file) {
    std::map<std::string, std::string> values;
    std::ifstream input(file);
    // A bound keeps a strange file from being read whole.
    constexpr int kMostLines = 100;
    int lines = 0;
    for (std::string line; lines++ < kMostLines && std::getline(input, line);) {
        const auto equals = line.find('=');
        if (line.starts_with('#') || equals == std::string::npos)
            continue;
        values[line.substr(0, equals)] = unquoted(std::string_view(line).substr(equals + 1));
    }
    return values;
}

} // namespace

std::string operatingSystemVersion(const std::filesystem::path& osRelease, const std::string& kernelName,
                                   const std::string& kernelRelease) {
    const auto values = readOsRelease(osRelease);
    const auto value = [&](const char* key) {
        const auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    };
    std::string distribution = value("PRETTY_NAME");
    if (distribution.empty()) {
        distribution = value("NAME");
        if (const auto version = value("VERSION"); !distribution.empty() && !version.empty())
            distribution += " " + version;
    }
    std::string kernel = kernelName;
    if (!kernelRelease.empty())
        kernel += (kernel.empty() ? "" : " ") + kernelRelease;
    if (distribution.empty())
        return kernel;
    return kernel.empty() ? distribution : distribution + ", " + kernel;
}

std::string operatingSystemVersion() {
    utsname names{};
    const bool named = ::uname(&names) == 0;
    std::error_code error;
    const std::filesystem::path osRelease =
        std::filesystem::exists("/etc/os-release", error) ? "/etc/os-release" : "/usr/lib/os-release";
    return operatingSystemVersion(osRelease, named ? names.sysname : "Linux", named ? names.release : "");
}

} // namespace wrenfold::platform
