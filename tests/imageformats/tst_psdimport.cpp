/*
 * Writes a 240 x 160 Photoshop document of four coloured quadrants, imports it into the vault made
 * with kPassword, and checks what the catalogue records for it. The recorded file's thumbnail is
 * then checked for shape and colours rather than a file icon. Finally the single listed file is
 * opened in a full view, which must show the document at its own size with exact colours and no
 * toast. initTestCase must run first so that the vault exists before the import.
 */
#include "TestSupport.h"

#include "IQDatabaseMgr.h"
#include "IQFullViewFrame.h"
#include "IQImageViewerWidget.h"
#include "ImageViewerWidget.h"
#include "ImportSteps.h"
#include "MainWindow.h"
#include "PsdWriter.h"
#include "QToast.h"
#include "ThumbnailOptions.h"

#include <QLabel>

using namespace TestSupport;

namespace {

const QString kPassword = QStringLiteral("psd import");
// The 3:2 shape is what the thumbnail's opaque area is compared against as 1.5.
const QSize kSize(240, 160);

using ImportSteps::FileList;

// Four quadrants of distinct colours, so that a decoded thumbnail shows them
// where a file icon would not.
QRgb quadrantColour(int x, int y)
{
    const bool right = x >= kSize.width() / 2;
    const bool bottom = y >= kSize.height() / 2;
    static const QRgb colours[] = {qRgb(200, 30, 40), qRgb(30, 180, 60), qRgb(40, 50, 210), qRgb(230, 220, 20)};
    // Bottom adds 2 and right adds 1, so (239, 0) is right and top, index 1, the green.
    return colours[(bottom ? 2 : 0) + (right ? 1 : 0)];
}

QByteArray quadrantsPsd()
{
    PsdDocument doc;
    doc.width = quint32(kSize.width());
    doc.height = quint32(kSize.height());
    doc.compression = 1;
    doc.resources = QByteArray(20, 'r');
    // Planar layout: the whole red plane, then green, then blue, each row by row; green at (0, 1)
    // sits at (160 + 1) * 240.
    doc.planes.resize(3 * kSize.width() * kSize.height());
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < kSize.height(); ++y)
            for (int x = 0; x < kSize.width(); ++x) {
                const QRgb rgb = quadrantColour(x, y);
                doc.planes[(c * kSize.height() + y) * kSize.width() + x] = char(c == 0   ? qRed(rgb)
                                                                                : c == 1 ? qGreen(rgb)
                                                                                         : qBlue(rgb));
            }
    return writePsd(doc);
}

bool near(QRgb a, QRgb b)
{
    // Allows 4 per channel for rounding in the scaled thumbnail; the full view is compared exactly
    // instead.
    return qAbs(qRed(a) - qRed(b)) <= 4 && qAbs(qGreen(a) - qGreen(b)) <= 4 && qAbs(qBlue(a) - qBlue(b)) <= 4;
}

} // namespace

// A Photoshop document through the real import, the real vault and
// catalogue, the library's thumbnail and the full view.
class TestPsdImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void importedDocumentShowsItsPixels();
};

void TestPsdImport::initTestCase()
{
    QVERIFY(ImportSteps::setUpVault(kPassword));
}

void TestPsdImport::importedDocumentShowsItsPixels()
{
    QTemporaryDir sources;
    QVERIFY(sources.isValid());
    const QString path = sources.filePath(QStringLiteral("poster.psd"));
    QVERIFY(writeFile(path, quadrantsPsd()));

    const FileList imported = ImportSteps::importAndRecord(sources.path(), {path});
    QCOMPARE(imported.size(), 1);
    const auto file = imported.first();
    QCOMPARE(file->fileType, int(StaticImage));
    QCOMPARE(file->fileFormat, QStringLiteral("psd"));

    // The thumbnail is the picture, not the file icon.
    const QImage thumbnail = file->thumbnail(QSize());
    QVERIFY(!thumbnail.isNull());
    QVERIFY(thumbnail != ThumbnailOptions().iconFor(path));
    // Bounding box of fully opaque pixels, so any partly transparent margin around the picture is
    // left out of the measure.
    const QRect picture = [&] {
        QRect r;
        for (int y = 0; y < thumbnail.height(); ++y)
            for (int x = 0; x < thumbnail.width(); ++x)
                if (qAlpha(thumbnail.pixel(x, y)) == 255)
                    r |= QRect(x, y, 1, 1);
        return r;
    }();
    QCOMPARE(double(picture.width()) / picture.height(), 1.5);
    // Samples a quarter of the way in from each corner, the middle of each quadrant, away from the
    // edges where scaling blends colours.
    const QPoint quarter(picture.width() / 4, picture.height() / 4);
    QVERIFY(near(thumbnail.pixel(picture.topLeft() + quarter), quadrantColour(0, 0)));
    // QRect::topRight() is the last column inside the box, so stepping left by a quarter stays
    // within the right quadrant.
    QVERIFY(near(thumbnail.pixel(picture.topRight() + QPoint(-quarter.x(), quarter.y())), quadrantColour(239, 0)));
    QVERIFY(near(thumbnail.pixel(picture.bottomLeft() + QPoint(quarter.x(), -quarter.y())), quadrantColour(0, 159)));
    QVERIFY(near(thumbnail.pixel(picture.bottomRight() - quarter), quadrantColour(239, 159)));

    // The full view shows the decoded document.
    const auto listed = IQDatabaseMgr::instance()->allFiles();
    QCOMPARE(listed.size(), 1);
    MainWindow window;
    IQFullViewFrame* frame = ImportSteps::openInFullView(&window, kPassword, {listed.first()});
    QVERIFY(frame);
    auto* panel = frame->findChild<IQImageViewerWidget*>();
    QTRY_VERIFY(panel->isVisible());
    // A source size equal to kSize shows the document was decoded at full size, not from a reduced
    // preview.
    QCOMPARE(frame->findChild<ImageViewerWidget*>("imageWidget")->sourceSize(), kSize);
    const QImage shown = panel->image();
    QCOMPARE(shown.size(), kSize);
    // One point per quadrant, each well away from the centre lines.
    for (const QPoint p : {QPoint(5, 5), QPoint(200, 10), QPoint(10, 150), QPoint(230, 150)})
        QCOMPARE(shown.pixel(p), quadrantColour(p.x(), p.y()));
    // No "cannot be opened" toast.
    QVERIFY(frame->findChildren<QToast*>().isEmpty());
}

TARVELO_TEST_MAIN(TestPsdImport)
#include "tst_psdimport.moc"
