#include "app/Application.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wrenfold"));
    QApplication::setOrganizationDomain(QStringLiteral("ostrel.com"));
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A desktop taskbar, running on a simulated desktop."));
    parser.addHelpOption();
    const QCommandLineOption scenarioOption(
        QStringLiteral("scenario"),
        QStringLiteral("Runs on the simulated desktop described by <file> instead of the built-in demo."),
        QStringLiteral("file"));
    parser.addOption(scenarioOption);
    parser.process(qtApp);

    wrenfold::Application app;
    // Before any start-up work, so that a signal during start-up also takes the shutdown path.
    app.installSignalHandlers();
    const QString scenarioFile = parser.value(scenarioOption);
    if (auto started = app.startDesktop(scenarioFile); !started) {
        const QString which = scenarioFile.isEmpty() ? QStringLiteral("the built-in demo scenario")
                                                     : QStringLiteral("the scenario ") + scenarioFile;
        std::fprintf(stderr, "wrenfold: cannot use %s: %s\n", which.toLocal8Bit().constData(),
                     started.error().c_str());
        return 1;
    }
    return app.run();
}
