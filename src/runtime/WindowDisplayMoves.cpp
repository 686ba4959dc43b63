#include "runtime/WindowDisplayMoves.h"

#include "accessibility/AXWindowFrameWriter.h"
#include "accessibility/AXWindowReader.h"
#include "inventory/AppTracker.h"
#include "platform/DispatchQueue.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace wrenfold {

namespace {

std::string describe(const platform::Rect& r) {
    std::ostringstream text;
    text << "((" << r.origin.x << ", " << r.origin.y << "), (" << r.size.width << ", " << r.size.height
         << "))";
    return text.str();
}

std::string describe(const std::optional<platform::Rect>& r) {
    return r ? describe(*r) : "nil";
}

std::string_view failureName(AXWindowFrameWriteFailure::Kind kind) {
    using Kind = AXWindowFrameWriteFailure::Kind;
    switch (kind) {
    case Kind::initialFrameMismatch:
        return "initialFrameMismatch";
    case Kind::capabilityQueryFailed:
        return "capabilityQueryFailed";
    case Kind::attributeNotSettable:
        return "attributeNotSettable";
    case Kind::valueCreationFailed:
        return "valueCreationFailed";
    case Kind::writeFailed:
        return "writeFailed";
    case Kind::verificationMismatch:
        return "verificationMismatch";
    case Kind::invalidGeometry:
        return "invalidGeometry";
    case Kind::initialFrameUnavailable:
        return "initialFrameUnavailable";
    case Kind::verificationUnavailable:
        return "verificationUnavailable";
    }
    return "invalidGeometry";
}

std::string describe(const AXWindowFrameWriteOutcome& outcome) {
    if (outcome)
        return "success(" + describe(*outcome) + ")";
    return "failure(" + std::string(failureName(outcome.error().kind)) + ")";
}

std::string_view verdictName(WindowMoveBookkeeping::FailedMoveVerdict verdict) {
    switch (verdict) {
    case WindowMoveBookkeeping::FailedMoveVerdict::rolledBack:
        return "rolledBack";
    case WindowMoveBookkeeping::FailedMoveVerdict::pinnedToTarget:
        return "pinnedToTarget";
    case WindowMoveBookkeeping::FailedMoveVerdict::seatGone:
        return "seatGone";
    }
    return "seatGone";
}

bool isWritable(const platform::Rect& r) {
    return isWritableAXGeometry(r.origin.x, r.origin.y, r.size.width, r.size.height);
}

const WindowDisplayAttribution::Display* findDisplay(const WindowDisplayAttribution::Table& table,
                                                     const std::optional<std::string>& uuid) {
    if (!uuid)
        return nullptr;
    const auto found =
        std::ranges::find_if(table.displays, [&](const WindowDisplayAttribution::Display& display) {
            return display.uuid == *uuid;
        });
    return found == table.displays.end() ? nullptr : &*found;
}

std::string pubNumber(auto value) {
    return std::to_string(value);
}

} // namespace

WindowDisplayMoves::WindowDisplayMoves(Services services, Hooks hooks)
    : services_(std::move(services)), hooks_(std::move(hooks)),
      traceLogger_(services_.systemLog, "display-trace") {}

void WindowDisplayMoves::moveWindow(const std::optional<StripItem>& item, const std::string& chipID,
                                    const std::string& bundleID, const std::string& targetDisplayUUID) {
    if (item && !item->isAppLevelFallback) {
        if (hooks_.traceEnabled) {
            traceLogger_.info("drop window id={} pid={} cg={} from={} to={}",
                              {platform::pub(item->id), platform::pub(pubNumber(item->pid)),
                               platform::pub(pubNumber(item->windowNumber.value_or(0))),
                               platform::pub(item->displayUUID.value_or("nil")),
                               platform::pub(targetDisplayUUID)});
        }
        moveWindowItem(*item, targetDisplayUUID);
        return;
    }
    if (hooks_.traceEnabled) {
        traceLogger_.info("drop no-window bundle={} id={} to={}",
                          {platform::pub(bundleID), platform::pub(chipID), platform::pub(targetDisplayUUID)});
    }
    if (bundleID.empty())
        return;
    noWindowHomeByBundle_.insert_or_assign(bundleID, targetDisplayUUID);
    hooks_.homesChanged();
    services_.tracker.noteNoWindowHome(bundleID, targetDisplayUUID);
}

void WindowDisplayMoves::moveWindowItem(const StripItem& item, const std::string& targetDisplayUUID) {
    if (item.isAppLevelFallback)
        return;
    const WindowRecord* record = groupRecord(item);
    const platform::WindowNumber window = record ? *record->windowNumber : item.windowNumber.value_or(0);
    if (window == 0)
        return;

    auto table =
        services_.displayTableProvider ? services_.displayTableProvider() : WindowDisplayAttribution::Table{};
    const auto* target = findDisplay(table, targetDisplayUUID);
    if (!target)
        return;
    const auto* source = findDisplay(table, item.displayUUID);
    const auto sourceUUID = record && record->displayUUID ? record->displayUUID : item.displayUUID;

    const bool noted = services_.tracker.noteWindowMoved(item.pid, window, targetDisplayUUID,
                                                         WindowMoveBookkeeping::DisplayKeyHold::brief);
    if (hooks_.traceEnabled) {
        traceLogger_.info("moveWindow optimistic noted={} pid={} cg={} to={}",
                          {platform::pub(noted ? "true" : "false"), platform::pub(pubNumber(item.pid)),
                           platform::pub(pubNumber(window)), platform::pub(targetDisplayUUID)});
    }
    if (!noted)
        return;

    WindowMove move{.pid = item.pid,
                    .window = window,
                    .logger = hooks_.traceEnabled ? std::optional(traceLogger_) : std::nullopt,
                    .targetUUID = targetDisplayUUID,
                    .source = source ? std::optional(*source) : std::nullopt,
                    .target = *target,
                    .table = std::move(table), // after the displays above, which point into it
                    .sourceUUID = sourceUUID};
    auto& scheduler = services_.scheduler;
    auto onMain = [&scheduler, back = lifetime_.token().guard([this](const MainThreadStep& step) {
        step(services_.tracker);
    })](MainThreadStep step) { scheduler.post([back, step = std::move(step)]() mutable { back(step); }); };
    services_.windowActionQueue().async([&accessibility = services_.accessibility, &clock = services_.clock,
                                         move = std::move(move), onMain = std::move(onMain)]() mutable {
        performWindowMove(AXWindowReader(accessibility, clock), std::move(move), onMain);
    });
}

const WindowRecord* WindowDisplayMoves::groupRecord(const StripItem& item) const {
    // The chip's group may name the window under another number than the chip carries.
    for (const auto& [id, candidate] : services_.published.windows) {
        if (candidate.groupID == item.id && candidate.windowNumber.value_or(0) != 0)
            return &candidate;
    }
    return nullptr;
}

void WindowDisplayMoves::performWindowMove(const AXWindowReader& reader, WindowMove move,
                                           const std::function<void(MainThreadStep)>& onMain) {
    const auto pid = pubNumber(move.pid);
    const auto number = pubNumber(move.window);
    const auto handle = reader.windowHandle(move.pid, move.window, kMoveWindowLookupBudget);
    std::optional<platform::Rect> current;
    auto element = handle ? handle->element : platform::AXElement();
    if (handle) {
        element.setMessagingTimeout(kMoveMessagingTimeout);
        current = reader.frame(element, 1);
    }
    if (!current) {
        if (move.logger)
            move.logger->info("moveWindow no AX handle pid={} cg={} → pin untilVisible",
                              {platform::pub(pid), platform::pub(number)});
        onMain([move](AppTracker& tracker) {
            tracker.noteWindowMoved(move.pid, move.window, move.targetUUID,
                                    WindowMoveBookkeeping::DisplayKeyHold::untilVisible);
        });
        return;
    }

    const auto target = WindowDisplayAttribution::relocate(*current, move.source, move.target);
    element.setMessagingTimeout(kMoveMessagingTimeout);
    const AXWindowFrameWriteOutcome written =
        isWritable(target) ? writeAXWindowFrame(reader, element, target, std::nullopt, kMoveFrameTolerance)
                           : std::unexpected(AXWindowFrameWriteFailure::of(
                                 AXWindowFrameWriteFailure::Kind::invalidGeometry));
    std::optional<platform::Rect> landed;
    if (written) {
        landed = *written;
    } else {
        element.setMessagingTimeout(kMoveMessagingTimeout);
        landed = reader.frame(element, 1);
    }

    // Where the window is read to be decides, whatever the write answered.
    if (landed && move.table.displayUUID(landed) == move.targetUUID) {
        if (move.logger)
            move.logger->info("moveWindow landed pid={} cg={} frame={}",
                              {platform::pub(pid), platform::pub(number), platform::pub(describe(*landed))});
        onMain([move](AppTracker& tracker) {
            tracker.noteWindowMoved(move.pid, move.window, move.targetUUID,
                                    WindowMoveBookkeeping::DisplayKeyHold::brief);
        });
        return;
    }

    if (move.logger)
        move.logger->info("moveWindow setFrame failed pid={} cg={} result={} landed={}",
                          {platform::pub(pid), platform::pub(number), platform::pub(describe(written)),
                           platform::pub(describe(landed))});
    element.setMessagingTimeout(kMoveMessagingTimeout);
    if (isWritable(*current))
        (void)writeAXWindowFrame(reader, element, *current, std::nullopt, kMoveFrameTolerance);
    onMain([move](AppTracker& tracker) {
        const auto verdict = tracker.noteMoveFailed(move.pid, move.window, move.targetUUID, move.sourceUUID);
        if (move.logger)
            move.logger->info("moveWindow failed → {}", {platform::pub(std::string(verdictName(verdict)))});
    });
}

void WindowDisplayMoves::forgetNoWindowHomes(const VuzeSnapshot& snapshot) {
    if (noWindowHomeByBundle_.empty())
        return;
    for (const auto& [id, record] : snapshot.windows) {
        if (record.windowNumber && record.bundleIdentifier &&
            noWindowHomeByBundle_.erase(*record.bundleIdentifier))
            hooks_.homesChanged();
    }
}

} // namespace wrenfold
