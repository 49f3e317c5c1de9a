/*
 * Tests the language and environment helpers: the supported-language table with its codes, native
 * names and translation file suffixes, and the help, FAQ and support addresses TQEnv builds from
 * the default locale and a language override. It also covers the update address read from a
 * settings file and the image sizing functions. updateAddressFromWorkingDirectory starts this same
 * test binary as a child process that runs only printUpdateUrl. printUpdateUrl skips itself unless
 * the child's environment variable is set. The child reports its result on standard output as one
 * marker line.
 */
#include "TestSupport.h"

#include "LanguageTable.h"
#include "TQEnv.h"

#include <QDesktopServices>
#include <QProcess>
#include <QSettings>

using namespace TestSupport;

// Captures the addresses the program hands to the browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Every URL received, in the order it arrived.
    QList<QUrl> urls;
public slots:
    // Found by QDesktopServices through the slot name passed to setUrlHandler, so it must stay a
    // slot called open.
    void open(const QUrl& url) { urls << url; }
};

class TestEnvironment : public QObject
{
    Q_OBJECT

private slots:
    void languageTable();
    void nativeNamesAndSuffixes_data();
    void nativeNamesAndSuffixes();
    void pageAddresses_data();
    void pageAddresses();
    void regionalSiteIgnoresLanguage();
    void addressesReachTheBrowserUnchanged();
    void updateAddressFromWorkingDirectory_data();
    void updateAddressFromWorkingDirectory();
    void printUpdateUrl();
    void sizeFunctions();
    void rightsLine();
};

void TestEnvironment::languageTable()
{
    const QMap<QLocale::Language, QString> codes = TQEnv::languageCodes();
    // Exactly 16 entries, and the map must equal supportedLanguages() entry for entry.
    QCOMPARE(codes.size(), 16);
    QCOMPARE(codes, supportedLanguages());
    // QMap iterates in ascending key order, so this is the sorted list of the table's enum values
    // as integers; adding or removing a language changes it.
    const QList<int> order{14, 58, 68, 72, 75, 85, 94, 96, 119, 120, 209, 231, 239, 270, 275, 298};
    QList<int> keys;
    for (auto it = codes.cbegin(); it != codes.cend(); ++it)
        keys << int(it.key());
    QCOMPARE(keys, order);
    // Chinese as a whole maps to the zh-tw code, so every Chinese locale reaches the same site, as
    // the simplified Chinese row of pageAddresses shows.
    QCOMPARE(codes.value(QLocale::Chinese), QStringLiteral("zh-tw"));
    QCOMPARE(codes.value(QLocale::NorwegianBokmal), QStringLiteral("no"));
    QCOMPARE(codes.value(QLocale::Greek), QStringLiteral("el"));
}

void TestEnvironment::nativeNamesAndSuffixes_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("native");
    QTest::addColumn<QString>("app");
    QTest::addColumn<QString>("qtbase");
    // The application suffix need not match the one used for Qt's own translations: Arabic uses
    // _ae for the program but _ar for qtbase.
    QTest::newRow("Arabic") << 14 << QStringLiteral("\u0627\u0644\u0639\u0631\u0628\u064a\u0629") << "_ae"
                            << "_ar";
    QTest::newRow("Chinese") << 58 << QStringLiteral("\u4e2d\u6587") << "_cn"
                             << "_zh_TW";
    // Greek has its own program suffix but falls back to the English qtbase suffix.
    QTest::newRow("Greek") << 96 << QStringLiteral("\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac") << "_gr"
                           << "_en";
    QTest::newRow("Portuguese") << 231 << QStringLiteral("Portugu\u00eas") << "_pr"
                                << "_pt_PT";
    QTest::newRow("Turkish") << 298 << QStringLiteral("T\u00fcrk\u00e7e") << "_tk"
                             << "_tr";
    // A language outside the table, and a bare enum value of 5, fall back to the English name and
    // the English suffix for every kind.
    QTest::newRow("Polish, outside the table") << int(QLocale::Polish) << "English"
                                               << "_en"
                                               << "_en";
    QTest::newRow("value 5") << 5 << "English"
                             << "_en"
                             << "_en";
}

void TestEnvironment::nativeNamesAndSuffixes()
{
    QFETCH(int, language);
    QFETCH(QString, native);
    QFETCH(QString, app);
    QFETCH(QString, qtbase);
    // The int column is cast back to the enum, which lets rows pass values that match no table
    // entry.
    const auto lang = QLocale::Language(language);
    QCOMPARE(nativeLanguageName(lang), native);
    QCOMPARE(translationSuffix(lang, TranslationKind::Application), app);
    // The updater uses the same suffix as the application.
    QCOMPARE(translationSuffix(lang, TranslationKind::Updater), app);
    QCOMPARE(translationSuffix(lang, TranslationKind::QtBase), qtbase);
}

void TestEnvironment::pageAddresses_data()
{
    QTest::addColumn<QString>("systemLocale");
    // An override of 0 leaves the choice to the default locale.
    QTest::addColumn<int>("override");
    QTest::addColumn<QString>("help");
    QTest::addColumn<QString>("faq");
    QTest::addColumn<QString>("support");
    // An override wins over the default locale: en_US with the German override still gives the de
    // site.
    QTest::newRow("German override") << "en_US" << 94 << "https://de.example.com/callowmere/guide"
                                     << "https://de.example.com/faq/callowmere"
                                     << "https://de.example.com/support";
    QTest::newRow("system French") << "fr_FR" << 0 << "https://fr.example.com/callowmere/guide"
                                   << "https://fr.example.com/faq/callowmere"
                                   << "https://fr.example.com/support";
    // An English override beats a French default locale and gives the www site.
    QTest::newRow("saved English") << "fr_FR" << 75 << "https://www.example.com/callowmere/guide"
                                   << "https://www.example.com/faq/callowmere"
                                   << "https://www.example.com/support";
    // A default locale whose language is outside the table gives the www site.
    QTest::newRow("system Korean") << "ko_KR" << 0 << "https://www.example.com/callowmere/guide"
                                   << "https://www.example.com/faq/callowmere"
                                   << "https://www.example.com/support";
    // An override value not in the table is not honoured, yet the German default locale is not
    // used either: the result is the www site.
    QTest::newRow("saved value 5") << "de_DE" << 5 << "https://www.example.com/callowmere/guide"
                                   << "https://www.example.com/faq/callowmere"
                                   << "https://www.example.com/support";
    QTest::newRow("simplified Chinese") << "zh_CN" << 0 << "https://zh-tw.example.com/callowmere/guide"
                                        << "https://zh-tw.example.com/faq/callowmere"
                                        << "https://zh-tw.example.com/support";
}

void TestEnvironment::pageAddresses()
{
    QFETCH(QString, systemLocale);
    QFETCH(int, override);
    QFETCH(QString, help);
    QFETCH(QString, faq);
    QFETCH(QString, support);
    const QLocale saved;
    // The default locale is saved first and restored at the end so later tests do not inherit this
    // row's locale.
    QLocale::setDefault(QLocale(systemLocale));
    // The third argument picks the site: 1 gives the international one, whose subdomain follows
    // the language; 2, in regionalSiteIgnoresLanguage, gives a regional one that ignores the
    // language.
    TQEnv env(6, productDisplayName(), 1, TQEnv::languageCodes());
    env.setLanguageOverride(override);
    QCOMPARE(env.helpUrl(), help);
    QCOMPARE(env.faqUrl(), faq);
    QCOMPARE(env.supportUrl(), support);
    QLocale::setDefault(saved);
}

void TestEnvironment::regionalSiteIgnoresLanguage()
{
    TQEnv env(6, productDisplayName(), 2, TQEnv::languageCodes());
    env.setLanguageOverride(QLocale::German);
    QCOMPARE(env.siteBaseUrl(), QStringLiteral("https://www.example.net/"));
    QCOMPARE(env.helpUrl(), QStringLiteral("https://www.example.net/callowmere/guide"));
    QCOMPARE(env.productUrl(), QStringLiteral("https://www.example.net/callowmere"));
    // Built without the language table, the international object still reports the www base.
    TQEnv international(6, productDisplayName(), 1);
    QCOMPARE(international.siteBaseUrl(), QStringLiteral("https://www.example.com/"));
}

void TestEnvironment::addressesReachTheBrowserUnchanged()
{
    UrlCatcher catcher;
    // Routes https URLs to the catcher's open slot instead of the system browser, so nothing is
    // really opened.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    TQEnv env(6, productDisplayName(), 1, TQEnv::languageCodes());
    env.setLanguageOverride(QLocale::German);
    // Parsing leniently here and comparing against a strictly parsed URL shows that the address
    // needs no repair or percent-encoding on its way to the browser.
    QDesktopServices::openUrl(QUrl(env.helpUrl(), QUrl::TolerantMode));
    // Removed before the comparison so the handler never outlives the local catcher, even when the
    // comparison fails.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl(QStringLiteral("https://de.example.com/callowmere/guide"))});
}

void TestEnvironment::updateAddressFromWorkingDirectory_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("expected");
    // The url key in the checkupdate group of Settings.ini replaces the built-in address; without
    // the file, the built-in one is used.
    QTest::newRow("Settings.ini sets it") << QByteArray("[checkupdate]\nurl=https://updates.test/v2/update.json\n")
                                          << QStringLiteral("https://updates.test/v2/update.json");
    QTest::newRow("no Settings.ini") << QByteArray() << QStringLiteral("https://example.com/update/update.json");
}

void TestEnvironment::updateAddressFromWorkingDirectory()
{
    // Settings.ini is read once per process, from the working directory:
    // ask a fresh process started in a folder of the test's own.
    QFETCH(QByteArray, settings);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    // For the row without a file, the folder stays empty.
    if (!settings.isEmpty())
        QVERIFY(writeFile(dir.filePath(QStringLiteral("Settings.ini")), settings));
    QProcess child;
    child.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the child gets this variable, which turns printUpdateUrl from a skip into a real run.
    env.insert(QStringLiteral("TARVELO_PRINT_UPDATE_URL"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    // Naming the test function runs only printUpdateUrl in the child, and -silent cuts QTest's own
    // reporting around the marker line.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("printUpdateUrl"), QStringLiteral("-silent")});
    // A child that hangs fails the row after 30 seconds instead of blocking the run.
    QVERIFY(child.waitForFinished(30000));
    // QTest exits with the number of failed functions, so 0 means printUpdateUrl passed in the
    // child, including its OpenGL check.
    QCOMPARE(child.exitCode(), 0);
    const QByteArray out = child.readAllStandardOutput();
    // The marker is matched together with its newline, so a longer URL that merely starts with the
    // expected one does not pass; the child's whole output becomes the failure message.
    QVERIFY2(out.contains("UPDATE-URL=" + expected.toUtf8() + "\n"), out.constData());
}

void TestEnvironment::printUpdateUrl()
{
    if (qEnvironmentVariableIsEmpty("TARVELO_PRINT_UPDATE_URL"))
        QSKIP("only run as the child of updateAddressFromWorkingDirectory");
    printf("UPDATE-URL=%s\n", qPrintable(updateUrl()));
    // Flushed at once so the line is already in the pipe even if the check below fails.
    fflush(stdout);
    QVERIFY(openGlEnabled());
}

void TestEnvironment::sizeFunctions()
{
    int w = 400, h = 300;
    // With the last argument false, a 400 by 300 size is left as it is and the factor is 1.
    QCOMPARE(scaleToCover(w, h, 800, 800, false), 1.0);
    QCOMPARE(QSize(w, h), QSize(400, 300));
    // Covering 800 by 800 takes max(800 / 400, 800 / 300) = 2.6667; the width 400 * 2.6667 =
    // 1066.7 rounds to 1067 and the height becomes exactly 800.
    const double f = scaleToCover(w, h, 800, 800, true);
    QVERIFY(qAbs(f - 2.6667) < 0.0001);
    QCOMPARE(QSize(w, h), QSize(1067, 800));
    int zw = 0, zh = 10;
    // A zero width yields a factor of 0 instead of a scaled size.
    QCOMPARE(scaleToCover(zw, zh, 100, 100, true), 0.0);

    int fw = 1000, fh = 500;
    // Fitting takes the smaller ratio, min(300 / 1000, 300 / 500) = 0.3, so 1000 by 500 becomes
    // 300 by 150.
    scaleToFit(fw, fh, 300, 300);
    QCOMPARE(QSize(fw, fh), QSize(300, 150));
    int sw = 10, sh = 20;
    // Fitting also enlarges: min(100 / 10, 100 / 20) = 5 turns 10 by 20 into 50 by 100.
    scaleToFit(sw, sh, 100, 100);
    QCOMPARE(QSize(sw, sh), QSize(50, 100));

    double ow = 0, oh = 0;
    // The returned factor is 0.499 rather than the exact 0.5, while the reported size is the exact
    // 500 by 250.
    QCOMPARE(fitScale(QSize(1000, 500), QRect(0, 0, 500, 500), &ow, &oh), 0.499);
    QCOMPARE(ow, 500.0);
    QCOMPARE(oh, 250.0);
    // A size that already fits is not enlarged: the factor is 1 and the size is reported
    // unchanged.
    QCOMPARE(fitScale(QSize(100, 50), QRect(0, 0, 500, 500), &ow, &oh), 1.0);
    QCOMPARE(ow, 100.0);
    QCOMPARE(oh, 50.0);
    // The two output pointers may be omitted.
    QCOMPARE(fitScale(QSize(1000, 500), QRect(0, 0, 500, 500)), 0.499);
}

void TestEnvironment::rightsLine()
{
    // The global function needs the :: prefix because this test slot has the same name.
    const QString line = ::rightsLine();
    QVERIFY(line.contains(QString::number(QDate::currentDate().year())));
    QVERIFY(line.contains(QStringLiteral("Example Software")));
    // The year comes from the current date at run time, and no % placeholder may be left unfilled.
    QVERIFY(!line.contains(QLatin1Char('%')));
}

TARVELO_TEST_MAIN(TestEnvironment)
#include "tst_environment.moc"
