#include "platform/ui/SecondaryText.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QWidget>

namespace wrenfold::platform::ui {

namespace {

// Keeps a widget's text in the secondary colour of the palette it sits in. A colour a widget holds of its own
// no longer follows the palettes around it, so it is set again whenever the look (the application's palette,
// its parent's or its parent itself) changes: made once in the light look, a label would stay dark grey on
// the dark menu.
class SecondaryTextFollower final : public QObject {
public:
    explicit SecondaryTextFollower(QWidget& widget) : QObject(&widget), widget_(widget) {
        widget.installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::PaletteChange:
        case QEvent::ApplicationPaletteChange:
        case QEvent::ParentChange:
            if (watched == &widget_ && !applying_)
                apply();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The palette around the widget: the nearest ancestor's own, else the application's (read from there,
    // since the application's change reaches the widgets in no set order).
    QPalette surroundings() const {
        for (const QWidget* ancestor = widget_.parentWidget(); ancestor;
             ancestor = ancestor->parentWidget()) {
            if (ancestor->testAttribute(Qt::WA_SetPalette))
                return ancestor->palette();
        }
        return QApplication::palette(&widget_);
    }

    void apply() {
        const QColor color = secondaryTextColor(surroundings());
        if (widget_.palette().color(QPalette::WindowText) == color)
            return;
        applying_ = true;
        QPalette palette = widget_.palette();
        palette.setColor(QPalette::WindowText, color);
        widget_.setPalette(palette);
        applying_ = false;
    }

    QWidget& widget_;
    bool applying_ = false;
};

} // namespace

QColor secondaryTextColor(const QPalette& palette) {
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(0.55f);
    return color;
}

void useSecondaryTextColor(QWidget& widget) {
    new SecondaryTextFollower(widget);
}

} // namespace wrenfold::platform::ui
