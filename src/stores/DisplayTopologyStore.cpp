#include "stores/DisplayTopologyStore.h"

namespace wrenfold {

DisplayTopologyStore::DisplayTopologyStore(ScreenTopologySnapshot initial, QObject* parent)
    : QObject(parent), table_(initial.attributionTable), latestSnapshot_(std::move(initial)) {}

void DisplayTopologyStore::apply(const ScreenTopologySnapshot& snapshot) {
    latestSnapshot_ = snapshot;
    if (snapshot.attributionTable == table_)
        return;
    table_ = snapshot.attributionTable;
    Q_EMIT tableChanged();
}

} // namespace wrenfold
