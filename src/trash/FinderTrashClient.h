#pragma once

#include "platform/SystemLog.h"
#include "trash/TrashModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

namespace platform {
class DispatchQueue;
class DispatchQueues;
class FinderScripting;
class Scheduler;
} // namespace platform

// What the Trash store asks of Finder. Every completion runs on the main thread, exactly once per call,
// except a listing dropped by invalidate(); a stale permission check answers unavailable, a stale count,
// empty or move answers cancelled.
class FinderTrashClienting {
public:
    virtual ~FinderTrashClienting() = default;
    virtual void checkPermission(bool askUserIfNeeded,
                                 std::function<void(FinderAutomationStatus)> completion) = 0;
    virtual void countItems(std::function<void(FinderTrashOutcome)> completion) = 0;
    virtual void emptyTrash(bool interactive, std::function<void(FinderTrashOutcome)> completion) = 0;
    virtual void deleteItems(const std::vector<std::string>& paths, bool interactive,
                             std::function<void(FinderTrashOutcome)> completion) = 0;
    virtual void activateFinder(std::function<void()> completion) = 0;
    virtual void openTrash() = 0;
    virtual void listItems(std::function<void(std::optional<std::vector<std::string>>)> completion) = 0;
    virtual void reveal(const std::string& url) = 0;
    // Makes every request taken before it stale.
    virtual void invalidate() = 0;
};

// The one place that talks to Finder about the Trash: each request is sent, blocking, on one of three serial
// queues (permission and counts; empty, move and activate; open, list and reveal), so a long empty never
// holds up a count, and each answer comes back on the main thread. A generation counter taken when a request
// is made and checked when it runs drops everything queued before invalidate(). Log category "FinderTrash".
// Made with std::make_shared: a queued request holds it while it runs.
class FinderTrashClient final : public FinderTrashClienting,
                                public std::enable_shared_from_this<FinderTrashClient> {
public:
    struct Services {
        platform::FinderScripting& finder;
        platform::DispatchQueues& queues;
        platform::Scheduler& scheduler;
        platform::SystemLog& log;
        // Opens the Trash folder in the file manager when Finder cannot show it, or an item of it; main
        // thread.
        std::function<void()> openTrashFolder;
    };

    explicit FinderTrashClient(Services services);

    void checkPermission(bool askUserIfNeeded,
                         std::function<void(FinderAutomationStatus)> completion) override;
    void countItems(std::function<void(FinderTrashOutcome)> completion) override;
    void emptyTrash(bool interactive, std::function<void(FinderTrashOutcome)> completion) override;
    void deleteItems(const std::vector<std::string>& paths, bool interactive,
                     std::function<void(FinderTrashOutcome)> completion) override;
    void activateFinder(std::function<void()> completion) override;
    void openTrash() override;
    void listItems(std::function<void(std::optional<std::vector<std::string>>)> completion) override;
    void reveal(const std::string& url) override;
    void invalidate() override;

private:
    std::uint64_t generation() const;
    // Maps an event's error code (0: done) and logs the reply.
    FinderTrashOutcome reply(std::int32_t code, bool expectsCount) const;
    template <class T, class F> void deliver(F completion, T value);
    // Runs `body(fresh)` on `queue` while the client lives; fresh() says whether no invalidate() came since
    // the request was made.
    template <class Body> void enqueue(platform::DispatchQueue& queue, Body body);

    Services services_;
    platform::Logger log_;
    std::shared_ptr<platform::DispatchQueue> stateQueue_;
    std::shared_ptr<platform::DispatchQueue> commandQueue_;
    std::shared_ptr<platform::DispatchQueue> listQueue_;
    mutable std::mutex lock_;
    std::uint64_t generation_ = 0;
};

} // namespace wrenfold
