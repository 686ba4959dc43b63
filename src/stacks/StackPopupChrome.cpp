#include "stacks/StackPopupChrome.h"

#include "appearance/ThemePainting.h"
#include "platform/ui/SymbolFont.h"
#include "platform/ui/UiFont.h"
#include "stacks/StackPopupArrowModel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace wrenfold {

namespace {

constexpr double kTitleSize = 14;
constexpr double kTitleInset = 44;
constexpr double kNoteSize = 13;
// A note that does not fit on two lines shrinks to this share of its size before it is cut.
constexpr double kNoteSmallest = 0.8;
constexpr int kNoteLines = 2;
// The back button's clickable area from the header's top left corner, and its glyph's box in it.
constexpr QRectF kBackArea{0, 0, 42.5, 35};
constexpr QRectF kBackGlyph{15.5, 7, 21, 22};
constexpr double kBackCornerRadius = 5;
constexpr double kBackSymbolSide = 13;
// The scroller drawn in the gutter while the grid scrolls.
constexpr double kScrollerWidth = 6;
constexpr double kScrollerMinimum = 24;

// The note's lines at `points`, each at most `width` wide; the last line is cut with an ellipsis when the
// text needs more than two.
struct NoteLines {
    QStringList lines;
    bool fits = true;
};

NoteLines layOutNote(const QString& text, double points, double width) {
    QTextLayout layout(text, platform::ui::UiFont::font(points));
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    NoteLines note;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (note.lines.size() == kNoteLines - 1 && line.textStart() + line.textLength() < text.size()) {
            // Two lines are not enough: the last one takes the rest, cut at its end.
            note.fits = false;
            const QFontMetricsF metrics(platform::ui::UiFont::font(points));
            note.lines << metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        note.lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return note;
}

} // namespace

// The rows shown of the grid: it clips the grid, scrolls it with the wheel and draws the scroller.
class StackPopupChrome::Viewport final : public QWidget {
public:
    explicit Viewport(StackPopupChrome& chrome) : QWidget(&chrome), chrome_(chrome) {
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void wheelEvent(QWheelEvent* event) override {
        const QPoint pixels = event->pixelDelta();
        const double delta = pixels.isNull() ? event->angleDelta().y() / 4.0 : pixels.y();
        chrome_.scrollTo(chrome_.scrollOffset() - delta);
    }

    void paintEvent(QPaintEvent*) override {
        const double total = chrome_.maxScroll();
        if (!chrome_.layout_.scrolls || total <= 0 || !chrome_.grid_)
            return;
        const double shown = height();
        const double all = shown + total;
        const double length = std::max(kScrollerMinimum, shown * shown / all);
        const double top = (shown - length) * chrome_.scrollOffset() / total;
        const double cells = chrome_.layout_.columns * chrome_.plate_.cell.cellWidth;
        const double gutter = chrome_.plate_.scrollerGutter;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor colour = tintColor(VuzeThemeTokens::forColorScheme(chrome_.effectiveScheme()).stackPopupText);
        colour.setAlphaF(0.3F);
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(cells + (gutter - kScrollerWidth) / 2, top, kScrollerWidth, length),
                                kScrollerWidth / 2, kScrollerWidth / 2);
    }

private:
    StackPopupChrome& chrome_;
};

// The back button over the header's top left corner: its whole area takes the click.
class StackPopupChrome::BackButton final : public QWidget {
public:
    explicit BackButton(StackPopupChrome& chrome) : QWidget(&chrome), chrome_(chrome) {
        setAttribute(Qt::WA_TranslucentBackground);
        setToolTip(QStringLiteral("Back"));
        setGeometry(kBackArea.toAlignedRect());
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && kBackArea.contains(event->position()) && chrome_.onBack)
            chrome_.onBack();
    }

    void paintEvent(QPaintEvent*) override {
        const auto& theme = VuzeThemeTokens::forColorScheme(chrome_.effectiveScheme());
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tintColor(theme.stackPopupBackFill));
        painter.drawRoundedRect(kBackGlyph, kBackCornerRadius, kBackCornerRadius);
        const QPointF centre = kBackGlyph.center();
        platform::drawSymbol(painter, "chevron.left",
                             QRectF(centre.x() - kBackSymbolSide / 2, centre.y() - kBackSymbolSide / 2,
                                    kBackSymbolSide, kBackSymbolSide),
                             tintColor(theme.stackPopupText));
    }

private:
    StackPopupChrome& chrome_;
};

StackPopupChrome::StackPopupChrome(QWidget* grid, const StackPlateMetrics& plate,
                                   StackPopupAppearance appearance, ColorScheme environment, QWidget* parent)
    : QWidget(parent), plate_(plate), appearance_(appearance), environment_(environment),
      viewport_(new Viewport(*this)), backButton_(new BackButton(*this)), grid_(grid) {
    setAttribute(Qt::WA_TranslucentBackground);
    backButton_->hide();
    if (grid_) {
        grid_->setParent(viewport_);
        grid_->installEventFilter(this);
        grid_->show();
    }
    relayout();
}

StackPopupChrome::~StackPopupChrome() {
    if (grid_)
        grid_->removeEventFilter(this);
}

platform::Size StackPopupChrome::contentSize(const StackPlateMetrics& plate,
                                             const StackGridLayout::Result& layout, bool hasNote) {
    return {plate.sidePadding + layout.columns * plate.cell.cellWidth +
                (layout.scrolls ? plate.scrollingTrailingPadding : plate.sidePadding),
            plate.gridTop + (hasNote ? kNoteHeight : 0) + layout.visibleRows * plate.cell.cellHeight +
                plate.bottomPadding};
}

void StackPopupChrome::setHeader(Header header) {
    if (header == header_)
        return;
    header_ = std::move(header);
    relayout();
}

void StackPopupChrome::setLayout(const StackGridLayout::Result& layout) {
    if (layout == layout_)
        return;
    layout_ = layout;
    relayout();
}

void StackPopupChrome::setEnvironmentScheme(ColorScheme scheme) {
    if (scheme == environment_)
        return;
    environment_ = scheme;
    update();
    viewport_->update();
    backButton_->update();
}

ColorScheme StackPopupChrome::effectiveScheme() const {
    return appearance_ == StackPopupAppearance::alwaysDark ? ColorScheme::dark : environment_;
}

void StackPopupChrome::setArrow(StackPopupArrowModel* arrow) {
    if (arrow_ == arrow)
        return;
    if (arrow_)
        disconnect(arrow_, nullptr, this, nullptr);
    arrow_ = arrow;
    if (!arrow_)
        return;
    seenGeneration_ = arrow_->scrollGeneration();
    connect(arrow_, &StackPopupArrowModel::changed, this, [this] {
        if (!arrow_ || arrow_->scrollGeneration() == seenGeneration_)
            return;
        seenGeneration_ = arrow_->scrollGeneration();
        scrollTo(0);
    });
}

QRectF StackPopupChrome::titleRect() const {
    // The header box, shifted so that the title's middle lies `titleCenterY` below the plate's top.
    return {kTitleInset, plate_.titleCenterY - plate_.headerHeight / 2, contentSize_.width - 2 * kTitleInset,
            plate_.headerHeight};
}

QRectF StackPopupChrome::backButtonArea() const {
    return header_.showsBack ? kBackArea : QRectF();
}

QRectF StackPopupChrome::backGlyphRect() const {
    return header_.showsBack ? kBackGlyph : QRectF();
}

QRectF StackPopupChrome::separatorRect() const {
    if (!plate_.hasSeparator)
        return {};
    return {plate_.sidePadding, plate_.headerHeight, contentSize_.width - 2 * plate_.sidePadding, 1};
}

QRectF StackPopupChrome::noteRect() const {
    if (!header_.note)
        return {};
    return {plate_.sidePadding, plate_.gridTop, contentSize_.width - 2 * plate_.sidePadding, kNoteHeight};
}

QRectF StackPopupChrome::scrollViewRect() const {
    const double top = plate_.gridTop + (header_.note ? kNoteHeight : 0);
    const double cells = layout_.columns * plate_.cell.cellWidth;
    const double rows = layout_.visibleRows * plate_.cell.cellHeight;
    if (!layout_.scrolls)
        return {plate_.sidePadding, top, cells, rows};
    return {plate_.sidePadding, top, cells + plate_.scrollerGutter,
            rows + (plate_.scrollsToBottomEdge ? plate_.bottomPadding : 0)};
}

double StackPopupChrome::maxScroll() const {
    if (!grid_)
        return 0;
    return std::max(0.0, grid_->height() - layout_.visibleRows * plate_.cell.cellHeight);
}

void StackPopupChrome::scrollTo(double offset) {
    const double clamped = std::clamp(offset, 0.0, maxScroll());
    if (grid_)
        grid_->move(0, -static_cast<int>(std::lround(clamped)));
    if (clamped == scrollOffset_)
        return;
    scrollOffset_ = clamped;
    viewport_->update();
}

void StackPopupChrome::relayout() {
    const platform::Size size = contentSize(plate_, layout_, header_.note.has_value());
    const bool first = contentSize_.width == 0 && contentSize_.height == 0;
    const bool changed = size != contentSize_;
    contentSize_ = size;
    setFixedSize(static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(size.height)));
    viewport_->setGeometry(scrollViewRect().toAlignedRect());
    backButton_->setVisible(header_.showsBack);
    backButton_->raise();
    scrollTo(scrollOffset_);
    update();
    if (changed && !first && onContentSizeChange)
        onContentSizeChange(size);
}

bool StackPopupChrome::eventFilter(QObject* watched, QEvent* event) {
    // A grid that gained or lost rows keeps its scroll position where it still can.
    if (watched == grid_ && event->type() == QEvent::Resize)
        scrollTo(scrollOffset_);
    return QWidget::eventFilter(watched, event);
}

void StackPopupChrome::paintEvent(QPaintEvent*) {
    const auto& theme = VuzeThemeTokens::forColorScheme(effectiveScheme());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF title = titleRect();
    painter.setFont(platform::ui::UiFont::font(kTitleSize));
    painter.setPen(tintColor(theme.stackPopupText));
    painter.drawText(title, Qt::AlignCenter,
                     QFontMetricsF(painter.font())
                         .elidedText(QString::fromStdString(header_.title), Qt::ElideMiddle, title.width()));

    if (const QRectF separator = separatorRect(); !separator.isEmpty())
        painter.fillRect(separator, tintColor(theme.stackPopupSeparator));

    if (const QRectF box = noteRect(); !box.isEmpty()) {
        const QString text = QString::fromStdString(*header_.note);
        // The largest size down to 80 % at which the note fits on two lines, else 80 % and cut.
        double points = kNoteSize;
        NoteLines note = layOutNote(text, points, box.width());
        while (!note.fits && points > kNoteSize * kNoteSmallest) {
            points = std::max(kNoteSize * kNoteSmallest, points - 0.5);
            note = layOutNote(text, points, box.width());
        }
        painter.setFont(platform::ui::UiFont::font(points));
        painter.setPen(tintColor(theme.stackPopupNote));
        const double line = QFontMetricsF(painter.font()).lineSpacing();
        double y = box.center().y() - line * static_cast<double>(note.lines.size()) / 2;
        for (const QString& row : note.lines) {
            painter.drawText(QRectF(box.left(), y, box.width(), line), Qt::AlignCenter, row);
            y += line;
        }
    }
}

} // namespace wrenfold
