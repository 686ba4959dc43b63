#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

namespace platform {
class UserDefaults;
}

// Lists of strings in the user defaults, read as the platform's string-array accessor reads them: a value
// that is not an array of strings (or an array holding anything else) reads as absent.
std::optional<std::vector<std::string>> storedStringList(const platform::UserDefaults& defaults,
                                                         std::string_view key);
void storeStringList(platform::UserDefaults& defaults, std::string_view key,
                     const std::vector<std::string>& list);
// Whether any value at all is stored (or registered) under the key, whatever its type.
bool hasStoredObject(const platform::UserDefaults& defaults, std::string_view key);

// Moves `item` next to `target` (before it, or after it with `after`): the first occurrence of `item` is
// taken out, then put at the first occurrence of `target`. Nothing when the two are equal or either is
// missing.
std::optional<std::vector<std::string>> movedNextTo(const std::vector<std::string>& list,
                                                    const std::string& item, const std::string& target,
                                                    bool after);

} // namespace wrenfold
