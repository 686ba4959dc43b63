#include "trash/FinderTrashClient.h"

#include "platform/DispatchQueue.h"
#include "platform/FileNames.h"
#include "platform/FinderScripting.h"
#include "platform/Scheduler.h"

namespace wrenfold {

using platform::pub;

namespace {

std::string boolText(bool value) {
    return value ? "1" : "0";
}

std::string pathOf(const std::string& url) {
    return platform::pathOfFileURL(url).value_or(std::filesystem::path()).string();
}

} // namespace

FinderTrashClient::FinderTrashClient(Services services)
    : services_(std::move(services)), log_(services_.log, "FinderTrash"),
      stateQueue_(services_.queues.make("com.corvelle.trash-state", platform::QueueKind::serial,
                                        platform::QualityOfService::utility)),
      commandQueue_(services_.queues.make("com.corvelle.trash-command", platform::QueueKind::serial,
                                          platform::QualityOfService::userInitiated)),
      listQueue_(services_.queues.make("com.corvelle.trash-list", platform::QueueKind::serial,
                                       platform::QualityOfService::userInitiated)) {}

std::uint64_t FinderTrashClient::generation() const {
    std::lock_guard guard(lock_);
    return generation_;
}

void FinderTrashClient::invalidate() {
    std::lock_guard guard(lock_);
    ++generation_;
}

template <class T, class F> void FinderTrashClient::deliver(F completion, T value) {
    services_.scheduler.post([completion = std::move(completion), value = std::move(value)]() mutable {
        completion(std::move(value));
    });
}

FinderTrashOutcome FinderTrashClient::reply(std::int32_t code, bool expectsCount) const {
    const auto outcome =
        code == 0 ? FinderTrashOutcome::of(FinderTrashOutcome::Kind::succeeded) : finderTrashOutcome(code);
    log_.info("废纸篓回复 count={} outcome={}", {pub(boolText(expectsCount)), pub(outcome.text())});
    return outcome;
}

// Queued blocks hold the client only while they run: a client that went drops what it had queued (its
// store went with it), and no queue keeps it alive.
template <class Body> void FinderTrashClient::enqueue(platform::DispatchQueue& queue, Body body) {
    const auto ticket = generation();
    queue.async([weak = weak_from_this(), ticket, body = std::move(body)]() mutable {
        if (const auto self = weak.lock())
            body([&self, ticket] { return self->generation() == ticket; });
    });
}

void FinderTrashClient::checkPermission(bool askUserIfNeeded,
                                        std::function<void(FinderAutomationStatus)> completion) {
    enqueue(*stateQueue_,
            [this, askUserIfNeeded, completion = std::move(completion)](const auto& fresh) mutable {
                if (!fresh()) {
                    deliver(std::move(completion), FinderAutomationStatus::unavailable);
                    return;
                }
                const auto status = services_.finder.automationPermission(askUserIfNeeded);
                log_.info("废纸篓授权检查 ask={} status={}",
                          {pub(boolText(askUserIfNeeded)), pub(std::to_string(status))});
                deliver(std::move(completion), finderAutomationStatus(status));
            });
}

void FinderTrashClient::countItems(std::function<void(FinderTrashOutcome)> completion) {
    enqueue(*stateQueue_, [this, completion = std::move(completion)](const auto& fresh) mutable {
        if (!fresh()) {
            deliver(std::move(completion), FinderTrashOutcome::of(FinderTrashOutcome::Kind::cancelled));
            return;
        }
        const auto count = services_.finder.countTrashItems();
        // A count that is not a usable number is a failed coercion.
        const FinderTrashOutcome outcome =
            count ? (*count >= 0 ? FinderTrashOutcome::count(*count)
                                 : FinderTrashOutcome::failed(platform::appleevent::kCoercionFail))
                  : finderTrashOutcome(count.error());
        log_.info("废纸篓回复 count={} outcome={}", {pub("1"), pub(outcome.text())});
        deliver(std::move(completion), outcome);
    });
}

void FinderTrashClient::emptyTrash(bool interactive, std::function<void(FinderTrashOutcome)> completion) {
    enqueue(*commandQueue_, [this, interactive,
                             completion = std::move(completion)](const auto& fresh) mutable {
        deliver(std::move(completion), fresh() ? reply(services_.finder.emptyTrash(interactive), false)
                                               : FinderTrashOutcome::of(FinderTrashOutcome::Kind::cancelled));
    });
}

void FinderTrashClient::deleteItems(const std::vector<std::string>& paths, bool interactive,
                                    std::function<void(FinderTrashOutcome)> completion) {
    enqueue(*commandQueue_,
            [this, paths, interactive, completion = std::move(completion)](const auto& fresh) mutable {
                deliver(std::move(completion),
                        fresh() ? reply(services_.finder.deleteItems(paths, interactive), false)
                                : FinderTrashOutcome::of(FinderTrashOutcome::Kind::cancelled));
            });
}

void FinderTrashClient::activateFinder(std::function<void()> completion) {
    enqueue(*commandQueue_, [this, completion = std::move(completion)](const auto& fresh) mutable {
        if (fresh())
            reply(services_.finder.activate(), false);
        services_.scheduler.post(std::move(completion));
    });
}

void FinderTrashClient::openTrash() {
    enqueue(*listQueue_, [this](const auto& fresh) {
        if (!fresh())
            return;
        const auto outcome = reply(services_.finder.openTrash(), false);
        log_.info("打开废纸篓 odoc outcome={}", {pub(outcome.text())});
        using Kind = FinderTrashOutcome::Kind;
        if (outcome.kind == Kind::succeeded || outcome.kind == Kind::cancelled ||
            outcome.kind == Kind::timedOut)
            return;
        // Finder could not show it: the Trash folder opens in the file manager instead.
        if (fresh() && services_.openTrashFolder)
            services_.scheduler.post(services_.openTrashFolder);
    });
}

void FinderTrashClient::listItems(std::function<void(std::optional<std::vector<std::string>>)> completion) {
    enqueue(*listQueue_, [this, completion = std::move(completion)](const auto& fresh) mutable {
        if (!fresh()) {
            deliver(std::move(completion), std::optional<std::vector<std::string>>{});
            return;
        }
        auto urls = services_.finder.trashItemURLs();
        std::optional<std::vector<std::string>> result;
        if (urls) {
            result = std::move(*urls);
        } else {
            log_.info("废纸篓列表失败 code={}", {pub(std::to_string(urls.error()))});
        }
        log_.info("废纸篓列表 count={}", {pub(std::to_string(result ? std::int64_t(result->size()) : -1))});
        // A listing invalidated while it ran is dropped without an answer.
        if (fresh())
            deliver(std::move(completion), std::move(result));
    });
}

void FinderTrashClient::reveal(const std::string& url) {
    enqueue(*listQueue_, [this, path = pathOf(url)](const auto& fresh) {
        if (!fresh())
            return;
        using Kind = FinderTrashOutcome::Kind;
        const auto outcome = reply(services_.finder.reveal(path), false);
        if (outcome.kind == Kind::succeeded || outcome.kind == Kind::cancelled ||
            outcome.kind == Kind::timedOut)
            return;
        // No file manager selects the item for us: its Trash opens, where the item shows among the others.
        if (fresh() && services_.openTrashFolder)
            services_.scheduler.post(services_.openTrashFolder);
    });
}

} // namespace wrenfold
