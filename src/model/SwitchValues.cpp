#include "model/SwitchValues.h"

#include "model/EnvironmentSwitch.h"
#include "model/UnicodeText.h"
#include "platform/UserDefaults.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

namespace wrenfold::switchvalues {

namespace {

using platform::Environment;

// A leading "+" is accepted, as by the platform's number parsing; a second sign is not.
std::string_view withoutPlus(std::string_view text) {
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
    text = withoutPlus(text);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// A finite decimal number taking the whole text; nothing otherwise.
std::optional<double> parseNumber(std::string_view text) {
    text = withoutPlus(text);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parseNumberInRange(std::string_view text, double low, double high) {
    const std::optional<double> value = parseNumber(text);
    if (value && *value >= low && *value <= high) {
        return value;
    }
    return std::nullopt;
}

std::string trimmed(std::string_view text) {
    return unicodetext::toUtf8(unicodetext::trimmed(unicodetext::fromUtf8(text)));
}

std::string trimmedLowercased(std::string_view text) {
    return unicodetext::toUtf8(unicodetext::normalizedName(unicodetext::fromUtf8(text)));
}

std::vector<std::string_view> splitOnCommas(std::string_view text) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) {
            return parts;
        }
        start = comma + 1;
    }
}

std::optional<std::string> trimmedValue(EnvironmentSwitch environmentSwitch, const Environment& environment) {
    const std::optional<std::string> value = stringValue(environmentSwitch, environment);
    return value ? std::optional(trimmed(*value)) : std::nullopt;
}

std::optional<platform::TimeInterval> axTimeout(EnvironmentSwitch environmentSwitch,
                                                const Environment& environment) {
    constexpr std::int64_t kDefaultMilliseconds = 100;
    const std::optional<std::string> value = stringValue(environmentSwitch, environment);
    const std::int64_t milliseconds =
        value ? parseInteger(*value).value_or(kDefaultMilliseconds) : kDefaultMilliseconds;
    if (milliseconds < 1) {
        return std::nullopt;
    }
    return static_cast<double>(milliseconds) / 1000.0;
}

constexpr std::array<std::string_view, 14> kMaterialNames{"popover",
                                                          "hudWindow",
                                                          "menu",
                                                          "underWindowBackground",
                                                          "sidebar",
                                                          "titlebar",
                                                          "selection",
                                                          "headerView",
                                                          "fullScreenUI",
                                                          "toolTip",
                                                          "sheet",
                                                          "windowBackground",
                                                          "contentBackground",
                                                          "underPageBackground"};

constexpr std::array<std::string_view, 4> kShelfTileNames{"tray", "graphite", "blue", "light"};

// The index of the name that `value`, trimmed and lower-cased, equals when lower-cased.
template <std::size_t N>
std::optional<std::size_t> caseInsensitiveIndex(std::string_view value,
                                                const std::array<std::string_view, N>& names) {
    const std::string wanted = trimmedLowercased(value);
    for (std::size_t i = 0; i < N; ++i) {
        if (trimmedLowercased(names[i]) == wanted) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace

bool liquidGlass(const Environment& environment) {
    return trimmedValue(EnvironmentSwitch::liquidGlass, environment) != "0";
}

std::optional<platform::TimeInterval> reconcileAxTimeout(const Environment& environment) {
    return axTimeout(EnvironmentSwitch::reconcileAxTimeoutMs, environment);
}

std::optional<platform::TimeInterval> seedAxTimeout(const Environment& environment) {
    return axTimeout(EnvironmentSwitch::seedAxTimeoutMs, environment);
}

std::optional<DragFlightRange> dragFlightRange(const Environment& environment) {
    const std::optional<std::string> value = stringValue(EnvironmentSwitch::dragFlightMs, environment);
    if (!value) {
        return std::nullopt;
    }
    const std::vector<std::string_view> parts = splitOnCommas(*value);
    if (parts.size() != 2) {
        return std::nullopt;
    }
    const std::optional<double> minimum = parseNumber(trimmed(parts[0]));
    const std::optional<double> maximum = parseNumber(trimmed(parts[1]));
    if (!minimum || !maximum || *minimum <= 0 || *maximum <= 0 || *minimum > *maximum) {
        return std::nullopt;
    }
    return DragFlightRange{*minimum / 1000.0, *maximum / 1000.0};
}

LabelAnimation labelAnimation(const Environment& environment) {
    const std::optional<std::string> value = stringValue(EnvironmentSwitch::labelAnim, environment);
    if (!value) {
        return {};
    }
    const std::vector<std::string_view> parts = splitOnCommas(*value);
    if (parts.size() != 5) {
        return {};
    }
    std::array<double, 5> numbers{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::optional<double> number = parseNumber(parts[i]);
        if (!number) {
            return {};
        }
        numbers[i] = *number;
    }
    const auto [milliseconds, x1, y1, x2, y2] = numbers;
    const auto unit = [](double x) { return x >= 0 && x <= 1; };
    if (milliseconds <= 0 || !unit(x1) || !unit(x2)) {
        return {};
    }
    return LabelAnimation{milliseconds / 1000.0, x1, y1, x2, y2};
}

bool inventoryLog(const Environment& environment, const platform::UserDefaults& defaults) {
    const std::optional<std::string> value = stringValue(EnvironmentSwitch::inventoryLog, environment);
    if (value == "1") {
        return true;
    }
    if (value == "0") {
        return false;
    }
    return defaults.boolForKey("InventoryLog");
}

std::optional<std::int64_t> panelLevel(const Environment& environment) {
    const std::optional<std::string> value = stringValue(EnvironmentSwitch::panelLevel, environment);
    return value ? parseInteger(*value) : std::nullopt;
}

std::optional<PanelMaterial> panelMaterial(const Environment& environment) {
    const std::optional<std::string> value = stringValue(EnvironmentSwitch::panelMaterial, environment);
    if (!value) {
        return std::nullopt;
    }
    const std::optional<std::size_t> index = caseInsensitiveIndex(*value, kMaterialNames);
    return index ? std::optional(static_cast<PanelMaterial>(*index)) : std::nullopt;
}

std::optional<StackPopupSource> stackPopupSnapshot(const Environment& environment) {
    constexpr std::string_view kFanPrefix = "fan:";
    const std::optional<std::string> value = stringValue(EnvironmentSwitch::stackPopupSnapshot, environment);
    if (!value || value->empty()) {
        return std::nullopt;
    }
    if (*value == "shelf") {
        return StackPopupSource{StackPopupSource::Kind::shelf, {}};
    }
    if (*value == "trash") {
        return StackPopupSource{StackPopupSource::Kind::trash, {}};
    }
    if (value->starts_with(kFanPrefix)) {
        std::string path = value->substr(kFanPrefix.size());
        return path.empty() ? std::nullopt
                            : std::optional(StackPopupSource{StackPopupSource::Kind::fan, path});
    }
    return StackPopupSource{StackPopupSource::Kind::folder, *value};
}

double panelSaturation(const Environment& environment, double candidate) {
    constexpr double kDefault = 1;
    const std::optional<std::string> value = stringValue(EnvironmentSwitch::panelSaturation, environment);
    if (!value) {
        return kDefault;
    }
    if (trimmedLowercased(*value) == "candidate") {
        return candidate;
    }
    const std::optional<double> number = parseNumber(trimmed(*value));
    return number && *number > 0 && *number <= 5 ? *number : kDefault;
}

bool panelThickness(const Environment& environment) {
    return trimmedValue(EnvironmentSwitch::panelThickness, environment) == "1";
}

std::optional<ChipPillFill> chipPillFill(const Environment& environment) {
    const std::optional<std::string> value = trimmedValue(EnvironmentSwitch::chipPillFill, environment);
    if (!value) {
        return std::nullopt;
    }
    const std::vector<std::string_view> parts = splitOnCommas(*value);
    if (parts.size() > 2) {
        return std::nullopt;
    }
    const std::optional<double> normal = parseNumberInRange(trimmed(parts[0]), 0, 1);
    if (!normal) {
        return std::nullopt;
    }
    if (parts.size() == 1) {
        return ChipPillFill{*normal, std::nullopt};
    }
    const std::optional<double> emphasized = parseNumberInRange(trimmed(parts[1]), 0, 1);
    return emphasized ? std::optional(ChipPillFill{*normal, emphasized}) : std::nullopt;
}

std::optional<double> labelInactiveOpacity(const Environment& environment) {
    const std::optional<std::string> value = trimmedValue(EnvironmentSwitch::labelInactive, environment);
    return value ? parseNumberInRange(*value, 0, 1) : std::nullopt;
}

std::optional<ShelfTile> shelfTile(const Environment& environment) {
    const std::optional<std::string> value = stringValue(EnvironmentSwitch::shelfTile, environment);
    if (!value) {
        return std::nullopt;
    }
    const std::optional<std::size_t> index = caseInsensitiveIndex(*value, kShelfTileNames);
    return index ? static_cast<ShelfTile>(*index) : ShelfTile::tray;
}

GlassConfiguration glassConfiguration(const Environment& environment) {
    struct GlassNumber {
        EnvironmentSwitch environmentSwitch;
        double GlassConfiguration::*field;
        double low;
        double high;
    };
    static constexpr std::array<GlassNumber, 12> kNumbers{{
        {EnvironmentSwitch::liquidGlassClearTint, &GlassConfiguration::clearTint, 0, 1},
        {EnvironmentSwitch::liquidGlassWhiteOverlay, &GlassConfiguration::whiteOverlay, 0, 1},
        {EnvironmentSwitch::liquidGlassDimming, &GlassConfiguration::dimming, 0, 1},
        {EnvironmentSwitch::liquidGlassBorder, &GlassConfiguration::border, 0, 1},
        {EnvironmentSwitch::liquidGlassBorderEdge, &GlassConfiguration::borderEdge, 0, 1},
        {EnvironmentSwitch::liquidGlassBorderCut, &GlassConfiguration::borderCut, 0, 1},
        {EnvironmentSwitch::liquidGlassBorderSpread, &GlassConfiguration::borderSpread, 0.5, 6},
        {EnvironmentSwitch::liquidGlassBorderWidth, &GlassConfiguration::borderWidth, 0, 4},
        {EnvironmentSwitch::liquidGlassBorderInner, &GlassConfiguration::borderInner, 0, 1},
        {EnvironmentSwitch::liquidGlassBackgroundOpacity, &GlassConfiguration::backgroundOpacity, 0, 1},
        {EnvironmentSwitch::liquidGlassWindowBlur, &GlassConfiguration::windowBlur, 0, 64},
        {EnvironmentSwitch::liquidGlassContentInset, &GlassConfiguration::contentInset, 0, 12},
    }};
    GlassConfiguration glass;
    for (const GlassNumber& number : kNumbers) {
        double& field = glass.*number.field;
        const std::optional<std::string> value = trimmedValue(number.environmentSwitch, environment);
        field = value ? parseNumberInRange(*value, number.low, number.high).value_or(field) : field;
    }
    return glass;
}

std::optional<int> systemGlassVariant(const Environment& environment) {
    constexpr int kDefaultVariant = 3;
    const std::optional<std::string> value =
        trimmedValue(EnvironmentSwitch::liquidGlassSystemVariant, environment);
    if (!value) {
        return kDefaultVariant;
    }
    if (*value == "off") {
        return std::nullopt;
    }
    const std::optional<std::int64_t> variant = parseInteger(*value);
    return variant && *variant >= 0 && *variant <= 40 ? static_cast<int>(*variant) : kDefaultVariant;
}

std::optional<std::string> updateFeedURL(const Environment& environment) {
    return stringValue(EnvironmentSwitch::updateFeedUrl, environment);
}

} // namespace wrenfold::switchvalues
