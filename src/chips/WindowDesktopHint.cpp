#include "chips/WindowDesktopHint.h"

#include "platform/Displays.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace wrenfold {

namespace {

using platform::PropertyArray;
using platform::PropertyDictionary;
namespace keys = platform::spacekeys;

template <typename T> const T* member(const PropertyDictionary& dictionary, std::string_view key) {
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : found->second.getIf<T>();
}

// The display's entry of the managed Spaces answer; the only one when none names the display.
const PropertyDictionary* displayEntry(const PropertyArray& answer, std::string_view displayUUID) {
    const PropertyDictionary* only =
        answer.size() == 1 ? answer.front().getIf<PropertyDictionary>() : nullptr;
    for (const auto& value : answer) {
        const auto* display = value.getIf<PropertyDictionary>();
        const auto* identifier = display ? member<std::string>(*display, keys::kDisplayIdentifier) : nullptr;
        if (identifier && *identifier == displayUUID)
            return display;
    }
    return only;
}

} // namespace

std::optional<int> otherDesktopNumber(platform::Displays& displays, platform::WindowNumber window,
                                      std::string_view displayUUID) {
    using platform::SpaceFunction;
    if (window <= 0 || !displays.hasSpaceFunction(SpaceFunction::copySpacesForWindows) ||
        !displays.hasSpaceFunction(SpaceFunction::copyManagedDisplaySpaces))
        return std::nullopt;
    constexpr int kAllSpacesMask = 7;
    const auto windowSpaces = displays.copySpacesForWindows(kAllSpacesMask, {window});
    const auto answer = displays.copyManagedDisplaySpaces();
    if (!windowSpaces || windowSpaces->empty() || !answer)
        return std::nullopt;
    const auto* display = displayEntry(*answer, displayUUID);
    const auto* spaces = display ? member<PropertyArray>(*display, keys::kSpaces) : nullptr;
    const auto* current = display ? member<PropertyDictionary>(*display, keys::kCurrentSpace) : nullptr;
    const auto currentID = current ? keys::spaceID(*current) : std::nullopt;
    if (!spaces || !currentID)
        return std::nullopt;
    std::vector<std::int64_t> held;
    for (const auto& value : *windowSpaces)
        if (const auto* id = value.getIf<std::int64_t>())
            held.push_back(*id);
    if (std::ranges::find(held, *currentID) != held.end() || held.size() != 1)
        return std::nullopt;
    // Desktops are counted in the display's order, full-screen Spaces left out.
    int number = 0;
    for (const auto& value : *spaces) {
        const auto* space = value.getIf<PropertyDictionary>();
        const auto id = space ? keys::spaceID(*space) : std::nullopt;
        const auto* type = space ? member<std::int64_t>(*space, keys::kType) : nullptr;
        if (!id || (type && *type == keys::kTypeFullscreen))
            continue;
        ++number;
        if (*id == held.front())
            return number;
    }
    return std::nullopt;
}

std::string titleWithDesktop(const std::string& title, int desktopNumber) {
    return QCoreApplication::translate("WindowList", "%1 — Desktop %2")
        .arg(QString::fromStdString(title))
        .arg(desktopNumber)
        .toStdString();
}

} // namespace wrenfold
