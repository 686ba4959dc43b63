#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wrenfold {

// The short moment after a pop-up closed during which a press on its own chip does not reopen it: the
// press that closed it by clicking outside is often the same press that lands on the chip.
class StackReopenCooldown {
public:
    // Keys of the shelf and Trash pop-ups; a NUL first keeps them apart from every folder path.
    static const std::string shelfKey;
    static const std::string trashKey;
    static constexpr double kInterval = 0.1;

    void record(std::string_view path, double at);
    bool suppresses(std::string_view path, double now) const;

private:
    struct Closed {
        std::string path;
        double at;
    };
    std::optional<Closed> lastClosed_;
};

} // namespace wrenfold
