#include "strip/ScreenRectReader.h"

#include "platform/ui/ScreenCoordinates.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <atomic>

namespace wrenfold {

namespace {

class MainQueueDeliveryTask final : public ScreenRectDeliveryTask {
public:
    explicit MainQueueDeliveryTask(std::shared_ptr<std::atomic<bool>> cancelled,
                                   platform::TimerHandle timer = {})
        : cancelled_(std::move(cancelled)), timer_(std::move(timer)) {}
    void cancel() override {
        cancelled_->store(true);
        timer_.cancel();
    }

private:
    std::shared_ptr<std::atomic<bool>> cancelled_;
    platform::TimerHandle timer_;
};

} // namespace

std::shared_ptr<ScreenRectDeliveryTask>
MainQueueScreenRectDeliveryScheduler::schedule(platform::TimeInterval after, std::function<void()> work) {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    auto guarded = [cancelled, work = std::move(work)] {
        if (!cancelled->load())
            work();
    };
    if (after > 0)
        return std::make_shared<MainQueueDeliveryTask>(cancelled,
                                                       scheduler_.after(after, std::move(guarded)));
    scheduler_.post(std::move(guarded));
    return std::make_shared<MainQueueDeliveryTask>(cancelled);
}

ScreenRectReader::ScreenRectReader(QWidget& view, Services services, OnChange onChange)
    : QObject(&view), view_(view), services_(std::move(services)), onChange_(std::move(onChange)) {
    view_.installEventFilter(this);
    // Made inside a window that is already showing: as if it had just moved into it.
    if (inWindow())
        viewDidMoveToWindow();
}

ScreenRectReader::~ScreenRectReader() {
    for (const auto& [id, task] : pendingTasks_)
        task->cancel();
    removeWindowObservers();
}

void ScreenRectReader::update(OnChange onChange) {
    onChange_ = std::move(onChange);
    queueImmediateRect();
}

void ScreenRectReader::dismantle() {
    cancelPendingDeliveries(true);
    lastQueuedImmediateRect_.reset();
}

bool ScreenRectReader::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &view_) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
            viewDidMoveToWindow();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            queueImmediateRect();
            break;
        default:
            break;
        }
    } else if (watched == observedWindow_ && event->type() == QEvent::Move) {
        queueImmediateRect();
    }
    return false;
}

bool ScreenRectReader::inWindow() const {
    return view_.isVisible();
}

std::optional<platform::Rect> ScreenRectReader::read() const {
    if (!inWindow())
        return std::nullopt;
    const QRectF local = services_.area ? services_.area() : QRectF(view_.rect());
    // From the window's own geometry, which a move while hidden changes at once; the platform window's
    // follows only once shown.
    const QWidget* window = view_.window();
    const QPointF inWindow =
        window == &view_ ? local.topLeft() : QPointF(view_.mapTo(window, local.topLeft()));
    const QRectF global(QPointF(window->geometry().topLeft()) + inWindow, local.size());
    return platform::ui::ScreenCoordinates(services_.primaryScreenMaxY()).fromQt(global);
}

void ScreenRectReader::viewDidMoveToWindow() {
    installWindowObservers();
    if (inWindow()) {
        queueImmediateRect();
    } else {
        cancelPendingDeliveries(true);
        lastQueuedImmediateRect_.reset();
    }
}

void ScreenRectReader::queueImmediateRect() {
    const auto rect = read();
    if (!rect || rect == lastQueuedImmediateRect_)
        return;
    lastQueuedImmediateRect_ = rect;
    // The rectangle read now is the one delivered, not one read again when the delivery runs.
    enqueueDelivery(0, [rect = *rect](ScreenRectReader& reader) { reader.deliver(rect); });
}

void ScreenRectReader::enqueueDelivery(platform::TimeInterval after,
                                       std::function<void(ScreenRectReader&)> work) {
    const std::uint64_t id = nextDeliveryID_++;
    const std::uint64_t generation = deliveryGeneration_;
    pendingTasks_[id] = services_.scheduler.schedule(
        after, [reader = QPointer<ScreenRectReader>(this), id, generation, work = std::move(work)] {
            if (reader)
                reader->performDelivery(id, generation, work);
        });
}

void ScreenRectReader::performDelivery(std::uint64_t id, std::uint64_t generation,
                                       const std::function<void(ScreenRectReader&)>& work) {
    pendingTasks_.erase(id);
    if (generation == deliveryGeneration_)
        work(*this);
}

void ScreenRectReader::deliver(const platform::Rect& rect) {
    if (rect == lastReported_)
        return;
    lastReported_ = rect;
    if (onChange_)
        onChange_(rect);
}

void ScreenRectReader::cancelPendingDeliveries(bool invalidate) {
    for (const auto& [id, task] : pendingTasks_)
        task->cancel();
    pendingTasks_.clear();
    if (invalidate)
        ++deliveryGeneration_; // wraps, as unsigned arithmetic does
}

void ScreenRectReader::installWindowObservers() {
    removeWindowObservers();
    if (!inWindow())
        return;
    QWidget* window = view_.window();
    // The view's own moves already count as layout.
    if (window != &view_) {
        observedWindow_ = window;
        window->installEventFilter(this);
    }
    if (QWindow* handle = window->windowHandle()) {
        screenObserver_ =
            QObject::connect(handle, &QWindow::screenChanged, this, [this] { queueImmediateRect(); });
    }
}

void ScreenRectReader::removeWindowObservers() {
    if (observedWindow_)
        observedWindow_->removeEventFilter(this);
    observedWindow_ = nullptr;
    QObject::disconnect(screenObserver_);
}

} // namespace wrenfold
