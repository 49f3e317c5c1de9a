// Never compiled: lupdate reads it for the updater's translation files, so
// that they carry the update checker's texts before its code is in the
// tree. When that code lands, delete this file; the translations stay.

#include <QtGlobal>

// The array exists only so that lupdate finds these calls; nothing reads it. QT_TRANSLATE_NOOP
// yields just its second argument, and lupdate files each text under the context given first, so
// the Updater and Downloader texts become separate entries. A translation is found only when code
// looks a text up with the same context and the exact same source string, including case,
// punctuation and %1 placeholders. That is why "Time remaining" and "Time Remaining", and each
// text with or without its mandatory-update sentence, are separate entries that each need their
// own translation.
static const char* const updaterTexts[] = {
    QT_TRANSLATE_NOOP("Updater", "Version %1 of %2 has been released!"),
    QT_TRANSLATE_NOOP("Updater", "Would you like to download the update now?"),
    QT_TRANSLATE_NOOP("Updater", "Would you like to download the update now? This is a mandatory update, exiting now will close the application."),
    QT_TRANSLATE_NOOP("Updater", "Congratulations! You are running the latest version of %1"),
    QT_TRANSLATE_NOOP("Updater", "No updates are available for the moment"),
    QT_TRANSLATE_NOOP("Downloader", "Updater"),
    QT_TRANSLATE_NOOP("Downloader", "Downloading updates"),
    QT_TRANSLATE_NOOP("Downloader", "Time remaining: 0 minutes"),
    QT_TRANSLATE_NOOP("Downloader", "Open"),
    QT_TRANSLATE_NOOP("Downloader", "Stop"),
    QT_TRANSLATE_NOOP("Downloader", "Close"),
    QT_TRANSLATE_NOOP("Downloader", "Time remaining"),
    QT_TRANSLATE_NOOP("Downloader", "unknown"),
    QT_TRANSLATE_NOOP("Downloader", "Downloading Updates"),
    QT_TRANSLATE_NOOP("Downloader", "Time Remaining"),
    QT_TRANSLATE_NOOP("Downloader", "Unknown"),
    QT_TRANSLATE_NOOP("Downloader", "%1 bytes"),
    QT_TRANSLATE_NOOP("Downloader", "%1 KB"),
    QT_TRANSLATE_NOOP("Downloader", "%1 MB"),
    QT_TRANSLATE_NOOP("Downloader", "of"),
    QT_TRANSLATE_NOOP("Downloader", "about %1 hours"),
    QT_TRANSLATE_NOOP("Downloader", "1 minute"),
    QT_TRANSLATE_NOOP("Downloader", "%1 minutes"),
    QT_TRANSLATE_NOOP("Downloader", "%1 seconds"),
    QT_TRANSLATE_NOOP("Downloader", "1 second"),
    QT_TRANSLATE_NOOP("Downloader", "Error"),
    QT_TRANSLATE_NOOP("Downloader", "Cannot execute downloaded package!"),
    QT_TRANSLATE_NOOP("Downloader", "Cannot find downloaded update!"),
    QT_TRANSLATE_NOOP("Downloader", "Download complete!"),
    QT_TRANSLATE_NOOP("Downloader", "The installer will open separately"),
    QT_TRANSLATE_NOOP("Downloader", "Click \"OK\" to begin installing the update"),
    QT_TRANSLATE_NOOP("Downloader", "In order to install the update, you may need to quit the application."),
    QT_TRANSLATE_NOOP("Downloader", "In order to install the update, you may need to quit the application. This is a mandatory update, exiting now will close the application"),
    QT_TRANSLATE_NOOP("Downloader", "Click the \"Open\" button to apply the update"),
    QT_TRANSLATE_NOOP("Downloader", "Are you sure you want to cancel the download?"),
    QT_TRANSLATE_NOOP("Downloader", "Are you sure you want to cancel the download? This is a mandatory update, exiting now will close the application"),
};
