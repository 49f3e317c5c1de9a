#include "StartupChecks.h"
#include "VaultStream.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvelo Callowmere"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tarvelo Callowmere"));
    QApplication::setApplicationVersion(QStringLiteral(TARVELO_VERSION));
    if (initCrypto() < 0)
        return 1;
    if (!checkDeploymentSettings())
        return 1;
    QMainWindow window;
    window.setWindowTitle(QApplication::applicationDisplayName());
    window.resize(800, 600);
    window.show();
    return app.exec();
}
