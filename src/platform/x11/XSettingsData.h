#pragma once

#include "platform/DesktopSettings.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string_view>

namespace wrenfold::platform::x11 {

// The settings manager's _XSETTINGS_SETTINGS property, read.
struct XSettingsData {
    std::uint32_t serial = 0;
    DesktopSettingValues values;
};

// Why a property was refused: whatever its owner wrote, nothing is read past its end.
enum class XSettingsError { truncated, byteOrder, settingType, oversized, propertyType };

// The property's largest size taken: a settings manager publishes a few kilobytes.
inline constexpr std::size_t kXSettingsMaxBytes = 1 << 20;

// Parses the property's bytes in the byte order they name. A setting named twice keeps its last value.
std::expected<XSettingsData, XSettingsError> parseXSettings(std::span<const std::uint8_t> bytes);

std::string_view describe(XSettingsError error);

} // namespace wrenfold::platform::x11
