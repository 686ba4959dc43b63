#include "appearance/ViewEnvironment.h"

#include <QVariant>
#include <QWidget>

namespace wrenfold {

namespace {

const char* propertyName(ViewEnvironmentKey key) {
    switch (key) {
    case ViewEnvironmentKey::dragCarrierSnapshot:
        return "wrenfold.dragCarrierSnapshot";
    case ViewEnvironmentKey::chipPillUsesGlass:
        return "wrenfold.chipPillUsesGlass";
    }
    return "";
}

} // namespace

void setViewEnvironment(QWidget& widget, ViewEnvironmentKey key, bool value) {
    widget.setProperty(propertyName(key), value);
}

bool viewEnvironment(const QWidget* widget, ViewEnvironmentKey key) {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        const QVariant value = widget->property(propertyName(key));
        if (value.isValid()) {
            return value.toBool();
        }
    }
    return false;
}

} // namespace wrenfold
