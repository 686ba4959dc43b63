#include "platform/DispatchQueue.h"
#include "trash/FinderTrashClient.h"
#include "trash/TrashStateStore.h"

namespace wrenfold {

namespace {

bool retriesAfterActivation(const FinderTrashOutcome& outcome, bool retried) {
    return outcome.kind == FinderTrashOutcome::Kind::needsInteraction && !retried;
}

} // namespace

void TrashStateStore::recycle(const std::vector<std::string>& paths) {
    if (!isLive() || paths.empty())
        return;
    const auto change = reducer_.beginMutation();
    struct Result {
        std::size_t trashed = 0;
        bool refused = false;
    };
    platform::asyncThenMain(
        services_.workQueue, services_.scheduler,
        [paths, plain = services_.isPlainTrashableItem, trasher = services_.fileTrasher] {
            Result result;
            for (const auto& path : paths) {
                if (plain(path) && trasher(path)) {
                    ++result.trashed;
                } else {
                    result.refused = true;
                }
            }
            return result;
        },
        liveValue<Result>(lifetime_, [this, change](Result result) {
            if (result.refused)
                services_.beep();
            if (result.trashed == 0) {
                finishMutation(change, std::nullopt);
                return;
            }
            services_.effects.playTrashSound();
            if (isEmptying_) {
                finishMutation(change, true);
                return;
            }
            checkFinderPermission(TrashPermissionPurpose::moveItems,
                                  [this, change](bool) { finishMutation(change, true); });
        }));
}

void TrashStateStore::moveToTrash(const std::vector<std::string>& paths,
                                  std::function<void(std::vector<std::string>)> completion) {
    if (!isLive() || paths.empty())
        return;
    const auto change = reducer_.beginMutation();
    Verification verification{paths, false, false, std::move(completion)};
    checkFinderPermission(TrashPermissionPurpose::moveItems,
                          [this, change, paths, verification](bool granted) mutable {
                              if (!granted) {
                                  recycleFallback(change, paths, std::move(verification));
                                  return;
                              }
                              moveThroughFinder(change, paths, false, std::move(verification));
                          });
}

void TrashStateStore::moveThroughFinder(std::uint64_t change, std::vector<std::string> paths, bool retried,
                                        Verification verification) {
    const auto sequence = permissionSequence_;
    const auto captured = lifetime_;
    services_.client->deleteItems(
        paths, retried,
        liveValue<FinderTrashOutcome>(captured, [this, change, sequence, paths, retried, captured,
                                                 verification](FinderTrashOutcome outcome) mutable {
            if (!retriesAfterActivation(outcome, retried)) {
                handleDeleteOutcome(change, sequence, outcome, std::move(paths), std::move(verification));
                return;
            }
            // Finder needs the user: bring it to the front and ask once more, interactive, for what is left.
            services_.client->activateFinder(live(captured, [this, change, captured, verification]() mutable {
                platform::asyncThenMain(
                    services_.workQueue, services_.scheduler,
                    [all = verification.paths, exists = services_.effects.itemExists] {
                        std::vector<std::string> remaining;
                        for (const auto& path : all) {
                            if (exists(path))
                                remaining.push_back(path);
                        }
                        return remaining;
                    },
                    liveValue<std::vector<std::string>>(
                        captured, [this, change, verification](std::vector<std::string> remaining) mutable {
                            if (remaining.empty()) {
                                verification.partialBeep = true;
                                verification.sound = false;
                                verify(change, std::move(verification));
                                return;
                            }
                            moveThroughFinder(change, std::move(remaining), true, std::move(verification));
                        }));
            }));
        }));
}

void TrashStateStore::handleDeleteOutcome(std::uint64_t change, std::uint64_t sequence,
                                          const FinderTrashOutcome& outcome,
                                          std::vector<std::string> sentPaths, Verification verification) {
    if (permissionSequence_ == sequence) {
        if (const auto status = outcome.impliedStatus())
            reducer_.observePermission(*status); // published when the change finishes
    }
    using Kind = FinderTrashOutcome::Kind;
    if (outcome.kind == Kind::denied || outcome.kind == Kind::wouldPrompt ||
        outcome.kind == Kind::finderUnavailable) {
        recycleFallback(change, std::move(sentPaths), std::move(verification));
        return;
    }
    verification.partialBeep = outcome.kind != Kind::cancelled;
    verification.sound = false;
    verify(change, std::move(verification));
}

void TrashStateStore::recycleFallback(std::uint64_t change, std::vector<std::string> paths,
                                      Verification verification) {
    verification.partialBeep = true;
    verification.sound = true;
    // The workspace reports back on a thread of its own: the hand-back goes through the main thread.
    auto finish =
        live(lifetime_, [this, change, verification]() mutable { verify(change, std::move(verification)); });
    services_.effects.recycle(paths, [&scheduler = services_.scheduler, finish] { scheduler.post(finish); });
}

void TrashStateStore::verify(std::uint64_t change, Verification verification) {
    platform::asyncThenMain(
        services_.workQueue, services_.scheduler,
        [all = verification.paths, exists = services_.effects.itemExists] {
            std::vector<std::string> moved;
            for (const auto& path : all) {
                if (!exists(path))
                    moved.push_back(path);
            }
            return moved;
        },
        liveValue<std::vector<std::string>>(
            lifetime_, [this, change, verification](std::vector<std::string> moved) {
                if (verification.partialBeep && moved.size() < verification.paths.size())
                    services_.beep();
                if (moved.empty()) {
                    finishMutation(change, std::nullopt);
                    return;
                }
                if (verification.sound)
                    services_.effects.playTrashSound();
                if (verification.completion)
                    verification.completion(moved);
                finishMutation(change, true);
            }));
}

void TrashStateStore::eject(const std::vector<std::string>& paths) {
    if (!isLive() || paths.empty())
        return;
    platform::asyncThenMain(
        services_.workQueue, services_.scheduler,
        [paths, eject = services_.effects.eject, name = services_.effects.displayName] {
            std::vector<std::string> failedNames;
            for (const auto& path : paths) {
                if (!eject(path))
                    failedNames.push_back(name(path));
            }
            return failedNames;
        },
        liveValue<std::vector<std::string>>(lifetime_, [this](std::vector<std::string> failedNames) {
            if (!failedNames.empty())
                services_.effects.notify(TrashNotice{TrashNotice::Kind::ejectFailed, {failedNames.front()}});
        }));
}

void TrashStateStore::reportItemsInUse(const std::vector<std::string>& paths) {
    if (!isLive() || paths.empty())
        return;
    platform::asyncThenMain(
        services_.workQueue, services_.scheduler,
        [paths, name = services_.effects.displayName] {
            std::vector<std::string> names;
            for (const auto& path : paths)
                names.push_back(name(path));
            return names;
        },
        liveValue<std::vector<std::string>>(lifetime_, [this](std::vector<std::string> names) {
            services_.effects.notify(TrashNotice{TrashNotice::Kind::applicationsInUse, std::move(names)});
        }));
}

void TrashStateStore::emptyTrash() {
    if (!isLive() || isEmptying_)
        return;
    setEmptying(true);
    const auto captured = lifetime_;
    checkFinderPermission(TrashPermissionPurpose::emptyTrash,
                          liveValue<bool>(captured, [this, captured](bool granted) {
                              if (!granted) {
                                  setEmptying(false);
                                  services_.client->openTrash();
                                  revealOpenedWindow_();
                                  requestRead(TrashRefreshSource::external());
                                  return;
                              }
                              services_.confirmEmpty(liveValue<bool>(captured, [this](bool confirmed) {
                                  if (!confirmed) {
                                      setEmptying(false);
                                      requestRead(TrashRefreshSource::external());
                                      return;
                                  }
                                  sendEmpty(reducer_.beginMutation(), false);
                              }));
                          }));
}

void TrashStateStore::sendEmpty(std::uint64_t change, bool retried) {
    const auto sequence = permissionSequence_;
    const auto captured = lifetime_;
    services_.client->emptyTrash(
        retried, liveValue<FinderTrashOutcome>(captured, [this, change, sequence, retried,
                                                          captured](FinderTrashOutcome outcome) {
            if (!retriesAfterActivation(outcome, retried)) {
                finishEmpty(change, sequence, outcome);
                return;
            }
            services_.client->activateFinder(live(captured, [this, change] { sendEmpty(change, true); }));
        }));
}

void TrashStateStore::finishEmpty(std::uint64_t change, std::uint64_t sequence,
                                  const FinderTrashOutcome& outcome) {
    if (permissionSequence_ == sequence) {
        if (const auto status = outcome.impliedStatus())
            reducer_.observePermission(*status);
    }
    using Kind = FinderTrashOutcome::Kind;
    switch (outcome.kind) {
    case Kind::denied:
    case Kind::wouldPrompt:
        services_.client->openTrash();
        revealOpenedWindow_();
        services_.beep();
        break;
    case Kind::succeeded:
    case Kind::cancelled:
        break; // a user's cancel is silent
    default:
        services_.beep();
        break;
    }
    setEmptying(false);
    finishMutation(change, outcome.kind == Kind::succeeded ? std::optional(false) : std::nullopt);
}

void TrashStateStore::noteItemTrashed() {
    if (!isLive())
        return;
    finishMutation(reducer_.beginMutation(), true);
}

} // namespace wrenfold
