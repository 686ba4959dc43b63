#include "platform/x11/XSettingsData.h"

namespace wrenfold::platform::x11 {

namespace {
// Reads the property front to back; every read is checked against what is left.
class Cursor {
public:
    Cursor(std::span<const std::uint8_t> bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

    bool has(std::size_t count) const { return bytes_.size() - at_ >= count; }
    std::optional<std::uint8_t> u8() {
        if (!has(1))
            return std::nullopt;
        return bytes_[at_++];
    }
    std::optional<std::uint16_t> u16() {
        if (!has(2))
            return std::nullopt;
        const std::uint16_t a = bytes_[at_], b = bytes_[at_ + 1];
        at_ += 2;
        return static_cast<std::uint16_t>(bigEndian_ ? (a << 8) | b : (b << 8) | a);
    }
    std::optional<std::uint32_t> u32() {
        if (!has(4))
            return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const std::uint32_t byte = bytes_[at_ + (bigEndian_ ? i : 3 - i)];
            value = (value << 8) | byte;
        }
        at_ += 4;
        return value;
    }
    // `count` bytes, then the padding to the next multiple of four.
    std::optional<std::string> padded(std::size_t count) {
        const std::size_t withPadding = (count + 3) / 4 * 4;
        if (!has(withPadding))
            return std::nullopt;
        std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), count);
        at_ += withPadding;
        return text;
    }
    bool skip(std::size_t count) {
        if (!has(count))
            return false;
        at_ += count;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool bigEndian_;
};

enum class SettingType : std::uint8_t { integer = 0, string = 1, color = 2 };
} // namespace

std::expected<XSettingsData, XSettingsError> parseXSettings(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kXSettingsMaxBytes)
        return std::unexpected(XSettingsError::oversized);
    if (bytes.size() < 12)
        return std::unexpected(XSettingsError::truncated);
    if (bytes[0] > 1)
        return std::unexpected(XSettingsError::byteOrder);
    Cursor cursor(bytes, bytes[0] == 1);
    cursor.skip(4);
    XSettingsData data;
    data.serial = *cursor.u32();
    const std::uint32_t count = *cursor.u32();
    // Each setting takes twelve bytes at least, so a count the property cannot hold is refused before any
    // is read (and no vector is sized by it).
    if (!cursor.has(std::size_t{count} * 12))
        return std::unexpected(XSettingsError::truncated);
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto type = cursor.u8();
        if (!type || !cursor.skip(1))
            return std::unexpected(XSettingsError::truncated);
        const auto nameLength = cursor.u16();
        auto name = nameLength ? cursor.padded(*nameLength) : std::nullopt;
        if (!name || !cursor.u32()) // the serial of the setting's last change, not needed
            return std::unexpected(XSettingsError::truncated);
        switch (static_cast<SettingType>(*type)) {
        case SettingType::integer: {
            const auto value = cursor.u32();
            if (!value)
                return std::unexpected(XSettingsError::truncated);
            data.values.insert_or_assign(std::move(*name), static_cast<std::int32_t>(*value));
            break;
        }
        case SettingType::string: {
            const auto length = cursor.u32();
            auto value = length ? cursor.padded(*length) : std::nullopt;
            if (!value)
                return std::unexpected(XSettingsError::truncated);
            data.values.insert_or_assign(std::move(*name), std::move(*value));
            break;
        }
        case SettingType::color: {
            // Red, blue, green, alpha: the order the format gives.
            const auto red = cursor.u16(), blue = cursor.u16(), green = cursor.u16(), alpha = cursor.u16();
            if (!alpha)
                return std::unexpected(XSettingsError::truncated);
            data.values.insert_or_assign(std::move(*name), DesktopColor{*red, *green, *blue, *alpha});
            break;
        }
        default:
            // A type whose size is unknown leaves the rest unreadable.
            return std::unexpected(XSettingsError::settingType);
        }
    }
    return data;
}

std::string_view describe(XSettingsError error) {
    switch (error) {
    case XSettingsError::truncated:
        return "the settings end before what they claim";
    case XSettingsError::byteOrder:
        return "the settings name no byte order";
    case XSettingsError::settingType:
        return "a setting has an unknown type";
    case XSettingsError::oversized:
        return "the settings are larger than any settings manager writes";
    case XSettingsError::propertyType:
        return "the settings property is not of the settings' type";
    }
    return "unknown";
}

} // namespace wrenfold::platform::x11
