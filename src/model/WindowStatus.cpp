#include "model/WindowStatus.h"

#include "model/RawValueTable.h"

namespace wrenfold {

namespace {
constexpr RawValueTable<WindowStatus, 6> kRawValues{
    {"active", "inactive", "minimized", "hidden", "closedPending", "disappeared"}};
} // namespace

std::string_view rawValue(WindowStatus status) {
    return kRawValues.rawValue(status);
}

std::optional<WindowStatus> windowStatusFromRawValue(std::string_view rawValue) {
    return kRawValues.fromRawValue(rawValue);
}

} // namespace wrenfold
