#pragma once

#include <QStringList>

// Chooses the interface language (the saved one, else the system's) and
// installs the application, Qt-base and updater translations for it. A file
// that does not load leaves its translator out; its texts stay in English.
void installTranslations();

// The resource files of the translators now installed, in the order
// application, Qt base, updater.
QStringList installedTranslationFiles();
