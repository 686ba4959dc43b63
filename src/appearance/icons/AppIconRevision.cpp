#include "appearance/icons/AppIconRevision.h"

namespace wrenfold {

void AppIconRevision::bump() {
    ++revision_;
    Q_EMIT revisionChanged(revision_);
}

} // namespace wrenfold
