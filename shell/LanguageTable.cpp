/*
 * A fixed table of the interface languages, searched by QLocale::Language. A language not in the
 * table falls back to the English name and the "_en" suffix. supportedLanguages does not read this
 * table; it takes its map from TQEnv.
 */
#include "LanguageTable.h"

#include "TQEnv.h"

const QList<LanguageRow>& languageTable()
{
    // Built once on the first call; pointers that languageRow returns into it stay valid for the
    // rest of the program. The Greek, Norwegian Bokmal and Swedish rows give "_en" as their QtBase
    // suffix.
    static const QList<LanguageRow> rows = {
        {QLocale::Arabic, "ar", "_ae", "_ae", "_ar", "\u0627\u0644\u0639\u0631\u0628\u064a\u0629"},
        {QLocale::Chinese, "zh-tw", "_cn", "_cn", "_zh_TW", "\u4e2d\u6587"},
        {QLocale::Danish, "da", "_da", "_da", "_da", "Dansk"},
        {QLocale::Dutch, "nl", "_du", "_du", "_nl", "Nederlands"},
        {QLocale::English, "en", "_en", "_en", "_en", "English"},
        {QLocale::French, "fr", "_fr", "_fr", "_fr", "Fran\u00e7ais"},
        {QLocale::German, "de", "_de", "_de", "_de", "Deutsch"},
        {QLocale::Greek, "el", "_gr", "_gr", "_en", "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac"},
        {QLocale::Italian, "it", "_it", "_it", "_it", "Italiano"},
        {QLocale::Japanese, "ja", "_jp", "_jp", "_ja", "\u65e5\u672c\u8a9e"},
        {QLocale::NorwegianBokmal, "no", "_no", "_no", "_en", "Norsk"},
        {QLocale::Portuguese, "pt", "_pr", "_pr", "_pt_PT", "Portugu\u00eas"},
        {QLocale::Russian, "ru", "_ru", "_ru", "_ru", "\u0420\u0443\u0441\u0441\u043a\u0438\u0439"},
        {QLocale::Spanish, "es", "_sp", "_sp", "_es", "Espa\u00f1ol"},
        {QLocale::Swedish, "sv", "_sw", "_sw", "_en", "Svenska"},
        {QLocale::Turkish, "tr", "_tk", "_tk", "_tr", "T\u00fcrk\u00e7e"},
    };
    return rows;
}

const LanguageRow* languageRow(QLocale::Language language)
{
    // Linear scan over the rows; the first match wins, so a second row for the same language would
    // never be returned.
    for (const LanguageRow& row : languageTable()) {
        if (row.language == language)
            return &row;
    }
    return nullptr;
}

QMap<QLocale::Language, QString> supportedLanguages()
{
    return TQEnv::languageCodes();
}

QLocale::Language systemLanguage()
{
    // A default QLocale follows QLocale::setDefault if it was called, otherwise the system locale.
    return QLocale().language();
}

QString nativeLanguageName(QLocale::Language language)
{
    const LanguageRow* row = languageRow(language);
    // nativeName holds UTF-8 bytes, hence fromUtf8; the suffixes are plain ASCII and are read with
    // fromLatin1.
    return row ? QString::fromUtf8(row->nativeName) : QStringLiteral("English");
}

QString translationSuffix(QLocale::Language language, TranslationKind kind)
{
    const LanguageRow* row = languageRow(language);
    if (!row)
        return QStringLiteral("_en");
    switch (kind) {
    case TranslationKind::Application:
        return QString::fromLatin1(row->applicationSuffix);
    case TranslationKind::Updater:
        return QString::fromLatin1(row->updaterSuffix);
    case TranslationKind::QtBase:
        return QString::fromLatin1(row->qtBaseSuffix);
    }
    // Reached only for a kind outside the three enumerators, such as one cast from an integer.
    return QStringLiteral("_en");
}
