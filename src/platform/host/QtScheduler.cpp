#include "platform/host/QtScheduler.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <cmath>

namespace wrenfold::platform {

namespace {
int toMilliseconds(TimeInterval seconds) {
    return seconds <= 0 ? 0 : static_cast<int>(std::ceil(seconds * 1000.0));
}
} // namespace

QtScheduler::QtScheduler() : context_(new QObject) {}

QtScheduler::~QtScheduler() { delete context_; }

void QtScheduler::post(std::function<void()> work) {
    QMetaObject::invokeMethod(context_, std::move(work), Qt::QueuedConnection);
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
        QObject::connect(timer, &QTimer::timeout, context_, [timer, cancelled, work = std::move(work)] {
            timer->deleteLater();
            if (!cancelled->load()) {
                work();
            }
        });
        timer->start(toMilliseconds(delay));
    });
    return TimerHandle(cancelled);
}

TimerHandle QtScheduler::every(TimeInterval interval, std::function<void()> work) {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    onMainThread([this, interval, cancelled, work = std::move(work)]() mutable {
        auto* timer = new QTimer(context_);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, context_, [timer, cancelled, work = std::move(work)] {
            if (cancelled->load()) {
                timer->stop();
                timer->deleteLater();
                return;
            }
            work();
        });
        timer->start(std::max(1, toMilliseconds(interval)));
    });
    return TimerHandle(cancelled);
}

} // namespace wrenfold::platform
