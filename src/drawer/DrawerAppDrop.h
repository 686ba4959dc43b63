#pragma once

#include <QRectF>
#include <QUrl>

#include <functional>
#include <optional>

#include <map>
#include <string>
#include <vector>

class QMimeData;

namespace wrenfold {

// Where applications enter the drawer's order.
struct DrawerAppDrop {
    struct Placement {
        enum class Kind { before, after, front, end };
        Kind kind = Kind::end;
        // The anchor of `before` and `after`.
        std::string anchor;

        bool operator==(const Placement&) const = default;
    };

    // The order with `ids` (each once, empty ones skipped) taken out and put back at the placement; an anchor
    // that is not in the rest puts them at the end.
    static std::vector<std::string> reorder(const std::vector<std::string>& order,
                                            const std::vector<std::string>& ids, const Placement& placement);
    // Before the shown cell under the point when it lies on its left half (the middle included), after it on
    // its right half; at the end when no cell is under the point.
    // A dropped location's application bundle; none when it names no application.
    using ApplicationResolver = std::function<std::optional<QUrl>(const QUrl&)>;
    // The application bundles a drag carries, in order.
    static std::vector<QUrl> applicationBundles(const QMimeData& data, const ApplicationResolver& resolve);

    static Placement placement(QPointF point, const std::map<std::string, QRectF>& frames,
                               const std::vector<std::string>& order);
    // While applications dragged from another program hover: as `placement`, except that a point over one of
    // the ghost cells keeps the ghost's `current` placement (or goes before the next real cell, or to the
    // end), and a point over no cell keeps `current` too.
    static Placement ghostPlacement(QPointF point, const std::map<std::string, QRectF>& frames,
                                    const std::vector<std::string>& order,
                                    const std::vector<std::string>& ghostIDs,
                                    const std::optional<Placement>& current);
};

// The empty cells the drawer opens where applications dragged from another program would enter.
struct ExternalDrawerGhost {
    std::vector<std::string> ids;
    DrawerAppDrop::Placement placement;
    bool operator==(const ExternalDrawerGhost&) const = default;
};

} // namespace wrenfold
