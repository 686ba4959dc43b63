#pragma once

#include <QGuiApplication>

namespace wrenfold {

// Fonts, images and painting need the application object; the benchmarks run without a screen.
inline void ensureApplication() {
    // Never destroyed: torn down among the static destructors, after Qt's own, it crashed the run's exit.
    [[maybe_unused]] static QGuiApplication* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "wrenfold_bench";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
}

} // namespace wrenfold
