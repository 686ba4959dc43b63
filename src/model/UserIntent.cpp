#include "model/UserIntent.h"

#include "model/RawValueTable.h"
#include "model/ValueFields.h"

namespace wrenfold {

namespace {
constexpr RawValueTable<UserIntentAction, 7> kRawValues{
    {"toggle", "activate", "minimize", "hide", "close", "quit", "newWindow"}};
} // namespace

std::string_view rawValue(UserIntentAction action) {
    return kRawValues.rawValue(action);
}

std::optional<UserIntentAction> userIntentActionFromRawValue(std::string_view rawValue) {
    return kRawValues.fromRawValue(rawValue);
}

std::size_t UserIntent::hashValue() const {
    std::size_t seed = 0;
    hashField(seed, action);
    hashField(seed, windowID);
    return seed;
}

} // namespace wrenfold
