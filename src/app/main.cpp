#include "app/Application.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wrenfold"));
    QApplication::setOrganizationDomain(QStringLiteral("ostrel.com"));
    QApplication::setQuitOnLastWindowClosed(false);

    wrenfold::Application app;
    app.installSignalHandlers();
    return app.run();
}
