#pragma once

#include <QStringList>

enum class LanguageChoice {
    SavedOrSystem, // the saved one, else the system's
    // The system's, without reading the saved one: for what a start says
    // before the data folder, where it is saved, is this process's.
    System,
};

// Chooses the interface language and installs the application, Qt-base and
// updater translations for it, in place of any installed before. A file
// that does not load leaves its translator out; its texts stay in English.
void installTranslations(LanguageChoice choice = LanguageChoice::SavedOrSystem);

// The resource files of the translators now installed, in the order
// application, Qt base, updater.
QStringList installedTranslationFiles();
