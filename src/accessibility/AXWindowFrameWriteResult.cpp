#include "accessibility/AXWindowFrameWriteResult.h"

namespace wrenfold {

using Failure = AXWindowFrameWriteFailure;

Failure Failure::initialFrameMismatch(platform::Rect expected, platform::Rect actual) {
    return Failure{Kind::initialFrameMismatch, {}, {}, expected, actual};
}

Failure Failure::capabilityQueryFailed(AXWindowFrameAttribute attribute, platform::AXError error) {
    return Failure{Kind::capabilityQueryFailed, attribute, error, {}, {}};
}

Failure Failure::attributeNotSettable(AXWindowFrameAttribute attribute) {
    return Failure{Kind::attributeNotSettable, attribute, {}, {}, {}};
}

Failure Failure::valueCreationFailed(AXWindowFrameAttribute attribute) {
    return Failure{Kind::valueCreationFailed, attribute, {}, {}, {}};
}

Failure Failure::writeFailed(AXWindowFrameAttribute attribute, platform::AXError error) {
    return Failure{Kind::writeFailed, attribute, error, {}, {}};
}

Failure Failure::verificationMismatch(platform::Rect expected, platform::Rect actual) {
    return Failure{Kind::verificationMismatch, {}, {}, expected, actual};
}

Failure Failure::of(Kind kind) {
    return Failure{kind, {}, {}, {}, {}};
}

bool Failure::mayHaveChangedWindow() const {
    // A failed position write can follow a size write that landed.
    return kind == Kind::writeFailed || kind == Kind::verificationMismatch ||
           kind == Kind::verificationUnavailable;
}

AXWindowFrameRollbackResult AXWindowFrameRollbackResult::restored(platform::Rect actualFrame) {
    return AXWindowFrameRollbackResult{Kind::restored, actualFrame, {}};
}

AXWindowFrameRollbackResult AXWindowFrameRollbackResult::failed(AXWindowFrameWriteFailure reason,
                                                                std::optional<platform::Rect> actualFrame) {
    return AXWindowFrameRollbackResult{Kind::failed, actualFrame, std::move(reason)};
}

} // namespace wrenfold
