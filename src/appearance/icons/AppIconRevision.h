#pragma once

#include <QObject>

namespace wrenfold {

// A counter that icon views observe: when it moves, they redraw and ask for their icons again.
class AppIconRevision : public QObject {
    Q_OBJECT
public:
    int revision() const { return revision_; }
    // Moves the counter by one and tells the observers.
    void bump();

Q_SIGNALS:
    void revisionChanged(int revision);

private:
    int revision_ = 0;
};

} // namespace wrenfold
