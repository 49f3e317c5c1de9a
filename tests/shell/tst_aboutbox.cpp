/*
 * Exercises the about box helpers: aboutText builds rich text from a map of integer keys to
 * strings, and showAboutBox shows a QMessageBox for that map over a parent window. init gives each
 * test function a fresh, shown parent window. cleanup deletes that window along with any boxes
 * still open over it. It then fails the test if any warning other than platform notices was
 * recorded while the test ran. The data-driven test checks the composed text both on its own and
 * as set on the box; the other tests cover modality, the button, icon scaling and deletion on
 * close.
 */
#include "TestSupport.h"

#include "AboutBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPointer>

using namespace TestSupport;

using AboutInfo = QMap<int, QString>;
// Registers the map type with the meta-type system so QTest::addColumn and QFETCH can carry it as
// a test data column.
Q_DECLARE_METATYPE(AboutInfo)

namespace {

// The home and support values are ready-made HTML anchors; the "every key" row expects them
// inserted into the text verbatim.
const QString kHome =
    QStringLiteral("<a style=\"color: #3399FF;\" href=\"https://www.example.com/\">https://www.example.com/</a>");
const QString kSupport = QStringLiteral(
    "<a style=\"color: #3399FF;\" href=\"https://www.example.com/support/\">https://www.example.com/support/</a>");

// A 256 x 128 image file the box can use as its icon.
QString makeIconFile()
{
    // The name in the shared temporary folder is fixed, so each run overwrites the same file; the
    // caller removes it once the box has been built.
    const QString path = QDir::tempPath() + QStringLiteral("/about-icon.png");
    // A non-square size lets the size check below catch any swap or stretching of the two sides.
    QImage image(256, 128, QImage::Format_ARGB32);
    image.fill(QColor(30, 120, 200));
    image.save(path);
    return path;
}

} // namespace

class TestAboutBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void textFromTheKeys_data();
    void textFromTheKeys();
    void noButtonAndNotModal();
    void iconAtMostTwiceTheRatio();
    void closingDeletesEachBox();

private:
    // The parent of every box shown in a test; created in init and deleted in cleanup.
    QWidget* m_window = nullptr;
    // Replaced in each init so it holds only the warnings raised during one test function.
    std::unique_ptr<WarningRecorder> m_warnings;
};

void TestAboutBox::init()
{
    m_window = new QWidget;
    m_window->resize(640, 480);
    m_window->show();
    m_warnings = std::make_unique<WarningRecorder>();
}

void TestAboutBox::cleanup()
{
    delete m_window; // and the boxes still open over it
    m_window = nullptr;
    // The messages are taken before reset destroys the recorder; platform notices are filtered out
    // so only the remaining warnings fail the test.
    const QStringList warnings = withoutPlatformNotices(m_warnings->messages());
    m_warnings.reset();
    // The remaining messages are joined with newlines so the failure lists each one.
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

void TestAboutBox::textFromTheKeys_data()
{
    QTest::addColumn<AboutInfo>("info");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    // With no keys the title stays empty and the heading falls back to "About", followed by the
    // two line breaks that every composed text carries.
    QTest::newRow("empty map") << AboutInfo() << ""
                               << "<h3>About</h3><br><br>";
    QTest::newRow("name and version") << AboutInfo{{AboutProductName, "Tarvelo Callowmere"},
                                                   {AboutVersion, "Version: 1.7.0.78"}}
                                      << "Tarvelo Callowmere"
                                      << "<h3>Tarvelo Callowmere</h3>Version: 1.7.0.78<br><br>";
    // Keys present with empty strings give the same text as an empty map, so values are tested for
    // emptiness, not only keys for presence.
    QTest::newRow("empty values count as missing") << AboutInfo{{AboutProductName, ""},
                                                                {AboutVersion, ""},
                                                                {AboutHomePage, ""},
                                                                {AboutSupportPage, ""},
                                                                {AboutRights, ""}}
                                                   << ""
                                                   << "<h3>About</h3><br><br>";
    // An icon path that names no file leaves the text unchanged and, by the shared checks in
    // textFromTheKeys, leaves the box without an icon.
    QTest::newRow("every key") << AboutInfo{{AboutProductName, "Tarvelo Callowmere"},
                                            {AboutVersion, "Version: 1.7.0.78"},
                                            {AboutHomePage, kHome},
                                            {AboutSupportPage, kSupport},
                                            {AboutRights,
                                             "Copyright \u00a9 2024 Example Software. All rights reserved."},
                                            {AboutIcon, ":/no/such/icon.png"}}
                               << "Tarvelo Callowmere"
                               << QStringLiteral("<h3>Tarvelo Callowmere</h3>Version: 1.7.0.78<br>"
                                                 "<p><b>HomePage</b><br>%1</p><p><b>Support</b><br>%2</p><br>"
                                                 "<p>Copyright \u00a9 2024 Example Software. All rights reserved.</p>")
                                      .arg(kHome, kSupport);
    // The link paragraphs are independent of each other: the support one appears alone between the
    // two line breaks, and the rights paragraph still comes last.
    QTest::newRow("support without home page")
        << AboutInfo{{AboutSupportPage, kSupport}, {AboutRights, "Rights"}} << ""
        << QStringLiteral("<h3>About</h3><br><p><b>Support</b><br>%1</p><br><p>Rights</p>").arg(kSupport);
    // Keys outside the known set, here 6 and -1, add nothing to the text.
    QTest::newRow("unknown keys ignored") << AboutInfo{{6, "six"}, {-1, "minus one"}} << ""
                                          << "<h3>About</h3><br><br>";
}

void TestAboutBox::textFromTheKeys()
{
    QFETCH(AboutInfo, info);
    QFETCH(QString, title);
    QFETCH(QString, text);

    // Checking aboutText on its own first separates a wrong composition from the box failing to
    // apply it.
    QCOMPARE(aboutText(info), text);
    QMessageBox* box = showAboutBox(m_window, info);
    QVERIFY(box);
    QCOMPARE(box->parentWidget(), m_window);
    QCOMPARE(box->windowTitle(), title);
    QCOMPARE(box->text(), text);
    // Rich text is required so the anchors in the link paragraphs render as links rather than as
    // literal markup.
    QCOMPARE(box->textFormat(), Qt::RichText);
    // No icon unless key 5 names a readable image.
    QVERIFY(box->iconPixmap().isNull());
    QCOMPARE(box->icon(), QMessageBox::NoIcon);
}

void TestAboutBox::noButtonAndNotModal()
{
    QMessageBox* box = showAboutBox(m_window, {{AboutProductName, QStringLiteral("Tarvelo Callowmere")}});
    QVERIFY(box->isVisible());
    // Not modal, and no modal widget becomes active, so the parent window keeps taking input.
    QVERIFY(!box->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // Delete-on-close is what closingDeletesEachBox relies on to free each box.
    QVERIFY(box->testAttribute(Qt::WA_DeleteOnClose));
    const QList<QAbstractButton*> buttons = box->buttons();
    // Exactly one standard Ok button exists but it is hidden, so the box shows no button at all.
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(box->standardButton(buttons.first()), QMessageBox::Ok);
    QVERIFY(!buttons.first()->isVisible());
}

// Run once at the ordinary ratio and once more with QT_SCALE_FACTOR=3.
void TestAboutBox::iconAtMostTwiceTheRatio()
{
    const QString icon = makeIconFile();
    QMessageBox* box = showAboutBox(m_window, {{AboutIcon, icon}});
    // The file is removed as soon as showAboutBox returns, so the image must already have been
    // read during that call.
    QFile::remove(icon);
    const qreal screenRatio = box->devicePixelRatioF();
    const bool scaled = qEnvironmentVariableIsSet("QT_SCALE_FACTOR");
    // Confirms the environment took effect: with QT_SCALE_FACTOR set, the box's ratio must equal
    // that factor; otherwise it must be 1.
    QCOMPARE(screenRatio, scaled ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0);
    const QPixmap shown = box->iconPixmap();
    QVERIFY(!shown.isNull());
    QCOMPARE(shown.size(), QSize(256, 128));
    // The pixmap keeps all 256 by 128 pixels, but its ratio is capped at 2: at ratio 1 it is 1,
    // and with QT_SCALE_FACTOR=3 it is min(2, 3) = 2, so the icon shows at 128 by 64 logical
    // pixels.
    QCOMPARE(shown.devicePixelRatio(), std::min(2.0, screenRatio));
}

void TestAboutBox::closingDeletesEachBox()
{
    const AboutInfo info{{AboutProductName, QStringLiteral("Tarvelo Callowmere")}};
    // QPointer resets itself to null when its box is deleted, which is how the test observes the
    // deletion.
    QPointer<QMessageBox> first = showAboutBox(m_window, info);
    QPointer<QMessageBox> second = showAboutBox(m_window, info);
    // Two calls must create two separate boxes rather than reuse one.
    QVERIFY(first && second && first != second);
    QVERIFY(first->isVisible() && second->isVisible());
    // The window stays usable while both are open.
    QVERIFY(m_window->isEnabled());

    QVERIFY(first->close());
    // Delete-on-close defers the deletion to the event loop, so QTRY_VERIFY keeps processing
    // events until the pointer clears.
    QTRY_VERIFY(!first);
    // Closing one box must leave the other alive and shown.
    QVERIFY(second);
    QVERIFY(second->isVisible());
    QVERIFY(second->close());
    QTRY_VERIFY(!second);
}

TARVELO_TEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
