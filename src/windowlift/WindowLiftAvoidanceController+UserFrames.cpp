#include "windowlift/WindowLiftAvoidanceController.h"

#include "model/WindowDisplayAttribution.h"
#include "platform/PointerState.h"

// What the user does wins over lifting: a frame the user gave a window and kept for half a second is
// remembered, and a zoom double-click on a lifted window's title band ends its lift and puts it back at that
// frame.
namespace wrenfold {

using platform::LogLevel;
using platform::pub;
using platform::Rect;
namespace wla = WindowLiftAvoidance;

namespace {
constexpr double kDoubleClickSlack = 0.05;
constexpr double kConfirmationDelay = 0.5;
constexpr double kToggleWindow = 1.5;
constexpr double kTitleBand = 100;

std::string pointText(platform::Point p) {
    char text[96];
    std::snprintf(text, sizeof text, "x=%f y=%f", p.x, p.y);
    return text;
}
} // namespace

void WindowLiftAvoidanceController::sampleDoubleClick() {
    if (!pointer_)
        return;
    const double t = now();
    sampleTitleBarZooms(t);
    const std::uint32_t count = pointer_->leftMouseDownCount();
    const auto location = pointer_->location();
    const double interval = pointer_->doubleClickInterval();
    auto& sampler = clickSampler_;
    // The first sample only primes the counter.
    if (!sampler.lastCount) {
        sampler.lastCount = count;
        return;
    }
    const std::uint32_t delta = count - *sampler.lastCount;
    if (delta == 0)
        return;
    if (delta == 1 &&
        (!sampler.pendingClick || t - sampler.pendingClick->at > interval + kDoubleClickSlack)) {
        sampler.pendingClick = wla::DoubleClick{location, t};
        sampler.lastCount = count;
        return;
    }
    // The second click of a pair, or two clicks that fell between samples.
    sampler.pendingClick.reset();
    sampler.lastCount = count;
    recordDoubleClick(location, t);
}

// A zoom the window manager made without a counted click (its maximize button, a key binding, a pager) is
// the double-click on the title bar it stands for.
void WindowLiftAvoidanceController::sampleTitleBarZooms(double t) {
    const auto zooms = pointer_->titleBarZooms();
    auto& last = clickSampler_.lastZoomCount;
    const bool zoomed = last && *last != zooms.count;
    last = zooms.count;
    if (zoomed)
        recordDoubleClick(zooms.location, t);
}

void WindowLiftAvoidanceController::recordDoubleClick(platform::Point location, double t) {
    lastDoubleClick_ = wla::DoubleClick{location, t};
    if (traceEnabled_)
        logger_.info("lift trace double-click {}", {pub(pointText(location))});
}

// A window's memory changes only with its frame, the screens, whether lift holds the window, or time while
// it waits for its confirmation: a scan at rest walks the waiting memories alone.
void WindowLiftAvoidanceController::updateUserFrames(
    const std::shared_ptr<const LiftScanning::WindowFrames>& windowFrames,
    const std::vector<WindowLiftAvoidanceContext>& contexts) {
    const double t = now();
    std::vector<Rect> screens;
    for (const auto& context : contexts)
        screens.push_back(context.screenCGFrame);
    // While a window is under management or waiting to be put back, its memory holds still.
    std::set<WindowKey> held;
    for (const auto& [key, state] : states_)
        held.insert(key);
    for (const auto& [key, frames] : pendingRestorations_)
        held.insert(key);
    auto& walk = lastUserFrameWalk_;
    std::vector<WindowKey> unconfirmed;
    if (walk && walk->frames == windowFrames && walk->contexts == contexts && walk->heldKeys == held) {
        for (const auto& key : walk->unconfirmed) {
            if (rememberUserFrame(key, windowFrames->at(key), contexts, screens, t))
                unconfirmed.push_back(key);
        }
        walk->unconfirmed = std::move(unconfirmed);
        return;
    }
    std::erase_if(userFrames_, [&](const auto& entry) {
        return !windowFrames->contains(entry.first) && !held.contains(entry.first);
    });
    for (const auto& [key, quartz] : *windowFrames) {
        if (!held.contains(key) && rememberUserFrame(key, quartz, contexts, screens, t))
            unconfirmed.push_back(key);
    }
    walk = UserFrameWalk{windowFrames, contexts, std::move(held), std::move(unconfirmed)};
}

bool WindowLiftAvoidanceController::rememberUserFrame(const WindowKey& key, const Rect& quartz,
                                                      const std::vector<WindowLiftAvoidanceContext>& contexts,
                                                      const std::vector<Rect>& screens, double t) {
    const auto index = WindowDisplayAttribution::bestOverlapIndex(quartz, screens);
    if (!index)
        return false;
    const auto& context = contexts[*index];
    const Rect f = wla::convert(quartz, context.primaryScreenHeight);
    if (!wla::isUsableRect(f) || wla::isZoomedFrame(f, context.geometry))
        return false;
    if (includesTiles_ && wla::isTileFrame(f, context.geometry, 12))
        return false;
    const auto found = userFrames_.find(key);
    const std::optional<wla::UserFrameMemory> before =
        found == userFrames_.end() ? std::nullopt : std::optional(found->second);
    auto memory = before.value_or(wla::UserFrameMemory{std::nullopt, f, t});
    if (before) {
        if (wla::framesMatch(f, memory.candidate, 2)) {
            if (t - memory.candidateSince >= kConfirmationDelay)
                memory.confirmed = memory.candidate;
        } else {
            // Back within 2 points of the user frame: the memory snaps to that frame exactly.
            memory.candidate =
                memory.confirmed && wla::framesMatch(f, *memory.confirmed, 2) ? *memory.confirmed : f;
            memory.candidateSince = t;
        }
    }
    userFrames_[key] = memory;
    if (traceEnabled_) {
        if (!before || before->candidate != memory.candidate) {
            logKeyed(LogLevel::info, "lift trace user frame candidate pid={} wid={} was={} now={}", key,
                     {pub(before ? "Optional(" + wla::describe(before->candidate) + ")" : std::string("nil")),
                      pub(wla::describe(f))});
        }
        if (memory.confirmed && (!before || before->confirmed != memory.confirmed)) {
            logKeyed(LogLevel::info, "lift trace user frame confirmed pid={} wid={} frame={}", key,
                     {pub(wla::describe(*memory.confirmed))});
        }
    }
    return memory.confirmed != memory.candidate;
}

bool WindowLiftAvoidanceController::detectUserZoomToggle(const WindowKey& key, const SessionState& state,
                                                         const ManagedFrames& frames) {
    const auto* lifted = std::get_if<wla::LiftedSession>(&state);
    // The frame that shows the window back may be newer than the tick's sample: a scan or a probe reads it
    // after the window manager acted on a double-click (or made its zoom) the tick could not count yet. What
    // made the window move is known before the frame is judged, so the clicks and zooms are sampled again.
    if (lifted)
        sampleDoubleClick();
    if (!lifted || !lastDoubleClick_ || !wla::isUsableRect(frames.targetAppKit))
        return false;
    const auto click = *lastDoubleClick_;
    const double age = now() - click.at;
    const Rect& target = frames.targetAppKit;
    if (!(click.at > lifted->settledAt) || age < 0 || age > kToggleWindow ||
        !target.contains(click.location) || click.location.y < target.maxY() - kTitleBand) {
        return false;
    }
    lastDoubleClick_.reset();
    const auto memory = userFrames_.find(key);
    if (memory != userFrames_.end() && memory->second.confirmed) {
        handleUserZoomToggle(key, frames, *memory->second.confirmed);
        return true;
    }
    if (traceEnabled_)
        logKeyed(LogLevel::info, "lift trace zoom toggle without a user frame pid={} wid={}", key);
    return false;
}

void WindowLiftAvoidanceController::handleUserZoomToggle(const WindowKey& key, const ManagedFrames& frames,
                                                         const Rect& userFrame) {
    if (isPermissionFrozen_)
        return;
    clearSession(key, true, "userZoomToggle", ClearDisposition::forget);
    std::vector<LiftTaskRef> drains;
    if (const auto it = writeDrainTasks_.find(key); it != writeDrainTasks_.end()) {
        drains = std::move(it->second);
        writeDrainTasks_.erase(it);
    }
    auto restoration = frames;
    restoration.userRestoreQuartz = wla::convert(userFrame, frames.primaryScreenHeight);
    queueRestoration(key, restoration);
    logKeyed(LogLevel::defaultLevel, "lift user zoom toggle pid={} wid={} restore={}", key,
             {pub(wla::describe(userFrame))});
    scheduleRestore(std::move(drains));
}

} // namespace wrenfold
