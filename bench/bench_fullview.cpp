// Opening a 12-megapixel JPEG in the full view, from the library's request
// (what a double click on a tile sends) to the picture on screen, against
// decoding the same plain file with QImageReader in the same run. Between
// them, the vault's own decrypt-and-decode without any widget.
// Also a progressive 4:4:4 JPEG of 10000 x 11000 through the vault's
// decode: its own decode (the allocation limit raised to let it) against the
// baseline copy of its coefficients that the default limit sends it by.
// Run: build/bench/bench_fullview [benchmark flags]; TARVELO_BENCH_PHOTO=<w>x<h>
// sets the photo's size (8000x6000 for a 48-megapixel one).
#include "BenchSupport.h"
#include "IQDatabaseMgr.h"
#include "IQFileListWidget.h"
#include "IQFullViewFrame.h"
#include "IQLibraryFrame.h"
#include "IQLoginFrame.h"
#include "IQPasswordManager.h"
#include "IQFileTypeInfo.h"
#include "ImageAllocationLimit.h"
#include "LargeImages.h"
#include "VaultStream.h"
#include "ImageViewerWidget.h"
#include "MainWindow.h"
#include "UserName.h"
#include "VaultFolders.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

// 12 megapixels unless the environment says otherwise.
QSize photoSize()
{
    const QList<QByteArray> sides = qgetenv("TARVELO_BENCH_PHOTO").split('x');
    const QSize asked = sides.size() == 2 ? QSize(sides.at(0).toInt(), sides.at(1).toInt()) : QSize();
    return asked.isValid() && !asked.isEmpty() ? asked : QSize(4000, 3000);
}
const QSize kPhotoSize = photoSize();
const QString kPassword = QStringLiteral("bench password");

// Something like a photo for the encoder: smooth areas and fine detail.
QImage makePhoto()
{
    QImage image(kPhotoSize, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, kPhotoSize.width(), kPhotoSize.height());
    gradient.setColorAt(0, QColor(250, 150, 60));
    gradient.setColorAt(0.5, QColor(40, 110, 220));
    gradient.setColorAt(1, QColor(60, 190, 90));
    painter.fillRect(image.rect(), gradient);
    QRandomGenerator random(12);
    for (int i = 0; i < 20000; ++i) {
        painter.setPen(QColor::fromRgb(random.generate()));
        const int x = random.bounded(kPhotoSize.width());
        const int y = random.bounded(kPhotoSize.height());
        painter.drawLine(x, y, x + random.bounded(-60, 60), y + random.bounded(-60, 60));
    }
    painter.end();
    return image;
}

// The photo as a plain file and in the vault, and a logged-in main window.
struct Fixture {
    Fixture()
    {
        // The program's own limit, whichever benchmark runs first.
        QImageReader::setAllocationLimit(kDefaultImageAllocationLimitMB);
        plainPath = sources.filePath(QStringLiteral("photo.jpg"));
        makePhoto().save(plainPath, "jpg", 92);
        IQPasswordManager::instance()->setupPassword(currentUserName(), kPassword);
        {
            BenchSupport::QuietStdout quiet;
            IQDatabaseMgr::instance();
            file = createEncryptedFile(plainPath, ThumbnailOptions());
            IQDatabaseMgr::instance()->insertFiles({file});
        }

        // Made once the credentials exist, so it opens on the login frame.
        window = std::make_unique<MainWindow>();
        window->show();
        (void)QTest::qWaitForWindowExposed(window.get());
        auto* edit = window->existingLoginFrame()->findChild<QLineEdit*>("passwordEdit");
        QTest::keyClicks(edit, kPassword);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Made on first use; destroyed by release() while the application
    // object still exists (a window that outlives it crashes on exit).
    static Fixture& instance()
    {
        if (!held())
            held() = std::make_unique<Fixture>();
        return *held();
    }
    static void release() { held().reset(); }

    static std::unique_ptr<Fixture>& held()
    {
        static std::unique_ptr<Fixture> fixture;
        return fixture;
    }

    QTemporaryDir sources;
    QString plainPath;
    std::shared_ptr<IQEncryptedFile> file;
    std::unique_ptr<MainWindow> window;
};

double plainDecodeMs(const QString& path)
{
    QElapsedTimer clock;
    clock.start();
    QImageReader reader(path);
    const QImage image = reader.read();
    const double ms = clock.nsecsElapsed() / 1e6;
    return image.size() == kPhotoSize ? ms : -1;
}

double vaultDecodeMs(const IQEncryptedFile& file)
{
    QElapsedTimer clock;
    clock.start();
    const QImage image = file.decodeFullImage();
    const double ms = clock.nsecsElapsed() / 1e6;
    return image.size() == kPhotoSize ? ms : -1;
}

// From the library's request to the picture in the view; then Back,
// outside the timing.
double openMs(MainWindow& window, const std::shared_ptr<IQEncryptedFile>& file)
{
    IQLibraryFrame* library = window.existingLibraryFrame();
    QElapsedTimer clock;
    clock.start();
    emit library->browserItems(library, {file}, 0);
    ImageViewerWidget* view = window.existingFullViewFrame()->findChild<ImageViewerWidget*>("imageWidget");
    while (!(view->isDisplaying() && view->sourceSize() == kPhotoSize) && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double ms = clock.nsecsElapsed() / 1e6;
    const bool shown = view->isDisplaying();
    window.existingFullViewFrame()->findChild<QToolButton*>("backButn")->click();
    QCoreApplication::processEvents();
    return shown ? ms : -1;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// The three measured in turn within each iteration, so that a busy machine
// weighs on all of them alike; the iteration's time is the opening.
void BM_OpenAgainstPlainDecode(benchmark::State& state)
{
    Fixture& f = Fixture::instance();
    QList<double> plain, vault, open;
    BenchSupport::QuietStdout quiet;
    for (auto _ : state) {
        plain << plainDecodeMs(f.plainPath);
        vault << vaultDecodeMs(*f.file);
        open << openMs(*f.window, f.file);
        if (plain.last() < 0 || vault.last() < 0 || open.last() < 0) {
            state.SkipWithError("the photo did not decode or show");
            break;
        }
        state.SetIterationTime(open.last() / 1e3);
    }
    state.counters["plain_ms"] = median(plain);
    state.counters["vault_ms"] = median(vault);
    state.counters["open_ms"] = median(open);
    state.counters["open/plain"] = median(open) / median(plain);
}

// A large progressive photo in the vault, made once.
struct LargeProgressive {
    LargeProgressive()
    {
        const QString plain = dir.filePath(QStringLiteral("large.jpg"));
        file.filePath = dir.filePath(QStringLiteral("large.TFO"));
        made = LargeImages::writeJpeg(plain, size, true, 3, true, true) && writeVaultFile(plain, file.filePath) == 0;
        file.fileFormat = IQFileTypeInfo(plain).format();
    }
    const QSize size{10000, 11000};
    QTemporaryDir dir;
    IQEncryptedFile file;
    bool made = false;
};

// Argument 0: its own decode, at a limit of 2048 MB; 1: the default limit's
// way, the coefficients written again as one baseline scan first.
void BM_LargeProgressiveFullView(benchmark::State& state)
{
    static LargeProgressive large;
    if (!large.made) {
        state.SkipWithError("the photo could not be made");
        return;
    }
    QImageReader::setAllocationLimit(state.range(0) == 0 ? 2048 : 1024);
    BenchSupport::QuietStdout quiet;
    for (auto _ : state) {
        const QImage image = large.file.decodeFullImage();
        if (image.size() != large.size) {
            state.SkipWithError("the photo did not decode");
            break;
        }
    }
    QImageReader::setAllocationLimit(1024);
}

} // namespace

BENCHMARK(BM_LargeProgressiveFullView)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenAgainstPlainDecode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(31);

int main(int argc, char** argv)
{
    // A vault, a catalogue and credentials of its own, never the real home.
    return BenchSupport::runGuiBenchmarks(
        argc, argv, [] { return Fixture::instance().window != nullptr; }, [] { Fixture::release(); });
}
