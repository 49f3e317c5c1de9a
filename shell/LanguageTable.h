#pragma once

#include <QLocale>
#include <QMap>
#include <QString>

// The 16 interface languages: site code, translation-file suffixes and the
// name each language gives itself. Any other language behaves like English.
struct LanguageRow {
    QLocale::Language language;
    const char* siteCode;
    const char* applicationSuffix;
    const char* updaterSuffix;
    const char* qtBaseSuffix;
    const char* nativeName; // UTF-8
};

// The rows in ascending QLocale::Language order (the order of the menu).
const QList<LanguageRow>& languageTable();

// The row of `language`, or null when it is not one of the 16.
const LanguageRow* languageRow(QLocale::Language language);

// Language -> site code, a new map on each call.
QMap<QLocale::Language, QString> supportedLanguages();

// The language of a default-constructed QLocale.
QLocale::Language systemLanguage();

// The language's own name; "English" for a language outside the table.
QString nativeLanguageName(QLocale::Language language);

enum class TranslationKind { Application, Updater, QtBase };

// "_de", ...; the English suffix for a language outside the table.
QString translationSuffix(QLocale::Language language, TranslationKind kind);
