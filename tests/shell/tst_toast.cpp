#include "TestSupport.h"

#include "QToast.h"
#include "QWaitingDialog.h"
#include "SpinnerIndicator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QtMath>

#include <functional>
#include <utility>

using namespace TestSupport;

namespace {

// A shown parent of a known size with a flat black background.
class Backdrop : public QWidget
{
public:
    Backdrop()
    {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::black);
        setPalette(p);
        resize(400, 300);
        show();
    }
};

// What a toast went through, by a clock of the test: each change of its
// opacity, and when it was first hidden. Recorded as it happens and read
// afterwards, so that a poll slowed by a busy machine cannot miss a short
// stretch (a 300 ms tip is at full opacity for about 100 ms).
class ToastRecord : public QObject
{
public:
    struct Step {
        qint64 at;
        double opacity;
        bool visible;
    };

    ToastRecord(QWidget* toast, const QElapsedTimer& clock)
        : m_toast(toast)
        , m_clock(clock)
    {
        toast->installEventFilter(this);
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(toast->graphicsEffect()))
            connect(effect, &QGraphicsOpacityEffect::opacityChanged, this, [this](qreal opacity) {
                steps.append({m_clock.elapsed(), opacity, m_toast && m_toast->isVisible()});
                if (opacity == 1.0 && m_firstFull)
                    std::exchange(m_firstFull, nullptr)();
            });
    }

    // Called once, the first time the toast reaches full opacity.
    void onFirstFull(std::function<void()> call) { m_firstFull = std::move(call); }

    // The first step at or after `from` that matches, or -1.
    qsizetype find(qsizetype from, const std::function<bool(const Step&)>& matches) const
    {
        for (qsizetype i = qMax<qsizetype>(0, from); i < steps.size(); ++i)
            if (matches(steps.at(i)))
                return i;
        return -1;
    }

    QList<Step> steps;
    qint64 hiddenAt = -1;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && hiddenAt < 0)
            hiddenAt = m_clock.elapsed();
        return false;
    }

private:
    QPointer<QWidget> m_toast;
    const QElapsedTimer& m_clock;
    std::function<void()> m_firstFull;
};

QLabel* newLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setMinimumSize(60, 20);
    return label;
}

// Warnings of our own code, less the offscreen platform's notes on what it
// cannot do for windows.
QStringList realWarnings(const WarningRecorder& recorder)
{
    QStringList list = recorder.messages();
    list.removeIf([](const QString& m) { return m.startsWith(QLatin1String("This plugin does not support")); });
    return list;
}

bool isRed(const QColor& c)
{
    return c.red() > 200 && c.green() < 70 && c.blue() < 70;
}

// Receives the worker's result on the GUI thread.
class ResultSink : public QObject
{
    Q_OBJECT
public:
    QWidget* dialog = nullptr;
    bool received = false;
    bool dialogShownOnReceipt = false;
public slots:
    void take()
    {
        received = true;
        dialogShownOnReceipt = dialog && dialog->isVisible();
    }
};

} // namespace

class TestToast : public QObject
{
    Q_OBJECT

private slots:
    void tipShowsCentredFadesAndDeletesItself_data();
    void tipShowsCentredFadesAndDeletesItself();
    void toastWithoutDurationStays_data();
    void toastWithoutDurationStays();
    void relativePosition_data();
    void relativePosition();
    void toastWithoutParentUsesTheScreen();
    void contentWidgetIsReplacedAndFreed();
    void toastWithoutFadeHidesAtOnce();

    void spinnerCapsuleWidth_data();
    void spinnerCapsuleWidth();
    void spinnerPaintsNothingWhileStopped();
    void spinnerTurnsAndKeepsItsAngle();
    void spinnerDelay();

    void waitingDialogForm();
    void waitingDialogRunsUntilTheThreadFinishes_data();
    void waitingDialogRunsUntilTheThreadFinishes();
    void waitingDialogPaintsARoundedPanel();
};

void TestToast::tipShowsCentredFadesAndDeletesItself_data()
{
    QTest::addColumn<int>("duration");
    QTest::addColumn<QString>("text");
    QTest::newRow("600 ms") << 600 << QStringLiteral("3 file(s) have been exported.");
    QTest::newRow("300 ms, two lines") << 300 << QStringLiteral("Holiday.jpg have been added\nto Favorites.");
}

void TestToast::tipShowsCentredFadesAndDeletesItself()
{
    QFETCH(int, duration);
    QFETCH(QString, text);
    WarningRecorder warnings;
    Backdrop parent;
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    QElapsedTimer clock;
    clock.start();
    QToast::showTip(text, duration, 0.5, 0.5, &parent);
    QPointer<QToast> toast = parent.findChild<QToast*>();
    QVERIFY(toast);
    QVERIFY(toast->isVisible());
    QVERIFY(!toast->isWindow());
    QVERIFY(toast->testAttribute(Qt::WA_TranslucentBackground));
    ToastRecord record(toast, clock);
    QImage shot;
    record.onFirstFull([&] { shot = parent.grab().toImage(); });

    // The whole text is shown, in a box sized from its measured extent.
    auto* label = qobject_cast<QLabel*>(toast->contentWidget());
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->font().pixelSize(), 13);
    QFont font;
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    const QRect bounds =
        metrics.boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), Qt::AlignCenter | Qt::TextWordWrap, text);
    QCOMPARE(toast->size(),
             QSize(bounds.width() + metrics.horizontalAdvance(QLatin1Char('A')) + 10, bounds.height() + 10));
    QVERIFY(label->contentsRect().width() >= bounds.width());
    QVERIFY(label->contentsRect().height() >= bounds.height());

    // Centred on the parent.
    QCOMPARE(toast->pos(), QPoint(int(400 * 0.5 - toast->width() * 0.5), int(300 * 0.5 - toast->height() * 0.5)));
    const QRect geometry = toast->geometry();

    // Gone by itself: a tip that never fades out fails here (it would take
    // some 1.8 s even at the longest duration).
    QTRY_VERIFY_WITH_TIMEOUT(toast.isNull(), 10000);
    QVERIFY(record.hiddenAt >= 0);

    // Fades in to full opacity, and the tip shows over the black parent.
    const qsizetype full = record.find(0, [](const ToastRecord::Step& s) { return s.opacity == 1.0; });
    QVERIFY(full >= 0);
    QVERIFY(!shot.isNull());
    const QColor middle = shot.pixelColor(geometry.center().x(), geometry.y() + 3);
    QVERIFY2(middle.red() > 20, qPrintable(middle.name()));

    // Starts fading once the duration is over, still shown, is hidden after
    // the second of fade-out and deleted right after (above).
    const qsizetype fading = record.find(full, [](const ToastRecord::Step& s) { return s.opacity < 1.0; });
    QVERIFY(fading >= 0);
    const ToastRecord::Step fadeStart = record.steps.at(fading);
    QVERIFY2(fadeStart.at >= duration, qPrintable(QString::number(fadeStart.at)));
    QVERIFY(fadeStart.visible);
    QVERIFY2(record.hiddenAt >= duration + 950, qPrintable(QString::number(record.hiddenAt)));
    QVERIFY2(realWarnings(warnings).isEmpty(), qPrintable(realWarnings(warnings).join('\n')));
}

void TestToast::toastWithoutDurationStays_data()
{
    QTest::addColumn<int>("duration");
    QTest::newRow("0") << 0;
    QTest::newRow("-1") << -1;
}

void TestToast::toastWithoutDurationStays()
{
    QFETCH(int, duration);
    WarningRecorder warnings;
    Backdrop parent;
    QToast stays(&parent);
    stays.setContentWidget(newLabel(QStringLiteral("stays")));
    stays.setDuration(duration);
    stays.setFadeOut(false);
    stays.StartShowAnimation();

    // A second toast that hides after 50 ms: by the time it has gone, any
    // timer the first had started would have fired too.
    QToast reference(&parent);
    reference.setContentWidget(newLabel(QStringLiteral("reference")));
    reference.setDuration(50);
    reference.setFadeOut(false);
    reference.StartShowAnimation();
    QTRY_VERIFY(!reference.isVisible());
    QCoreApplication::processEvents();
    QVERIFY(stays.isVisible());
    QVERIFY2(realWarnings(warnings).isEmpty(), qPrintable(realWarnings(warnings).join('\n')));
}

void TestToast::relativePosition_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("storedX");
    QTest::addColumn<double>("storedY");
    QTest::addColumn<QPoint>("expected");
    // The toast is 100 x 40 on a 400 x 300 parent and starts at (7, 9).
    QTest::newRow("negative x leaves it in place") << -0.2 << 0.5 << -1.0 << 0.5 << QPoint(7, 9);
    QTest::newRow("beyond 1 is the right edge") << 1.7 << 0.5 << 1.0 << 0.5 << QPoint(350, 130);
    QTest::newRow("quarter, three quarters") << 0.25 << 0.75 << 0.25 << 0.75 << QPoint(50, 205);
    QTest::newRow("both ends") << 0.0 << 1.0 << 0.0 << 1.0 << QPoint(-50, 280);
}

void TestToast::relativePosition()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, storedX);
    QFETCH(double, storedY);
    QFETCH(QPoint, expected);
    Backdrop parent;
    QToast toast(&parent);
    toast.setContentWidget(newLabel(QStringLiteral("tip")));
    toast.resize(100, 40);
    toast.move(7, 9);
    toast.setRelativePos(x, y);
    QCOMPARE(toast.relativeX(), storedX);
    QCOMPARE(toast.relativeY(), storedY);
    toast.show();
    QCOMPARE(toast.pos(), expected);
}

void TestToast::toastWithoutParentUsesTheScreen()
{
    QToast toast(nullptr);
    QVERIFY(toast.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(toast.windowType(), Qt::Tool);
    toast.setContentWidget(newLabel(QStringLiteral("tip")));
    toast.resize(100, 40);
    toast.setCentered();
    toast.show();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QCOMPARE(toast.pos(), QPoint(int(screen.width() * 0.5 - 50), int(screen.height() * 0.5 - 20)));
}

void TestToast::contentWidgetIsReplacedAndFreed()
{
    WarningRecorder warnings;
    auto* toast = new QToast(nullptr);
    QPointer<QLabel> first = newLabel(QStringLiteral("first"));
    QPointer<QLabel> second = newLabel(QStringLiteral("second"));
    toast->setContentWidget(first);
    QCOMPARE(first->parentWidget(), toast);
    toast->setContentWidget(nullptr);
    QCOMPARE(toast->contentWidget(), first.data());

    toast->setContentWidget(second);
    QCOMPARE(toast->contentWidget(), second.data());
    QCOMPARE(toast->layout()->count(), 1);
    QCOMPARE(toast->layout()->itemAt(0)->widget(), second.data());
    QCOMPARE(toast->layout()->contentsMargins(), QMargins());
    QTRY_VERIFY(first.isNull());

    delete toast;
    QVERIFY(second);
    QVERIFY(!second->parentWidget());
    QTRY_VERIFY(second.isNull());
    QVERIFY2(realWarnings(warnings).isEmpty(), qPrintable(realWarnings(warnings).join('\n')));
}

void TestToast::toastWithoutFadeHidesAtOnce()
{
    Backdrop parent;
    QPointer<QToast> toast = new QToast(&parent);
    toast->setContentWidget(newLabel(QStringLiteral("tip")));
    toast->setDuration(100);
    toast->setFadeOut(false);
    toast->setDeleteOnHide(true);
    // Opaque from the start: then any change of opacity while it is shown
    // is a fade-out, however late a busy machine runs the animations.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(toast->graphicsEffect());
    QVERIFY(effect);
    effect->setOpacity(1.0);
    QElapsedTimer clock;
    clock.start();
    const ToastRecord record(toast, clock);
    toast->StartShowAnimation();
    QTRY_VERIFY(toast.isNull());
    // Hidden at the end of the duration, without the second of fade-out.
    QVERIFY2(record.hiddenAt >= 100, qPrintable(QString::number(record.hiddenAt)));
    for (const ToastRecord::Step& step : record.steps)
        QVERIFY2(!step.visible || step.opacity == 1.0,
                 qPrintable(QStringLiteral("opacity %1 at %2 ms").arg(step.opacity).arg(step.at)));
}

void TestToast::spinnerCapsuleWidth_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("capsuleWidth");
    // side 40: R 19, L 12, W int(12 * 0.23); side 32: R 15, L 10, W int(10 * 0.35).
    QTest::newRow("40") << 40 << 2;
    QTest::newRow("32") << 32 << 3;
    QTest::newRow("80") << 80 << 5;
}

void TestToast::spinnerCapsuleWidth()
{
    QFETCH(int, side);
    QFETCH(int, capsuleWidth);
    SpinnerIndicator spinner;
    spinner.resize(side, side);
    spinner.setColor(Qt::red);
    spinner.setDisplayedWhenStopped(true);
    const QImage shot = spinner.grab().toImage();

    // The opaque first capsule stands upright above the centre: count its
    // pixels across its middle.
    const int centre = (side - 1) / 2;
    const int radius = int((side - 1) * 0.5);
    const int length = radius - int((side - 1) * 0.5 * 0.38);
    const int row = centre - radius + length / 2;
    int count = 0;
    for (int x = centre - 3; x <= centre + 3; ++x)
        if (isRed(shot.pixelColor(x, row)))
            ++count;
    QCOMPARE(count, capsuleWidth);
    // The capsule reaches the top of the circle and ends short of the centre.
    QVERIFY(isRed(shot.pixelColor(centre, centre - radius + 1)));
    QVERIFY(!isRed(shot.pixelColor(centre, centre - 1)));
}

void TestToast::spinnerPaintsNothingWhileStopped()
{
    SpinnerIndicator spinner;
    QCOMPARE(spinner.sizeHint(), QSize(20, 20));
    QCOMPARE(spinner.heightForWidth(33), 33);
    QCOMPARE(spinner.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(spinner.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(spinner.focusPolicy(), Qt::NoFocus);
    QCOMPARE(spinner.color(), QColor(Qt::black));
    QCOMPARE(spinner.animationDelay(), 40);

    spinner.resize(40, 40);
    spinner.setColor(Qt::red);
    const QImage shot = spinner.grab().toImage();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            QVERIFY(!isRed(shot.pixelColor(x, y)));
}

void TestToast::spinnerTurnsAndKeepsItsAngle()
{
    SpinnerIndicator spinner;
    spinner.resize(40, 40);
    spinner.setColor(Qt::red);
    spinner.show();
    spinner.startAnimation();
    QVERIFY(spinner.isAnimated());
    QCOMPARE(spinner.angle(), 0);
    QTRY_VERIFY(spinner.angle() >= 60);
    spinner.stopAnimation();
    QVERIFY(!spinner.isAnimated());
    const int angle = spinner.angle();
    QCOMPARE(angle % 30, 0);

    // Stopped and shown anyway: the opaque capsule stays where it stopped.
    spinner.setDisplayedWhenStopped(true);
    const QImage shot = spinner.grab().toImage();
    const double a = qDegreesToRadians(double(angle));
    const int r = 13;
    const QPoint opaque(qRound(19 + r * qSin(a)), qRound(19 - r * qCos(a)));
    const QColor atOpaque = shot.pixelColor(opaque);
    QVERIFY2(isRed(atOpaque), qPrintable(atOpaque.name()));
    if (angle % 360 != 0) {
        // Upright is now a fainter capsule, blended with the background.
        const QColor upright = shot.pixelColor(19, 19 - r);
        QVERIFY2(upright.green() >= atOpaque.green() + 15, qPrintable(upright.name() + " " + atOpaque.name()));
    }

    // Starting again begins from 0.
    spinner.startAnimation();
    QCOMPARE(spinner.angle(), 0);
    spinner.stopAnimation();
}

void TestToast::spinnerDelay()
{
    SpinnerIndicator spinner;
    spinner.setAnimationDelay(25);
    QCOMPARE(spinner.animationDelay(), 25);
    QVERIFY(!spinner.isAnimated());

    // A running timer is restarted with the new interval: with a delay of
    // ten seconds the spinner only turns because the change took effect.
    spinner.setAnimationDelay(10000);
    spinner.startAnimation();
    spinner.setAnimationDelay(10);
    QVERIFY(spinner.isAnimated());
    QTRY_VERIFY_WITH_TIMEOUT(spinner.angle() != 0, 2000);
    spinner.stopAnimation();
}

void TestToast::waitingDialogForm()
{
    QWidget parent;
    QWaitingDialog dialog(&parent);
    QCOMPARE(dialog.size(), QSize(104, 104));
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    QVERIFY(dialog.isModal());
    QVERIFY(dialog.windowTitle().isEmpty());
    QCOMPARE(dialog.windowType(), Qt::SubWindow);
    QVERIFY(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(dialog.testAttribute(Qt::WA_TranslucentBackground));

    auto* spinner = dialog.findChild<SpinnerIndicator*>(QStringLiteral("progressIndictor"));
    QVERIFY(spinner);
    QCOMPARE(spinner->minimumSize(), QSize(80, 80));
    QCOMPARE(spinner->maximumSize(), QSize(80, 80));
    QCOMPARE(spinner->color(), QColor(Qt::white));
    QVERIFY(spinner->isAnimated());
    QVERIFY(dialog.findChild<QWidget*>(QStringLiteral("verticalWidget")));

    // As a window of its own (the full view's flags) it is translucent.
    dialog.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    QVERIFY(dialog.isWindow());
    QVERIFY(qAbs(dialog.windowOpacity() - 0.7) < 0.01);
}

void TestToast::waitingDialogRunsUntilTheThreadFinishes_data()
{
    QTest::addColumn<bool>("finishBeforeExec");
    QTest::addColumn<bool>("asTheFullViewDoes");
    QTest::newRow("thread ends while the dialog runs") << false << false;
    QTest::newRow("thread ends before exec") << true << false;
    QTest::newRow("dialog window, frameless") << false << true;
}

void TestToast::waitingDialogRunsUntilTheThreadFinishes()
{
    QFETCH(bool, finishBeforeExec);
    QFETCH(bool, asTheFullViewDoes);
    WarningRecorder warnings;
    Backdrop parent;
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    QWaitingDialog dialog(&parent);
    ResultSink sink;
    sink.dialog = &dialog;
    QSemaphore go;
    QPointer<QThread> thread = QThread::create([&go, &sink] {
        go.acquire();
        // The result is posted before finished, so it arrives inside the
        // dialog's loop.
        QMetaObject::invokeMethod(&sink, "take", Qt::QueuedConnection);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(thread, &QThread::finished, &dialog, &QWidget::close);
    thread->start(QThread::InheritPriority);
    if (asTheFullViewDoes)
        dialog.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    bool runningSeen = false;
    if (finishBeforeExec) {
        // Without processing events: finished stays queued until exec runs.
        go.release();
        QVERIFY(thread->wait(5000));
    } else {
        QTimer::singleShot(0, &dialog, [&] {
            auto* spinner = dialog.findChild<SpinnerIndicator*>();
            runningSeen = dialog.isVisible() && spinner && spinner->isAnimated() && thread && thread->isRunning();
            if (asTheFullViewDoes)
                runningSeen = runningSeen && dialog.isWindow() && QApplication::activeModalWidget() == &dialog;
            go.release();
        });
    }

    const int result = dialog.exec();
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    QVERIFY(sink.received);
    QVERIFY(sink.dialogShownOnReceipt);
    if (!finishBeforeExec)
        QVERIFY(runningSeen);
    QTRY_VERIFY(thread.isNull());
    QVERIFY2(realWarnings(warnings).isEmpty(), qPrintable(realWarnings(warnings).join('\n')));
}

void TestToast::waitingDialogPaintsARoundedPanel()
{
    QWaitingDialog dialog(nullptr);
    const QImage shot = dialog.grab().toImage();
    QCOMPARE(shot.size(), QSize(104, 104));
    // Rounded corners stay clear.
    QCOMPARE(shot.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(shot.pixelColor(103, 103).alpha(), 0);
    // The half-transparent dark panel beside the spinner.
    const QColor panel = shot.pixelColor(4, 52);
    QVERIFY2(qAbs(panel.alpha() - 128) <= 2, qPrintable(QString::number(panel.alpha())));
    const QColor straight = QColor::fromRgbF(panel.redF(), panel.greenF(), panel.blueF());
    QVERIFY2(qAbs(straight.red() - 34) <= 2 && qAbs(straight.blue() - 34) <= 2, qPrintable(straight.name()));
    // A white capsule of the running spinner.
    bool white = false;
    for (int y = 12; y < 92 && !white; ++y)
        for (int x = 12; x < 92 && !white; ++x) {
            const QColor c = shot.pixelColor(x, y);
            white = c.alpha() > 240 && c.red() > 240 && c.green() > 240 && c.blue() > 240;
        }
    QVERIFY(white);
}

TARVELO_TEST_MAIN(TestToast)
#include "tst_toast.moc"
