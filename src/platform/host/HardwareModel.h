#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace wrenfold::platform {

// The machine's maker and model as its firmware names them ("LENOVO 20XW0026GE"), from the DMI folder of
// sysfs; none when neither can be read or both are blank.
std::optional<std::string> hardwareModel(const std::filesystem::path& dmiFolder = "/sys/class/dmi/id");

} // namespace wrenfold::platform
