#include "appearance/ColorSchemeChoice.h"

#include <QGuiApplication>
#include <QPalette>

namespace wrenfold {

ColorScheme colorSchemeFor(AppearanceMode mode) {
    if (mode == AppearanceMode::system) {
        return QGuiApplication::palette().window().color().lightness() < 128 ? ColorScheme::dark
                                                                             : ColorScheme::light;
    }
    return mode == AppearanceMode::dark ? ColorScheme::dark : ColorScheme::light;
}

} // namespace wrenfold
