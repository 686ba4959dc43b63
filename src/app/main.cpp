#include "app/Application.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

#ifdef WRENFOLD_JEMALLOC
// Freed pages stay with the allocator: every change rebuilds the strip's tables in about the same memory, and
// pages given back to the system in between fault in again, page by page, on the main thread. The peak stays
// the peak, so memory is as flat as the strip's working set.
extern "C" {
const char* malloc_conf = "dirty_decay_ms:-1,muzzy_decay_ms:-1";
}
#endif

int main(int argc, char** argv) {
    wrenfold::Application::holdQuitSignals();
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wrenfold"));
    QApplication::setOrganizationDomain(QStringLiteral("ostrel.com"));
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A desktop taskbar for an X11 session, or for a simulated desktop."));
    parser.addHelpOption();
    const QCommandLineOption demoOption(QStringLiteral("demo"),
                                        QStringLiteral("Runs on the built-in simulated demo desktop."));
    const QCommandLineOption scenarioOption(
        QStringLiteral("scenario"), QStringLiteral("Runs on the simulated desktop described by <file>."),
        QStringLiteral("file"));
    parser.addOption(demoOption);
    parser.addOption(scenarioOption);
    parser.process(qtApp);

    wrenfold::Application app;
    // Before any start-up work; signals held since the first line of `main` arrive now.
    app.installSignalHandlers();
    const QString scenarioFile = parser.value(scenarioOption);
    if (!parser.isSet(demoOption) && !parser.isSet(scenarioOption)) {
        if (auto started = app.startX11Desktop(); !started) {
            std::fprintf(stderr,
                         "wrenfold: needs an X11 session with a window manager that follows EWMH (%s); "
                         "--demo runs the simulated demo\n",
                         started.error().c_str());
            return 1;
        }
        return app.run();
    }
    if (auto started = app.startDesktop(scenarioFile); !started) {
        const QString which = scenarioFile.isEmpty() ? QStringLiteral("the built-in demo scenario")
                                                     : QStringLiteral("the scenario ") + scenarioFile;
        std::fprintf(stderr, "wrenfold: cannot use %s: %s\n", which.toLocal8Bit().constData(),
                     started.error().c_str());
        return 1;
    }
    return app.run();
}
