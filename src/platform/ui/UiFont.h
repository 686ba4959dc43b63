#pragma once

#include <QFont>

namespace wrenfold::platform::ui {

// The interface font every view draws text with. It is bundled in the executable and loaded once, so text
// metrics are the same on every machine whatever fonts it has installed.
class UiFont {
public:
    // The family the bundled files register as.
    static QString family();
    // The UI font at `points` (one point is one device-independent pixel, as on the system whose sizes the
    // views use) and the given weight; the bundled bold face serves the heavier weights.
    static QFont font(double points, QFont::Weight weight = QFont::Normal);
    // Makes the bundled family the application's default, at the default's size, for the widgets that draw
    // with the toolkit's default font (forms, the welcome guide, icon initials). The default font otherwise
    // resolves to the same family's system files, a second copy resident beside the bundled one.
    static void makeApplicationDefault();
    // Loads the bundled faces, and the system's fonts their loading reads first, on the calling thread: the
    // X11 start has it done on a thread of its own while it waits for the display and the buses, so the
    // first panel does not wait for fontconfig. Qt's font database may be used from any thread; a first use
    // on the main thread meanwhile waits for this load.
    static void load();
};

} // namespace wrenfold::platform::ui
