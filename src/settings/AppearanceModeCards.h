#pragma once

#include "stores/AppSettingsStore.h"

#include <QWidget>

#include <functional>

namespace wrenfold {

// The appearance picker: one card per mode (System, Light, Dark), each a symbol over its title; the
// selected card is tinted and outlined in the accent colour. Pressing a card reports its mode, also when it
// is already selected.
class AppearanceModeCards final : public QWidget {
public:
    static constexpr int kCardWidth = 76;
    static constexpr int kCardHeight = 52;
    static constexpr int kSpacing = 8;

    explicit AppearanceModeCards(QWidget* parent = nullptr);

    void setSelection(AppearanceMode mode);
    AppearanceMode selection() const { return selection_; }
    // The card's rectangle in the widget.
    static QRect cardRect(AppearanceMode mode);

    std::function<void(AppearanceMode)> onSelect;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    AppearanceMode selection_ = AppearanceMode::system;
};

} // namespace wrenfold
