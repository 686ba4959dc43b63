#pragma once

#include "platform/Scheduler.h"

#include <QObject>

namespace wrenfold::platform {

// Main-thread work on the Qt event loop. Construct it on the main thread.
class QtScheduler final : public Scheduler {
public:
    QtScheduler();
    ~QtScheduler() override;

    using Scheduler::post;
    void post(std::function<void()> work) override;
    TimerHandle after(TimeInterval delay, std::function<void()> work) override;
    TimerHandle every(TimeInterval interval, std::function<void()> work) override;

private:
    class Context;

    void onMainThread(std::function<void()> work);
    Context* context_;
};

} // namespace wrenfold::platform
