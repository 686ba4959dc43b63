#pragma once

#include <QGuiApplication>

#include <memory>

namespace wrenfold {

// Fonts, images and painting need the application object; the benchmarks run without a screen.
inline void ensureApplication() {
    static std::unique_ptr<QGuiApplication> application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "wrenfold_bench";
        static char* argv[] = {name, nullptr};
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
}

} // namespace wrenfold
