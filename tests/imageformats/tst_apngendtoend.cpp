#include "IQDatabaseMgr.h"
#include "IQFullViewFrame.h"
#include "IQSecurityManager.h"
#include "ImageFixtures.h"
#include "ImageViewerWidget.h"
#include "ImportSteps.h"
#include "MainWindow.h"
#include "TestSupport.h"
#include "VaultFolders.h"

#include <QLabel>
#include <QSet>

using namespace TestSupport;

namespace {

const QString kPassword = QStringLiteral("animated 1");

QRgb centre(const QImage& image)
{
    return image.pixel(image.width() / 2, image.height() / 2) | 0xff000000u;
}

} // namespace

// An animated PNG through the real import (type detection, thumbnail,
// vault files, catalogue) and the real full view, which plays it.
class TestApngEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void importedAnimationGetsThumbnailAndPlays();

private:
    QTemporaryDir m_sources;
};

void TestApngEndToEnd::importedAnimationGetsThumbnailAndPlays()
{
    QVERIFY(m_sources.isValid());
    QVERIFY(ImportSteps::setUpVault(kPassword));
    QVERIFY(IQSecurityManager::instance()->saveSecuritySettings(0, 1));

    const QList<QRgb> colours{qRgb(220, 30, 30), qRgb(30, 200, 40), qRgb(40, 60, 230), qRgb(240, 220, 20)};
    QList<ImageFixtures::ApngFrame> frames;
    for (QRgb colour : colours) {
        ImageFixtures::ApngFrame f;
        f.image = QImage(64, 48, QImage::Format_ARGB32);
        f.image.fill(colour);
        f.delayNum = 3;
        f.delayDen = 100;
        frames << f;
    }
    const QString path = m_sources.filePath(QStringLiteral("walk.png"));
    QVERIFY(writeFile(path, ImageFixtures::assembleApng(QSize(64, 48), frames)));

    StdoutCapture quiet; // the vault routines log every file
    quiet.start();
    auto file = createEncryptedFile(path, ThumbnailOptions());
    const bool stored = file && IQDatabaseMgr::instance()->insertFiles({file});
    quiet.stop();
    QVERIFY(stored);
    QCOMPARE(file->fileType, int(AnimatedImage));
    QCOMPARE(file->fileFormat, QStringLiteral("apng"));
    // The thumbnail is the picture itself, not a file icon.
    const QImage thumbnail = file->thumbnail(QSize(120, 120));
    QVERIFY(!thumbnail.isNull());
    QCOMPARE(centre(thumbnail), colours.first());
    QCOMPARE(centre(file->decodeFullImage()), colours.first());

    MainWindow window;
    IQFullViewFrame* full = ImportSteps::openInFullView(&window, kPassword, {file});
    QVERIFY(full);
    QTRY_COMPARE(full->findChild<QLabel*>("durationLabel")->text(), QStringLiteral("4"));
    auto* view = full->findChild<ImageViewerWidget*>("imageWidget");
    QVERIFY(view);
    QCOMPARE(view->sourceSize(), QSize(64, 48));
    // Every frame comes on screen in turn: each is recorded as it is shown,
    // so that a busy machine's late polls cannot miss a 30 ms frame.
    QSet<QRgb> seen;
    const QImage first = view->image();
    if (!first.isNull())
        seen.insert(centre(first));
    connect(view, &ImageViewerWidget::frameChanged, this, [&](int, const QImage& image) {
        if (!image.isNull())
            seen.insert(centre(image));
    });
    QTRY_VERIFY_WITH_TIMEOUT(seen.size() == colours.size(), 20000);
    for (QRgb colour : colours)
        QVERIFY(seen.contains(colour));
}

TARVELO_TEST_MAIN(TestApngEndToEnd)
#include "tst_apngendtoend.moc"
