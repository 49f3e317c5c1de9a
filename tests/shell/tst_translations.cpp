/*
 * Checks how the interface language is chosen at start-up and what the installed translation files
 * deliver. Each test calls start, which sets the default locale, stores a saved language in
 * IQSettings, clears TQEnv's override and reinstalls the translations. cleanup returns to US
 * English with no saved language and waits until the application lays out left to right again, so
 * one test's language does not reach the next. Data-driven rows cover the choice between the
 * system locale and the saved setting. Every row of languageTable is checked for the files it
 * installs and the texts they translate, and also for lock-button text that must fit under the
 * application's style sheet and font.
 */
#include "TestSupport.h"

#include "IQFullViewFrame.h"
#include "IQLibraryFrame.h"
#include "IQSettings.h"
#include "LanguageTable.h"
#include "MainWindow.h"
#include "TQEnv.h"
#include "Translations.h"

#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <utility>

using namespace TestSupport;

// The interface language chosen at start-up, the translation files it
// installs and what they translate.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void startupLanguage_data();
    void startupLanguage();
    void everyLanguageTranslatesItsTexts_data();
    void everyLanguageTranslatesItsTexts();
    void arabicLaysOutRightToLeft();
    void lockButtonsFitTheirText_data();
    void lockButtonsFitTheirText();

private:
    static void start(const QString& systemLocale, int saved);
};

// installTranslations runs last, so it sees the locale, the saved language and the cleared
// override that were just set; a saved value of 0 is what cleanup uses for no saved choice.
void TestTranslations::start(const QString& systemLocale, int saved)
{
    QLocale::setDefault(QLocale(systemLocale));
    IQSettings::instance()->setLanguage(saved);
    TQEnv::instance()->setLanguageOverride(0);
    installTranslations();
}

void TestTranslations::cleanup()
{
    start(QStringLiteral("en_US"), 0);
    // QTRY_COMPARE runs the event loop until the comparison holds or times out, so the direction
    // has time to switch back after a right-to-left language such as Arabic.
    QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}

void TestTranslations::startupLanguage_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<int>("saved");
    QTest::addColumn<QStringList>("files");
    // The value TQEnv reports after start-up. In every row it equals the saved value, so a saved
    // language carries through as the override, and a choice made only by the system locale leaves
    // 0.
    QTest::addColumn<int>("override");
    QTest::addColumn<QString>("unlock"); // the login button's text
    // With 0 saved, the French system locale alone picks the files.
    QTest::newRow("system French") << "fr_FR" << 0
                                   << QStringList{":/qm/callowmere_fr", ":/qt/qtbase_fr", ":/update/update_fr"} << 0
                                   << QStringLiteral("D\u00e9verrouiller");
    QTest::newRow("system German") << "de_DE" << 0
                                   << QStringList{":/qm/callowmere_de", ":/qt/qtbase_de", ":/update/update_de"} << 0
                                   << "Entsperren";
    // A saved choice wins over the French system locale.
    QTest::newRow("saved German") << "fr_FR" << 94
                                  << QStringList{":/qm/callowmere_de", ":/qt/qtbase_de", ":/update/update_de"} << 94
                                  << "Entsperren";
    QTest::newRow("saved English, system French")
        << "fr_FR" << 75 << QStringList{":/qm/callowmere_en", ":/qt/qtbase_en", ":/update/update_en"} << 75 << "Unlock";
    // A saved value found in no table row still falls back to the English files. The override
    // column shows that it is passed on unchanged as 5.
    QTest::newRow("saved value outside the table")
        << "fr_FR" << 5 << QStringList{":/qm/callowmere_en", ":/qt/qtbase_en", ":/update/update_en"} << 5 << "Unlock";
    // A system locale without translations of its own installs the English files.
    QTest::newRow("system Polish") << "pl_PL" << 0
                                   << QStringList{":/qm/callowmere_en", ":/qt/qtbase_en", ":/update/update_en"} << 0
                                   << "Unlock";
    // The application and updater files use the suffix gr while Qt's own file stays English, so
    // Qt's file is chosen separately from the application's.
    QTest::newRow("saved Greek") << "en_US" << 96
                                 << QStringList{":/qm/callowmere_gr", ":/qt/qtbase_en", ":/update/update_gr"} << 96
                                 << QStringLiteral("\u039e\u03b5\u03ba\u03bb\u03b5\u03af\u03b4\u03c9\u03bc\u03b1");
    // The application and updater use cn, while Qt's file follows the system locale's full name,
    // zh_TW.
    QTest::newRow("system Chinese") << "zh_TW" << 0
                                    << QStringList{":/qm/callowmere_cn", ":/qt/qtbase_zh_TW", ":/update/update_cn"} << 0
                                    << QStringLiteral("\u89e3\u9501");
}

void TestTranslations::startupLanguage()
{
    QFETCH(QString, system);
    QFETCH(int, saved);
    QFETCH(QStringList, files);
    QFETCH(int, override);
    QFETCH(QString, unlock);
    start(system, saved);
    // The list is compared in order: application file, Qt file, updater file.
    QCOMPARE(installedTranslationFiles(), files);
    QCOMPARE(TQEnv::instance()->languageOverride(), override);
    // Translating the login button's source text in its own context shows which application file
    // is in effect.
    QCOMPARE(QCoreApplication::translate("IQLoginFrame", "Unlock"), unlock);
}

void TestTranslations::everyLanguageTranslatesItsTexts_data()
{
    QTest::addColumn<int>("language");
    // One row per language-table entry, named by its siteCode, so a failure names the language
    // that broke; lockButtonsFitTheirText reuses these rows.
    for (const LanguageRow& row : languageTable())
        QTest::newRow(row.siteCode) << int(row.language);
}

void TestTranslations::everyLanguageTranslatesItsTexts()
{
    QFETCH(int, language);
    // The system locale is held at US English, so the saved language alone decides what is
    // installed.
    start(QStringLiteral("en_US"), language);
    const QStringList files = installedTranslationFiles();
    // The expected names are built with translationSuffix, using separate kinds for the
    // application and the updater. If a file is missing, the message lists every file that was
    // installed.
    QVERIFY2(files.contains(QStringLiteral(":/qm/callowmere")
                            + translationSuffix(QLocale::Language(language), TranslationKind::Application)),
             qPrintable(files.join(' ')));
    QVERIFY(files.contains(QStringLiteral(":/update/update")
                           + translationSuffix(QLocale::Language(language), TranslationKind::Updater)));

    // Identifiers never show as such.
    for (const char* id : {"IDS_MENU_FAQ", "IDS_MENU_CCS", "IDS_ABOUT"}) {
        // In every language, English included, a menu identifier must come back as real text:
        // neither unchanged nor empty.
        const QString text = QCoreApplication::translate("MainWindow", id);
        QVERIFY2(text != QLatin1String(id) && !text.isEmpty(), id);
    }
    // The texts whose English differs from the source.
    QVERIFY(QCoreApplication::translate("IQWelcomeFrame", "Hello %1").contains(QLatin1String("%2")));
    QVERIFY(QCoreApplication::translate("IQWelcomeFrame", "Hello %1").contains(QLatin1String("%1")));
    // The source text differs from its English wording, so even the English file must hold an
    // entry for it.
    QVERIFY(QCoreApplication::translate("IQLoginFrame", "Please input your password.")
            != QLatin1String("Please input your password."));
    QVERIFY(QCoreApplication::translate("MainWindow", "E&xit") != QLatin1String("E&xit"));
    // The updater's own translation is there too.
    QVERIFY(!QCoreApplication::translate("Updater", "Version %1 of %2 has been released!").isEmpty());
    // The tool tips keep every line and placeholder.
    const QString fileTip =
        QCoreApplication::translate("QObject", "Filename: %1\r\nCreation Date: %2\r\nImported Date: %3");
    // Splitting on CRLF must give exactly three parts, so a translation that merges or drops a
    // line fails. Checking for %3 catches a lost last placeholder.
    QVERIFY2(fileTip.split(QLatin1String("\r\n")).size() == 3 && fileTip.contains(QLatin1String("%3")),
             qPrintable(fileTip));
    const QString albumTip = QCoreApplication::translate("QObject", "Name: %1\r\nCreation Date: %2");
    QVERIFY2(albumTip.split(QLatin1String("\r\n")).size() == 2 && albumTip.contains(QLatin1String("%2")),
             qPrintable(albumTip));
    // A password left empty is a sentence in the warning, not a field label.
    QVERIFY(QCoreApplication::translate("IQChangePasswordDialog", "Please input your password.")
            != QCoreApplication::translate("IQLoginFrame", "Please input your password."));

    // Only English pins exact texts, because its entries reword or correct the source: "Atleast"
    // becomes "At least", "files(s)" becomes "file(s)", and "E&xit" becomes "&Quit".
    if (language == QLocale::English) {
        QCOMPARE(QCoreApplication::translate("MainWindow", "IDS_MENU_FAQ"), QStringLiteral("Product FAQ"));
        QCOMPARE(QCoreApplication::translate("MainWindow", "IDS_MENU_CCS"), QStringLiteral("Contact Customer Service"));
        QCOMPARE(QCoreApplication::translate("MainWindow", "IDS_ABOUT"), QStringLiteral("About"));
        QCOMPARE(QCoreApplication::translate("IQWelcomeFrame", "Hello %1"), QStringLiteral("Hello %1, Welcome to %2"));
        QCOMPARE(QCoreApplication::translate("IQLoginFrame", "Please input your password."),
                 QStringLiteral("Password:"));
        QCOMPARE(QCoreApplication::translate("MainWindow", "E&xit"), QStringLiteral("&Quit"));
        QCOMPARE(QCoreApplication::translate("IQSettingsDialog", "Settings..."), QStringLiteral("Settings"));
        QCOMPARE(QCoreApplication::translate("IQChangePasswordDialog", "Atleast 6 characters long."),
                 QStringLiteral("At least 6 characters long."));
        QCOMPARE(QCoreApplication::translate("IQLibraryFrame",
                                             "Are you sure you want to remove the selected files(s) from the album?"),
                 QStringLiteral("Are you sure you want to remove the selected file(s) from the album?"));
    } else {
        // The library, viewer and settings texts are translated as well.
        const std::pair<const char*, const char*> texts[] = {
            {"IQLibraryFrame", "Import Files"},          {"IQFullViewFrame", "Rotate Left"},
            {"IQChangePasswordDialog", "Old password:"}, {"IQSecurityFrame", "Security Level:"},
            {"IQSettingsFrame", "Change Password..."},
        };
        // For any other language, a text that equals its source means no translation was found.
        for (const auto& [context, source] : texts)
            QVERIFY2(QCoreApplication::translate(context, source) != QLatin1String(source), source);
    }
}

void TestTranslations::arabicLaysOutRightToLeft()
{
    // The language enumerator is passed as the saved setting's int.
    start(QStringLiteral("en_US"), QLocale::Arabic);
    QCOMPARE(installedTranslationFiles(), (QStringList{":/qm/callowmere_ae", ":/qt/qtbase_ar", ":/update/update_ae"}));
    // Installing the Arabic files turns the application's default direction right to left; the
    // check polls until the change takes effect.
    QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);

    // The main window keeps left to right; a message box follows Arabic.
    MainWindow window;
    // MainWindow, and its menuWidget child below, stay left to right even though the application
    // default has flipped.
    QCOMPARE(window.layoutDirection(), Qt::LeftToRight);
    QCOMPARE(window.findChild<QWidget*>("menuWidget")->layoutDirection(), Qt::LeftToRight);
    // A newly made message box takes the application's right-to-left direction.
    QMessageBox box;
    QCOMPARE(box.layoutDirection(), Qt::RightToLeft);
    // Qt's own buttons come from its Arabic translation.
    QCOMPARE(box.addButton(QMessageBox::Cancel)->text(), QCoreApplication::translate("QPlatformTheme", "Cancel"));
    QVERIFY(box.button(QMessageBox::Cancel)->text() != QLatin1String("Cancel"));
}

void TestTranslations::lockButtonsFitTheirText_data()
{
    // The same rows as the translation test: one per language-table entry.
    everyLanguageTranslatesItsTexts_data();
}

// The lock buttons have a fixed width: under the application's style sheet
// their text fits between the padding in every language.
void TestTranslations::lockButtonsFitTheirText()
{
    QFETCH(int, language);
    start(QStringLiteral("en_US"), language);
    // The program's font, as it sets it at start-up.
    const QFont before = QApplication::font();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    QApplication::setFont(font);
    // The sheet is loaded before the frames are built, and ensurePolished applies it to each
    // button, so the style's rectangle includes the sheet's padding.
    MainWindow::loadStyleSheet();
    IQLibraryFrame library;
    IQFullViewFrame fullView;
    for (QWidget* frame : {static_cast<QWidget*>(&library), static_cast<QWidget*>(&fullView)}) {
        auto* button = frame->findChild<QPushButton*>(QStringLiteral("lockButn"));
        QVERIFY(button);
        button->ensurePolished();
        // The option is filled as the style would fill it to paint a flat button.
        // SE_PushButtonContents then gives the width left inside the frame and padding.
        QStyleOptionButton option;
        option.initFrom(button);
        option.features |= QStyleOptionButton::Flat;
        option.text = button->text();
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // The full translated text, measured in the button's own font, must not be wider than that
        // contents width; the message gives the text and both widths in pixels.
        const int needed = button->fontMetrics().horizontalAdvance(button->text());
        QVERIFY2(
            needed <= contents.width(),
            qPrintable(QStringLiteral("%1: %2 px in %3 px").arg(button->text()).arg(needed).arg(contents.width())));
    }
    // The style sheet and font are global to the application, so both are reset for the following
    // rows and tests.
    qApp->setStyleSheet(QString());
    QApplication::setFont(before);
}

TARVELO_TEST_MAIN(TestTranslations)
#include "tst_translations.moc"
