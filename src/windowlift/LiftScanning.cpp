#include "windowlift/LiftScanning.h"

#include "accessibility/AXWindowFrameWriter.h"
#include "accessibility/AXWindowReader.h"
#include "platform/Clock.h"
#include "windowlift/LiftTask.h"

#include <array>
#include <cmath>

namespace wrenfold::LiftScanning {

using platform::Rect;
using platform::WindowListEntry;
using WindowLiftAvoidance::WindowKey;
namespace windowlist = platform::windowlist;

namespace {

constexpr std::uint32_t kOnScreen = windowlist::optionOnScreenOnly | windowlist::optionExcludeDesktopElements;
constexpr std::uint32_t kAllWindows = windowlist::optionExcludeDesktopElements;
constexpr std::uint32_t kWindowAndAbove = windowlist::optionOnScreenAboveWindow |
                                          windowlist::optionIncludingWindow |
                                          windowlist::optionExcludeDesktopElements;
constexpr double kHandleBudget = 0.1;
constexpr double kScanMessagingTimeout = 0.1;
constexpr std::array<double, 3> kAttemptSchedule{0.0, 0.1, 0.25};

std::optional<WindowKey> keyOf(const WindowListEntry& entry) {
    if (!entry.ownerPID || entry.number == 0)
        return std::nullopt;
    return WindowKey{*entry.ownerPID, entry.number};
}

// Tests 1 to 5 of a lift-sized window over `rect`; the bounds when they pass.
std::optional<std::pair<WindowKey, Rect>> passesBasics(const WindowListEntry& entry, const Rect& rect,
                                                       platform::Pid ownPID) {
    if (entry.layer != 0)
        return std::nullopt;
    const auto key = keyOf(entry);
    if (!key || key->pid == ownPID)
        return std::nullopt;
    const Rect& bounds = entry.bounds;
    if (!bounds.intersects(rect) || bounds.width() < 80 || bounds.height() < 40 || !(entry.alpha > 0))
        return std::nullopt;
    return std::pair{*key, bounds};
}

WindowLiftCGCandidate candidateOf(const WindowListEntry& entry, const WindowKey& key) {
    return {key, entry.bounds, entry.framed, static_cast<double>(entry.heightIncrement)};
}

// Compared in tenths, so that a width of exactly 0.7 of the screen (1008 of 1440, where 0.7 × 1440 comes out
// just below 1008) is not counted as wide.
bool isWide(const Rect& bounds, const Rect& rect) {
    return 10 * bounds.width() > 7 * rect.width();
}

} // namespace

std::optional<WindowLiftCGCandidate> liftCandidate(const std::vector<WindowListEntry>& list,
                                                   const WindowLiftAvoidanceContext& context,
                                                   platform::Pid ownPID, bool includesTiles,
                                                   const WindowKeySet& sessionKeys) {
    const Rect& screen = context.screenCGFrame;
    for (const auto& entry : list) {
        const auto basics = passesBasics(entry, screen, ownPID);
        if (!basics)
            continue;
        const auto& [key, bounds] = *basics;
        const bool qualifies =
            isWide(bounds, screen) ||
            (includesTiles &&
             (sessionKeys.contains(key) ||
              WindowLiftAvoidance::isTileFrame(
                  WindowLiftAvoidance::convert(bounds, context.primaryScreenHeight), context.geometry, 12)));
        if (qualifies)
            return candidateOf(entry, key);
    }
    return std::nullopt;
}

std::optional<WindowLiftCGCandidate> frontmostLargeWindow(const std::vector<WindowListEntry>& list,
                                                          const Rect& rect, platform::Pid excludedPID) {
    for (const auto& entry : list) {
        if (const auto basics = passesBasics(entry, rect, excludedPID);
            basics && isWide(basics->second, rect))
            return candidateOf(entry, basics->first);
    }
    return std::nullopt;
}

std::shared_ptr<const ScanLists::OnScreen> ScanLists::onScreen(platform::WindowServer& server) {
    const auto listed = onScreen_.get(
        server,
        [&server]() -> std::shared_ptr<const std::optional<OnScreen>> {
            auto windows = server.copyWindowList(kOnScreen, 0);
            if (!windows)
                return std::make_shared<const std::optional<OnScreen>>();
            WindowFrames frames;
            for (const auto& entry : *windows) {
                if (const auto key = keyOf(entry))
                    frames[*key] = entry.bounds;
            }
            return std::make_shared<const std::optional<OnScreen>>(
                OnScreen{std::move(*windows), std::move(frames)});
        },
        [](const std::optional<OnScreen>& made) { return made.has_value(); });
    if (!*listed)
        return std::make_shared<const OnScreen>();
    // Shares the kept list: a scan at rest copies no window's record.
    return {listed, &**listed};
}

std::shared_ptr<const WindowKeySet> ScanLists::allWindowKeys(platform::WindowServer& server) {
    const auto keys = allWindowKeys_.get(
        server,
        [&server] {
            return std::make_shared<const std::optional<WindowKeySet>>(LiftScanning::allWindowKeys(server));
        },
        [](const std::optional<WindowKeySet>& made) { return made.has_value(); });
    if (!*keys)
        return nullptr;
    return {keys, &**keys};
}

Candidates ScanLists::candidates(const std::shared_ptr<const OnScreen>& listed,
                                 const std::vector<WindowLiftAvoidanceContext>& contexts,
                                 platform::Pid ownPID, bool includesTiles, const WindowKeySet& sessionKeys) {
    {
        // Compared in place: a scan at rest copies none of its inputs.
        std::lock_guard lock(candidatesMutex_);
        if (candidates_ && candidates_->listed == listed && candidates_->inputs.contexts == contexts &&
            candidates_->inputs.ownPID == ownPID && candidates_->inputs.includesTiles == includesTiles &&
            candidates_->inputs.sessionKeys == sessionKeys)
            return candidates_->candidates;
    }
    CandidateInputs inputs{contexts, ownPID, includesTiles, sessionKeys};
    Candidates found;
    for (std::size_t i = 0; i < contexts.size(); ++i) {
        if (auto candidate = liftCandidate(listed->windows, contexts[i], ownPID, includesTiles, sessionKeys))
            found[i] = *candidate;
    }
    std::lock_guard lock(candidatesMutex_);
    candidates_ = KeptCandidates{listed, std::move(inputs), found};
    return found;
}

WindowLiftScanSnapshot collectScanSnapshot(platform::WindowServer& server, ScanLists& lists,
                                           const std::vector<WindowLiftAvoidanceContext>& contexts,
                                           platform::Pid ownPID, bool wantsLiveWindowKeys, bool includesTiles,
                                           const WindowKeySet& sessionKeys) {
    const auto listed = lists.onScreen(server);
    WindowLiftScanSnapshot snapshot;
    snapshot.windowFrames = {listed, &listed->frames};
    if (wantsLiveWindowKeys)
        snapshot.liveWindowKeys = lists.allWindowKeys(server);
    snapshot.candidates = lists.candidates(listed, contexts, ownPID, includesTiles, sessionKeys);
    return snapshot;
}

std::optional<WindowKeySet> allWindowKeys(platform::WindowServer& server) {
    const auto list = server.copyWindowList(kAllWindows, 0);
    if (!list)
        return std::nullopt;
    WindowKeySet keys;
    for (const auto& entry : *list) {
        if (const auto key = keyOf(entry))
            keys.insert(*key);
    }
    return keys;
}

std::map<WindowKey, Rect> currentQuartzFrames(platform::WindowServer& server, const WindowKeySet& keys) {
    std::map<WindowKey, Rect> frames;
    for (const auto& key : keys) {
        const auto list = server.copyWindowList(kWindowAndAbove, key.windowNumber);
        if (!list)
            continue;
        for (const auto& entry : *list) {
            if (keyOf(entry) != key)
                continue;
            frames[key] = entry.bounds;
            break;
        }
    }
    return frames;
}

ValidationOutcome validateCandidate(const LiftAccess& access, platform::WindowServer& server,
                                    const LiftTask& task, const WindowLiftCGCandidate& candidate,
                                    double startedAt) {
    using Kind = ValidationOutcome::Kind;
    const auto transient = [](ValidationStage stage) {
        return ValidationOutcome{Kind::transient, {}, stage};
    };
    const auto unsupported = [](ValidationStage stage) {
        return ValidationOutcome{Kind::unsupported, {}, stage};
    };
    const auto& reader = access.reader;
    ValidationStage last = ValidationStage::handleUnavailable;
    if (task.isCancelled())
        return transient(last);

    for (std::size_t attempt = 0; attempt < kAttemptSchedule.size(); ++attempt) {
        const double elapsed = access.clock.uptime() - startedAt;
        if (std::isfinite(elapsed)) {
            const double wait = kAttemptSchedule[attempt] - std::max(elapsed, 0.0);
            if (wait > 0)
                access.clock.sleep(wait);
        }
        if (task.isCancelled())
            return transient(last);

        const bool finalAttempt = attempt + 1 == kAttemptSchedule.size();
        const auto stage = [&]() -> std::variant<ValidationStage, ValidationOutcome> {
            const auto frames = currentQuartzFrames(server, {candidate.key});
            const auto w = frames.find(candidate.key);
            if (w == frames.end())
                return ValidationStage::candidateMoved;
            const auto handle =
                reader.windowHandle(candidate.key.pid, candidate.key.windowNumber, kHandleBudget);
            if (!handle)
                return ValidationStage::handleUnavailable;
            const auto& element = handle->element;
            const auto role = reader.copyTrimmedString(platform::ax::kRole, element, 1);
            if (!role)
                return ValidationStage::roleUnavailable;
            if (*role != platform::ax::kRoleWindow)
                return unsupported(ValidationStage::unsupportedRole);
            const auto flag = [&](std::string_view attribute) {
                const auto v = reader.copyAttribute(attribute, element, 1);
                return v && v->number() && v->boolValue().value_or(false);
            };
            if (flag(platform::ax::kFullScreen))
                return finalAttempt ? std::variant<ValidationStage, ValidationOutcome>(
                                          unsupported(ValidationStage::fullscreen))
                                    : ValidationStage::fullscreen;
            if (flag(platform::ax::kMinimized))
                return finalAttempt ? std::variant<ValidationStage, ValidationOutcome>(
                                          unsupported(ValidationStage::minimized))
                                    : ValidationStage::minimized;
            const auto axFrame = reader.frame(withMessagingTimeout(element, kScanMessagingTimeout), 1);
            if (!axFrame)
                return ValidationStage::frameUnavailable;
            const auto size = queryAXFrameSettability(reader, element, kScanMessagingTimeout).second;
            if (size.kind == AXAttributeSettability::Kind::queryFailed)
                return ValidationStage::capabilityUnavailable;
            if (size.kind == AXAttributeSettability::Kind::notSettable)
                return unsupported(ValidationStage::sizeNotSettable);
            const Rect& c = candidate.quartzFrame;
            const bool cw = WindowLiftAvoidance::framesMatch(c, w->second, 2);
            if (cw && WindowLiftAvoidance::framesMatch(c, *axFrame, 2) &&
                WindowLiftAvoidance::framesMatch(w->second, *axFrame, 2)) {
                // A first match is never accepted: the window must hold still until the next attempt.
                if (attempt == 0)
                    return ValidationStage::frameMismatch;
                return ValidationOutcome{Kind::ready, handle, ValidationStage::handleUnavailable};
            }
            return cw ? ValidationStage::frameMismatch : ValidationStage::candidateMoved;
        }();
        if (const auto* outcome = std::get_if<ValidationOutcome>(&stage))
            return *outcome;
        last = std::get<ValidationStage>(stage);
        if (finalAttempt || task.isCancelled())
            return transient(last);
    }
    return transient(last);
}

} // namespace wrenfold::LiftScanning
