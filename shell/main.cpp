/*
 * Starts the program. It creates the application, sets the global font, initialises the crypto
 * library, registers the item types, then names and styles the application. Next it installs
 * translations, creates TQEnv and checks the deployment settings. Finally it shows the main window
 * near the centre of the primary screen and runs the event loop. A failure before the window
 * appears returns 1.
 */
#include "CreateApplication.h"
#include "IQFileItem.h"
#include "MainWindow.h"
#include "StartupChecks.h"
#include "TQEnv.h"
#include "Translations.h"
#include "VaultStream.h"

#include <QApplication>
#include <QFont>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>

#include <cstdio>

namespace {

// Worker threads hand items to the GUI thread in queued signals.
void registerItemMetaTypes()
{
    qRegisterMetaType<std::shared_ptr<IQEncryptedFile>>("std::shared_ptr<IQEncryptedFile>");
    qRegisterMetaType<QList<std::shared_ptr<IQEncryptedFile>>>("QList<std::shared_ptr<IQEncryptedFile>>");
    qRegisterMetaType<QList<std::shared_ptr<IQFileItem>>>("QList<std::shared_ptr<IQFileItem>>");
    qRegisterMetaType<std::shared_ptr<IQFileItem>>("std::shared_ptr<IQFileItem>");
}

} // namespace

int main(int argc, char* argv[])
{
    // Before the application object: the instance guard keys on it.
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVELO_VERSION));
    std::unique_ptr<QApplication> app = createApplication(argc, argv);

    QFont font;
    font.setFamily(QStringLiteral("Arial"));
    font.setPixelSize(13);
    QApplication::setFont(font);

    // A negative result ends the run before any window exists.
    if (initCrypto() < 0) {
        fprintf(stderr, "The crypto library could not be initialised.\n");
        return 1;
    }
    registerItemMetaTypes();

    QApplication::setApplicationDisplayName(productDisplayName());
    QApplication::setApplicationName(productDisplayName());
    // When the fusion style cannot be created, the platform's default style stays.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("fusion")))
        QApplication::setStyle(style);

    // Translations are installed before any window is built, so texts made later come out
    // translated.
    installTranslations();
    TQEnv::instance();

    // The vault is not opened under settings it was not made with.
    if (!checkDeploymentSettings())
        return 1;

    int result = 0;
    {
        // The window lives in this block so that it is destroyed before app, which the unique_ptr
        // releases when main returns.
        MainWindow window;
        window.show();

        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // For example, an available area of 1920 x 1040 and an 800 x 600 window give (1920 - 800)
        // / 2 = 560 and (1040 - 600) / 2 = 220.
        window.move((available.width() - window.width()) / 2, (available.height() - window.height()) / 2);

        result = app->exec();
    }
    return result;
}
