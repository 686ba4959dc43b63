#include "model/PlatformActionRequest.h"

#include "model/RawValueTable.h"
#include "model/ValueFields.h"

namespace wrenfold {

namespace {
constexpr RawValueTable<ActionKind, 6> kRawValues{
    {"activateWindow", "minimizeWindow", "closeWindow", "hideApp", "quitApp", "newWindow"}};
} // namespace

std::string_view rawValue(ActionKind kind) {
    return kRawValues.rawValue(kind);
}

std::optional<ActionKind> actionKindFromRawValue(std::string_view rawValue) {
    return kRawValues.fromRawValue(rawValue);
}

std::size_t PlatformActionRequest::hashValue() const {
    std::size_t seed = 0;
    hashField(seed, kind);
    hashField(seed, windowID);
    return seed;
}

} // namespace wrenfold
