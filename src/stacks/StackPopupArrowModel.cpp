#include "stacks/StackPopupArrowModel.h"

namespace wrenfold {

void StackPopupArrowModel::setOffsetFromCenter(double offset) {
    if (offset == offsetFromCenter_)
        return;
    offsetFromCenter_ = offset;
    Q_EMIT changed();
}

void StackPopupArrowModel::resetScroll() {
    ++scrollGeneration_;
    Q_EMIT changed();
}

} // namespace wrenfold
