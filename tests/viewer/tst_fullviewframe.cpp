/*
 * Drives the full-view page through the real main window, against a vault and encrypted catalogue
 * kept in the test's own data folder. initTestCase sets the password, checks that the catalogue
 * opened, and imports ten PNGs of growing size and a twelve-frame GIF that the tests share. init
 * resets those items' rotation and rating before each test, and cleanup destroys the window and
 * then fails on any recorded warning that does not begin with "This plugin". Most tests log in
 * through openWindow, open a list through openItems, act with key and mouse clicks while
 * ModalScript answers dialogs, and then check the catalogue, view, strip, title and toasts.
 * pageAtRest and zoomActionsFollowTheView instead build a bare page in a PageHost.
 */
#include "FolderLocks.h"
#include "IQDatabaseMgr.h"
#include "IQFileListWidget.h"
#include "IQFullViewFrame.h"
#include "IQImageViewerWidget.h"
#include "IQLibraryFrame.h"
#include "IQListWidgetItem.h"
#include "IQLoginFrame.h"
#include "IQPasswordManager.h"
#include "IQSecurityManager.h"
#include "IQSettings.h"
#include "IQThumbsViewer.h"
#include "ImageFixtures.h"
#include "ImageViewerWidget.h"
#include "MainWindow.h"
#include "ModalScript.h"
#include "PixmapButton.h"
#include "TestSupport.h"
#include "ToastTexts.h"
#include "UserName.h"
#include "VaultFolders.h"
#include "VaultStream.h"
#include "VideoSlider.h"
#include "WorkerFixtures.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QToolButton>
#include <QWindow>

#include <optional>

using namespace TestSupport;

namespace {

// Set up as the user's password in initTestCase, typed at login and given to export's password
// prompt; the padded "right password" row of exportAtHighLevel_data shows that surrounding spaces
// are still accepted.
const QString kPassword = QStringLiteral("full view 1");
// The exact toast that unreadableItems expects for every kind of damaged item, shown for 600 ms.
const QString kUnreadable = QStringLiteral("The current file cannot be opened. It is either damaged or unsupported.");

using FileList = QList<std::shared_ptr<IQEncryptedFile>>;

// browserItems and browseItems take the base-class list; each shared_ptr is converted, so the
// strip receives the same objects the test holds, in the same order.
QList<std::shared_ptr<IQFileItem>> asItems(const FileList& files)
{
    QList<std::shared_ptr<IQFileItem>> items;
    for (const auto& file : files)
        items << file;
    return items;
}

// The rectangle of the pixels that are not transparent.
QRect opaqueBounds(const QImage& image)
{
    // A default QRect is null, and uniting a null rect with a 1x1 rect gives that rect, so opaque
    // pixels at (2,3) and (5,4) yield QRect(2,3,4,2); a fully transparent image stays null.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Any alpha above zero counts, so a half-transparent edge pixel widens the bounds.
            if (qAlpha(image.pixel(x, y)) > 0)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// A full-view page on its own in a shown window.
struct PageHost {
    // pageAtRest's height arithmetic assumes the page fills this 900x700 host, so both sizes must
    // change together.
    PageHost()
    {
        host.resize(900, 700);
        page = new IQFullViewFrame(&host);
        page->setGeometry(0, 0, 900, 700);
        host.show();
        // The page is measured and its widgets checked for visibility only after the host is
        // exposed, because layout sizes are settled by then.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
    }
    QWidget host;
    IQFullViewFrame* page = nullptr;
};

} // namespace

// The full view through the real main window, a real vault in the test's
// own folder and the real encrypted catalogue.
class TestFullViewFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pageAtRest();
    void opensTheChosenRowAndWalksTheStrip();
    void rotation_data();
    void rotation();
    void failedRotationIsTakenBack_data();
    void failedRotationIsTakenBack();
    void animationThenStill();
    void threeAnimationsOnePress();
    void waitingDialogOutlastsEscape();
    void favouriteToggle();
    void unreadableItems_data();
    void unreadableItems();
    void escapeGoesBackWithAnEmptyStrip();
    void exportWritesTheSourceBytes();
    void exportAtHighLevel_data();
    void exportAtHighLevel();
    void failedExportIsReported();
    void lockClosesTheFramesDialogs_data();
    void lockClosesTheFramesDialogs();
    void zoomActionsFollowTheView();
    void backDeletesOnlyOwnDecryptedCopies_data();
    void backDeletesOnlyOwnDecryptedCopies();

private:
    std::shared_ptr<IQEncryptedFile> importFile(const QString& name, const QByteArray& bytes);
    // Takes a test's own item out of the catalogue and the vault.
    static bool forget(const std::shared_ptr<IQEncryptedFile>& file);
    void openWindow();
    void openItems(const FileList& files, int index);
    void resetFile(const std::shared_ptr<IQEncryptedFile>& file);
    int storedRotation(const std::shared_ptr<IQEncryptedFile>& file);
    QString title() const;

    // Aborts the whole run with qFatal when the named child is missing, instead of letting a test
    // go on with a null pointer.
    template <typename T>
    T* child(const char* name) const
    {
        T* widget = frame()->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }
    IQFullViewFrame* frame() const { return window->existingFullViewFrame(); }
    IQFileListWidget* strip() const { return child<IQFileListWidget>("fileListWidget"); }
    // Found by type alone, so this relies on the frame holding a single IQImageViewerWidget.
    IQImageViewerWidget* panel() const { return frame()->findChild<IQImageViewerWidget*>(); }
    // Unlike child<T>, this lookup is not checked and can return null.
    ImageViewerWidget* view() const { return frame()->findChild<ImageViewerWidget*>("imageWidget"); }

    // Keeps each imported source file for the whole run; exportWritesTheSourceBytes compares
    // exported bytes with these originals.
    QTemporaryDir m_sources;
    FileList m_pictures; // ten PNGs of different sizes
    // m_sizes and m_images run parallel to m_pictures, so index i of each describes picture-i.png.
    QList<QSize> m_sizes;
    QList<QImage> m_images;
    // Twelve solid 64x48 frames of 25 each; animationThenStill relies on that frame count.
    std::shared_ptr<IQEncryptedFile> m_gif;
    // Created only by openWindow and destroyed in cleanup, so each test function starts without a
    // window.
    std::unique_ptr<MainWindow> window;
    // Replaced in each init, so every test is judged only on the warnings it caused itself.
    std::unique_ptr<WarningRecorder> warnings;
};

// Returns null when writing, encrypting or the catalogue insert fails, so every caller wraps the
// result in QVERIFY.
std::shared_ptr<IQEncryptedFile> TestFullViewFrame::importFile(const QString& name, const QByteArray& bytes)
{
    const QString path = m_sources.filePath(name);
    if (!writeFile(path, bytes))
        return nullptr;
    SilentStdout quiet; // the vault routines log every file
    auto file = createEncryptedFile(path, ThumbnailOptions());
    const bool stored = file && IQDatabaseMgr::instance()->insertFiles({file});
    return stored ? file : nullptr;
}

bool TestFullViewFrame::forget(const std::shared_ptr<IQEncryptedFile>& file)
{
    // Run quietly; the boolean is returned so callers can QVERIFY the removal and leave the
    // catalogue as initTestCase built it.
    const bool removed = silently([&] { return IQDatabaseMgr::instance()->removeFiles({file}); });
    return removed;
}

void TestFullViewFrame::initTestCase()
{
    QVERIFY(m_sources.isValid());
    // Data is reset before the password is set, so the catalogue that isOpen checks belongs to
    // this run's new password.
    resetAppData();
    QVERIFY(IQPasswordManager::instance()->setupPassword(currentUserName(), kPassword));
    const bool open = silently([] { return IQDatabaseMgr::instance()->isOpen(); });
    QVERIFY2(open, qPrintable(IQDatabaseMgr::instance()->lastOpenError()));

    for (int i = 0; i < 10; ++i) {
        // Each picture grows by 12x6: picture-0 is 160x90 and picture-9 is 268x144, so sizes tell
        // the rows apart in sourceSize checks.
        const QSize size(160 + 12 * i, 90 + 6 * i);
        const QImage image =
            ImageFixtures::quadrants(size, QColor::fromHsv(i * 30, 200, 220), Qt::green, Qt::blue, Qt::yellow);
        auto file = importFile(QStringLiteral("picture-%1.png").arg(i), ImageFixtures::encode(image, "png"));
        QVERIFY(file);
        // The fileType checks confirm the vault classified each import as the kind the tests need:
        // the static rows enable rotation and the GIF shows the play control.
        QCOMPARE(file->fileType, int(StaticImage));
        m_pictures << file;
        m_sizes << size;
        m_images << image;
    }
    m_gif = importFile(QStringLiteral("twelve.gif"),
                       ImageFixtures::animatedGif(ImageFixtures::solidFrames(12, QSize(64, 48)), QList<int>(12, 25)));
    QVERIFY(m_gif);
    QCOMPARE(m_gif->fileType, int(AnimatedImage));
}

void TestFullViewFrame::init()
{
    warnings = std::make_unique<WarningRecorder>();
    // Level 0 lets export go straight to the folder dialog; exportAtHighLevel and
    // lockClosesTheFramesDialogs raise it to 1 to get the password prompt.
    QVERIFY(IQSecurityManager::instance()->saveSecuritySettings(0, 1));
    // Tests rotate and rate the shared items, so every one is put back to 0 before each test.
    for (const auto& file : std::as_const(m_pictures))
        resetFile(file);
    resetFile(m_gif);
}

void TestFullViewFrame::cleanup()
{
    // The window is destroyed before the warnings are read, so anything logged while tearing it
    // down also fails the test.
    window.reset();
    // The negative lookahead keeps every message except those starting with "This plugin".
    const QStringList messages = warnings->messages().filter(QRegularExpression(QStringLiteral("^(?!This plugin)")));
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
    warnings.reset();
}

void TestFullViewFrame::resetFile(const std::shared_ptr<IQEncryptedFile>& file)
{
    // Both the item in memory and the catalogue row are reset, because the rotation tests compare
    // each of them.
    file->fileRotation = 0;
    QVERIFY(IQDatabaseMgr::instance()->setRotation({file}, 0));
    QVERIFY(IQDatabaseMgr::instance()->setRating({file}, 0));
}

int TestFullViewFrame::storedRotation(const std::shared_ptr<IQEncryptedFile>& file)
{
    // Scans the whole catalogue by fileId; -1 means the item is not stored and can never equal a
    // real rotation of 0, 90, 180 or 270.
    for (const auto& stored : IQDatabaseMgr::instance()->allFiles()) {
        if (stored->fileId == file->fileId)
            return stored->fileRotation;
    }
    return -1;
}

QString TestFullViewFrame::title() const
{
    return window->windowTitle();
}

void TestFullViewFrame::openWindow()
{
    window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Logs in the way a user does, typing the password into the login frame and pressing Return,
    // then requires the library page.
    auto* edit = window->existingLoginFrame()->findChild<QLineEdit*>("passwordEdit");
    QTest::keyClicks(edit, kPassword);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(window->page(), MainWindow::LibraryPage);
}

// Opens the full view from the library on `files` and waits for the read.
void TestFullViewFrame::openItems(const FileList& files, int index)
{
    // Reuses an open window, so a test may log in first and then open several lists.
    if (!window)
        openWindow();
    IQLibraryFrame* library = window->existingLibraryFrame();
    // Emits the library's signal directly, standing in for a double click on a tile.
    emit library->browserItems(library, asItems(files), index);
    QCOMPARE(window->page(), MainWindow::FullViewPage);
    // The current row is set a moment after the page opens (see
    // opensTheChosenRowAndWalksTheStrip), hence the QTRY wait.
    QTRY_COMPARE(strip()->currentRow(), index);
}

void TestFullViewFrame::pageAtRest()
{
    PageHost shown;
    IQFullViewFrame* page = shown.page;
    auto find = [page](const char* name) { return page->findChild<QWidget*>(QLatin1String(name)); };

    // Fixed toolbar and line heights that the stacked widget's height check at the end of this
    // test subtracts.
    QCOMPARE(find("toolbarWidget")->height(), 32);
    QCOMPARE(find("toolbarLine")->height(), 1);
    const QList<std::pair<const char*, QString>> tips{{"backButn", "Back"},
                                                      {"rotateLeftButn", "Rotate Left"},
                                                      {"rotateRightButn", "Rotate Right"},
                                                      {"exportButn", "Export"},
                                                      {"favButn", "Add to favorites"}};
    for (const auto& [name, tip] : tips) {
        QCOMPARE(find(name)->size(), QSize(24, 24));
        QCOMPARE(find(name)->toolTip(), tip);
        QCOMPARE(find(name)->focusPolicy(), Qt::NoFocus);
    }
    // With no row read, rotation stays disabled; opensTheChosenRowAndWalksTheStrip checks that
    // reading a still image enables it.
    QVERIFY(!find("rotateLeftButn")->isEnabled());
    QVERIFY(!find("rotateRightButn")->isEnabled());
    for (const char* separator : {"line_2", "line", "line_3"})
        QCOMPARE(find(separator)->size(), QSize(1, 24));
    auto* lock = page->findChild<QPushButton*>("lockButn");
    QCOMPARE(lock->text(), QStringLiteral("Lock"));
    QCOMPARE(lock->size(), QSize(64, 32));
    QVERIFY(lock->font().bold());
    // Escape reaches Back through this shortcut; escapeGoesBackWithAnEmptyStrip relies on it.
    QCOMPARE(page->findChild<QToolButton*>("backButn")->shortcut(), QKeySequence(Qt::Key_Escape));

    auto* rows = page->findChild<IQFileListWidget*>("fileListWidget");
    QCOMPARE(rows->height(), 80);
    QVERIFY(rows->captionsHidden());
    QCOMPARE(rows->iconSize(), QSize(72, 72));
    QCOMPARE(rows->gridSize(), QSize(80, 80));
    QCOMPARE(rows->viewMode(), QListView::IconMode);
    QVERIFY(!rows->isWrapping());
    QCOMPARE(rows->count(), 0);
    // The panel stays hidden until a row has been read.
    QVERIFY(!page->findChild<IQImageViewerWidget*>()->isVisible());
    // The view takes what the toolbar and the strip leave.
    QCOMPARE(page->findChild<QStackedWidget*>()->height(), 700 - 32 - 1 - 1 - 80 - 2);
}

void TestFullViewFrame::opensTheChosenRowAndWalksTheStrip()
{
    openWindow();
    // Opened from the grid with the keyboard in it, as after a double
    // click on a tile.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    IQLibraryFrame* library = window->existingLibraryFrame();
    auto* grid = library->findChild<IQThumbsViewer*>();
    QVERIFY(grid);
    grid->setFocus(Qt::MouseFocusReason);
    QCOMPARE(QApplication::focusWidget(), grid);
    // Started just before the emit, so madeCurrentAfter measures how long after opening the chosen
    // row became current.
    QElapsedTimer clock;
    clock.start();
    emit library->browserItems(library, asItems(m_pictures), 3);
    IQFileListWidget* rows = strip();
    qint64 madeCurrentAfter = -1;
    QList<int> madeCurrent;
    // Records every row made current, to prove row 3 was the only one and was set exactly once.
    connect(rows, &QListWidget::currentRowChanged, this, [&](int row) {
        if (madeCurrentAfter < 0)
            madeCurrentAfter = clock.elapsed();
        madeCurrent << row;
    });
    // All rows at once; the opened one becomes current a moment later.
    QCOMPARE(rows->count(), 10);
    QCOMPARE(rows->currentRow(), -1);
    QVERIFY(!panel()->isVisible());
    // The strip has the keyboard, and taking it again before its row is
    // chosen (as when the window comes back to the front) makes no other
    // row current: that row would be read first.
    QCOMPARE(QApplication::focusWidget(), rows);
    // Refocusing with ActiveWindowFocusReason mimics the window returning to the front; a list
    // view can pick a current row on focus-in, and that row would be read first.
    rows->clearFocus();
    rows->setFocus(Qt::ActiveWindowFocusReason);
    QCOMPARE(rows->currentRow(), -1);
    QTRY_COMPARE(rows->currentRow(), 3);
    // The current row must arrive at least 10 ms after opening, not in the same call as the emit.
    QVERIFY2(madeCurrentAfter >= 10, qPrintable(QString::number(madeCurrentAfter)));
    QCOMPARE(madeCurrent, QList<int>{3});

    QCOMPARE(title(), m_pictures.at(3)->name());
    QCOMPARE(title(), QStringLiteral("picture-3.png"));
    QVERIFY(panel()->isVisible());
    QCOMPARE(view()->sourceSize(), m_sizes.at(3));
    QCOMPARE(view()->scale(), 1.0);
    // The point (2,2) lies in the top-left quadrant, which carries picture-3's own hue.
    QCOMPARE(panel()->image().pixel(2, 2), m_images.at(3).pixel(2, 2));
    QVERIFY(child<QToolButton>("rotateLeftButn")->isEnabled());
    QVERIFY(child<QToolButton>("rotateRightButn")->isEnabled());
    QVERIFY(rows->captionsHidden());

    // Along the strip with the keys, pressed on the window as a user
    // presses them: every row is read anew.
    for (int row : {4, 5, 6, 7, 8, 9}) {
        // Clicks go to the window handle, so they reach whichever widget has focus, here the
        // strip, as a real key press would.
        QTest::keyClick(window->windowHandle(), Qt::Key_Right);
        QCOMPARE(rows->currentRow(), row);
        QCOMPARE(title(), m_pictures.at(row)->name());
        QCOMPARE(view()->sourceSize(), m_sizes.at(row));
    }
    QTest::keyClick(window->windowHandle(), Qt::Key_Home);
    QCOMPARE(rows->currentRow(), 0);
    QCOMPARE(view()->sourceSize(), m_sizes.at(0));
    QCOMPARE(title(), m_pictures.at(0)->name());
    // The strip's pictures arrive in the background.
    QTRY_VERIFY(!rows->fileRow(9)->icon().isNull());
}

void TestFullViewFrame::rotation_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("left");
    QTest::addColumn<int>("turns");
    QTest::addColumn<int>("expected");
    // expected follows the test's own arithmetic of adding 270 for left and 90 for right, modulo
    // 360; "90, four times right" passes 180, 270 and 0 before returning to 90.
    QTest::newRow("0, left") << 0 << true << 1 << 270;
    QTest::newRow("270, right") << 270 << false << 1 << 0;
    QTest::newRow("90, right") << 90 << false << 1 << 180;
    QTest::newRow("0, four times left") << 0 << true << 4 << 0;
    QTest::newRow("90, four times right") << 90 << false << 4 << 90;
}

void TestFullViewFrame::rotation()
{
    QFETCH(int, start);
    QFETCH(bool, left);
    QFETCH(int, turns);
    QFETCH(int, expected);
    const std::shared_ptr<IQEncryptedFile> file = m_pictures.at(2);
    file->fileRotation = start;
    // The start turn is set both on the item and in the catalogue before opening, as a turn stored
    // earlier would be.
    QVERIFY(IQDatabaseMgr::instance()->setRotation({file}, start));
    const QImage source = m_images.at(2);

    // picture-2 is 184x102, so each quarter turn swaps it between landscape and portrait, 102x184.
    openItems(m_pictures.mid(0, 4), 2);
    // QTransform::rotate turns clockwise on screen because y points down, matching the right
    // button for positive degrees.
    auto shownAs = [&](int degrees) { return source.transformed(QTransform().rotate(degrees)); };
    QCOMPARE(panel()->image().size(), shownAs(start).size());
    // Waits for the strip's thumbnail, so the icon shape checks below compare a real picture.
    QTRY_VERIFY(!strip()->fileRow(2)->icon().isNull());

    QList<QImage> sent;
    // Collects each image sent with fileRotated and requires the rotated item to be the one shown.
    connect(frame(), &IQFullViewFrame::fileRotated, this, [&](std::shared_ptr<IQEncryptedFile> rotated, QImage image) {
        QCOMPARE(rotated, file);
        sent << image;
    });
    QToolButton* button = child<QToolButton>(left ? "rotateLeftButn" : "rotateRightButn");
    int degrees = start;
    for (int i = 0; i < turns; ++i) {
        QTest::mouseClick(button, Qt::LeftButton);
        degrees = (degrees + (left ? 270 : 90)) % 360;
        QCOMPARE(file->fileRotation, degrees);
        QCOMPARE(storedRotation(file), degrees);
        // The picture on screen turned with it.
        const QImage expectedPicture = shownAs(degrees);
        QCOMPARE(panel()->image().size(), expectedPicture.size());
        QCOMPARE(view()->sourceSize(), expectedPicture.size());
        // Three corners lie in differently coloured quadrants, so matching them checks the
        // direction of the turn, not just the swapped size.
        for (QPoint p : {QPoint(3, 3), QPoint(expectedPicture.width() - 4, 3), QPoint(3, expectedPicture.height() - 4)})
            QCOMPARE(panel()->image().pixel(p), expectedPicture.pixel(p));
        // The strip's picture and the one sent on have its shape.
        const QRect icon = opaqueBounds(strip()->fileRow(2)->icon().pixmap(120, 120).toImage());
        QCOMPARE(icon.width() > icon.height(), expectedPicture.width() > expectedPicture.height());
        QCOMPARE(sent.size(), i + 1);
        // The image sent on is always 120 wide, whatever its orientation.
        QCOMPARE(sent.last().width(), 120);
        QCOMPARE(sent.last().width() > sent.last().height(), expectedPicture.width() > expectedPicture.height());
    }
    QCOMPARE(degrees, expected);
    QCOMPARE(storedRotation(file), expected);

    // Read again from the vault: the stored turn is applied.
    QTest::keyClick(strip(), Qt::Key_Left);
    QTest::keyClick(strip(), Qt::Key_Right);
    QCOMPARE(strip()->currentRow(), 2);
    const QImage reread = shownAs(expected);
    QCOMPARE(panel()->image().size(), reread.size());
    QCOMPARE(panel()->image().pixel(3, 3), reread.pixel(3, 3));
}

void TestFullViewFrame::failedRotationIsTakenBack_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("catalogue closed") << "closed";
    QTest::newRow("a run without the folder's lock") << "no lock";
}

void TestFullViewFrame::failedRotationIsTakenBack()
{
    QFETCH(QString, cause);
    const std::shared_ptr<IQEncryptedFile> file = m_pictures.at(1);
    openItems(m_pictures.mid(0, 3), 1);
    QTRY_VERIFY(!strip()->fileRow(1)->icon().isNull());
    const QImage iconBefore = strip()->fileRow(1)->icon().pixmap(120, 120).toImage();
    int rotatedSignals = 0;
    connect(frame(), &IQFullViewFrame::fileRotated, this, [&] { ++rotatedSignals; });

    // The catalogue refuses every write while it is closed, and so does
    // every write of a run that holds no lock on its folder.
    std::optional<ScopedUnguardedRun> unguarded;
    if (cause == QLatin1String("no lock")) {
        unguarded.emplace(appDataDir());
        // Where the data folder cannot be made read-only, the row is skipped, not failed.
        if (!unguarded->active())
            QSKIP("The data folder cannot be made read-only here.");
    } else {
        IQDatabaseMgr::instance()->close();
    }
    // answerEvery answers every dialog and records its text, which is compared below.
    ModalScript answerer;
    answerer.answerEvery();
    QTest::mouseClick(child<QToolButton>("rotateRightButn"), Qt::LeftButton);
    // Only the closed-catalogue row has anything to reopen, and it must reopen before the checks
    // read the catalogue.
    if (!unguarded) {
        const bool reopened = silently([] { return IQDatabaseMgr::instance()->open(); });
        QVERIFY(reopened);
    }
    unguarded.reset();

    // Exactly one message appears, and its text depends on the cause.
    QCOMPARE(answerer.texts(), QStringList{cause == QLatin1String("no lock")
                                               ? ScopedUnguardedRun::refusal(appDataDir())
                                               : QStringLiteral("The rotation could not be saved.")});
    // A refused write leaves no trace: no signal, the item and the catalogue still at 0, the
    // picture unrotated and the thumbnail pixel-identical.
    QCOMPARE(rotatedSignals, 0);
    QCOMPARE(file->fileRotation, 0);
    QCOMPARE(storedRotation(file), 0);
    QCOMPARE(view()->sourceSize(), m_sizes.at(1));
    QCOMPARE(strip()->fileRow(1)->icon().pixmap(120, 120).toImage(), iconBefore);
}

void TestFullViewFrame::animationThenStill()
{
    openItems({m_gif, m_pictures.at(0)}, 0);
    auto* playControl = child<QWidget>("playControl");
    QVERIFY(playControl->isVisible());
    // The duration label counts frames, so twelve frames give "12" and the slider runs 0 to 11.
    QCOMPARE(child<QLabel>("durationLabel")->text(), QStringLiteral("12"));
    QCOMPARE(child<QLabel>("positionLabel")->text(), QString());
    QCOMPARE(child<VideoSlider>("seekBar")->maximum(), 11);
    QCOMPARE(child<VideoSlider>("seekBar")->minimum(), 0);
    // The pause icon shows while the animation plays.
    QCOMPARE(child<PixmapButton>("playPauseButn")->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
             QPixmap(QStringLiteral(":/tcx/icon/pause24.png")).toImage().convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(view()->sourceSize(), QSize(64, 48));
    // Rotation stays disabled for animations.
    QVERIFY(!child<QToolButton>("rotateLeftButn")->isEnabled());
    QVERIFY(!child<QToolButton>("rotateRightButn")->isEnabled());
    QVERIFY(!child<QFrame>("line")->isVisible());
    // Waits until the position label reads "2", showing that playback moves on by itself.
    QTRY_COMPARE(child<QLabel>("positionLabel")->text(), QStringLiteral("2"));

    QTest::keyClick(strip(), Qt::Key_Right);
    QCOMPARE(strip()->currentRow(), 1);
    // Moving to a still image hides the play control and enables rotation again.
    QVERIFY(!playControl->isVisible());
    QVERIFY(child<QToolButton>("rotateLeftButn")->isEnabled());
    QVERIFY(child<QToolButton>("rotateRightButn")->isEnabled());
    // The separator after the rotate buttons stays away for good.
    QVERIFY(!child<QFrame>("line")->isVisible());
    QCOMPARE(view()->sourceSize(), m_sizes.at(0));
}

void TestFullViewFrame::threeAnimationsOnePress()
{
    // The same GIF three times, so the strip opens an animation at every step.
    const FileList gifs{m_gif, m_gif, m_gif};
    openItems(gifs, 0);
    QTest::keyClick(strip(), Qt::Key_Right);
    QTest::keyClick(strip(), Qt::Key_Right);
    QCOMPARE(strip()->currentRow(), 2);
    QSignalSpy paused(view(), &ImageViewerWidget::animationPaused);
    QTest::mouseClick(child<PixmapButton>("playPauseButn"), Qt::LeftButton);
    // After two moves, one click on play/pause gives exactly one animationPaused, with true, from
    // the single view.
    QCOMPARE(paused.count(), 1);
    QCOMPARE(paused.first().at(0).toBool(), true);
    QCOMPARE(child<PixmapButton>("playPauseButn")->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
             QPixmap(QStringLiteral(":/tcx/icon/play24.png")).toImage().convertToFormat(QImage::Format_ARGB32));
}

void TestFullViewFrame::waitingDialogOutlastsEscape()
{
    // A 12-megapixel photo takes a moment to decode: long enough to press
    // Escape on the waiting dialog.
    const std::shared_ptr<IQEncryptedFile> photo = importFile(
        QStringLiteral("large.jpg"), ImageFixtures::encode(ImageFixtures::quadrants(QSize(4000, 3000)), "jpg", 90));
    QVERIFY(photo);
    openItems({m_pictures.at(0), photo}, 0);
    int escapes = 0;
    ModalScript script;
    // The script presses Escape on the waiting dialog each time one appears; exactly one must
    // appear.
    script.on("QWaitingDialog", [&](QWidget* dialog) {
        ++escapes;
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // The Right key returns only after the picture has been read, so the size and title are
    // checked without waiting.
    QTest::keyClick(strip(), Qt::Key_Right);
    QCOMPARE(escapes, 1);
    // The row change returned only once the read was done and shown.
    QCOMPARE(view()->sourceSize(), QSize(4000, 3000));
    QCOMPARE(title(), QStringLiteral("large.jpg"));
    QVERIFY(!QApplication::activeModalWidget());
    // The photo is removed, so later tests see only the shared items.
    QVERIFY(forget(photo));
}

void TestFullViewFrame::favouriteToggle()
{
    const std::shared_ptr<IQEncryptedFile> file = m_pictures.at(4);
    // picture-5 starts rated, so after the row change below the button must read from the
    // catalogue.
    QVERIFY(IQDatabaseMgr::instance()->setRating({m_pictures.at(5)}, 1));
    openWindow();
    // Before any row: the toolbar's own tip.
    QCOMPARE(window->fullViewFrame()->findChild<QToolButton*>("favButn")->toolTip(),
             QStringLiteral("Add to favorites"));
    window->fullViewFrame()->hide();
    openItems(m_pictures.mid(4, 2), 0);
    auto* button = child<QToolButton>("favButn");
    QCOMPARE(button->toolTip(), QStringLiteral("Add To Favorites"));

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(IQDatabaseMgr::instance()->fileRatingOf(file), 1);
    QCOMPARE(button->toolTip(), QStringLiteral("Remove From Favorites"));
    const QString added = QStringLiteral("picture-4.png have been added to Favorites.");
    QVERIFY(toastTexts(frame()).contains(added));
    // The added-to-favourites toast lasts 300 ms, half the unreadable-item toast.
    QCOMPARE(toastDuration(frame(), added), 300);
    QCOMPARE(file->fileRating, 0); // the catalogue is the truth, not the item

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(IQDatabaseMgr::instance()->fileRatingOf(file), 0);
    QCOMPARE(button->toolTip(), QStringLiteral("Add To Favorites"));
    QVERIFY(toastTexts(frame()).contains(QStringLiteral("picture-4.png have been removed from Favorites.")));

    // A row change reads the state from the catalogue.
    QTest::keyClick(strip(), Qt::Key_Right);
    QCOMPARE(button->toolTip(), QStringLiteral("Remove From Favorites"));

    // A refused write is told and changes nothing: with the catalogue
    // closed (its rating reads as none, so the click adds), with the
    // catalogue refusing the change, and in a run without the folder's lock.
    const int toasts = toastTexts(frame()).size();
    // Each cause is undone before its checks, so the next one starts from an open catalogue
    // without the trigger.
    for (const char* cause : {"closed", "refusing", "no lock"}) {
        // With the catalogue closed the rating reads as none, so the click tries to add; in the
        // other cases picture-5 is rated and the click tries to remove.
        const bool closed = cause == QLatin1String("closed");
        const bool refusing = cause == QLatin1String("refusing");
        std::optional<ScopedUnguardedRun> unguarded;
        if (closed) {
            IQDatabaseMgr::instance()->close();
        } else if (refusing) {
            // The trigger aborts every UPDATE on the file table, so the rating write fails inside
            // an open catalogue.
            QVERIFY(QSqlQuery().exec(QStringLiteral("CREATE TRIGGER refuse_rating BEFORE UPDATE ON "
                                                    "encrypted_file_entity BEGIN SELECT RAISE(ABORT, 'injected'); "
                                                    "END")));
        } else {
            unguarded.emplace(appDataDir());
            if (!unguarded->active())
                QSKIP("The data folder cannot be made read-only here.");
        }
        ModalScript answerer;
        answerer.answerEvery();
        // The click runs quietly, so the failure's log output does not reach the warning check in
        // cleanup.
        silently([&] {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        });
        if (closed)
            QVERIFY(silently([] { return IQDatabaseMgr::instance()->open(); }));
        else if (refusing)
            QVERIFY(QSqlQuery().exec(QStringLiteral("DROP TRIGGER refuse_rating")));
        unguarded.reset();
        QCOMPARE(answerer.texts(), QStringList{closed     ? QStringLiteral("picture-5.png could not be added to Favorites.")
                                               : refusing ? QStringLiteral("picture-5.png could not be removed from "
                                                                           "Favorites.")
                                                          : ScopedUnguardedRun::refusal(appDataDir())});
        // Tip, toast count and stored rating all stay as before the refused click.
        QCOMPARE(button->toolTip(), QStringLiteral("Remove From Favorites"));
        QCOMPARE(toastTexts(frame()).size(), toasts);
        QCOMPARE(IQDatabaseMgr::instance()->fileRatingOf(m_pictures.at(5)), 1);
    }
}

void TestFullViewFrame::unreadableItems_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("still image, tampered vault file") << "tamper still";
    QTest::newRow("still image, bytes that are no picture") << "garbage still";
    QTest::newRow("animation, tampered vault file") << "tamper animation";
    QTest::newRow("animation, bytes without frames") << "garbage animation";
}

void TestFullViewFrame::unreadableItems()
{
    QFETCH(QString, damage);
    // The row names end in "still" or "animation", which picks the kind of item to import.
    const bool animation = damage.endsWith(QLatin1String("animation"));
    const QImage picture = ImageFixtures::quadrants(QSize(90, 60));
    std::shared_ptr<IQEncryptedFile> file =
        animation ? importFile(QStringLiteral("broken.gif"),
                               ImageFixtures::animatedGif(ImageFixtures::solidFrames(3, QSize(20, 20)), {5, 5, 5}))
                  : importFile(QStringLiteral("broken.png"), ImageFixtures::encode(picture, "png"));
    QVERIFY(file);
    if (damage.startsWith(QLatin1String("tamper"))) {
        // A flipped byte in the encrypted file makes its decryption fail.
        QVERIFY(WorkerFixtures::flipByte(file->filePath, -20));
    } else {
        // A vault file that decrypts well but holds no picture.
        const QString junk = m_sources.filePath(QStringLiteral("junk.bin"));
        // 4000 random bytes are encrypted as a proper vault file that replaces the item's own, so
        // decryption succeeds but no image format matches.
        QVERIFY(writeFile(junk, randomBytes(4000, 7)));
        QVERIFY(QFile::remove(file->filePath));
        const int code = silently([&] { return writeVaultFile(junk, file->filePath); });
        QCOMPARE(code, 0);
    }

    // Shown after a good picture: that picture must not stay on screen.
    openItems({m_pictures.at(0), file}, 0);
    QVERIFY(view()->isDisplaying());
    QTest::keyClick(strip(), Qt::Key_Right);
    QCOMPARE(strip()->currentRow(), 1);
    QCOMPARE(toastTexts(frame()), QStringList{kUnreadable});
    // Bytes that decrypt but are no picture are named in the log.
    if (damage.startsWith(QLatin1String("garbage")))
        QVERIFY(warnings->take(QStringLiteral("\"%1\" cannot be read: its content is of no format").arg(file->name())));
    QCOMPARE(toastDuration(frame(), kUnreadable), 600);
    // The view stops displaying, the panel image is null and rotation is disabled, yet the title
    // still names the broken item.
    QVERIFY(!view()->isDisplaying());
    QVERIFY(panel()->image().isNull());
    QVERIFY(!child<QToolButton>("rotateLeftButn")->isEnabled());
    QVERIFY(!child<QToolButton>("rotateRightButn")->isEnabled());
    QCOMPARE(title(), file->name());
    QVERIFY(forget(file));
}

void TestFullViewFrame::escapeGoesBackWithAnEmptyStrip()
{
    openItems(m_pictures, 5);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // With the strip holding the focus, as after a click on it.
    strip()->setFocus();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    // A button's shortcut clicks it a moment later.
    QTRY_COMPARE(window->page(), MainWindow::LibraryPage);
    QVERIFY(!frame()->isVisible());
    QVERIFY(window->existingLibraryFrame()->isVisible());
    // Going back empties the strip and clears the image.
    QCOMPARE(strip()->count(), 0);
    QVERIFY(!panel()->isVisible());
    QVERIFY(panel()->image().isNull());
    // With no item shown, the title returns to the application's own title.
    QCOMPARE(title(), QStringLiteral("Tarvelo Callowmere"));

    // The next opening starts from an empty strip.
    openItems(m_pictures.mid(7, 3), 1);
    QCOMPARE(strip()->count(), 3);
    QCOMPARE(title(), m_pictures.at(8)->name());
    QCOMPARE(view()->sourceSize(), m_sizes.at(8));
}

void TestFullViewFrame::exportWritesTheSourceBytes()
{
    QTemporaryDir target;
    openItems(m_pictures.mid(0, 4), 3);
    QString shownIn;
    ModalScript script;
    // A null class name matches any dialog; the only one expected is the folder dialog, which is
    // pointed at the target and accepted.
    script.on(nullptr, [&](QWidget* dialog) {
        auto* folders = qobject_cast<QFileDialog*>(dialog);
        QVERIFY(folders);
        shownIn = folders->directory().absolutePath();
        folders->setDirectory(target.path());
        static_cast<QDialog*>(folders)->accept();
    });
    QTest::mouseClick(child<QToolButton>("exportButn"), Qt::LeftButton);
    const QString written = target.filePath(QStringLiteral("picture-3.png"));
    QVERIFY(QFile::exists(written));
    // The exported file matches the original PNG byte for byte, not a re-encoded copy.
    QCOMPARE(readFile(written), readFile(m_sources.filePath(QStringLiteral("picture-3.png"))));
    QCOMPARE(WorkerFixtures::folderEntries(target.path()), QStringList{"picture-3.png"});
    QVERIFY(toastTexts(frame()).contains(QStringLiteral("picture-3.png have been exported.")));
    // The chosen folder is remembered, and the second export opens there.
    QCOMPARE(IQSettings::instance()->lastSaveDir(), target.path());
    QVERIFY(!QApplication::activeModalWidget());

    // The next export starts where the last one went.
    script.on(nullptr, [&](QWidget* dialog) {
        shownIn = qobject_cast<QFileDialog*>(dialog)->directory().absolutePath();
        // Rejecting the folder dialog must write nothing, so the target still holds one file.
        static_cast<QDialog*>(dialog)->reject();
    });
    QTest::mouseClick(child<QToolButton>("exportButn"), Qt::LeftButton);
    QCOMPARE(shownIn, target.path());
    QCOMPARE(WorkerFixtures::folderEntries(target.path()).size(), 1);
}

void TestFullViewFrame::exportAtHighLevel_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("folderAsked");
    QTest::addColumn<QString>("warning");
    // Right password: the folder dialog follows; wrong password: a warning and no folder;
    // cancelled: no further dialog at all.
    QTest::newRow("right password") << QStringLiteral("  %1 ").arg(kPassword) << false << true << QString();
    QTest::newRow("wrong password") << "wrong one" << false << false << "The password is incorrect.";
    QTest::newRow("cancelled") << kPassword << true << false << QString();
}

void TestFullViewFrame::exportAtHighLevel()
{
    QFETCH(QString, answer);
    QFETCH(bool, cancel);
    QFETCH(bool, folderAsked);
    QFETCH(QString, warning);
    // Level 1 puts the password prompt before the folder dialog.
    QVERIFY(IQSecurityManager::instance()->saveSecuritySettings(1, 1));
    openItems(m_pictures.mid(0, 2), 0);

    QString prompt;
    ModalScript script;
    // Whatever comes after the prompt is recorded and answered: the warning
    // with Ok, the folder dialog by cancelling.
    script
        .on(nullptr,
            [&](QWidget* dialog) {
                auto* input = qobject_cast<QInputDialog*>(dialog);
                QVERIFY(input);
                prompt = input->windowTitle() + QLatin1Char('|') + input->labelText();
                // The prompt must hide what is typed.
                QCOMPARE(input->textEchoMode(), QLineEdit::Password);
                input->setTextValue(answer);
                if (cancel)
                    input->reject();
                else
                    input->accept();
            })
        .answerEvery();
    QTest::mouseClick(child<QToolButton>("exportButn"), Qt::LeftButton);
    QCOMPARE(prompt, QStringLiteral("Password|Password"));
    // finished confirms the script handled its scripted dialog; texts then holds what answerEvery
    // recorded after it.
    QVERIFY(script.finished());
    QStringList expected;
    // The folder dialog is recorded under its title "Find Directory".
    if (folderAsked)
        expected << QStringLiteral("Find Directory");
    if (!warning.isEmpty())
        expected << warning;
    QCOMPARE(script.texts(), expected);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestFullViewFrame::failedExportIsReported()
{
    std::shared_ptr<IQEncryptedFile> file = importFile(
        QStringLiteral("cannot-export.png"), ImageFixtures::encode(ImageFixtures::quadrants(QSize(50, 50)), "png"));
    QVERIFY(file);
    openItems({file}, 0);
    // The byte is flipped after opening, so the shown picture is fine and only the export's read
    // of the vault file fails.
    QVERIFY(WorkerFixtures::flipByte(file->filePath, -20));
    QTemporaryDir target;
    ModalScript script;
    // What follows the folder dialog is answered: the warning with its Ok.
    script
        .on(nullptr,
            [&](QWidget* dialog) {
                auto* folders = qobject_cast<QFileDialog*>(dialog);
                QVERIFY(folders);
                folders->setDirectory(target.path());
                static_cast<QDialog*>(folders)->accept();
            })
        .answerEvery();
    QTest::mouseClick(child<QToolButton>("exportButn"), Qt::LeftButton);
    QVERIFY(script.finished());
    // The message list is printed on failure, to show what appeared instead.
    QVERIFY2(script.texts().contains(QStringLiteral("cannot-export.png could not be exported.")),
             qPrintable(script.texts().join('|')));
    QVERIFY(!QApplication::activeModalWidget());
    // A failed export writes nothing and shows no success toast.
    QVERIFY(WorkerFixtures::folderEntries(target.path()).isEmpty());
    QVERIFY(!toastTexts(frame()).contains(QStringLiteral("cannot-export.png have been exported.")));
    QVERIFY(forget(file));
}

void TestFullViewFrame::lockClosesTheFramesDialogs_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("folder dialog") << 0;
    QTest::newRow("password prompt") << 1;
}

void TestFullViewFrame::lockClosesTheFramesDialogs()
{
    QFETCH(int, level);
    QVERIFY(IQSecurityManager::instance()->saveSecuritySettings(level, 1));
    // The last save folder is recorded, so the test can prove a dialog closed by the lock changed
    // nothing.
    const QString saveDirBefore = IQSettings::instance()->lastSaveDir();
    openItems(m_pictures.mid(0, 2), 1);
    QString opened;
    ModalScript script;
    // Anything the export opened after the lock would be recorded.
    script
        .on(nullptr,
            [&](QWidget* dialog) {
                // Records which dialog opened, fills it in without confirming, and minimises the
                // window, which locks it.
                opened = dialog->metaObject()->className();
                if (auto* folders = qobject_cast<QFileDialog*>(dialog))
                    folders->setDirectory(m_sources.path()); // chosen but not confirmed
                else
                    qobject_cast<QInputDialog*>(dialog)->setTextValue(kPassword); // typed but not confirmed
                // Minimising locks (the lock option is on).
                window->showMinimized();
            })
        .answerEvery();
    QTest::mouseClick(child<QToolButton>("exportButn"), Qt::LeftButton);
    QCOMPARE(opened, level == 0 ? QStringLiteral("QFileDialog") : QStringLiteral("QInputDialog"));
    // The lock returns to the login page and leaves no modal dialog open.
    QCOMPARE(window->page(), MainWindow::LoginPage);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(script.finished());
    // No further dialog opened after the lock, and the save folder is unchanged.
    QCOMPARE(script.texts(), QStringList());
    QCOMPARE(IQSettings::instance()->lastSaveDir(), saveDirBefore);
    // No copy named picture-1_1.png appears in the folder that was chosen but not confirmed.
    QVERIFY(!QFile::exists(m_sources.filePath(QStringLiteral("picture-1_1.png"))));
    // The frame kept its state for the unlock.
    QCOMPARE(strip()->count(), 2);
    QCOMPARE(strip()->currentRow(), 1);
}

void TestFullViewFrame::zoomActionsFollowTheView()
{
    // The actions live on the stack and are handed to the page; they are only checked for being
    // enabled.
    QAction actualSize, fitWindow, zoomIn, zoomOut;
    auto shown = std::make_unique<PageHost>();
    IQFullViewFrame* page = shown->page;
    page->setViewActions(&actualSize, &fitWindow, &zoomIn, &zoomOut);
    auto states = [&] {
        // The order is fit window, actual size, zoom in, zoom out, and every expected list below
        // uses it.
        return QList<bool>{fitWindow.isEnabled(), actualSize.isEnabled(), zoomIn.isEnabled(), zoomOut.isEnabled()};
    };
    // With no picture shown, every action is disabled.
    QCOMPARE(states(), (QList<bool>{false, false, false, false}));

    const std::shared_ptr<IQEncryptedFile> large = importFile(
        QStringLiteral("large.png"), ImageFixtures::encode(ImageFixtures::quadrants(QSize(3000, 2000)), "png"));
    QVERIFY(large);
    // Opened directly on the page without the library; the host's title then follows the shown
    // item.
    page->browseItems({large}, 0);
    auto* rows = page->findChild<IQFileListWidget*>("fileListWidget");
    QTRY_COMPARE(rows->currentRow(), 0);
    QCOMPARE(shown->host.windowTitle(), QStringLiteral("large.png"));
    // Fitted into the window: no fit and no zooming out.
    QCOMPARE(states(), (QList<bool>{false, true, true, false}));
    // At actual size, actual size is disabled and the other three are enabled.
    page->fitOriginal();
    QTRY_COMPARE(states(), (QList<bool>{true, false, true, true}));
    auto* view = page->findChild<ImageViewerWidget*>("imageWidget");
    // A zoom is judged once the view has settled its fit mode.
    view->slotZoom(view->maxScale());
    QTRY_COMPARE(states(), (QList<bool>{true, true, false, true}));
    page->zoomOut();
    QTRY_COMPARE(states(), (QList<bool>{true, true, true, true}));
    page->fitWindow();
    QTRY_COMPARE(states(), (QList<bool>{false, true, true, false}));

    // Back disables all four again.
    QTest::mouseClick(page->findChild<QToolButton*>("backButn"), Qt::LeftButton);
    QCOMPARE(states(), (QList<bool>{false, false, false, false}));
    // The page is destroyed before its item is removed from the catalogue.
    shown.reset();
    QVERIFY(forget(large));
}

void TestFullViewFrame::backDeletesOnlyOwnDecryptedCopies_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("deleted");
    // Only a video copy inside the folder returned by decryptedCopiesFolder, at any depth, is
    // deleted; a copy outside it, one reached with "..", and one of a still image are left alone.
    QTest::newRow("video copy in the application's folder") << "inside" << int(Video) << true;
    QTest::newRow("video copy in a sub-folder of it") << "nested" << int(Video) << true;
    QTest::newRow("video path outside") << "outside" << int(Video) << false;
    QTest::newRow("video path leaving the folder with ..") << "dotdot" << int(Video) << false;
    QTest::newRow("still image with a copy inside") << "inside" << int(StaticImage) << false;
}

void TestFullViewFrame::backDeletesOnlyOwnDecryptedCopies()
{
    QFETCH(QString, where);
    QFETCH(int, kind);
    QFETCH(bool, deleted);
    const QString own = IQFullViewFrame::decryptedCopiesFolder();
    // All paths stay inside the test's isolated root, so nothing outside the run is touched.
    QVERIFY(own.startsWith(isolatedRoot()));
    const QString outside = isolatedRoot() + QStringLiteral("/elsewhere");
    // besideOwn is a sibling of the copies folder, reached from it through "..".
    const QString besideOwn = QDir::cleanPath(own + QStringLiteral("/../beside"));
    QVERIFY(QDir().mkpath(own + QStringLiteral("/sub")) && QDir().mkpath(outside) && QDir().mkpath(besideOwn));
    QString path;
    if (where == "inside")
        path = own + QStringLiteral("/clip.mp4");
    else if (where == "nested")
        path = own + QStringLiteral("/sub/clip.mp4");
    else if (where == "outside")
        path = outside + QStringLiteral("/clip.mp4");
    else
        path = own + QStringLiteral("/../beside/clip.mp4");
    QVERIFY(writeFile(path, "decrypted"));

    // The item is made by hand and is not in the catalogue; its filePath names a missing file, so
    // only decryptedPath matters.
    auto item = std::make_shared<IQEncryptedFile>();
    item->fileDisplayName = QStringLiteral("clip.mp4");
    item->fileType = kind;
    item->decryptedPath = path;
    item->filePath = own + QStringLiteral("/missing.TFO");
    openItems({m_pictures.at(0), item}, 0);
    QCOMPARE(view()->sourceSize(), m_sizes.at(0));
    // A video row has no reader here, so the strip moves on while the previous picture and toasts
    // stay as they were.
    if (kind == Video) {
        // No reader for this kind: no result, no tip, the picture stays.
        QTest::keyClick(strip(), Qt::Key_Right);
        QCOMPARE(strip()->currentRow(), 1);
        QVERIFY(toastTexts(frame()).isEmpty());
        QCOMPARE(view()->sourceSize(), m_sizes.at(0));
    }

    QTest::mouseClick(child<QToolButton>("backButn"), Qt::LeftButton);
    QCOMPARE(window->page(), MainWindow::LibraryPage);
    // The file is gone and decryptedPath is cleared exactly when deletion was expected.
    QCOMPARE(QFile::exists(path), !deleted);
    QCOMPARE(item->decryptedPath.isEmpty(), deleted);
    // Whatever copy was kept is removed, so the second half of the test starts without it.
    QFile::remove(path);

    // Closing the window deletes them too.
    const QString second = own + QStringLiteral("/second.mp4");
    QVERIFY(writeFile(second, "decrypted"));
    // The same item is reused as a video with a fresh copy inside the folder.
    item->decryptedPath = second;
    item->fileType = Video;
    openItems({item}, 0);
    // Destroying the window must delete the copy without going Back first.
    window.reset();
    QVERIFY(!QFile::exists(second));
}

TARVELO_TEST_MAIN(TestFullViewFrame)
#include "tst_fullviewframe.moc"
