#pragma once

#include "platform/Accessibility.h"
#include "platform/Geometry.h"

#include <optional>

namespace wrenfold {

enum class AXWindowFrameAttribute { position, size };

// Why a frame write failed. Which fields are set depends on the kind; the makers below set exactly those.
struct AXWindowFrameWriteFailure {
    enum class Kind {
        initialFrameMismatch,    // expected, actual: the window is not where the caller expected it
        capabilityQueryFailed,   // attribute, error
        attributeNotSettable,    // attribute
        valueCreationFailed,     // attribute
        writeFailed,             // attribute, error
        verificationMismatch,    // expected (the target), actual
        invalidGeometry,         // the target is no writable rectangle
        initialFrameUnavailable, // the frame could not be read before writing
        verificationUnavailable, // the frame could not be read after writing
    };

    Kind kind = Kind::invalidGeometry;
    std::optional<AXWindowFrameAttribute> attribute;
    std::optional<platform::AXError> error;
    std::optional<platform::Rect> expected;
    std::optional<platform::Rect> actual;

    static AXWindowFrameWriteFailure initialFrameMismatch(platform::Rect expected, platform::Rect actual);
    static AXWindowFrameWriteFailure capabilityQueryFailed(AXWindowFrameAttribute attribute,
                                                           platform::AXError error);
    static AXWindowFrameWriteFailure attributeNotSettable(AXWindowFrameAttribute attribute);
    static AXWindowFrameWriteFailure valueCreationFailed(AXWindowFrameAttribute attribute);
    static AXWindowFrameWriteFailure writeFailed(AXWindowFrameAttribute attribute, platform::AXError error);
    static AXWindowFrameWriteFailure verificationMismatch(platform::Rect expected, platform::Rect actual);
    static AXWindowFrameWriteFailure of(Kind kind); // the kinds without payload

    // True for the failures that come after a write was accepted: the window may have changed.
    bool mayHaveChangedWindow() const;

    bool operator==(const AXWindowFrameWriteFailure&) const = default;
};

// What became of putting a window back after a failed write.
struct AXWindowFrameRollbackResult {
    enum class Kind { restored, failed, notRequested };

    Kind kind = Kind::notRequested;
    std::optional<platform::Rect> actualFrame;       // restored: where it landed; failed: as read afterwards
    std::optional<AXWindowFrameWriteFailure> reason; // failed only

    static AXWindowFrameRollbackResult restored(platform::Rect actualFrame);
    static AXWindowFrameRollbackResult failed(AXWindowFrameWriteFailure reason,
                                              std::optional<platform::Rect> actualFrame);
    static AXWindowFrameRollbackResult notRequested() { return {}; }

    bool operator==(const AXWindowFrameRollbackResult&) const = default;
};

// A caller's whole outcome of a move: the frame the window has, or the failure with its rollback.
struct AXWindowFrameWriteResult {
    std::optional<platform::Rect> actualFrame;       // success only
    std::optional<AXWindowFrameWriteFailure> reason; // failure only
    AXWindowFrameRollbackResult rollback;            // failure only

    static AXWindowFrameWriteResult success(platform::Rect actualFrame) { return {actualFrame, {}, {}}; }
    static AXWindowFrameWriteResult failure(AXWindowFrameWriteFailure reason,
                                            AXWindowFrameRollbackResult rollback) {
        return {{}, std::move(reason), std::move(rollback)};
    }
    bool isSuccess() const { return !reason.has_value(); }

    bool operator==(const AXWindowFrameWriteResult&) const = default;
};

} // namespace wrenfold
