#pragma once

#include "platform/Geometry.h"
#include "platform/Scheduler.h"
#include "platform/Time.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QWidget;

namespace wrenfold {

// A queued delivery that can still be stopped before it runs.
class ScreenRectDeliveryTask {
public:
    virtual ~ScreenRectDeliveryTask() = default;
    virtual void cancel() = 0;
};

// Runs a reader's deliveries on a later turn, never inside the layout or notification that read the
// rectangle.
class ScreenRectDeliveryScheduling {
public:
    virtual ~ScreenRectDeliveryScheduling() = default;
    virtual std::shared_ptr<ScreenRectDeliveryTask> schedule(platform::TimeInterval after,
                                                             std::function<void()> work) = 0;
};

// Deliveries on the main queue: posted for no delay (in the order queued), a timer otherwise. The process
// makes one and every reader shares it.
class MainQueueScreenRectDeliveryScheduler final : public ScreenRectDeliveryScheduling {
public:
    explicit MainQueueScreenRectDeliveryScheduler(platform::Scheduler& scheduler) : scheduler_(scheduler) {}
    std::shared_ptr<ScreenRectDeliveryTask> schedule(platform::TimeInterval after,
                                                     std::function<void()> work) override;

private:
    platform::Scheduler& scheduler_;
};

// Tells its view's rectangle on screen (screen coordinates: origin at the bottom left of the primary display,
// y up) whenever it may have changed: when the view is shown, laid out or resized, when its window moves or
// changes screens. Each reading is delivered through the scheduler on a later turn, and only when it differs
// from the last one told. Hiding the view, or dismantling the reader, stops every delivery still queued.
// A child of its view: deliveries and observers refer to it weakly and end with it.
class ScreenRectReader final : public QObject {
public:
    using OnChange = std::function<void(const platform::Rect&)>;
    struct Services {
        ScreenRectDeliveryScheduling& scheduler;
        // The primary display's top in screen coordinates, where Qt's y axis turns over.
        std::function<double()> primaryScreenMaxY;
        // The part of the view that is reported, in the view's coordinates; the whole view when empty.
        std::function<QRectF()> area = {};
    };

    ScreenRectReader(QWidget& view, Services services, OnChange onChange);
    ~ScreenRectReader() override;

    // The view was rendered again: the closure is replaced (a pending delivery calls the new one), and the
    // rectangle read.
    void update(OnChange onChange);
    // The view laid itself out (e.g. its reported area changed without the view moving).
    void layoutDidChange() { queueImmediateRect(); }
    // The view is torn down: nothing queued is delivered any more.
    void dismantle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inWindow() const;
    std::optional<platform::Rect> read() const;
    void viewDidMoveToWindow();
    void queueImmediateRect();
    void enqueueDelivery(platform::TimeInterval after, std::function<void(ScreenRectReader&)> work);
    void performDelivery(std::uint64_t id, std::uint64_t generation,
                         const std::function<void(ScreenRectReader&)>& work);
    void deliver(const platform::Rect& rect);
    void cancelPendingDeliveries(bool invalidate);
    void installWindowObservers();
    void removeWindowObservers();

    QWidget& view_;
    Services services_;
    OnChange onChange_;
    std::optional<platform::Rect> lastQueuedImmediateRect_;
    std::optional<platform::Rect> lastReported_;
    std::map<std::uint64_t, std::shared_ptr<ScreenRectDeliveryTask>> pendingTasks_;
    std::uint64_t nextDeliveryID_ = 0;
    std::uint64_t deliveryGeneration_ = 0;
    // The window whose moves and screen changes are observed, and the screen-change connection.
    QPointer<QWidget> observedWindow_;
    QMetaObject::Connection screenObserver_;
};

} // namespace wrenfold
