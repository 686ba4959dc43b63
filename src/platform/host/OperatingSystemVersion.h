#pragma once

#include <filesystem>
#include <string>

namespace wrenfold::platform {

// The system's name and version as a person reads them: the distribution's own name for itself (os-release's
// PRETTY_NAME, else its NAME and VERSION) and the kernel's name and release, "Debian GNU/Linux 12 (bookworm),
// Linux 6.1.0-18-amd64"; the kernel alone when the distribution does not say.
std::string operatingSystemVersion(const std::filesystem::path& osRelease, const std::string& kernelName,
                                   const std::string& kernelRelease);
// This machine's: /etc/os-release (else /usr/lib/os-release) and uname.
std::string operatingSystemVersion();

} // namespace wrenfold::platform
