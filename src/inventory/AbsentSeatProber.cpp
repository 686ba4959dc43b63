#include "inventory/AbsentSeatProber.h"

#include "platform/Displays.h"

namespace wrenfold {

namespace {

// The Space mask that covers every Space a window can be on.
constexpr int kAllSpacesMask = 7;

std::optional<std::int64_t> integer(const platform::PropertyDictionary& dictionary, std::string_view key) {
    const auto it = dictionary.find(key);
    if (it == dictionary.end())
        return std::nullopt;
    const auto* value = it->second.getIf<std::int64_t>();
    return value ? std::optional(*value) : std::nullopt;
}

} // namespace

// Both answers need all three private functions, as the real look-up does.
bool AbsentSeatProber::spaceFunctionsAvailable() const {
    return displays_->hasSpaceFunction(platform::SpaceFunction::mainConnectionID) &&
           displays_->hasSpaceFunction(platform::SpaceFunction::copySpacesForWindows) &&
           displays_->hasSpaceFunction(platform::SpaceFunction::copyManagedDisplaySpaces);
}

std::vector<AbsentSeatProbeEvidence>
AbsentSeatProber::probe(const std::vector<AbsentSeatProbeRequest>& requests) const {
    std::vector<AbsentSeatProbeEvidence> evidence;
    const auto current = currentSpaceIDs();
    for (const auto& request : requests) {
        AbsentSeatProbeEvidence record{
            .request = request, .element = {}, .windowSpaceIDs = {}, .currentSpaceIDs = {}};
        auto element = request.element;
        element.setMessagingTimeout(static_cast<float>(kElementTimeout));
        const auto minimized = accessibility_->copyAttributeValue(element, platform::ax::kMinimized);
        if (minimized) {
            record.element.kind = InventoryAbsenceProbeElement::alive;
            record.element.minimized = minimized->boolValue();
        } else if (minimized.error() == platform::AXError::invalidUIElement) {
            record.element.kind = InventoryAbsenceProbeElement::dead;
        } else {
            record.element.errorCode = platform::code(minimized.error());
        }
        record.windowSpaceIDs = spaceIDs(request.windowNumber);
        record.currentSpaceIDs = current;
        evidence.push_back(std::move(record));
    }
    return evidence;
}

std::optional<std::vector<std::int64_t>>
AbsentSeatProber::spaceIDs(platform::WindowNumber windowNumber) const {
    if (windowNumber == 0 || !spaceFunctionsAvailable())
        return std::nullopt;
    const auto spaces = displays_->copySpacesForWindows(kAllSpacesMask, {windowNumber});
    if (!spaces)
        return std::nullopt;
    std::vector<std::int64_t> ids;
    for (const auto& space : *spaces) {
        const auto* id = space.getIf<std::int64_t>();
        if (!id)
            return std::nullopt;
        ids.push_back(*id);
    }
    return ids;
}

std::optional<std::set<std::int64_t>> AbsentSeatProber::currentSpaceIDs() const {
    if (!spaceFunctionsAvailable())
        return std::nullopt;
    const auto displays = displays_->copyManagedDisplaySpaces();
    if (!displays)
        return std::nullopt;
    std::set<std::int64_t> ids;
    for (const auto& display : *displays) {
        const auto* dictionary = display.getIf<platform::PropertyDictionary>();
        if (!dictionary)
            return std::nullopt;
        const auto current = dictionary->find(platform::spacekeys::kCurrentSpace);
        const auto* space =
            current == dictionary->end() ? nullptr : current->second.getIf<platform::PropertyDictionary>();
        if (!space)
            continue;
        if (const auto id = integer(*space, platform::spacekeys::kManagedSpaceID).or_else([&] {
                return integer(*space, platform::spacekeys::kId64);
            }))
            ids.insert(*id);
    }
    return ids;
}

} // namespace wrenfold
