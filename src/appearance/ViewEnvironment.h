#pragma once

class QWidget;

namespace wrenfold {

// Boolean values a view hands down to everything inside it, as the view framework's environment does: a
// widget sees the value set on itself or on its nearest ancestor that sets one, else false.
enum class ViewEnvironmentKey {
    // The view is being rendered into the snapshot image a drag carries: shadows are left out.
    dragCarrierSnapshot,
    // The chips sit on the glass look; a chip reads it when it draws its pill.
    chipPillUsesGlass,
};

void setViewEnvironment(QWidget& widget, ViewEnvironmentKey key, bool value);
bool viewEnvironment(const QWidget* widget, ViewEnvironmentKey key);

} // namespace wrenfold
