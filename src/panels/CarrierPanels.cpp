#include "panels/CarrierPanels.h"

#include "panels/TaskbarPanel.h"
#include "platform/Screens.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace wrenfold {

class CarrierPanels::Canvas final : public QWidget {
public:
    // Mouse events in the panel's space; the owner turns them into screen points.
    std::function<void(platform::PointerEventKind, QPointF)> onMouse;

    void setImage(const CarrierSnapshot& snapshot, platform::Point center, double scale, double opacity) {
        snapshot_ = snapshot;
        center_ = center;
        scale_ = scale;
        opacity_ = opacity;
        update();
    }
    void clear() {
        snapshot_ = {};
        update();
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        forward(platform::PointerEventKind::leftDown, *event);
    }
    void mouseMoveEvent(QMouseEvent* event) override { forward(platform::PointerEventKind::dragged, *event); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        forward(platform::PointerEventKind::leftUp, *event);
    }
    void paintEvent(QPaintEvent*) override {
        if (snapshot_.image.isNull() || opacity_ <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(opacity_);
        const double width = snapshot_.size.width * scale_;
        const double height = snapshot_.size.height * scale_;
        painter.drawImage(QRectF(center_.x - width / 2, center_.y - height / 2, width, height),
                          snapshot_.image);
    }

private:
    void forward(platform::PointerEventKind kind, const QMouseEvent& event) {
        if (onMouse && (kind == platform::PointerEventKind::dragged || event.button() == Qt::LeftButton))
            onMouse(kind, event.position());
    }

    CarrierSnapshot snapshot_;
    platform::Point center_;
    double scale_ = 1;
    double opacity_ = 1;
};

struct CarrierPanels::Surface {
    platform::Rect screenFrame;
    std::unique_ptr<TaskbarPanel> panel;
    Canvas* canvas = nullptr;
    bool pinned = false;
};

CarrierPanels::CarrierPanels(const platform::Screens& screens, platform::PanelWindowRoles* windowRoles)
    : screens_(screens), windowRoles_(windowRoles) {}

CarrierPanels::~CarrierPanels() = default;

std::optional<platform::Rect> CarrierPanels::activate(platform::Point screenPoint) {
    const auto screens = screens_.screens();
    if (screens.empty())
        return std::nullopt;
    const auto found =
        std::ranges::find_if(screens, [&](const auto& s) { return s.frame.contains(screenPoint); });
    const platform::Rect frame = (found != screens.end() ? *found : screens.front()).frame;
    auto surface = std::ranges::find_if(surfaces_, [&](const auto& s) { return s->screenFrame == frame; });
    if (surface == surfaces_.end()) {
        auto made = std::make_unique<Surface>();
        made->screenFrame = frame;
        made->panel = std::make_unique<TaskbarPanel>(TaskbarPanel::Kind::plain, QStringLiteral("carrier"),
                                                     TaskbarPanel::Role::dragCarrier, windowRoles_);
        made->panel->setInputArea(std::vector<platform::Rect>{});
        made->panel->setLevel(kCarrierLevel);
        made->canvas = new Canvas;
        made->canvas->onMouse = [this, frame](platform::PointerEventKind kind, QPointF local) {
            if (mouseHandler_)
                mouseHandler_(kind, {frame.minX() + local.x(), frame.maxY() - local.y()});
        };
        made->panel->setContent(made->canvas);
        made->panel->setFrame(frame, screens.front().frame.maxY());
        surfaces_.push_back(std::move(made));
        surface = std::prev(surfaces_.end());
    }
    if (active_ && active_ != surface->get()) {
        active_->canvas->clear();
        active_->panel->orderOut();
    }
    active_ = surface->get();
    return frame;
}

void CarrierPanels::show(const CarrierSnapshot& snapshot, platform::Point center, double scale,
                         double opacity) {
    if (!active_)
        return;
    active_->canvas->setImage(snapshot, center, scale, opacity);
    if (!active_->panel->isOrderedIn())
        active_->panel->orderFront();
    // The panel has its window once shown.
    if (pinWindows_ && !active_->pinned && active_->panel->windowNumber() > 0) {
        active_->pinned = true;
        pinWindows_({active_->panel->windowNumber()});
    }
}

void CarrierPanels::setPinWindows(std::function<void(const std::vector<platform::WindowNumber>&)> pin) {
    pinWindows_ = std::move(pin);
    if (!pinWindows_)
        return;
    std::vector<platform::WindowNumber> numbers;
    for (const auto& surface : surfaces_) {
        if (surface->panel->windowNumber() > 0) {
            surface->pinned = true;
            numbers.push_back(surface->panel->windowNumber());
        }
    }
    pinWindows_(numbers);
}

void CarrierPanels::retire() {
    for (auto& surface : surfaces_) {
        surface->canvas->clear();
        surface->panel->orderOut();
    }
    active_ = nullptr;
}

void CarrierPanels::close() {
    active_ = nullptr;
    surfaces_.clear();
}

void CarrierPanels::setInputArea(std::optional<platform::Rect> area) {
    for (auto& surface : surfaces_) {
        // The panel covers its screen: its points count from the screen's top left, y down. Where it takes
        // no clicks its window has an empty input area rather than the toolkit's flag, so a press it took
        // keeps reaching it while the image is carried.
        const platform::Rect& screen = surface->screenFrame;
        std::vector<platform::Rect> local;
        if (area && surface.get() == active_)
            local.emplace_back(area->minX() - screen.minX(), screen.maxY() - area->maxY(), area->width(),
                               area->height());
        surface->panel->setInputArea(std::move(local));
    }
}

const TaskbarPanel* CarrierPanels::activePanel() const {
    return active_ ? active_->panel.get() : nullptr;
}

} // namespace wrenfold
