#include "trash/TrashStateStore.h"

#include "chips/WindowMenuEntry.h"
#include "platform/BundleIdentifiers.h"
#include "platform/DesktopRoles.h"
#include "platform/DispatchQueue.h"
#include "runtime/AppRuntime.h"
#include "trash/FinderTrashClient.h"
#include "trash/TrashDirectoryWatcher.h"

namespace wrenfold {

namespace {

constexpr platform::TimeInterval kRevealTimeout = 6.0;

std::optional<std::string> trashWindowID(const VuzeSnapshot& snapshot) {
    const auto entries = windowMenuEntries(snapshot.windows, snapshot.orderedWindowIDs,
                                           platform::fileManagerBundleIdentifier(), "");
    return preferredTrashWindowID(entries, trashDisplayNames());
}

} // namespace

TrashStateStore::TrashStateStore(Services services) : services_(std::move(services)) {}

TrashStateStore::~TrashStateStore() {
    alive_.end();
    activationObservation_.reset();
    if (observingDirectories_)
        services_.directoryObserver->stop();
}

std::function<void()> TrashStateStore::live(std::uint64_t captured, std::function<void()> work) {
    return alive_.token().guard([this, captured, work = std::move(work)] {
        if (isLive() && lifetime_ == captured)
            work();
    });
}

// ---- Life cycle

void TrashStateStore::start(std::function<void()> revealOpenedWindow) {
    if (started_)
        return;
    started_ = true;
    revealOpenedWindow_ = std::move(revealOpenedWindow);
    // Which application came to the front is not looked at: any activation may follow a change of the Trash.
    activationObservation_ =
        services_.workspace.observe(platform::WorkspaceEvent::didActivateApplication,
                                    [this, token = alive_.token()](const platform::WorkspaceNotification&) {
                                        services_.scheduler.post(token, [this] { handleTrashSignal(); });
                                    });
    updateDirectoryObservation();
    becameLive();
}

void TrashStateStore::becameLive() {
    if (!isLive())
        return;
    requestRead(TrashRefreshSource::external());
    if (popupShowing_)
        requestListing();
}

void TrashStateStore::stop() {
    activationObservation_.reset();
    started_ = false;
    updateDirectoryObservation();
    reset();
}

void TrashStateStore::setEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    updateDirectoryObservation();
    if (!enabled)
        reset();
    else
        becameLive();
}

void TrashStateStore::updateDirectoryObservation() {
    const bool wanted = isLive();
    if (wanted == observingDirectories_)
        return;
    observingDirectories_ = wanted;
    if (wanted) {
        services_.directoryObserver->start(alive_.token().guard([this] { handleTrashSignal(); }));
    } else {
        services_.directoryObserver->stop();
    }
}

void TrashStateStore::reset() {
    ++lifetime_;
    ++permissionSequence_;
    ++listSequence_;
    setListing(TrashListing::idle());
    popupShowing_ = false;
    services_.client->invalidate();
    reducer_.reset();
    latestStamp_.reset();
    countedStamp_.reset();
    pending_.reset();
    setEmptying(false);
}

// ---- Publishing

void TrashStateStore::publishReducerState() {
    bool changed = false;
    if (reducer_.isFull() != isFull_) {
        isFull_ = reducer_.isFull();
        changed = true;
    }
    if (reducer_.status() != status_) {
        status_ = reducer_.status();
        changed = true;
    }
    if (changed)
        Q_EMIT stateChanged();
}

void TrashStateStore::setListing(TrashListing listing) {
    if (listing == listing_)
        return;
    listing_ = std::move(listing);
    Q_EMIT listingChanged();
}

void TrashStateStore::setEmptying(bool emptying) {
    if (emptying == isEmptying_)
        return;
    isEmptying_ = emptying;
    Q_EMIT stateChanged();
}

// ---- Reads

void TrashStateStore::requestRead(TrashRefreshSource source) {
    if (!isLive())
        return;
    // An external read is never narrowed to a post-mutation one.
    if (!(pending_ && pending_->kind == TrashRefreshSource::Kind::external &&
          source.kind == TrashRefreshSource::Kind::postMutation))
        pending_ = source;
    refresh();
}

void TrashStateStore::refresh() {
    if (!isLive() || reading_ || reducer_.hasMutationsInFlight() || !pending_)
        return;
    const TrashRefreshSource source = *std::exchange(pending_, std::nullopt);
    const auto number = ++readSequence_;
    reading_ = number;
    const auto captured = lifetime_;
    const auto epoch = reducer_.epoch();
    const auto stamp = latestStamp_;
    // A late answer still releases its read, so the next one can start.
    auto release = [this, number] {
        if (reading_ == number)
            reading_.reset();
        refresh();
    };
    services_.client->checkPermission(false, alive_.token().guard([this, captured, epoch, stamp, source,
                                                                   release](FinderAutomationStatus answer) {
        if (isLive() && lifetime_ == captured && reducer_.epoch() == epoch) {
            if (answer == FinderAutomationStatus::granted) {
                services_.client->countItems(alive_.token().guard(
                    [this, captured, epoch, stamp, source, release](FinderTrashOutcome outcome) {
                        if (isLive() && lifetime_ == captured) {
                            if (outcome.kind == FinderTrashOutcome::Kind::count)
                                countedStamp_ = stamp;
                            reducer_.applyReadOutcome(outcome, epoch, source);
                            publishReducerState();
                        }
                        release();
                    }));
                return;
            }
            reducer_.applyReadStatus(answer, epoch);
            publishReducerState();
        }
        release();
    }));
}

void TrashStateStore::handleTrashSignal() {
    if (!isLive())
        return;
    platform::asyncThenMain(services_.workQueue, services_.scheduler, services_.changeStamp,
                            liveValue<TrashChangeStamp>(lifetime_, [this](TrashChangeStamp stamp) {
                                latestStamp_ = stamp;
                                if (countedStamp_ && *countedStamp_ == stamp)
                                    return; // nothing changed since the last count
                                requestRead(TrashRefreshSource::external());
                            }));
}

void TrashStateStore::checkFinderPermission(TrashPermissionPurpose, std::function<void(bool)> completion) {
    const auto sequence = ++permissionSequence_;
    const auto captured = lifetime_;
    // A read in flight is now stale; the status itself does not change.
    reducer_.observePermission(status_);
    auto answered = [this, sequence, completion](FinderAutomationStatus answer,
                                                 std::function<void()> askAgain) {
        if (permissionSequence_ != sequence) {
            completion(false);
            return;
        }
        reducer_.observePermission(answer);
        publishReducerState();
        if (answer == FinderAutomationStatus::notDetermined && askAgain) {
            askAgain();
            return;
        }
        completion(answer == FinderAutomationStatus::granted);
    };
    services_.client->checkPermission(
        false, liveValue<FinderAutomationStatus>(captured, [this, captured,
                                                            answered](FinderAutomationStatus answer) {
            answered(answer, [this, captured, answered] {
                // The system may now show its consent prompt.
                services_.client->checkPermission(
                    true, liveValue<FinderAutomationStatus>(
                              captured, [answered](FinderAutomationStatus second) { answered(second, {}); }));
            });
        }));
}

void TrashStateStore::requestListing() {
    // A pop-up shown before the store is live (switched off, or not started yet) is listed once it is.
    popupShowing_ = true;
    if (!isLive())
        return;
    const auto sequence = ++listSequence_;
    const auto captured = lifetime_;
    // A loaded listing stays on screen while the new one is fetched.
    if (!listing_.isLoaded())
        setListing(TrashListing::loading());
    checkFinderPermission(TrashPermissionPurpose::listItems,
                          liveValue<bool>(captured, [this, sequence, captured](bool granted) {
                              if (listSequence_ != sequence)
                                  return;
                              if (!granted) {
                                  setListing(TrashListing::unavailable());
                                  requestRead(TrashRefreshSource::external());
                                  return;
                              }
                              services_.client->listItems(liveValue<std::optional<std::vector<std::string>>>(
                                  captured, [this, sequence](std::optional<std::vector<std::string>> urls) {
                                      if (listSequence_ != sequence)
                                          return;
                                      setListing(urls ? makeTrashListing(*urls, kTrashListingLimit)
                                                      : TrashListing::unavailable());
                                      requestRead(TrashRefreshSource::external());
                                  }));
                          }));
}

void TrashStateStore::popupDidClose() {
    ++listSequence_;
    popupShowing_ = false;
}

void TrashStateStore::finishMutation(std::uint64_t id, std::optional<bool> expectedFull) {
    const auto source = reducer_.finishMutation(id, expectedFull);
    publishReducerState();
    if (source && isLive())
        requestRead(*source);
    if (popupShowing_)
        requestListing();
}

// ---- Opening the Trash window

void TrashStateStore::revealOpenedWindow() const {
    revealOpenedWindow_();
}

std::function<void()> TrashStateStore::makeTrashWindowRevealer(AppRuntime& runtime) {
    return [&runtime] {
        runtime.activateWhenWindowAppears(
            [](const VuzeSnapshot& snapshot) -> std::optional<WindowID> {
                if (const auto id = trashWindowID(snapshot))
                    return WindowID(*id);
                return std::nullopt;
            },
            kRevealTimeout);
    };
}

void TrashStateStore::openTrashWindow(AppRuntime& runtime) {
    if (const auto id = trashWindowID(runtime.snapshot())) {
        runtime.performIntent(UserIntentAction::activate, WindowID(*id));
        return;
    }
    if (!isLive())
        return;
    services_.client->openTrash();
    revealOpenedWindow_();
}

} // namespace wrenfold
