#include "feedback/DebugConsoleWindow.h"

#include "runtime/AppRuntime.h"
#include "runtime/DebugRuntimeState.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>

namespace wrenfold {

namespace {

constexpr double kMargin = 24;
constexpr double kSpacing = 20;
constexpr double kCardSpacing = 14;
constexpr double kExpandedWidth = 260;
constexpr double kCompactSide = 58;

QColor color(const DebugConsoleColor& c, double alpha = 1.0) {
    return QColor::fromRgbF(static_cast<float>(c.red), static_cast<float>(c.green),
                            static_cast<float>(c.blue), static_cast<float>(alpha));
}

QColor white(double alpha) {
    return QColor::fromRgbF(1, 1, 1, static_cast<float>(alpha));
}

QFont consoleFont(double points, QFont::Weight weight) {
    QFont f;
    f.setPointSizeF(points);
    f.setWeight(weight);
    return f;
}

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& fill,
                 const QColor& outline = Qt::transparent) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, fill);
    if (outline.alpha() > 0) {
        painter.setPen(QPen(outline, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
}

// A title line above wrapped secondary text, returning the height used.
double drawNotice(QPainter& painter, const QRectF& area, const QString& title, const QString& body,
                  bool measureOnly) {
    const QFont headline = consoleFont(13, QFont::DemiBold);
    const QFont secondary = consoleFont(11, QFont::Normal);
    const QRectF inner = area.adjusted(16, 14, -16, -14);
    const double titleHeight = QFontMetricsF(headline).height();
    const QRectF bodyRect = QFontMetricsF(secondary).boundingRect(QRectF(0, 0, inner.width(), 10000),
                                                                  Qt::TextWordWrap | Qt::AlignLeft, body);
    const double height = titleHeight + 6 + bodyRect.height() + 28;
    if (!measureOnly) {
        painter.setFont(headline);
        painter.setPen(white(1));
        painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), titleHeight), Qt::AlignLeft, title);
        painter.setFont(secondary);
        painter.setPen(white(0.65));
        painter.drawText(
            QRectF(inner.left(), inner.top() + titleHeight + 6, inner.width(), bodyRect.height()),
            Qt::TextWordWrap | Qt::AlignLeft, body);
    }
    return height;
}

} // namespace

DebugConsoleWindow::DebugConsoleWindow(AppRuntime& runtime, DebugRuntimeState& debugState, IconProvider icons,
                                       QWidget* parent)
    : QWidget(parent), runtime_(runtime), debugState_(debugState), icons_(std::move(icons)) {
    setWindowTitle(QStringLiteral("任务条调试台"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    // Closing only orders the window out: the same window comes back on the next request.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(kWidth, kHeight);
    for (const auto signal : {&AppRuntime::snapshotChanged, &AppRuntime::hasRequiredPermissionsChanged}) {
        connect(&runtime_, signal, this, &DebugConsoleWindow::refresh);
    }
    connect(&debugState_, &DebugRuntimeState::feedbackEntriesChanged, this, &DebugConsoleWindow::refresh);
    connect(&debugState_, &DebugRuntimeState::observationStatusTextChanged, this,
            &DebugConsoleWindow::refresh);
    refresh();
}

void DebugConsoleWindow::refresh() {
    content_ = DebugConsoleContent::make(runtime_.snapshot(), runtime_.hasRequiredPermissions(),
                                         debugState_.observationStatusText(),
                                         debugState_.feedbackEntriesByWindowID());
    update();
}

void DebugConsoleWindow::perform(UserIntentAction action, const std::string& itemID) {
    // The runtime keys windows by record; a tab group's item id names no record, so the intent goes to the
    // window the item acts on.
    const auto card =
        std::ranges::find_if(content_.cards, [&](const auto& c) { return c.item.id == itemID; });
    if (card != content_.cards.end()) {
        runtime_.performIntent(action, WindowID(card->item.actionWindowID));
    }
}

void DebugConsoleWindow::clickAt(QPointF point) {
    for (const auto& frame : cardFrames_) {
        for (const auto& [action, rect] : frame.buttons) {
            if (rect.contains(point)) {
                perform(action, frame.itemID);
                return;
            }
        }
        if (frame.card.contains(point)) {
            perform(UserIntentAction::toggle, frame.itemID);
            return;
        }
    }
}

void DebugConsoleWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        clickAt(event->position());
    }
}

void DebugConsoleWindow::contextMenuEvent(QContextMenuEvent* event) {
    const auto frame =
        std::ranges::find_if(cardFrames_, [&](const CardFrame& f) { return f.card.contains(event->pos()); });
    if (frame == cardFrames_.end()) {
        return;
    }
    const auto card =
        std::ranges::find_if(content_.cards, [&](const auto& c) { return c.item.id == frame->itemID; });
    if (card == content_.cards.end()) {
        return;
    }
    QMenu menu(this);
    for (const auto& entry : DebugConsoleContent::contextMenu(*card)) {
        if (!entry) {
            menu.addSeparator();
            continue;
        }
        menu.addAction(text(DebugConsoleContent::actionTitle(*entry)),
                       [this, action = *entry, id = card->item.id] { perform(action, id); });
    }
    menu.exec(event->globalPos());
}

void DebugConsoleWindow::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    scrollOffset_ = std::max(0.0, scrollOffset_ - (delta.x() != 0 ? delta.x() : delta.y()) / 2.0);
    update();
}

void DebugConsoleWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds = rect();
    QLinearGradient background(bounds.topLeft(), bounds.bottomRight());
    background.setColorAt(0, QColor::fromRgbF(0.09F, 0.12F, 0.16F));
    background.setColorAt(1, QColor::fromRgbF(0.14F, 0.17F, 0.20F));
    painter.fillRect(bounds, background);

    const double width = bounds.width() - 2 * kMargin;
    double y = kMargin;

    // Header and subtitle.
    const QFont header = consoleFont(26, QFont::Bold);
    painter.setFont(header);
    painter.setPen(white(1));
    const double headerHeight = QFontMetricsF(header).height();
    painter.drawText(QRectF(kMargin, y, width, headerHeight), Qt::AlignLeft, QStringLiteral("任务条调试台"));
    y += headerHeight + kSpacing;
    const QFont secondary = consoleFont(12, QFont::Normal);
    const QString subtitle = QStringLiteral(
        "底部任务条现在由真实窗口观察链路驱动。飞书在窗口级信息不可靠时，会退回为一个稳定的应用级条目。");
    const QRectF subtitleRect = QFontMetricsF(secondary).boundingRect(
        QRectF(kMargin, y, width, 10000), Qt::TextWordWrap | Qt::AlignLeft, subtitle);
    painter.setFont(secondary);
    painter.setPen(white(0.65));
    painter.drawText(QRectF(kMargin, y, width, subtitleRect.height()), Qt::TextWordWrap | Qt::AlignLeft,
                     subtitle);
    y += subtitleRect.height() + kSpacing;

    // Stats row: caption above value on a faint capsule.
    const std::vector<std::pair<QString, QString>> stats{
        {QStringLiteral("已跟踪"), QString::number(content_.trackedCount)},
        {QStringLiteral("可见"), QString::number(content_.visibleCount)},
        {QStringLiteral("权限"), text(content_.permissionText)},
        {QStringLiteral("启动"), text(content_.observationStatusText)},
    };
    const QFont caption = consoleFont(9, QFont::Bold);
    const QFont value = consoleFont(15, QFont::DemiBold);
    double x = kMargin;
    const double statHeight = QFontMetricsF(caption).height() + QFontMetricsF(value).height() + 22;
    for (const auto& [title, number] : stats) {
        const double statWidth = std::max(QFontMetricsF(caption).horizontalAdvance(title.toUpper()),
                                          QFontMetricsF(value).horizontalAdvance(number)) +
                                 36;
        const QRectF capsule(x, y, statWidth, statHeight);
        fillRounded(painter, capsule, statHeight / 2, white(0.08));
        painter.setFont(caption);
        painter.setPen(white(0.65));
        painter.drawText(capsule.adjusted(18, 10, -18, 0), Qt::AlignLeft | Qt::AlignTop, title.toUpper());
        painter.setFont(value);
        painter.setPen(white(1));
        painter.drawText(capsule.adjusted(18, 0, -18, -10), Qt::AlignLeft | Qt::AlignBottom, number);
        x += statWidth + 18;
    }
    y += statHeight + kSpacing;

    if (!content_.hasRequiredPermissions) {
        const QString title = QStringLiteral("尚未授予辅助功能权限。");
        const QString body = QStringLiteral("任务条仍可通过系统窗口列表显示部分窗口，但在权限开启前，窗口标题"
                                            "、最小化状态和位置侧证据会不完整。");
        const QRectF area(kMargin, y, width, 0);
        const double height = drawNotice(painter, area, title, body, true);
        fillRounded(painter, QRectF(kMargin, y, width, height), 12,
                    QColor::fromRgbF(1.0F, 0.8F, 0.0F, 0.16F));
        drawNotice(painter, QRectF(kMargin, y, width, height), title, body, false);
    }

    // From the bottom up: the taskbar section, then the empty notice above it.
    const QFont cardTitle = consoleFont(12, QFont::DemiBold);
    const QFont small = consoleFont(9, QFont::Bold);
    const double expandedHeight = 32 + 8 + QFontMetricsF(small).height() + 8 + 26 + 8 + 22 + 24;
    const bool anyExpanded = std::ranges::any_of(content_.cards, &DebugConsoleContent::Card::expanded);
    const bool anyFeedback =
        std::ranges::any_of(content_.cards, [](const auto& c) { return c.feedback && c.expanded; });
    const double rowHeight = content_.cards.empty() ? 0
                             : anyExpanded          ? expandedHeight + (anyFeedback ? 0 : -34)
                                                    : kCompactSide;
    const double captionHeight = QFontMetricsF(consoleFont(10, QFont::DemiBold)).height();
    const double sectionHeight = 16 + captionHeight + (content_.cards.empty() ? 0 : 10 + rowHeight) + 16;
    const QRectF section(kMargin, bounds.height() - kMargin - sectionHeight, width, sectionHeight);
    fillRounded(painter, section, 18, QColor::fromRgbF(0, 0, 0, 0.24F), white(0.08));
    painter.setFont(consoleFont(10, QFont::DemiBold));
    painter.setPen(white(0.65));
    painter.drawText(QRectF(section.left() + 16, section.top() + 16, width, captionHeight), Qt::AlignLeft,
                     QStringLiteral("任务条"));

    if (content_.cards.empty()) {
        const QString title = QStringLiteral("还没有跟踪到窗口");
        const QString body = QStringLiteral(
            "保持应用打开，然后切换或移动几个窗口。观察链路写入快照后，底部任务条会自动出现条目。");
        // At least 180 high, its text centred in that height.
        const double textHeight = drawNotice(painter, QRectF(kMargin, 0, width, 0), title, body, true);
        const double height = std::max(180.0, textHeight);
        const double top = section.top() - kSpacing - height + (height - textHeight) / 2;
        drawNotice(painter, QRectF(kMargin, top, width, textHeight), title, body, false);
    }

    // The cards, side by side and vertically centred, clipped to the section.
    cardFrames_.clear();
    painter.save();
    const QRectF row(section.left() + 16, section.top() + 16 + captionHeight + 10, section.width() - 32,
                     rowHeight);
    painter.setClipRect(row);
    x = row.left() - scrollOffset_;
    const double pixelRatio = devicePixelRatioF();
    const bool dark = true; // the console always draws on its dark gradient
    for (const auto& card : content_.cards) {
        CardFrame frame{card.item.id, {}, {}};
        const double iconPixels = std::max(1.0, std::round(pixelRatio * 28));
        const QImage icon = icons_ ? icons_(card.iconKey, static_cast<int>(iconPixels), dark) : QImage();
        const auto drawIcon = [&](QPointF topLeft) {
            const QRectF box(topLeft, QSizeF(32, 32));
            const QRectF image(box.left() + 2, box.top() + 2, 28, 28);
            if (!icon.isNull()) {
                QPainterPath clip;
                clip.addRoundedRect(image, 6, 6);
                painter.save();
                painter.setClipPath(clip, Qt::IntersectClip);
                painter.drawImage(image, icon);
                painter.restore();
            } else {
                fillRounded(painter, image, 6, white(0.2));
            }
            const QRectF dot(box.right() - 9 + 2, box.bottom() - 9 + 2, 9, 9);
            painter.setBrush(color(card.statusColor));
            painter.setPen(QPen(QColor::fromRgbF(0.08F, 0.1F, 0.13F), 1.5));
            painter.drawEllipse(dot);
        };
        if (card.expanded) {
            const double height = card.feedback ? expandedHeight : expandedHeight - 34;
            frame.card = QRectF(x, row.center().y() - height / 2, kExpandedWidth, height);
            fillRounded(painter, frame.card, 16, white(0.06), white(0.1));
            const QRectF inner = frame.card.adjusted(12, 12, -12, -12);
            double cy = inner.top();
            drawIcon(QPointF(inner.left(), cy));
            painter.setFont(cardTitle);
            painter.setPen(white(1));
            const QString title = QFontMetricsF(cardTitle).elidedText(text(card.displayTitle), Qt::ElideRight,
                                                                      inner.width() - 42);
            painter.drawText(QRectF(inner.left() + 40, cy, inner.width() - 40, 32),
                             Qt::AlignVCenter | Qt::AlignLeft, title);
            cy += 32 + 8;
            painter.setFont(small);
            painter.setPen(white(0.65));
            const double smallHeight = QFontMetricsF(small).height();
            painter.drawText(QRectF(inner.left(), cy, inner.width(), smallHeight), Qt::AlignLeft,
                             text(card.statusLabel));
            if (card.item.isAppLevelFallback) {
                const double badgeX =
                    inner.left() + QFontMetricsF(small).horizontalAdvance(text(card.statusLabel)) + 8;
                const QRectF badge(badgeX, cy - 1,
                                   QFontMetricsF(small).horizontalAdvance(QStringLiteral("应用")) + 12,
                                   smallHeight + 2);
                fillRounded(painter, badge, badge.height() / 2, QColor::fromRgbF(0.77F, 0.91F, 0.68F));
                painter.setPen(QColor::fromRgbF(0.17F, 0.22F, 0.18F));
                painter.drawText(badge, Qt::AlignCenter, QStringLiteral("应用"));
            }
            cy += smallHeight + 8;
            if (card.feedback) {
                const QColor phase = color(DebugConsoleContent::phaseColor(card.feedback->phase));
                const QRectF panel(inner.left(), cy, inner.width(), 26);
                QColor faint = phase;
                faint.setAlphaF(0.14F);
                fillRounded(painter, panel, 8, faint);
                painter.setBrush(phase);
                painter.setPen(Qt::NoPen);
                painter.drawEllipse(QRectF(panel.left() + 8, panel.center().y() - 3.5, 7, 7));
                painter.setPen(phase);
                painter.drawText(panel.adjusted(22, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
                                 text(DebugConsoleContent::feedbackMessage(*card.feedback)));
                cy += 26 + 8;
            }
            double bx = inner.left();
            for (const auto action : card.actions) {
                const QString label = text(DebugConsoleContent::actionTitle(action));
                const QRectF button(bx, cy, QFontMetricsF(small).horizontalAdvance(label) + 20, 22);
                fillRounded(painter, button, 11, white(0.1));
                painter.setPen(white(1));
                painter.drawText(button, Qt::AlignCenter, label);
                frame.buttons.emplace_back(action, button);
                bx += button.width() + 6;
            }
            x += kExpandedWidth + kCardSpacing;
        } else {
            frame.card = QRectF(x, row.center().y() - kCompactSide / 2, kCompactSide, kCompactSide);
            const QColor outline = card.feedback
                                       ? color(DebugConsoleContent::phaseColor(card.feedback->phase), 0.36)
                                       : white(0.1);
            fillRounded(painter, frame.card, 14, white(0.06), outline);
            drawIcon(frame.card.center() - QPointF(16, 16));
            x += kCompactSide + kCardSpacing;
        }
        // Only cards scrolled into the section take clicks.
        if (frame.card.intersects(row)) {
            cardFrames_.push_back(std::move(frame));
        }
    }
    painter.restore();
}

} // namespace wrenfold
