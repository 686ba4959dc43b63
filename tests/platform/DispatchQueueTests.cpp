#include "platform/host/QtScheduler.h"
#include "platform/host/ThreadDispatchQueues.h"
#include "platform/sim/ManualDispatchQueues.h"
#include "platform/sim/SimAllocatorPages.h"
#include "platform/sim/VirtualClock.h"
#include "platform/sim/VirtualScheduler.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace wrenfold::platform;

namespace {

TEST(ManualDispatchQueue, AsyncWaitsForDrainAndSyncReturnsItsValue) {
    ManualDispatchQueues queues;
    auto queue = queues.make("com.ostrel.wrenfold.v2.test", QueueKind::serial, QualityOfService::utility);
    EXPECT_EQ(queue->label(), "com.ostrel.wrenfold.v2.test");

    std::vector<int> order;
    queue->async([&] {
        order.push_back(1);
        queue->async([&] { order.push_back(3); });
    });
    queue->async([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());

    EXPECT_FALSE(queue->isCurrent());
    const int value = queue->syncValue([&] {
        order.push_back(4);
        return queue->isCurrent() ? 42 : -1;
    });
    EXPECT_EQ(value, 42);
    EXPECT_FALSE(queue->isCurrent());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4})) << "a serial sync waits for the blocks queued before it";

    auto pool = queues.make("com.ostrel.wrenfold.v2.pool", QueueKind::concurrent, QualityOfService::utility);
    pool->async([&] { order.push_back(6); });
    pool->sync([&] { order.push_back(5); });
    EXPECT_EQ(queues.drainAll(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6})) << "a concurrent sync does not wait";
}

TEST(ManualDispatchQueue, ResultsPostedBackRunOnTheMainSchedulerInOrder) {
    VirtualClock clock;
    VirtualScheduler scheduler(clock);
    ManualDispatchQueues queues;
    auto queue =
        queues.make("com.ostrel.wrenfold.v2.work", QueueKind::concurrent, QualityOfService::defaultQoS);

    std::vector<std::string> results;
    asyncThenMain(
        *queue, scheduler, [] { return std::string("first"); }, [&](std::string r) { results.push_back(r); });
    asyncThenMain(
        *queue, scheduler, [] {}, [&] { results.push_back("second"); });
    queues.drainAll();
    EXPECT_TRUE(results.empty()) << "results wait for the main thread";
    scheduler.runDue();
    EXPECT_EQ(results, (std::vector<std::string>{"first", "second"}));
}

// The host queues and scheduler need a Qt event loop on the main thread.
struct HostQueues : ::testing::Test {
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "wrenfold_platform_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }
};

TEST_F(HostQueues, SerialSyncFromMainReturnsValueAndIsCurrentOnlyInside) {
    ThreadDispatchQueues queues;
    auto queue = queues.make("com.ostrel.wrenfold.v2.serial", QueueKind::serial, QualityOfService::utility);
    EXPECT_FALSE(queue->isCurrent());
    const auto [inside, sameThread] = queue->syncValue([&] {
        return std::pair{queue->isCurrent(),
                         QThread::currentThread() == QCoreApplication::instance()->thread()};
    });
    EXPECT_TRUE(inside);
    EXPECT_FALSE(sameThread) << "the block runs on the queue's own thread";
    EXPECT_FALSE(queue->isCurrent());
    // Re-entrant sync from inside the queue runs inline instead of deadlocking.
    EXPECT_EQ(queue->syncValue([&] { return queue->syncValue([] { return 7; }); }), 7);
}

TEST_F(HostQueues, SerialQueueKeepsOrderAndResultsReturnToTheMainThread) {
    ThreadDispatchQueues queues;
    QtScheduler scheduler;
    auto queue = queues.make("com.ostrel.wrenfold.v2.order", QueueKind::serial, QualityOfService::utility);
    std::vector<int> seen;
    bool onMain = false;
    for (int i = 0; i < 50; ++i) {
        queue->async([&seen, i] { seen.push_back(i); });
    }
    asyncThenMain(
        *queue, scheduler, [] { return 1; },
        [&](int) {
            onMain = QThread::currentThread() == QCoreApplication::instance()->thread();
            QCoreApplication::quit();
        });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); }); // safety net only; never expected to fire
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(onMain);
    ASSERT_EQ(seen.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(seen[std::size_t(i)], i);
}

TEST_F(HostQueues, ConcurrentQueueRunsEveryBlock) {
    ThreadDispatchQueues queues;
    std::atomic<int> count{0};
    {
        auto queue =
            queues.make("com.ostrel.wrenfold.v2.pool", QueueKind::concurrent, QualityOfService::defaultQoS);
        for (int i = 0; i < 100; ++i)
            queue->async([&] { ++count; });
    } // destruction finishes queued work
    EXPECT_EQ(count.load(), 100);
}

// Waits, up to a deadline, for `done` to hold: the workers run on their own threads.
template <class Done> bool eventually(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Runs `count` blocks on `pool` that each wait for `released`, and waits until they all run: each holds a
// worker of its own.
bool holdWorkers(DispatchQueue& pool, int count, const std::shared_future<void>& released) {
    auto started = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < count; ++i)
        pool.async([started, released] {
            ++*started;
            released.wait();
        });
    return eventually([&] { return started->load() == count; });
}

TEST_F(HostQueues, WorkersStartOnlyWhenWorkFindsNoIdleOne) {
    ThreadDispatchQueues queues;
    auto serial =
        queues.make("com.ostrel.wrenfold.v2.lazy-serial", QueueKind::serial, QualityOfService::utility);
    auto pool =
        queues.make("com.ostrel.wrenfold.v2.lazy-pool", QueueKind::concurrent, QualityOfService::utility);
    EXPECT_EQ(queues.workerCount(), 0) << "a queue without work holds no thread";

    // Blocks that wait for each other need as many workers as blocks, up to the pool's size.
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    EXPECT_TRUE(holdWorkers(*pool, 2, released));
    EXPECT_EQ(queues.workerCount(), 2);
    // However much work waits, a pool holds at most its size in threads.
    for (int i = 0; i < 8; ++i)
        pool->async([released] { released.wait(); });
    const int poolSize = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 2, 4);
    EXPECT_TRUE(eventually([&] { return queues.workerCount() == poolSize; }));
    release.set_value(); // a failed check above must not leave the workers blocked

    std::vector<int> seen;
    for (int i = 0; i < 3; ++i)
        serial->async([&seen, i] { seen.push_back(i); });
    EXPECT_EQ(serial->syncValue([&] { return seen; }), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(queues.workerCount(), poolSize + 1);
    serial.reset();
    pool.reset();
    EXPECT_EQ(queues.workerCount(), 0) << "destroying a queue joins its workers";
}

TEST_F(HostQueues, AnIdleWorkerEndsAfterTheIdleLimitAndWorkAfterItStartsAnother) {
    ThreadDispatchQueues queues(nullptr, std::chrono::milliseconds(50));
    auto serial =
        queues.make("com.ostrel.wrenfold.v2.idle-serial", QueueKind::serial, QualityOfService::utility);
    auto pool =
        queues.make("com.ostrel.wrenfold.v2.idle-pool", QueueKind::concurrent, QualityOfService::utility);
    serial->sync([] {});
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    EXPECT_TRUE(holdWorkers(*pool, 2, released));
    release.set_value();
    EXPECT_TRUE(eventually([&] { return queues.workerCount() == 0; })) << "every idle worker ends";

    // The ended worker is not waited for: work queued now runs on a new one, in order.
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i)
        serial->async([&seen, i] { seen.push_back(i); });
    EXPECT_EQ(serial->syncValue([&] { return seen; }), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(pool->syncValue([] { return 5; }), 5);
}

TEST_F(HostQueues, AQueueDestroyedWhileItsWorkerEndsJoinsWhatIsLeft) {
    // With no idle time at all, every worker ends as soon as its queue is dry, racing the queue's end.
    ThreadDispatchQueues queues(nullptr, std::chrono::milliseconds(0));
    for (int i = 0; i < 200; ++i) {
        auto queue =
            queues.make("com.ostrel.wrenfold.v2.ending-serial", QueueKind::serial, QualityOfService::utility);
        std::atomic<bool> ran = false;
        queue->async([&ran] { ran = true; });
        if (i % 2 == 0)
            queue->sync([] {});
        queue.reset();
        ASSERT_TRUE(ran.load()) << "queued work finishes before the queue ends";
    }
    EXPECT_EQ(queues.workerCount(), 0);
}

TEST_F(HostQueues, EachWorkerMovesToTheWorkerArenaOnItsOwnThreadBeforeItsFirstBlock) {
    SimAllocatorPages pages;
    ThreadDispatchQueues queues(&pages);
    auto serial =
        queues.make("com.ostrel.wrenfold.v2.arena-serial", QueueKind::serial, QualityOfService::utility);
    auto pool =
        queues.make("com.ostrel.wrenfold.v2.arena-pool", QueueKind::concurrent, QualityOfService::utility);
    EXPECT_EQ(pages.workerArenaThreads.load(), 0) << "no worker, no move";

    const auto [moved, worker] = serial->syncValue([&] {
        return std::pair{pages.workerArenaThreads.load(), std::this_thread::get_id()};
    });
    EXPECT_EQ(moved, 1) << "the worker moved before its first block ran";
    EXPECT_EQ(pages.lastWorkerArenaThread.load(), worker);
    serial->sync([] {});
    EXPECT_EQ(pages.workerArenaThreads.load(), 1) << "once per worker, not per block";

    // Two blocks that wait for each other hold two workers of the pool: both move.
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    EXPECT_TRUE(holdWorkers(*pool, 2, released));
    release.set_value();
    EXPECT_EQ(pages.workerArenaThreads.load(), 3);
}

TEST_F(HostQueues, AWorkerHandsItsAllocatorCacheBackEachTimeItsQueueRunsDry) {
    SimAllocatorPages pages;
    ThreadDispatchQueues queues(&pages);
    auto serial =
        queues.make("com.ostrel.wrenfold.v2.cache-serial", QueueKind::serial, QualityOfService::utility);

    // Blocks queued behind a held one run back to back: the cache goes back once, after the last.
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    serial->async([released] { released.wait(); });
    std::atomic<int> seenByLast = -1;
    serial->async([] {});
    serial->async([&] { seenByLast = pages.threadCacheReleases.load(); });
    release.set_value();
    EXPECT_TRUE(eventually([&] { return pages.threadCacheReleases.load() == 1; }));
    EXPECT_EQ(seenByLast.load(), 0) << "not between blocks that were waiting";

    serial->async([] {});
    EXPECT_TRUE(eventually([&] { return pages.threadCacheReleases.load() == 2; }))
        << "again when it ran dry again";
}

TEST_F(HostQueues, QtSchedulerFiresOnlyLiveTimers) {
    QtScheduler scheduler;
    std::vector<std::string> fired;
    auto cancelled = scheduler.after(0.001, [&] { fired.push_back("cancelled"); });
    cancelled.cancel();
    int ticks = 0;
    TimerHandle repeating;
    TimerHandle last;
    repeating = scheduler.every(0.001, [&] {
        fired.push_back("tick");
        if (++ticks == 3) {
            repeating.cancel();
            last = scheduler.after(0.005, [&] {
                fired.push_back("last");
                QCoreApplication::quit();
            });
        }
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(fired, (std::vector<std::string>{"tick", "tick", "tick", "last"}));
}

// One pass over Qt's posted events: what they post meanwhile waits for the next pass.
void runOnePass() {
    QCoreApplication::sendPostedEvents();
}

TEST_F(HostQueues, QtSchedulerRunsWhatATurnPostsAtItsEndInOrderWithOtherThreads) {
    QtScheduler scheduler;
    std::vector<std::string> ran;
    scheduler.post([&] {
        ran.push_back("turn");
        // Posted from another thread before the turn's own blocks, so it runs before them.
        std::thread([&] { scheduler.post([&] { ran.push_back("worker"); }); }).join();
        scheduler.post([&] {
            ran.push_back("first");
            scheduler.post([&] { ran.push_back("posted by first"); });
        });
        scheduler.post([&] { ran.push_back("second"); });
        ran.push_back("turn ends");
    });
    runOnePass();
    EXPECT_EQ(ran, (std::vector<std::string>{"turn", "turn ends", "worker", "first", "second"}));
    // The worker's event, still to come, stands for the last block: it runs that one, once.
    runOnePass();
    runOnePass();
    EXPECT_EQ(
        ran, (std::vector<std::string>{"turn", "turn ends", "worker", "first", "second", "posted by first"}));
}

TEST_F(HostQueues, QtSchedulerLetsABlockThatKeepsPostingItselfYieldToTheLoop) {
    QtScheduler scheduler;
    constexpr std::size_t kBlocks = 3 * QtScheduler::kBlocksPerTurnEnd;
    std::size_t ran = 0;
    std::function<void()> block = [&] {
        if (++ran < kBlocks)
            scheduler.post(block);
    };
    scheduler.post(block);
    runOnePass();
    EXPECT_EQ(ran, 1 + QtScheduler::kBlocksPerTurnEnd);
    for (std::size_t pass = 0; pass < kBlocks && ran < kBlocks; ++pass)
        runOnePass();
    EXPECT_EQ(ran, kBlocks) << "the blocks beyond a turn's share still run, one pass later each";
}

TEST_F(HostQueues, QtSchedulerKeepsReleasedValuesAndNestedLoopsPostsForALaterPass) {
    QtScheduler scheduler;
    auto value = std::make_shared<int>(1);
    const std::weak_ptr<int> released = value;
    bool posted = false;
    scheduler.post([&] {
        scheduler.releaseLater(std::move(value));
        scheduler.post([&] { posted = true; });
    });
    runOnePass();
    EXPECT_FALSE(released.expired()) << "a released value waits for a later pass, not the turn's end";
    EXPECT_FALSE(posted) << "what was posted after it waits with it, in order";
    runOnePass();
    EXPECT_TRUE(released.expired());
    EXPECT_TRUE(posted);

    std::vector<std::string> ran;
    scheduler.post([&] {
        scheduler.post([&] { ran.push_back("posted before the nested loop"); });
        // Something other than a turn posts inside a nested loop: its block needs that loop's pass.
        QEventLoop nested;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] {
                scheduler.post([&] {
                    ran.push_back("posted inside the nested loop");
                    nested.quit();
                });
            },
            Qt::QueuedConnection);
        QTimer::singleShot(10000, &nested,
                           [&] { nested.exit(1); }); // safety net only; never expected to fire
        EXPECT_EQ(nested.exec(), 0);
        ran.push_back("turn ends");
    });
    runOnePass();
    EXPECT_EQ(ran, (std::vector<std::string>{"posted before the nested loop", "posted inside the nested loop",
                                             "turn ends"}));
}

} // namespace
