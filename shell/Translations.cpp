/*
 * Picks the interface language and installs three translators, for the application, Qt's base
 * texts and the updater, from resource files named with that language's suffix. The same three
 * translators live in one process-wide object, so each call removes and reloads them, and it
 * rebuilds the list of loaded paths that installedTranslationFiles returns.
 */
#include "Translations.h"

#include "IQSettings.h"
#include "LanguageTable.h"
#include "TQEnv.h"

#include <QCoreApplication>
#include <QTextCodec>
#include <QTranslator>

namespace {

struct Translators {
    QTranslator application;
    QTranslator qtBase;
    QTranslator updater;
    QStringList installed;
};

// Created on first use and kept for the life of the process.
Translators* translators()
{
    static Translators* instance = new Translators;
    return instance;
}

void reload(Translators* t, QTranslator* translator, const QString& path)
{
    // The translator is removed even when the new load fails, so a language with no file falls
    // back to the source texts instead of keeping the previous language.
    QCoreApplication::removeTranslator(translator);
    if (translator->load(path, QString(), QString(), QString())) {
        QCoreApplication::installTranslator(translator);
        t->installed << path;
    }
}

} // namespace

void installTranslations(LanguageChoice choice)
{
    Translators* t = translators();

    if (QTextCodec* system = QTextCodec::codecForName("System"))
        QTextCodec::setCodecForLocale(system);
    if (QTextCodec* gbk = QTextCodec::codecForName("GBK"))
        QTextCodec::setCodecForLocale(gbk);

    QLocale::Language language = systemLanguage();
    // With System the saved value is not read, so saved is 0; a saved value of 0 also keeps
    // systemLanguage() and sets no override.
    const int saved = choice == LanguageChoice::SavedOrSystem ? IQSettings::instance()->language() : 0;
    if (saved != 0) {
        language = QLocale::Language(saved);
        TQEnv::instance()->setLanguageOverride(saved);
    }

    const QString application =
        QStringLiteral(":/qm/callowmere") + translationSuffix(language, TranslationKind::Application);
    const QString updater = QStringLiteral(":/update/update") + translationSuffix(language, TranslationKind::Updater);
    const QString qtBase = QStringLiteral(":/qt/qtbase") + translationSuffix(language, TranslationKind::QtBase);

    // Qt searches the translator installed last first: updater, Qt base,
    // then the application's own.
    t->installed.clear();
    // A path that fails to load is left out of installed, so the list can hold fewer than three
    // entries.
    reload(t, &t->application, application);
    reload(t, &t->qtBase, qtBase);
    reload(t, &t->updater, updater);
}

QStringList installedTranslationFiles()
{
    return translators()->installed;
}
