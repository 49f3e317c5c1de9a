/*
 * Runs two start-up checks and reports each failure both on standard error and in a dialog.
 * checkDeploymentSettings loads the deployment settings. openDataFolder claims the data folder,
 * installs translations according to the claim, and lets acceptClaim turn the claim's outcome into
 * going on or ending, asking the user only when the lock could not be taken at all.
 */
#include "StartupChecks.h"

#include "DataFolderLock.h"
#include "DeploymentSettings.h"
#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

bool checkDeploymentSettings()
{
    QString error;
    // The loader fills error when it fails; the same text goes to standard error and into the
    // dialog.
    if (DeploymentSettings::loadFromConfiguredPath(&error))
        return true;
    fprintf(stderr, "%s\n", qPrintable(error));
    // No parent window: this runs before the main window exists.
    QMessageBox::critical(
        nullptr, QCoreApplication::applicationName(),
        QCoreApplication::translate("StartupChecks", "The deployment settings are not valid:\n%1").arg(error));
    return false;
}

namespace {

// Tells the user what the claim found; false when the program must end.
bool acceptClaim(DataFolderLock::Claim claim, const QString& error)
{
    const QString folder = QDir::toNativeSeparators(DataFolderLock::folder());
    switch (claim) {
    case DataFolderLock::Claim::Held:
        return true;
    // A folder that can be neither written nor locked goes on, with only a note on standard error.
    case DataFolderLock::Claim::ReadOnly:
        fprintf(stderr, "The data folder %s cannot be written or locked; it opens without its lock, and nothing is "
                        "written there.\n",
                qPrintable(folder));
        return true;
    // Another copy holds the lock: the user is told and the start ends, with no choice offered.
    case DataFolderLock::Claim::HeldElsewhere:
        fprintf(stderr, "Another copy of the program has the data folder %s open.\n", qPrintable(folder));
        QMessageBox::warning(nullptr, QGuiApplication::applicationDisplayName(),
                             QCoreApplication::translate("StartupChecks",
                                                         "Another copy of the program has the data folder\n%1\nopen. "
                                                         "Only one copy at a time can use it: close the other copy, "
                                                         "then start this one again.")
                                 .arg(folder),
                             QMessageBox::Ok);
        return false;
    case DataFolderLock::Claim::Failed:
        break;
    }
    // Nothing tells whether another copy has the folder open; only the user
    // knows, and refusing outright would keep the pictures from them.
    fprintf(stderr, "The data folder %s could not be locked: %s\n", qPrintable(folder), qPrintable(error));
    QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                    QCoreApplication::translate("StartupChecks",
                                                "The data folder\n%1\ncould not be locked (%2), so the program "
                                                "cannot tell whether another copy of it has the folder open. Two "
                                                "copies at once can leave pictures that no password opens.\n\n"
                                                "Open it only when no other copy of the program is running.")
                        .arg(folder, error));
    QPushButton* open = box.addButton(QCoreApplication::translate("StartupChecks", "Open Anyway"),
                                      QMessageBox::AcceptRole);
    QPushButton* quit = box.addButton(QCoreApplication::translate("StartupChecks", "Quit"), QMessageBox::RejectRole);
    // Quit is both the default and the escape button, so Enter, Escape or closing the box all end
    // the start; only a click on Open Anyway returns true.
    box.setDefaultButton(quit);
    box.setEscapeButton(quit);
    box.exec();
    return box.clickedButton() == open;
}

} // namespace

bool openDataFolder()
{
    QString error;
    const DataFolderLock::Claim claim = DataFolderLock::claim(&error);
    // Held and ReadOnly are the outcomes that go on without asking; only for them is the saved
    // language read from the folder before any dialog speaks.
    const bool ours = claim == DataFolderLock::Claim::Held || claim == DataFolderLock::Claim::ReadOnly;
    // In the other cases the dialogs use the system's language, since the folder's settings are
    // not read before the user has agreed to open it.
    installTranslations(ours ? LanguageChoice::SavedOrSystem : LanguageChoice::System);
    if (!acceptClaim(claim, error))
        return false;
    if (!ours)
        installTranslations(); // opened unguarded, at the user's word
    return true;
}
