/*
 * Checks the program's bundled resources: the dark style sheet, the images it points to, the icons
 * under :/tcx/icon/, and every icon path that the sources name. styleSheetBytes is the one reader
 * of the sheet, and all the sheet tests parse its bytes as Latin-1. hasVisiblePixels serves both
 * the sheet's images and the icons. Only styleSheetParsesAndStylesWidgets applies the sheet to the
 * whole application, and it clears it again before its final check. The last test scans the source
 * tree on each run, so its set of checked paths grows as the code does.
 */
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>

using namespace TestSupport;

namespace {

// Returns an empty array when the resource cannot be opened. Only styleSheetFirstLine checks for
// this directly; the other tests then fail on their own matches.
QByteArray styleSheetBytes()
{
    QFile file(QStringLiteral(":/qss/darkstyle.css"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// An image with at least one visible pixel: a blank file would pass a
// plain null check.
bool hasVisiblePixels(const QImage& image)
{
    // Converting to ARGB32 lets every scan line be read as QRgb whatever the source format is.
    // Opaque formats come out with alpha 255, so any pixel of theirs counts.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) > 128)
                return true;
    }
    // Also returned for a zero-sized image, where neither loop runs.
    return false;
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void styleSheetFirstLine();
    void styleSheetRules_data();
    void styleSheetRules();
    void styleSheetImagesResolve();
    void styleSheetParsesAndStylesWidgets();
    void icons_data();
    void icons();
    void iconsUsedInSourcesResolve();
};

void TestResources::styleSheetFirstLine()
{
    const QByteArray bytes = styleSheetBytes();
    QVERIFY2(!bytes.isEmpty(), "the style sheet resource does not open");
    // A zero byte or a byte in 0x80–0x9F fails the test. This keeps fromLatin1 below mapping each
    // byte to one printable character.
    QVERIFY2(!bytes.contains('\0'), "the style sheet holds a zero byte");
    for (char c : bytes)
        QVERIFY2(uchar(c) < 0x80 || uchar(c) >= 0xA0, "a byte outside printable Latin-1");

    const QString text = QString::fromLatin1(bytes);
    // section() gives the whole text when there is no newline, so a one-line sheet is still
    // compared as a whole.
    const QString firstLine = text.section(QLatin1Char('\n'), 0, 0);
    QCOMPARE(firstLine, QStringLiteral("QPalette{background:#222222;}*{outline:0px;color:#DCDCDC;}"));
    // The palette colour the main window reads out of the sheet.
    QCOMPARE(text.mid(20, 7), QStringLiteral("#222222"));
    QColor colour;
    // setNamedColor parses the "#RRGGBB" form, so this checks that the slice is a colour Qt can
    // read, not just matching text.
    colour.setNamedColor(text.mid(20, 7));
    QCOMPARE(colour, QColor(0x22, 0x22, 0x22));
}

// Each row pairs a selector with declarations that must appear in its block, each followed
// directly by ';'. The tool tip row checks the closing fragment of a gradient value rather than a
// whole declaration.
void TestResources::styleSheetRules_data()
{
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QStringList>("declarations");

    QTest::newRow("push button") << "QPushButton"
                                 << QStringList{"font-size: 13px", "border: 1px solid black", "border-radius: 5px",
                                                "background-color: #303030"};
    QTest::newRow("push button disabled")
        << "QPushButton:disabled" << QStringList{"background-color: #444444", "color: #666666"};
    QTest::newRow("tool button") << "QToolButton"
                                 << QStringList{"font-size: 13px", "border: 1px solid black", "border-radius: 5px",
                                                "background-color: #303030"};
    QTest::newRow("line edit") << "QLineEdit"
                               << QStringList{"background-color: #444444", "border: 1px solid #242424",
                                              "border-radius: 3px", "padding: 2px",
                                              "lineedit-password-character: 9679"};
    QTest::newRow("group box") << "QGroupBox"
                               << QStringList{"border: 1px solid #242424", "border-radius: 5px", "margin-top: 3ex"};
    QTest::newRow("group box title") << "QGroupBox::title" << QStringList{"left: 10px"};
    QTest::newRow("item views") << "QTreeView, QListView, QTableView"
                                << QStringList{"background-color: #222222", "border: 1px solid #242424"};
    QTest::newRow("item selected") << "QTreeView::item:selected, QListView::item:selected, QTableView::item:selected"
                                   << QStringList{"background-color: #484848"};
    QTest::newRow("item hover") << "QTreeView::item:hover, QListView::item:hover, QTableView::item:hover"
                                << QStringList{"background-color: #646464"};
    QTest::newRow("menu") << "QMenu" << QStringList{"background-color: #484848", "border: 1px solid #242424"};
    QTest::newRow("menu item") << "QMenu::item" << QStringList{"padding: 3px 6px"};
    QTest::newRow("menu selected") << "QMenu::item:selected" << QStringList{"background-color: #646464"};
    QTest::newRow("menu disabled") << "QMenu::item:disabled" << QStringList{"color: grey"};
    QTest::newRow("scroll bar h") << "QScrollBar:horizontal" << QStringList{"height: 8px", "background: #222222"};
    QTest::newRow("scroll bar v") << "QScrollBar:vertical" << QStringList{"width: 8px", "background: #222222"};
    QTest::newRow("scroll handle h") << "QScrollBar::handle:horizontal"
                                     << QStringList{"background: #555555", "border-radius: 4px", "min-width: 50px"};
    QTest::newRow("scroll handle v") << "QScrollBar::handle:vertical"
                                     << QStringList{"background: #555555", "border-radius: 4px", "min-height: 50px"};
    QTest::newRow("scroll handle hover") << "QScrollBar::handle:hover, QScrollBar::handle:pressed"
                                         << QStringList{"background: #888888"};
    QTest::newRow("tab") << "QTabBar::tab" << QStringList{"background-color: #303030", "border: 1px solid black"};
    QTest::newRow("tab selected") << "QTabBar::tab:selected" << QStringList{"color: rgb(67, 156, 243)"};
    QTest::newRow("tab hover") << "QTabBar::tab:hover:!selected" << QStringList{"background-color: #525252"};
    QTest::newRow("slider groove") << "QSlider::groove:horizontal" << QStringList{"height: 4px", "background: #484848"};
    QTest::newRow("slider filled") << "QSlider::sub-page:horizontal" << QStringList{"background: #439cf3"};
    QTest::newRow("slider handle") << "QSlider::handle:horizontal"
                                   << QStringList{"width: 8px", "border-radius: 4px", "background: grey"};
    QTest::newRow("video groove") << "VideoSlider::groove:horizontal"
                                  << QStringList{"height: 4px", "background: rgb(68,68,68)"};
    QTest::newRow("video played") << "VideoSlider::sub-page:horizontal" << QStringList{"background: rgb(191,191,191)"};
    QTest::newRow("video handle") << "VideoSlider::handle:horizontal"
                                  << QStringList{"width: 0px", "background: transparent"};
    QTest::newRow("tool tip") << "QToolTip" << QStringList{"stop:0 #484848, stop:1 #383838)", "color: #DCDCDC"};
}

void TestResources::styleSheetRules()
{
    QFETCH(QString, selector);
    QFETCH(QStringList, declarations);
    const QString text = QString::fromLatin1(styleSheetBytes());
    // The rule's block: the selector on a line of its own, then { ... }.
    const QRegularExpression rule(QStringLiteral("(?:^|\\n)") + QRegularExpression::escape(selector)
                                  + QStringLiteral("\\s*\\n\\{([^}]*)\\}"));
    const QRegularExpressionMatch match = rule.match(text);
    QVERIFY2(match.hasMatch(), qPrintable(selector));
    const QString block = match.captured(1);
    for (const QString& declaration : declarations)
        QVERIFY2(block.contains(declaration + QLatin1Char(';')), qPrintable(selector + ": " + declaration));
}

void TestResources::styleSheetImagesResolve()
{
    const QString text = QString::fromLatin1(styleSheetBytes());
    // Captures whatever is between "url(" and the next ')'. The QSet keeps each path once, however
    // many rules use it.
    const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
    QSet<QString> paths;
    for (auto it = url.globalMatch(text); it.hasNext();)
        paths.insert(it.next().captured(1));
    QVERIFY(paths.contains(QStringLiteral(":/qss/darkstyle/checkbox_checked.png")));
    QVERIFY(paths.contains(QStringLiteral(":/qss/darkstyle/radio_checked.png")));
    for (const QString& path : std::as_const(paths)) {
        // A path written in quotes would fail here, because the capture keeps the quotes.
        QVERIFY2(path.startsWith(QStringLiteral(":/qss/darkstyle/")), qPrintable(path));
        QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QVERIFY2(hasVisiblePixels(image), qPrintable(path));
    }
}

void TestResources::styleSheetParsesAndStylesWidgets()
{
    // Checked only at the end, after the sheet has been removed, so anything recorded while
    // parsing or polishing the sheet fails the test.
    WarningRecorder warnings;
    qApp->setStyleSheet(QString::fromLatin1(styleSheetBytes()));

    // A password field draws the filled circle the sheet asks for.
    QLineEdit edit;
    edit.setEchoMode(QLineEdit::Password);
    // Polishing applies the sheet before the hint is read. 9679 is the value the sheet's QLineEdit
    // rule sets for lineedit-password-character.
    edit.ensurePolished();
    QCOMPARE(edit.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &edit), 9679);

    // A checked box shows the sheet's indicator image.
    QCheckBox box;
    box.setChecked(true);
    box.resize(60, 24);
    // grab() renders the box without showing it. The search covers only the left 24 columns, where
    // the indicator is drawn, and both loops stop at the first matching pixel.
    const QImage shot = box.grab().toImage();
    bool found = false;
    for (int y = 0; y < shot.height() && !found; ++y)
        for (int x = 0; x < qMin(shot.width(), 24) && !found; ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The check mark's accent colour.
            found = c.blue() > 200 && c.red() < 120 && c.green() > 120;
        }
    QVERIFY2(found, "the checked indicator image is not drawn");

    // Cleared before the warning check, so a failure there does not leave the sheet applied to
    // later tests.
    qApp->setStyleSheet(QString());
    QVERIFY2(warnings.messages().isEmpty(), qPrintable(warnings.messages().join('\n')));
}

// Each row gives a file name and the side length the icon must have, in pixels.
void TestResources::icons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("side");

    // Title bar, program icon and About box.
    for (const char* name : {"icon-menu .png", "icon-minus.png", "icon-maximize.png", "icon-close.png"})
        QTest::newRow(name) << QString::fromLatin1(name) << 32;
    QTest::newRow("icon_callowmere_24.png") << "icon_callowmere_24.png" << 48;
    QTest::newRow("icon_callowmere.png") << "icon_callowmere.png" << 128;
    // Library toolbar, tree and grid tiles.
    for (const char* name : {"icon_open.png", "icon_folder.png", "icon_remove.png", "icon_remove_disable.png",
                             "icon_export.png", "icon_export_disable.png", "icon_add_favorites.png",
                             "icon_add_favorites_D.png", "icon_sort.png", "icon_remove_favorites.png"})
        QTest::newRow(name) << QString::fromLatin1(name) << 48;
    for (const char* name : {"icon_search.png", "icon_clear.png", "icon_gallery.png", "icon_favorites.png",
                             "icon_album.png", "icon_add_album_normal.png", "icon_add_album_pressed.png",
                             "icon_remove_album_normal.png", "icon_remove_album_pressed.png"})
        QTest::newRow(name) << QString::fromLatin1(name) << 32;
    for (const char* name : {"icon_album_thumbnail.png", "icon_loading.png", "icon_loading_error.png"})
        QTest::newRow(name) << QString::fromLatin1(name) << 240;
    // Full view and viewer panel.
    for (const char* name :
         {"step-backward.png", "rotate_left.png", "rotate-left-D.png", "rotate_right.png", "rotate-right-D.png",
          "icon_fitin.png", "icon_actual_size.png", "play24.png", "pause24.png"})
        QTest::newRow(name) << QString::fromLatin1(name) << 48;
}

void TestResources::icons()
{
    QFETCH(QString, name);
    QFETCH(int, side);
    const QString path = QStringLiteral(":/tcx/icon/") + name;
    QImageReader reader(path);
    // format() detects the format from the file's content, so a file that is only named .png fails
    // here.
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(path + ": " + reader.errorString()));
    // The icon must be square: a side of 48 requires exactly 48×48.
    QCOMPARE(image.size(), QSize(side, side));
    QVERIFY(image.hasAlphaChannel());
    QVERIFY(hasVisiblePixels(image));
}

void TestResources::iconsUsedInSourcesResolve()
{
    // Every icon path written in the code base's sources and forms, found
    // anew at each run so that icons added later are checked as well.
    const QString sourceDir = QStringLiteral(TARVELO_SOURCE_DIR);
    // canonicalPath() is empty when the build directory does not exist, and the skip below is then
    // turned off rather than matching every path.
    const QString binaryDir = QDir(QStringLiteral(TARVELO_BINARY_DIR)).canonicalPath();
    // The match runs lazily to the first ".png". It cannot cross a quote, an angle bracket, a
    // parenthesis, a backslash or a newline, so it stays inside one string literal or form
    // attribute.
    const QRegularExpression iconPath(QStringLiteral(":/tcx/icon/[^\"'<>()\\\\\\n]*?\\.png"));

    // Keyed by path, so each icon is checked once, and the file recorded for it is the last one
    // that named it. The map's sorted order keeps the failure message stable.
    QMap<QString, QString> usedIn;
    QDirIterator it(sourceDir, {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = QDir(sourceDir).relativeFilePath(file);
        const QString canonical = QFileInfo(file).canonicalFilePath();
        // Skips relative paths that start with '.' (hidden entries, or anything reached through
        // "..") or with "build", and files inside the canonical build directory. Paths in those
        // files are not counted as used.
        if (relative.startsWith(QLatin1Char('.')) || relative.startsWith(QStringLiteral("build"))
            || (!binaryDir.isEmpty() && canonical.startsWith(binaryDir + QLatin1Char('/'))))
            continue;
        const QString text = QString::fromUtf8(readFile(file));
        for (auto m = iconPath.globalMatch(text); m.hasNext();)
            usedIn.insert(m.next().captured(0), relative);
    }
    // An empty map skips the test rather than passing it silently.
    if (usedIn.isEmpty())
        QSKIP("no source names an icon yet");

    QStringList missing;
    for (auto u = usedIn.cbegin(); u != usedIn.cend(); ++u)
        if (QImage(u.key()).isNull())
            missing << u.key() + QStringLiteral(" (") + u.value() + QLatin1Char(')');
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

TARVELO_TEST_MAIN(TestResources)
#include "tst_resources.moc"
