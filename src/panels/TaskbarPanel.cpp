#include "panels/TaskbarPanel.h"

#include "platform/ui/ScreenCoordinates.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

namespace wrenfold {

namespace {

// Only pixels at least this opaque stay when a panel is cut to what it draws: fainter anti-aliased edges
// would show as dark fringes on a display that ignores their alpha.
constexpr int kKeptAlpha = 64;

// A premultiplied pixel holds its alpha in its top byte, so one at least `kKeptAlpha` opaque is at least this
// as a number.
constexpr QRgb kKeptFrom = QRgb(kKeptAlpha) << 24;

// Where the run of pixels from `x` that are all kept (or all not) ends, at `end` at most. Whole blocks are
// looked at together without a branch per pixel: a repainted strip is long runs of opaque pixels.
int runEnd(const QRgb* pixels, int x, int end, bool kept) {
    constexpr int kBlock = 16;
    while (end - x >= kBlock) {
        unsigned differ = 0;
        for (int i = 0; i < kBlock; ++i)
            differ |= unsigned((pixels[x + i] >= kKeptFrom) != kept);
        if (differ)
            break;
        x += kBlock;
    }
    while (x < end && (pixels[x] >= kKeptFrom) == kept)
        ++x;
    return x;
}

// The pixels of `area` in `image` at least `kKeptAlpha` opaque.
QRegion opaquePixels(const QImage& image, const QRect& area) {
    // Bands of rows with the same runs, each band's runs sorted by x: the canonical form a region is built
    // from directly, and compares equal to the same pixels built any other way.
    std::vector<QRect> rects;
    std::vector<QRect> row;
    std::size_t bandStart = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        row.clear();
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const int end = area.right() + 1;
        for (int x = runEnd(pixels, area.left(), end, false); x < end; x = runEnd(pixels, x, end, false)) {
            const int start = x;
            x = runEnd(pixels, x, end, true);
            row.emplace_back(start, y, x - start, 1);
        }
        const bool continuesBand =
            !row.empty() && rects.size() - bandStart == row.size() && rects.back().bottom() == y - 1 &&
            std::ranges::equal(row, std::span(rects).subspan(bandStart), [](const QRect& a, const QRect& b) {
                return a.left() == b.left() && a.right() == b.right();
            });
        if (continuesBand) {
            for (QRect& rect : std::span(rects).subspan(bandStart))
                rect.setBottom(y);
            continue;
        }
        bandStart = rects.size();
        rects.insert(rects.end(), row.begin(), row.end());
    }
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

// What `content` draws opaque, rendered apart, in device pixels.
QRegion drawnPixels(QWidget& content, qreal ratio) {
    QImage image(content.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    content.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return opaquePixels(image, image.rect());
}

} // namespace

TaskbarPanel::TaskbarPanel(Kind kind, QString name, Role role, platform::PanelWindowRoles* roles)
    : kind_(kind), role_(role), roles_(roles) {
    // The window manager must neither place, constrain nor focus a taskbar panel: it bypasses every panel but
    // the docks, as a pop-up placed beside a chip and never becoming key needs. Docks are managed so their
    // reserved band counts; the window manager leaves a dock where it is put and never focuses it.
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                            Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;
    if (role != Role::dock)
        flags |= Qt::X11BypassWindowManagerHint;
    setWindowFlags(flags);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(name);
    setWindowTitle(name);
}

TaskbarPanel::~TaskbarPanel() {
    if (roles_ && publishedBand_)
        roles_->reserveBottomBand(windowNumber(), std::nullopt);
}

void TaskbarPanel::setFrame(const platform::Rect& frame, double primaryScreenMaxY,
                            std::optional<platform::Rect> window) {
    frame_ = frame;
    const platform::ui::ScreenCoordinates coordinates(primaryScreenMaxY);
    const QRect shown = coordinates.toQtAligned(frame);
    qtFrame_ = window ? coordinates.toQtAligned(*window) : shown;
    contentRect_ = shown.translated(-qtFrame_.topLeft());
    putBacks_ = 0;
    // A withdrawn window takes its last frame when it comes back: each frame meanwhile would be a configure
    // request and its answers for a window nobody sees, and the toolkit's round trips after each.
    if (withdrawn_)
        return;
    setGeometry(qtFrame_);
    // A hidden window has its resize event only when it shows, so the content follows now: a cut made
    // before the first show renders it at the size it shows at, not at the toolkit's default window size
    // (a 640 by 480 image for a one-pixel spare pop-up).
    if (content_)
        content_->setGeometry(contentArea());
    publishInputArea();
    if (blursBehind_ && isOrderedIn())
        publishBlur(QSizeF(frame.width(), frame.height()));
}

QRect TaskbarPanel::contentArea() const {
    // Before a frame is set, and once the window was put elsewhere than set, the content fills it.
    if (qtFrame_.isNull() || contentRect_.isNull() || size() != qtFrame_.size())
        return rect();
    return contentRect_;
}

void TaskbarPanel::setAlpha(double alpha) {
    alpha_ = alpha;
    setWindowOpacity(alpha);
}

void TaskbarPanel::setIgnoresMouseEvents(bool ignores) {
    ignoresMouseEvents_ = ignores;
    setAttribute(Qt::WA_TransparentForMouseEvents, ignores);
}

void TaskbarPanel::setInputInset(std::optional<double> inset) {
    inputInset_ = inset;
    publishInputArea();
}

void TaskbarPanel::setInputArea(std::optional<std::vector<platform::Rect>> area) {
    inputArea_ = std::move(area);
    publishInputArea();
}

void TaskbarPanel::publishInputArea() {
    if (!roles_ || !internalWinId())
        return;
    std::optional<std::vector<platform::Rect>> area;
    const qreal ratio = devicePixelRatioF();
    const QRect content = contentArea();
    if (inputArea_) {
        // Whole pixels that cover each rectangle, within the window, so a click on its edge still lands
        // inside; none at all: nowhere.
        area.emplace();
        for (const auto& rect : *inputArea_) {
            const double left = std::max(0.0, std::floor((content.x() + rect.minX()) * ratio));
            const double top = std::max(0.0, std::floor((content.y() + rect.minY()) * ratio));
            const double right = std::min(width() * ratio, std::ceil((content.x() + rect.maxX()) * ratio));
            const double bottom = std::min(height() * ratio, std::ceil((content.y() + rect.maxY()) * ratio));
            if (right > left && bottom > top)
                area->emplace_back(left, top, right - left, bottom - top);
        }
    } else if (inputInset_) {
        const double inset = std::round(*inputInset_ * ratio);
        area.emplace(1, platform::Rect(std::round(content.x() * ratio) + inset,
                                       std::round(content.y() * ratio) + inset,
                                       std::max(0.0, std::round(content.width() * ratio) - 2 * inset),
                                       std::max(0.0, std::round(content.height() * ratio) - 2 * inset)));
    }
    if (area == publishedInputArea_ && windowNumber() == inputAreaWindow_)
        return;
    publishedInputArea_ = area;
    inputAreaWindow_ = windowNumber();
    roles_->limitInput(windowNumber(), area);
}

void TaskbarPanel::setContent(QWidget* content) {
    delete content_.data();
    content_ = content;
    if (!content)
        return;
    content->setParent(this);
    content->setGeometry(contentArea());
    content->setVisible(!withdrawn_);
}

void TaskbarPanel::orderFront() {
    if (!isVisible() && roles_)
        roles_->assign(static_cast<platform::WindowNumber>(winId()), role_);
    if (withdrawn_) {
        if (!qtFrame_.isNull() && geometry() != qtFrame_)
            setGeometry(qtFrame_);
        if (content_)
            content_->setGeometry(contentArea());
        setUpdatesEnabled(true);
        if (content_)
            content_->show();
    }
    // Cut before the first frame, so a display without translucency never shows it whole.
    followTranslucency();
    publishInputArea();
    // Mapped again as it was withdrawn, unless the toolkit hid it meanwhile: the toolkit, which kept it
    // shown, paints it when it is exposed.
    if (!std::exchange(withdrawn_, false) || !isVisible() || !roles_->orderWindow(windowNumber(), true))
        show();
    raise();
    publishReservedBand();
    if (blursBehind_)
        publishBlur();
}

void TaskbarPanel::setBlursBehind(bool blurs) {
    if (blurs == blursBehind_)
        return;
    blursBehind_ = blurs;
    if (isOrderedIn() || !blurs)
        publishBlur();
}

void TaskbarPanel::publishBlur() {
    publishBlur(QSizeF(size()));
}

void TaskbarPanel::publishBlur(QSizeF area) {
    if (!roles_ || (windowNumber() == 0 && !blursBehind_))
        return;
    const double scale = devicePixelRatioF();
    roles_->blurBehind(static_cast<platform::WindowNumber>(winId()),
                       blursBehind_ ? std::optional(platform::Rect(0, 0, std::round(area.width() * scale),
                                                                   std::round(area.height() * scale)))
                                    : std::nullopt);
}

void TaskbarPanel::orderOut() {
    // Once shown by the toolkit, a window the platform maps and withdraws without waiting for the server is
    // kept shown in the toolkit and only withdrawn; others the toolkit hides.
    // Its content hides with it, so what asks whether the content is shown (its pointer tracking, its place
    // on the screen) finds it hidden as after the toolkit's hide.
    if (isVisible() && !withdrawn_ && roles_ && roles_->orderWindow(windowNumber(), false)) {
        withdrawn_ = true;
        // Nothing is painted while it is withdrawn: the toolkit, which still takes it for shown, would paint
        // the content's hiding (and every frame after) into a window the server no longer shows.
        setUpdatesEnabled(false);
        if (content_)
            content_->hide();
    } else if (!withdrawn_) {
        hide();
    }
    publishReservedBand();
}

void TaskbarPanel::setReservedBand(std::optional<platform::Rect> band, double primaryScreenMaxY) {
    if (band)
        band = platform::ui::ScreenCoordinates(primaryScreenMaxY).toWindowServer(*band);
    reservedBand_ = band;
    publishReservedBand();
}

void TaskbarPanel::publishReservedBand() {
    const auto band = effectiveReservedBand();
    if (!roles_ || band == publishedBand_ || !internalWinId())
        return;
    publishedBand_ = band;
    roles_->reserveBottomBand(windowNumber(), band);
}

bool TaskbarPanel::isCut() const {
    return roles_ && !roles_->showsTranslucency();
}

void TaskbarPanel::followTranslucency() {
    if (!roles_ || !internalWinId())
        return;
    if (!isCut()) {
        if (shape_)
            roles_->cutWindow(windowNumber(), std::nullopt);
        shape_.reset();
        painted_ = QRegion();
        return;
    }
    const qreal ratio = devicePixelRatioF();
    if (shape_ && !isOrderedIn() && contentRevision_ && shapeSize_ == size() &&
        shapeRevision_ == contentRevision_()) {
        // Shown again as it was last cut: the window keeps that cut. Rendering the content apart again
        // cost a whole paint more at every show.
        painted_ = QRegion();
        return;
    }
    QRegion shape;
    std::uint64_t revision = paintedRevision_;
    if (!shape_ || !isOrderedIn()) {
        // Before the window shows, or first cut: what the content draws, rendered apart.
        shape = content_ ? drawnPixels(*content_, ratio) : QRegion();
        painted_ = QRegion();
        revision = contentRevision_ ? contentRevision_() : 0;
    } else {
        // After a repaint: the repainted pixels as the window holds them, the rest as it was.
        const QRegion painted = QTransform::fromScale(ratio, ratio).map(std::exchange(painted_, QRegion()));
        auto* image = backingStore() ? dynamic_cast<QImage*>(backingStore()->paintDevice()) : nullptr;
        if (painted.isEmpty() || !image)
            return;
        const QRegion read = painted & image->rect();
        shape = (*shape_ - read) & image->rect();
        for (const QRect& area : read)
            shape += opaquePixels(*image, area);
    }
    // A window that shows with nothing shown is never exposed, so the toolkit would never paint it: one pixel
    // stays until its first repaint.
    if (shape.isEmpty() && !isOrderedIn())
        shape = QRegion(0, 0, 1, 1);
    shapeSize_ = size();
    shapeRevision_ = revision;
    if (shape == shape_)
        return;
    shape_ = shape;
    std::vector<platform::Rect> shown;
    for (const QRect& rect : shape)
        shown.emplace_back(rect.x(), rect.y(), rect.width(), rect.height());
    roles_->cutWindow(windowNumber(), shown);
}

void TaskbarPanel::followRepaint() {
    // Hidden since the repaint (a panel going as a window turns full screen): it is cut again before it
    // shows, so rendering its content apart now would be a whole paint for nothing.
    if (!isOrderedIn()) {
        painted_ = QRegion();
        return;
    }
    followTranslucency();
}

void TaskbarPanel::followTranslucencyEverywhere() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* panel = dynamic_cast<TaskbarPanel*>(window))
            panel->followTranslucency();
    }
}

void TaskbarPanel::paintEvent(QPaintEvent* event) {
    if (!isCut())
        return;
    // The content paints after the panel: the cut follows once the whole repaint is done.
    if (painted_.isEmpty())
        QMetaObject::invokeMethod(this, &TaskbarPanel::followRepaint, Qt::QueuedConnection);
    painted_ += event->region();
    if (contentRevision_)
        paintedRevision_ = contentRevision_();
}

void TaskbarPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (content_)
        content_->setGeometry(contentArea());
    publishInputArea();
    // The blurred area is the window's whole size, which just changed.
    if (blursBehind_ && isOrderedIn())
        publishBlur();
    keepFrame();
}

void TaskbarPanel::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    keepFrame();
}

void TaskbarPanel::keepFrame() {
    if (!isOrderedIn() || qtFrame_.isNull() || geometry() == qtFrame_) {
        putBacks_ = 0;
        return;
    }
    if (putBackPending_ || putBacks_ >= kMaxPutBacks)
        return;
    putBackPending_ = true;
    // After the toolkit has taken in the whole change (a move and a resize come as two events).
    QMetaObject::invokeMethod(
        this,
        [this] {
            putBackPending_ = false;
            if (!isOrderedIn() || geometry() == qtFrame_)
                return;
            ++putBacks_;
            setGeometry(qtFrame_);
        },
        Qt::QueuedConnection);
}

} // namespace wrenfold
