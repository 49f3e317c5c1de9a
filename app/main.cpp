#include "CreateApplication.h"
#include "ImageAllocationLimit.h"
#include "LocalTimeZone.h"
#include "MainWindow.h"
#include "PrivateProcess.h"
#include "StartupChecks.h"
#include "StoreMetaTypes.h"
#include "TQEnv.h"
#include "VaultStream.h"

#include <QApplication>
#include <QFont>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Before anything is read or decrypted.
    if (!PrivateProcess::keepMemoryPrivate())
        fprintf(stderr, "The program's memory could not be kept from core files and other processes.\n");
    pinLocalTimeZone();
    // Before the application object: the instance guard keys on it.
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVELO_VERSION));
    std::unique_ptr<QApplication> app = createApplication(argc, argv);

    QFont font;
    font.setFamily(QStringLiteral("Arial"));
    font.setPixelSize(13);
    QApplication::setFont(font);

    if (initCrypto() < 0) {
        fprintf(stderr, "The crypto library could not be initialised.\n");
        return 1;
    }
    registerStoreMetaTypes();

    QApplication::setApplicationDisplayName(productDisplayName());
    QApplication::setApplicationName(productDisplayName());
    if (QStyle* style = QStyleFactory::create(QStringLiteral("fusion")))
        QApplication::setStyle(style);

    // The data folder's lock comes before anything else reads the folder
    // (the saved language and image limit are in its settings): the window's
    // start settles a password change, which must not be another copy's
    // change still under way, and a copy turned away touches nothing there.
    if (!openDataFolder())
        return 1;
    applyImageAllocationLimit();
    TQEnv::instance();

    // The vault is not opened under settings it was not made with.
    if (!checkDeploymentSettings())
        return 1;

    int result = 0;
    {
        MainWindow window;
        window.show();
        QTimer::singleShot(10, &window, &MainWindow::runUpdateCheck);

        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        window.move((available.width() - window.width()) / 2, (available.height() - window.height()) / 2);

        result = app->exec();
    }
    return result;
}
