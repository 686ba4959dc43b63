#include "accessibility/AXWindowFrameWriter.h"

#include "accessibility/AXWindowReader.h"

#include <cmath>

namespace wrenfold {

using platform::AXElement;
using platform::AXError;
using platform::Rect;
using Attribute = AXWindowFrameAttribute;
using Failure = AXWindowFrameWriteFailure;
namespace ax = platform::ax;

namespace {

// NaN is never close.
bool close(double a, double b, double tolerance) {
    return std::abs(a - b) <= tolerance;
}

bool sizeClose(const Rect& a, const Rect& b, double tolerance) {
    return close(a.size.width, b.size.width, tolerance) && close(a.size.height, b.size.height, tolerance);
}
bool originClose(const Rect& a, const Rect& b, double tolerance) {
    return close(a.origin.x, b.origin.x, tolerance) && close(a.origin.y, b.origin.y, tolerance);
}
bool frameClose(const Rect& a, const Rect& b, double tolerance) {
    return originClose(a, b, tolerance) && sizeClose(a, b, tolerance);
}

std::string_view nameOf(Attribute attribute) {
    return attribute == Attribute::size ? ax::kSize : ax::kPosition;
}

AXAttributeSettability settability(const AXWindowReader& reader, const AXElement& element,
                                   Attribute attribute) {
    const auto settable = reader.accessibility().isAttributeSettable(element, nameOf(attribute));
    if (!settable)
        return {AXAttributeSettability::Kind::queryFailed, settable.error()};
    return {*settable ? AXAttributeSettability::Kind::settable : AXAttributeSettability::Kind::notSettable,
            {}};
}

std::optional<Failure> requireSettable(const AXWindowReader& reader, const AXElement& element,
                                       Attribute attribute) {
    const auto answer = settability(reader, element, attribute);
    switch (answer.kind) {
    case AXAttributeSettability::Kind::queryFailed:
        return Failure::capabilityQueryFailed(attribute, *answer.error);
    case AXAttributeSettability::Kind::notSettable:
        return Failure::attributeNotSettable(attribute);
    case AXAttributeSettability::Kind::settable:
        break;
    }
    return std::nullopt;
}

// The frame read before writing, held against the caller's expectation.
AXWindowFrameWriteOutcome readExpected(const AXWindowReader& reader, const AXElement& element,
                                       const std::optional<Rect>& expected, double tolerance) {
    const auto current = reader.frame(element, 1);
    if (!current)
        return std::unexpected(Failure::of(Failure::Kind::initialFrameUnavailable));
    if (expected && !frameClose(*current, *expected, tolerance)) {
        return std::unexpected(Failure::initialFrameMismatch(*expected, *current));
    }
    return *current;
}

// Everything after the first read: `current` is the frame read then.
AXWindowFrameWriteOutcome writeFrom(const AXWindowReader& reader, const AXElement& element,
                                    const Rect& current, const Rect& target,
                                    const std::optional<Rect>& expected, double tolerance) {
    if (frameClose(current, target, tolerance))
        return current;
    const bool writeSize = !sizeClose(current, target, tolerance);
    const bool writePosition = !originClose(current, target, tolerance);
    if (writeSize) {
        if (auto failure = requireSettable(reader, element, Attribute::size))
            return std::unexpected(*failure);
    }
    if (writePosition) {
        if (auto failure = requireSettable(reader, element, Attribute::position))
            return std::unexpected(*failure);
    }
    // The user may have moved the window while we asked.
    if (expected) {
        const auto again = readExpected(reader, element, expected, tolerance);
        if (!again)
            return again;
    }
    auto& accessibility = reader.accessibility();
    if (writeSize) {
        const AXError error =
            accessibility.setAttributeValue(element, ax::kSize, platform::AXValue(target.size));
        if (error != AXError::success)
            return std::unexpected(Failure::writeFailed(Attribute::size, error));
    }
    if (writePosition) {
        const AXError error =
            accessibility.setAttributeValue(element, ax::kPosition, platform::AXValue(target.origin));
        if (error != AXError::success)
            return std::unexpected(Failure::writeFailed(Attribute::position, error));
    }
    const auto landed = reader.frame(element, 1);
    if (!landed)
        return std::unexpected(Failure::of(Failure::Kind::verificationUnavailable));
    if (!frameClose(*landed, target, tolerance))
        return std::unexpected(Failure::verificationMismatch(target, *landed));
    return *landed;
}

} // namespace

AXWindowFrameWriteOutcome writeAXWindowFrame(const AXWindowReader& reader, const AXElement& element,
                                             const Rect& target, const std::optional<Rect>& expected,
                                             double tolerance) {
    const auto current = readExpected(reader, element, expected, tolerance);
    if (!current)
        return current;
    return writeFrom(reader, element, *current, target, expected, tolerance);
}

AXWindowFrameWriteOutcome writeAXWindowSize(const AXWindowReader& reader, const AXElement& element,
                                            const std::optional<Rect>& expected, double width, double height,
                                            double tolerance) {
    const auto current = readExpected(reader, element, expected, tolerance);
    if (!current)
        return current;
    return writeFrom(reader, element, *current, Rect(current->origin, platform::Size{width, height}),
                     expected, tolerance);
}

AXWindowFrameRollbackResult rollBackAXWindowFrame(const AXWindowReader& reader, const AXElement& element,
                                                  const Rect& previous, double tolerance) {
    const auto restored = writeAXWindowFrame(reader, element, previous, std::nullopt, tolerance);
    if (restored)
        return AXWindowFrameRollbackResult::restored(*restored);
    return AXWindowFrameRollbackResult::failed(restored.error(), reader.frame(element, 1));
}

std::pair<AXAttributeSettability, AXAttributeSettability>
queryAXFrameSettability(const AXWindowReader& reader, const AXElement& element,
                        platform::TimeInterval timeout) {
    const AXElement timed = withMessagingTimeout(element, timeout);
    auto position = settability(reader, timed, Attribute::position);
    return {position, settability(reader, timed, Attribute::size)};
}

bool isWritableAXGeometry(double x, double y, double width, double height) {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height) &&
           width > 0 && height > 0;
}

} // namespace wrenfold
