#include "stores/DisplayTopologyStore.h"

#include <algorithm>

namespace wrenfold {

DisplayTopologyStore::DisplayTopologyStore(ScreenTopologySnapshot initial, QObject* parent)
    : QObject(parent), table_(initial.attributionTable), latestSnapshot_(std::move(initial)) {}

namespace {
// Whether the tables put every window on the same display: the same displays, frames and first screen.
bool attributeAlike(const WindowDisplayAttribution::Table& a, const WindowDisplayAttribution::Table& b) {
    return a.primaryUUID == b.primaryUUID &&
           std::ranges::equal(a.displays, b.displays, [](const auto& one, const auto& other) {
               return one.uuid == other.uuid && one.cgFrame == other.cgFrame;
           });
}
} // namespace

void DisplayTopologyStore::apply(const ScreenTopologySnapshot& snapshot) {
    latestSnapshot_ = snapshot;
    if (snapshot.attributionTable == table_)
        return;
    // A visible frame alone changes whenever a dock reserves or gives back its band (the strip's own, as it
    // hides for a full-screen window and comes back): the table takes it in for where a moved window lands,
    // but the strip and the panels, which show on which display a window lies, need not render again.
    const bool attributionChanged = !attributeAlike(table_, snapshot.attributionTable);
    table_ = snapshot.attributionTable;
    if (attributionChanged)
        Q_EMIT tableChanged();
}

} // namespace wrenfold
