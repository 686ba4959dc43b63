#pragma once

#include "accessibility/AXWindowFrameWriteResult.h"
#include "platform/Accessibility.h"
#include "platform/Geometry.h"
#include "platform/Time.h"

#include <expected>
#include <optional>
#include <utility>

namespace wrenfold {

class AXWindowReader;

// Moving and resizing another application's window, checked at every step: the frame is read first, a window
// that is not where `expected` says is left alone, what is already in place is not written, each attribute is
// asked whether it can be written, and the frame is read back and compared with the target. The caller sets
// the element's messaging time-out. Synchronous; nothing is logged.

// Whether the attribute can be written.
struct AXAttributeSettability {
    enum class Kind { settable, notSettable, queryFailed };
    Kind kind = Kind::notSettable;
    std::optional<platform::AXError> error; // queryFailed only
    bool operator==(const AXAttributeSettability&) const = default;
};

using AXWindowFrameWriteOutcome = std::expected<platform::Rect, AXWindowFrameWriteFailure>;

// The frame the window has afterwards (the one read at the start when nothing had to be written).
AXWindowFrameWriteOutcome writeAXWindowFrame(const AXWindowReader& reader, const platform::AXElement& element,
                                             const platform::Rect& target,
                                             const std::optional<platform::Rect>& expected, double tolerance);
// Resizes in place: the target is the current origin with the wanted size.
AXWindowFrameWriteOutcome writeAXWindowSize(const AXWindowReader& reader, const platform::AXElement& element,
                                            const std::optional<platform::Rect>& expected, double width,
                                            double height, double tolerance);
// Puts the window back at `previous` after a failed write (without an expected frame).
AXWindowFrameRollbackResult rollBackAXWindowFrame(const AXWindowReader& reader,
                                                  const platform::AXElement& element,
                                                  const platform::Rect& previous, double tolerance);
// Position first, then size; the element's time-out is set to `timeout`.
std::pair<AXAttributeSettability, AXAttributeSettability>
queryAXFrameSettability(const AXWindowReader& reader, const platform::AXElement& element,
                        platform::TimeInterval timeout);
// Finite values and a size above 0 in both directions.
bool isWritableAXGeometry(double x, double y, double width, double height);

} // namespace wrenfold
