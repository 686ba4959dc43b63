#include "appearance/AppAppearance.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace wrenfold {

namespace {

struct SchemeColours {
    QColor window, text, base, alternateBase, button, disabledText, highlight, link;
};

// The standard light and dark colours of desktop widgets.
constexpr int kDarkWindow = 0x35;
const SchemeColours kLight{QColor(0xEF, 0xEF, 0xEF), QColor(Qt::black),        QColor(Qt::white),
                           QColor(0xF7, 0xF7, 0xF7), QColor(0xEF, 0xEF, 0xEF), QColor(0xBE, 0xBE, 0xBE),
                           QColor(0x30, 0x8C, 0xC6), QColor(0x00, 0x00, 0xFF)};
const SchemeColours kDark{QColor(kDarkWindow, kDarkWindow, kDarkWindow),
                          QColor(Qt::white),
                          QColor(0x2A, 0x2A, 0x2A),
                          QColor(0x42, 0x42, 0x42),
                          QColor(kDarkWindow, kDarkWindow, kDarkWindow),
                          QColor(0x7F, 0x7F, 0x7F),
                          QColor(0x2A, 0x82, 0xDA),
                          QColor(0x2A, 0x82, 0xDA)};

QPalette paletteOf(const SchemeColours& colours) {
    QPalette palette;
    palette.setColor(QPalette::Window, colours.window);
    palette.setColor(QPalette::Button, colours.button);
    palette.setColor(QPalette::Base, colours.base);
    palette.setColor(QPalette::AlternateBase, colours.alternateBase);
    palette.setColor(QPalette::ToolTipBase, colours.window);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText,
                            QPalette::HighlightedText})
        palette.setColor(role, role == QPalette::HighlightedText ? QColor(Qt::white) : colours.text);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, colours.disabledText);
    palette.setColor(QPalette::Highlight, colours.highlight);
    palette.setColor(QPalette::Link, colours.link);
    palette.setColor(QPalette::PlaceholderText, colours.disabledText);
    return palette;
}

} // namespace

void applyAppearanceMode(AppearanceMode mode) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    switch (mode) {
    case AppearanceMode::system:
        // A palette with no role set gives every role back to the platform's theme.
        QApplication::setPalette(QPalette());
        return;
    case AppearanceMode::light:
        QApplication::setPalette(paletteOf(kLight));
        return;
    case AppearanceMode::dark:
        QApplication::setPalette(paletteOf(kDark));
        return;
    }
}

void applyAppearanceMode(AppearanceMode mode, platform::DesktopColorScheme desktop) {
    if (mode == AppearanceMode::system && desktop != platform::DesktopColorScheme::noPreference) {
        // Qt's own theme does not follow the desktop's light or dark choice on every desktop.
        applyAppearanceMode(desktop == platform::DesktopColorScheme::dark ? AppearanceMode::dark
                                                                          : AppearanceMode::light);
        return;
    }
    applyAppearanceMode(mode);
}

ColorScheme colorScheme(const QPalette& palette) {
    constexpr int kHalfLightness = 128;
    return palette.color(QPalette::Window).lightness() < kHalfLightness ? ColorScheme::dark
                                                                        : ColorScheme::light;
}

} // namespace wrenfold
