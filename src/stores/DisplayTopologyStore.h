#pragma once

#include "stores/ScreenTopologySnapshot.h"

#include <QObject>

namespace wrenfold {

// The latest display topology, publishing the attribution table the runtime and the strip use to tell on
// which display a window lies.
class DisplayTopologyStore final : public QObject {
    Q_OBJECT

public:
    explicit DisplayTopologyStore(ScreenTopologySnapshot initial, QObject* parent = nullptr);

    const WindowDisplayAttribution::Table& table() const { return table_; }
    const ScreenTopologySnapshot& latestSnapshot() const { return latestSnapshot_; }

    // Always keeps the snapshot and its table; publishes the table only when it puts a window on another
    // display than before (displays, their frames or the first screen changed), not for visible frames alone.
    void apply(const ScreenTopologySnapshot& snapshot);

Q_SIGNALS:
    void tableChanged();

private:
    WindowDisplayAttribution::Table table_;
    ScreenTopologySnapshot latestSnapshot_;
};

} // namespace wrenfold
