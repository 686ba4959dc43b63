#include "drawer/DrawerAppDrop.h"

#include <QMimeData>

#include <algorithm>
#include <set>

namespace wrenfold {

std::vector<std::string> DrawerAppDrop::reorder(const std::vector<std::string>& order,
                                                const std::vector<std::string>& ids,
                                                const Placement& placement) {
    std::vector<std::string> moving;
    std::set<std::string> seen;
    for (const auto& id : ids) {
        if (!id.empty() && seen.insert(id).second)
            moving.push_back(id);
    }
    if (moving.empty())
        return order;
    std::vector<std::string> result;
    std::ranges::copy_if(order, std::back_inserter(result),
                         [&seen](const auto& id) { return !seen.contains(id); });
    auto at = result.end();
    using Kind = Placement::Kind;
    switch (placement.kind) {
    case Kind::front:
        at = result.begin();
        break;
    case Kind::end:
        break;
    case Kind::before:
    case Kind::after:
        at = std::ranges::find(result, placement.anchor);
        if (at != result.end() && placement.kind == Kind::after)
            ++at;
        break;
    }
    result.insert(at, moving.begin(), moving.end());
    return result;
}

std::vector<QUrl> DrawerAppDrop::applicationBundles(const QMimeData& data,
                                                    const ApplicationResolver& resolve) {
    std::vector<QUrl> bundles;
    if (!resolve)
        return bundles;
    for (const QUrl& url : data.urls()) {
        if (const auto bundle = resolve(url))
            bundles.push_back(*bundle);
    }
    return bundles;
}

DrawerAppDrop::Placement DrawerAppDrop::placement(QPointF point, const std::map<std::string, QRectF>& frames,
                                                  const std::vector<std::string>& order) {
    for (const auto& id : order) {
        const auto frame = frames.find(id);
        if (frame == frames.end() || !frame->second.contains(point))
            continue;
        const bool after = point.x() > frame->second.center().x();
        return {after ? Placement::Kind::after : Placement::Kind::before, id};
    }
    return {};
}

DrawerAppDrop::Placement DrawerAppDrop::ghostPlacement(QPointF point,
                                                       const std::map<std::string, QRectF>& frames,
                                                       const std::vector<std::string>& order,
                                                       const std::vector<std::string>& ghostIDs,
                                                       const std::optional<Placement>& current) {
    const auto isGhost = [&ghostIDs](const std::string& id) {
        return std::ranges::find(ghostIDs, id) != ghostIDs.end();
    };
    for (auto it = order.begin(); it != order.end(); ++it) {
        const auto frame = frames.find(*it);
        if (frame == frames.end() || !frame->second.contains(point))
            continue;
        if (!isGhost(*it))
            return placement(point, {{*it, frame->second}}, {*it});
        // Over a ghost cell: the ghost stays where it is.
        if (current)
            return *current;
        const auto next = std::find_if(it, order.end(), [&](const std::string& id) { return !isGhost(id); });
        return next == order.end() ? Placement{} : Placement{Placement::Kind::before, *next};
    }
    return current.value_or(Placement{});
}

} // namespace wrenfold
