#include "settings/HotKeyRecorderView.h"

#include "platform/ui/KeyCodes.h"
#include "platform/ui/UiFont.h"
#include "settings/HotKeyRecording.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace wrenfold {

namespace {

constexpr double kCornerRadius = 6;
constexpr int kLabelInset = 6;

bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
}

} // namespace

HotKeyRecorderView::HotKeyRecorderView(QWidget* parent) : QWidget(parent) {
    // A click starts recording; Tab never moves focus into it, and focus alone starts nothing.
    setFocusPolicy(Qt::ClickFocus);
    fitWidth();
}

void HotKeyRecorderView::fitWidth() {
    const QFontMetrics metrics(platform::ui::UiFont::font(13));
    // The longest text it shows: the prompt (longer in most languages), the held modifiers or the shortcut.
    int text = std::max(metrics.horizontalAdvance(QString::fromStdString(HotKeyRecording::recordingLabel(0))),
                        metrics.horizontalAdvance(idleGlyphs_));
    text = std::max(text, metrics.horizontalAdvance(QStringLiteral("Ctrl+Alt+Shift+Super+")));
    setFixedSize(std::max(kWidth, text + 2 * kLabelInset + 4), kHeight);
}

void HotKeyRecorderView::setIdleGlyphs(const std::string& glyphs) {
    idleGlyphs_ = QString::fromStdString(glyphs);
    fitWidth();
    if (!isRecording_) {
        label_ = idleGlyphs_;
        update();
    }
}

void HotKeyRecorderView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // The click gave the field focus before it arrived here, so focus cannot tell a first click from a
    // second: the recording itself does.
    if (isRecording_) {
        stopRecording();
        clearFocus();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // The keys reach the field only in the active window.
    activateWindow();
    // Every key comes here while recording, those another program (or this one's show/hide key) has taken
    // for itself included: the desktop hands such a key to its taker unless the keyboard is held, and a
    // taken combination must reach the settings to be told apart.
    grabKeyboard();
    isRecording_ = true;
    label_ = QString::fromStdString(HotKeyRecording::recordingLabel(0));
    update();
}

void HotKeyRecorderView::focusOutEvent(QFocusEvent*) {
    stopRecording();
}

void HotKeyRecorderView::stopRecording() {
    if (!isRecording_)
        return;
    isRecording_ = false;
    releaseKeyboard();
    label_ = idleGlyphs_;
    update();
}

void HotKeyRecorderView::showHeldModifiers(Qt::KeyboardModifiers modifiers) {
    label_ = QString::fromStdString(
        HotKeyRecording::recordingLabel(platform::ui::KeyCodes::hotKeyModifiers(modifiers)));
    update();
}

bool HotKeyRecorderView::event(QEvent* event) {
    // While recording, the application's shortcuts must not take the keys.
    if (event->type() == QEvent::ShortcutOverride && isRecording_) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void HotKeyRecorderView::keyPressEvent(QKeyEvent* event) {
    if (!isRecording_) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (isModifierKey(event->key())) {
        showHeldModifiers(event->modifiers());
        return;
    }
    using platform::ui::KeyCodes;
    const auto keyCode = KeyCodes::virtualKeyCode(event->key());
    const auto outcome =
        HotKeyRecording::handleKey({keyCode, KeyCodes::hotKeyModifiers(event->modifiers()),
                                    keyCode ? KeyCodes::unmodifiedCharacters(*keyCode) : std::nullopt});
    // Recording ends before the host hears of the key, so the host's alert or new glyphs find it idle.
    clearFocus();
    stopRecording();
    if (const auto* shortcut = std::get_if<StoredHotKeyShortcut>(&outcome)) {
        if (onRecord)
            onRecord(*shortcut);
    } else if (std::holds_alternative<HotKeyRecording::Refused>(outcome)) {
        if (onRejectKey)
            onRejectKey();
    }
}

void HotKeyRecorderView::keyReleaseEvent(QKeyEvent* event) {
    if (isRecording_ && isModifierKey(event->key())) {
        // Qt reports a modifier key's own events with the state after them, so this is what is still held.
        showHeldModifiers(event->modifiers());
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void HotKeyRecorderView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Colours come from the palette each time, so a switch between light and dark shows at once.
    const QPalette& colors = palette();
    QColor border = isRecording_ ? colors.color(QPalette::Highlight) : colors.color(QPalette::Mid);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
    painter.fillPath(path, colors.color(QPalette::Base));
    painter.setPen(QPen(border, 1));
    painter.drawPath(path);
    painter.setFont(platform::ui::UiFont::font(13));
    painter.setPen(colors.color(QPalette::Text));
    const QRect textRect = rect().adjusted(kLabelInset, 0, -kLabelInset, 0);
    painter.drawText(textRect, Qt::AlignCenter,
                     painter.fontMetrics().elidedText(label_, Qt::ElideRight, textRect.width()));
}

} // namespace wrenfold
