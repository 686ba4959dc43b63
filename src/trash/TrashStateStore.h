#pragma once

#include "platform/Lifetime.h"
#include "platform/Workspace.h"
#include "trash/TrashDirectoryWatcher.h"
#include "trash/TrashModel.h"
#include "trash/TrashStateReducer.h"

#include <QObject>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace wrenfold {

namespace platform {
class DirectoryEvents;
class Sound;
class MountedVolumes;
class DispatchQueue;
class DispatchQueues;
class Scheduler;
class SystemLog;
class FreedesktopFinderScripting;
} // namespace platform

class AppRuntime;
class FinderTrashClienting;

// Why Finder's permission is asked for; every purpose may bring up the consent prompt.
enum class TrashPermissionPurpose { moveItems, emptyTrash, listItems };

// The effects of a drop on the Trash; the store calls them, the live ones act on this machine.
// The sound theme's event a drop into the Trash plays.
inline constexpr std::string_view kTrashSoundEvent = "trash-empty";

struct TrashDropEffects {
    // The workspace's recycle of all items; `completion` once it reported back, on any thread.
    std::function<void(const std::vector<std::string>& paths, std::function<void()> completion)> recycle;
    // Unmounts and ejects a volume; work queue.
    std::function<std::expected<void, std::error_code>(const std::string& path)> eject;
    // Whether the item is still there (an item that cannot be examined counts as there); work queue.
    std::function<bool(const std::string& path)> itemExists;
    // The name the file manager shows; work queue.
    std::function<std::string(const std::string& path)> displayName;
    // The drag-to-trash sound; main thread.
    std::function<void()> playTrashSound;
    // Shows the warning; main thread.
    std::function<void(const TrashNotice&)> notify;
};

// The one object behind the Trash chip and its pop-up: whether the Trash is full, Finder's automation
// status, whether an "Empty Trash" runs and what the pop-up lists, kept current from Finder's answers and
// two cheap signals (a Trash folder changed, an application was activated); and the user's changes of the
// Trash (drops, eject, empty). It never lists the Trash folders itself. Live means started and enabled: every
// operation and continuation checks it and its lifetime counter, which a reset moves on. At most one read is
// in flight; signals meanwhile fold into one pending read. Main thread only; file work runs on `workQueue`.
class TrashStateStore final : public QObject {
    Q_OBJECT

public:
    struct Services {
        platform::Scheduler& scheduler;
        platform::DispatchQueue& workQueue;
        platform::Workspace& workspace;
        std::shared_ptr<FinderTrashClienting> client;
        std::unique_ptr<TrashDirectoryObserving> directoryObserver;
        // Moves one item to the Trash; work queue.
        std::function<std::expected<void, std::error_code>(const std::string& path)> fileTrasher;
        // The Trash folders' change stamp; work queue.
        std::function<TrashChangeStamp()> changeStamp;
        // Asks the user before emptying; the callback gets true to go ahead. Main thread, never inside the
        // call.
        std::function<void(std::function<void(bool)>)> confirmEmpty;
        std::function<void()> beep;
        TrashDropEffects effects;
        // Whether the item is an application, a volume, the root or a volume's root; work queue.
        std::function<bool(const std::string& path)> isPlainTrashableItem;
    };

    // What the store needs from this machine to run against its real Trash.
    struct LiveInputs {
        platform::Scheduler& scheduler;
        platform::DispatchQueues& queues;
        platform::DispatchQueue& workQueue;
        platform::Workspace& workspace;
        platform::SystemLog& log;
        std::shared_ptr<platform::FreedesktopFinderScripting> trash;
        platform::DirectoryEvents* directoryEvents; // none: no folder watching, activations still refresh
        // The mounted volumes, whose Trash folders are followed and which a drop ejects; none: the home's
        // Trash only, and an eject fails.
        platform::MountedVolumes* volumes;
        std::function<void(std::function<void(bool)>)> confirmEmpty;
        std::function<void()> beep;
        std::function<void(const TrashNotice&)> notify;
        // Opens the Trash folder in the file manager.
        std::function<void()> openTrashFolder;
        // The desktop's sound theme, which has the drag-to-Trash sound; none: a drop is silent.
        platform::Sound* sound = nullptr;
    };
    // The store's services on this machine (TrashStateStore+Live.cpp).
    static Services liveServices(LiveInputs inputs);

    explicit TrashStateStore(Services services);
    ~TrashStateStore() override;

    bool isFull() const { return isFull_; }
    FinderAutomationStatus status() const { return status_; }
    bool isEmptying() const { return isEmptying_; }
    const TrashListing& listing() const { return listing_; }
    bool isLive() const { return started_ && enabled_; }
    FinderTrashClienting& client() { return *services_.client; }

    // ---- Life cycle (the application delegate)
    void start(std::function<void()> revealOpenedWindow);
    void stop();
    void setEnabled(bool enabled);

    // ---- Reads
    void checkFinderPermission(TrashPermissionPurpose purpose, std::function<void(bool)> completion);
    // The pop-up opened (or wants a fresh listing while it shows).
    void requestListing();
    void popupDidClose();
    // A Trash folder changed or an application was activated.
    void handleTrashSignal();

    // ---- Changes (drops, the chip menu, the pop-up)
    void recycle(const std::vector<std::string>& paths);
    // `completion` gets the paths that left their place, only when at least one did.
    void moveToTrash(const std::vector<std::string>& paths,
                     std::function<void(std::vector<std::string>)> completion = {});
    void eject(const std::vector<std::string>& paths);
    void reportItemsInUse(const std::vector<std::string>& paths);
    void emptyTrash();
    void noteItemTrashed();
    // The chip's click and the pop-up's "Open in Finder": Finder's Trash window to the front, or Finder is
    // asked to open one.
    void openTrashWindow(AppRuntime& runtime);
    // Brings Finder's Trash window forward when it shows up within 6 s.
    static std::function<void()> makeTrashWindowRevealer(AppRuntime& runtime);
    void revealOpenedWindow() const;

Q_SIGNALS:
    void stateChanged();
    void listingChanged();

private:
    struct Verification {
        std::vector<std::string> paths;
        bool partialBeep = false;
        bool sound = false;
        std::function<void(std::vector<std::string>)> completion;
    };

    // Runs `work` on the main thread only while the store lives and its lifetime counter is `captured`.
    std::function<void()> live(std::uint64_t captured, std::function<void()> work);
    template <class T> std::function<void(T)> liveValue(std::uint64_t captured, std::function<void(T)> work) {
        return alive_.token().guard([this, captured, work = std::move(work)](T value) {
            if (isLive() && lifetime_ == captured)
                work(std::move(value));
        });
    }

    void reset();
    void updateDirectoryObservation();
    // Reads the Trash, and lists it for a pop-up that asked while the store was not live.
    void becameLive();
    void requestRead(TrashRefreshSource source);
    void refresh();
    void publishReducerState();
    void finishMutation(std::uint64_t id, std::optional<bool> expectedFull);
    void setListing(TrashListing listing);
    void setEmptying(bool emptying);
    void moveThroughFinder(std::uint64_t change, std::vector<std::string> paths, bool retried,
                           Verification verification);
    void handleDeleteOutcome(std::uint64_t change, std::uint64_t sequence, const FinderTrashOutcome& outcome,
                             std::vector<std::string> sentPaths, Verification verification);
    void recycleFallback(std::uint64_t change, std::vector<std::string> paths, Verification verification);
    void verify(std::uint64_t change, Verification verification);
    void sendEmpty(std::uint64_t change, bool retried);
    void finishEmpty(std::uint64_t change, std::uint64_t sequence, const FinderTrashOutcome& outcome);

    Services services_;
    bool isFull_ = false;
    FinderAutomationStatus status_ = FinderAutomationStatus::unavailable;
    bool isEmptying_ = false;
    TrashListing listing_;
    std::uint64_t listSequence_ = 0;
    bool popupShowing_ = false;
    std::optional<TrashChangeStamp> latestStamp_;
    std::optional<TrashChangeStamp> countedStamp_;
    platform::WorkspaceObservation activationObservation_;
    TrashStateReducer reducer_;
    bool started_ = false;
    bool enabled_ = false;
    bool observingDirectories_ = false;
    std::uint64_t lifetime_ = 0;
    std::uint64_t permissionSequence_ = 0;
    std::uint64_t readSequence_ = 0;
    std::optional<std::uint64_t> reading_;
    std::optional<TrashRefreshSource> pending_;
    std::function<void()> revealOpenedWindow_ = [] {};
    platform::Lifetime alive_;
};

} // namespace wrenfold
