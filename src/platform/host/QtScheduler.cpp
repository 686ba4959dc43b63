#include "platform/host/QtScheduler.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <cstdint>
#include <deque>
#include <mutex>

namespace wrenfold::platform {

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace {
// The shortest repeating interval treated as a poll rather than an animation frame.
constexpr wrenfold::platform::TimeInterval kCoarsePollInterval = 0.2;
// Qt hands a posted event to the main thread under its own locks, which ThreadSanitizer cannot see; these
// tell it that the poster's writes to the event come before the main thread reads it.
void releaseToMainThread([[maybe_unused]] QEvent* event) {
#if defined(__SANITIZE_THREAD__)
    __tsan_release(event);
#endif
}
void acquireOnMainThread([[maybe_unused]] QEvent* event) {
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(event);
#endif
}

int toMilliseconds(TimeInterval seconds) {
    return seconds <= 0 ? 0 : static_cast<int>(std::ceil(seconds * 1000.0));
}
} // namespace

// The main-thread object the timers live on, and the hand-over of posted work. The work crosses threads under
// our own lock and Qt's event only wakes the main thread, so the hand-over is visible to ThreadSanitizer too
// (Qt's own locks are not instrumented). One event per block keeps posted work in order with everything else;
// blocks a turn posts need none, as the turn runs them before it ends.
class QtScheduler::Context final : public QObject {
public:
    enum class Wait : std::uint8_t {
        // At the posting turn's end when a turn posts it, else on the loop's next pass.
        turnEnd,
        laterPass,
    };
    void post(std::function<void()> work, Wait wait) {
        {
            const std::lock_guard lock(mutex_);
            posted_.push_back({std::move(work), wait});
            if (wait == Wait::turnEnd && isInTurn())
                return;
            ++pendingEvents_;
        }
        postWake();
    }

    void runTurn(const std::function<void()>& work) {
        const int outerLoopLevel = turnLoopLevel_;
        ++turnDepth_;
        turnLoopLevel_ = thread()->loopLevel();
        work();
        runPostedByTurn();
        --turnDepth_;
        turnLoopLevel_ = outerLoopLevel;
    }

protected:
    bool event(QEvent* event) override {
        acquireOnMainThread(event);
        if (event->type() != kRunPosted)
            return QObject::event(event);
        std::function<void()> work;
        {
            const std::lock_guard lock(mutex_);
            --pendingEvents_;
            // A turn's end may have run this event's block already.
            if (posted_.empty())
                return true;
            work = std::move(posted_.front().work);
            posted_.pop_front();
        }
        runTurn(work);
        return true;
    }

private:
    // Whether the calling thread is in a turn, on the turn's own event loop.
    bool isInTurn() const {
        return QThread::currentThread() == thread() && turnDepth_ > 0 &&
               thread()->loopLevel() == turnLoopLevel_;
    }

    void postWake() {
        auto* wake = new QEvent(kRunPosted);
        releaseToMainThread(wake);
        QCoreApplication::postEvent(this, wake);
    }

    // Runs blocks from the front while more are queued than events will come for: the turn's own, and those
    // posted from other threads before them, so the order stays that of posting. From a block that waits for
    // a later pass on, the rest wait with it.
    void runPostedByTurn() {
        for (std::size_t ran = 0;; ++ran) {
            std::function<void()> work;
            std::size_t unwoken = 0;
            {
                const std::lock_guard lock(mutex_);
                if (posted_.size() <= pendingEvents_)
                    return;
                if (ran == kBlocksPerTurnEnd || posted_.front().wait == Wait::laterPass) {
                    unwoken = posted_.size() - pendingEvents_;
                    pendingEvents_ += unwoken;
                } else {
                    work = std::move(posted_.front().work);
                    posted_.pop_front();
                }
            }
            if (unwoken > 0) {
                for (std::size_t i = 0; i < unwoken; ++i)
                    postWake();
                return;
            }
            work();
        }
    }

    struct Posted {
        std::function<void()> work;
        Wait wait;
    };
    static constexpr QEvent::Type kRunPosted = QEvent::User;
    std::mutex mutex_;
    std::deque<Posted> posted_;
    // Wake events posted and not yet delivered; the blocks queued beyond them were posted by a turn.
    std::size_t pendingEvents_ = 0;
    // Main thread only: how deep turns are nested, and the event loop level of the innermost one.
    int turnDepth_ = 0;
    int turnLoopLevel_ = 0;
};

QtScheduler::QtScheduler() : context_(new Context) {}

QtScheduler::~QtScheduler() {
    delete context_;
}

void QtScheduler::post(std::function<void()> work) {
    context_->post(std::move(work), Context::Wait::turnEnd);
}

void QtScheduler::postAfterThisTurn(std::function<void()> work) {
    context_->post(std::move(work), Context::Wait::laterPass);
}

void QtScheduler::onMainThread(std::function<void()> work) {
    if (QThread::currentThread() == context_->thread()) {
        work();
    } else {
        post(std::move(work));
    }
}

TimerHandle QtScheduler::after(TimeInterval delay, std::function<void()> work) {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    onMainThread([this, delay, cancelled, work = std::move(work)]() mutable {
        auto* timer = new QTimer(context_);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, context_,
                         [context = context_, timer, cancelled, work = std::move(work)] {
                             timer->deleteLater();
                             if (!cancelled->load())
                                 context->runTurn(work);
                         });
        timer->start(toMilliseconds(delay));
    });
    return TimerHandle(cancelled);
}

TimerHandle QtScheduler::every(TimeInterval interval, std::function<void()> work) {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    onMainThread([this, interval, cancelled, work = std::move(work)]() mutable {
        auto* timer = new QTimer(context_);
        // Polls (0.2 s and longer) may fire within 5 % of their period, which is inside every poll's
        // tolerance, so Qt wakes the loop once for the polls that fall due together; animation frames stay
        // precise.
        timer->setTimerType(interval >= kCoarsePollInterval ? Qt::CoarseTimer : Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, context_,
                         [context = context_, timer, cancelled, work = std::move(work)] {
                             if (cancelled->load()) {
                                 timer->stop();
                                 timer->deleteLater();
                                 return;
                             }
                             context->runTurn(work);
                         });
        timer->start(std::max(1, toMilliseconds(interval)));
    });
    return TimerHandle(cancelled);
}

} // namespace wrenfold::platform
