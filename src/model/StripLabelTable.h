#pragma once

#include "model/SharedTable.h"
#include "model/StringKeyed.h"

#include <string>
#include <string_view>

namespace wrenfold {

struct StripItem;

// Each window chip's label, held per application: a label is its title shortened among its application's
// chips, so a retitle relabels one application, and the projection after it shares every other
// application's labels rather than copying a thousand of them. Equal when the labels are.
class StripLabelTable {
public:
    // One application's labels, by chip id.
    using Labels = StringKeyedMap<std::string>;

    // The application a chip's label is shortened among: its bundle, else its process's application.
    static std::string_view appKey(const StripItem& item);

    // The application's labels; none when it has no labelled chip.
    const Labels* labels(std::string_view appKey) const;
    const std::string* find(std::string_view appKey, std::string_view chipID) const;
    // The application's labels, empty, to be written afresh: a table of its own, never one shared.
    Labels& rewrite(std::string_view appKey);
    // Both hold the very same labels of the application.
    bool sharesWith(const StripLabelTable& other, std::string_view appKey) const;

    bool operator==(const StripLabelTable&) const = default;

private:
    StringKeyedMap<SharedTable<Labels>> byApp_;
};

} // namespace wrenfold
