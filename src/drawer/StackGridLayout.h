#pragma once

namespace wrenfold {

// The grid shape of a pop-up's cells: how many columns, how many rows show, whether the grid scrolls.
struct StackGridLayout {
    struct Limits {
        int maxColumns = 1;
        int nominalRows = 1;
        int fitRows = 1;
        int fitRowsWithNote = 1;

        // The drawer's limits for the room above its capsule, in points.
        static Limits drawer(double width, double height);
        bool operator==(const Limits&) const = default;
    };

    struct Result {
        int columns = 1;
        int visibleRows = 1;
        bool scrolls = false;

        bool operator==(const Result&) const = default;
    };

    // The shape for `count` items: the least wasteful grid that is never taller than wide nor more than three
    // columns wider than tall, scrolling only when the limits cannot hold every item.
    static Result layout(int count, const Limits& limits);
};

} // namespace wrenfold
