#include "settings/AppearanceModeCards.h"

#include "platform/ui/SecondaryText.h"
#include "platform/ui/SymbolFont.h"
#include "platform/ui/UiFont.h"
#include "settings/SettingsText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace wrenfold {

namespace {

constexpr std::array kModes{AppearanceMode::system, AppearanceMode::light, AppearanceMode::dark};
constexpr double kCornerRadius = 10;
constexpr double kOutlineWidth = 1.5;

std::string_view symbolName(AppearanceMode mode) {
    switch (mode) {
    case AppearanceMode::system:
        return "circle.lefthalf.filled";
    case AppearanceMode::light:
        return "sun.max";
    case AppearanceMode::dark:
        return "moon";
    }
    return {};
}

} // namespace

AppearanceModeCards::AppearanceModeCards(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
}

QSize AppearanceModeCards::sizeHint() const {
    return {static_cast<int>(kModes.size()) * kCardWidth + (static_cast<int>(kModes.size()) - 1) * kSpacing,
            kCardHeight};
}

QRect AppearanceModeCards::cardRect(AppearanceMode mode) {
    return {static_cast<int>(mode) * (kCardWidth + kSpacing), 0, kCardWidth, kCardHeight};
}

void AppearanceModeCards::setSelection(AppearanceMode mode) {
    if (mode == selection_)
        return;
    selection_ = mode;
    update();
}

void AppearanceModeCards::mouseReleaseEvent(QMouseEvent* event) {
    for (const auto mode : kModes) {
        if (cardRect(mode).contains(event->position().toPoint())) {
            if (onSelect)
                onSelect(mode);
            return;
        }
    }
}

void AppearanceModeCards::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = palette().color(QPalette::Highlight);
    const QColor text = palette().color(QPalette::WindowText);
    const QColor secondary = platform::ui::secondaryTextColor(palette());
    for (const auto mode : kModes) {
        const bool selected = mode == selection_;
        const QRectF card = cardRect(mode);
        QColor fill = selected ? accent : text;
        fill.setAlphaF(selected ? 0.14f : 0.05f);
        QPainterPath path;
        path.addRoundedRect(card, kCornerRadius, kCornerRadius);
        painter.fillPath(path, fill);
        if (selected) {
            // Inset by half its width, so the whole outline lies inside the card.
            const double inset = kOutlineWidth / 2;
            QPainterPath outline;
            outline.addRoundedRect(card.adjusted(inset, inset, -inset, -inset), kCornerRadius - inset,
                                   kCornerRadius - inset);
            painter.setPen(QPen(accent, kOutlineWidth));
            painter.drawPath(outline);
        }
        // Symbol and title, 5 points apart, centred together.
        const QFont font = platform::ui::UiFont::font(10);
        const double titleHeight = QFontMetricsF(font).height();
        const double top = card.center().y() - (18 + 5 + titleHeight) / 2;
        platform::drawSymbol(painter, symbolName(mode), QRectF(card.left(), top, card.width(), 18),
                             selected ? accent : secondary);
        painter.setFont(font);
        painter.setPen(text);
        // The store's titles are literals, so their text is the translation key.
        painter.drawText(QRectF(card.left(), top + 18 + 5, card.width(), titleHeight), Qt::AlignCenter,
                         settingsText(appearanceModeTitle(mode).data()));
    }
}

} // namespace wrenfold
