/*
 * A Qt Test suite for a set of shared widgets, validators and a picture-fitting routine. The
 * helpers in the anonymous namespace send synthetic mouse and wheel events synchronously with
 * sendEvent, so most checks need no running event loop. They also compare grabbed pixel colours
 * within a tolerance and build seeded, noisy images whose content repeats on every run. Each test
 * either drives a control with events and counts emissions with QSignalSpy, or renders it with
 * grab() and probes chosen pixels. Each slot ending in _data supplies the rows that the slot of
 * the same name reads with QFETCH.
 */
#include "TestSupport.h"

#include "CheckBoxWordWrap.h"
#include "ClickableLabel.h"
#include "FittedPicture.h"
#include "ListItemDelegate.h"
#include "PixmapButton.h"
#include "QContinuesSlider.h"
#include "QDoubleSlider.h"
#include "QHistogramWidget.h"
#include "RSDoubleValidator.h"
#include "RSIntValidator.h"
#include "TrianglePopupWidget.h"
#include "VideoSlider.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QRandomGenerator>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <limits>

using namespace TestSupport;

namespace {

// The whole int range is used as slider bounds, so a position-to-value mapping that overflowed int
// would show; the expected values below are worked out in qint64.
constexpr int intMin = std::numeric_limits<int>::min();
constexpr int intMax = std::numeric_limits<int>::max();

// A solid red square; at 48 pixels it is larger than the 32-pixel button, so the size it is drawn
// at can be measured from the edges of the red area.
QPixmap redSquare(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::red);
    return pixmap;
}

// Only the red, green and blue channels are compared, and alpha is ignored; the default tolerance
// of 3 absorbs rounding from blending and scaling, and the negative checks pass a wider tolerance
// so that "not near" means clearly different.
bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

// Text for QVERIFY2 failure messages, so that a failed pixel check reports the colour it actually
// found.
QString describe(const QColor& c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// The global position is derived with mapToGlobal from the local point; sendEvent delivers at
// once, so the widget need not be shown; the optional flag reports whether the widget accepted the
// event, which tells a consumed press from an ignored one.
void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons,
               bool* accepted = nullptr)
{
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
    if (accepted)
        *accepted = event.isAccepted();
}

// The pressed button is passed both as the cause and as the held set, as a real press reports it.
void press(QWidget* widget, const QPoint& at, Qt::MouseButton button = Qt::LeftButton, bool* accepted = nullptr)
{
    sendMouse(widget, QEvent::MouseButtonPress, at, button, button, accepted);
}

// After a release nothing is held, so the held set is NoButton.
void release(QWidget* widget, const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(widget, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

// A move has no causing button; passing Qt::NoButton as held simulates a plain hover move, which
// the sliders must ignore.
void dragTo(QWidget* widget, const QPoint& at, Qt::MouseButtons held = Qt::LeftButton)
{
    sendMouse(widget, QEvent::MouseMove, at, Qt::NoButton, held);
}

// Read from the Qt resource system; if the resource cannot be opened the result is empty, the
// default style applies, and the style sheet pixel checks fail.
QByteArray darkStyleSheet()
{
    QFile file(QStringLiteral(":/qss/darkstyle.css"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether the widget took the wheel turn; one it leaves goes on to its parent.
bool turnWheel(QWidget* widget)
{
    // The wheel turn lands in the middle of the widget; angleDelta (0, 120) is one notch away from
    // the user, with no pixel delta and no inversion.
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

// Collects the first argument of every recorded emission in order, so a whole sequence of
// emissions can be compared in one QCOMPARE.
QList<double> doubles(const QSignalSpy& spy)
{
    QList<double> list;
    for (const QList<QVariant>& args : spy)
        list << args.at(0).toDouble();
    return list;
}

// Gradient and grain, so that any change of the scaling filter shows.
QImage grainyPicture(const QSize& size, QImage::Format format, bool translucent = false)
{
    // Built in ARGB32 first and then converted, so every format starts from the same content; the
    // seed comes from the size (120 x 90 gives 120090), so equal sizes give equal noise on every
    // run, and the noise of 0 to 59 is added to each gradient modulo 256.
    QImage picture(size, QImage::Format_ARGB32);
    QRandomGenerator noise(size.width() * 1000 + size.height());
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int n = int(noise.bounded(60));
            const int alpha = translucent ? int(noise.bounded(256)) : 255;
            picture.setPixel(x, y, qRgba((x * 3 + n) % 256, (y * 5 + n) % 256, (x * y + n) % 256, alpha));
        }
    }
    // Palette images are converted with threshold dithering; both painting paths in the
    // fitted-picture test receive this converted image, so the comparison covers whatever it
    // contains.
    return format == QImage::Format_Indexed8 ? picture.convertToFormat(format, Qt::ThresholdDither)
                                             : picture.convertToFormat(format);
}

// A transparent tile of the given side with the picture painted into box.
QImage tile(int side, const std::function<void(QPainter&)>& paint)
{
    // Both painting paths draw onto the same transparent square with smooth scaling on, and the
    // result is converted to one format, so two tiles compare pixel by pixel and pixels outside
    // the box keep alpha 0.
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paint(painter);
    painter.end();
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

// QtTest runs each private slot as a test in declaration order, and a slot named with _data
// supplies the rows of the slot before that suffix.
class TestSharedControls : public QObject
{
    Q_OBJECT

private slots:
    void pixmapButtonIconRatio();
    void pixmapButtonRatioRule_data();
    void pixmapButtonRatioRule();
    void pixmapButtonStates_data();
    void pixmapButtonStates();
    void pixmapButtonReplacesItsIcon();
    void pixmapButtonMenuPressClearsHover();

    void videoSliderJumpsToTheClick_data();
    void videoSliderJumpsToTheClick();
    void videoSliderDragAndOtherButtons();
    void videoSliderWithoutSizeIgnoresClicks();
    void videoSliderSetValueSilently();
    void videoSliderStyleSheet();

    void doubleSliderJumps_data();
    void doubleSliderJumps();
    void doubleSliderDragFromTheHandle();
    void doubleSliderSignalsAndRange();
    void doubleSliderExtremeRange();
    void doubleSliderPassesTheWheelOn();
    void continuesSlider();

    void delegateCommitsWithoutWriting_data();
    void delegateCommitsWithoutWriting();
    void fittedPictureMatchesIconPainting_data();
    void fittedPictureMatchesIconPainting();

    void checkBoxWrapsItsText();
    void checkBoxTextClickToggles();
    void clickableLabel_data();
    void clickableLabel();

    void histogram();
    void trianglePopup();
    void intValidator_data();
    void intValidator();
    void doubleValidator_data();
    void doubleValidator();
};

// ---------------------------------------------------------------- PixmapButton

void TestSharedControls::pixmapButtonIconRatio()
{
    // Run again by CTest with QT_SCALE_FACTOR and the ratio to expect.
    const double expected = qEnvironmentVariable("TARVELO_EXPECT_ICON_RATIO", QStringLiteral("1")).toDouble();
    // A default button has a fixed 32 x 32 size, which all the pixel coordinates below rely on.
    PixmapButton button;
    QCOMPARE(button.size(), QSize(32, 32));
    QCOMPARE(button.fixedSize(), QSize(32, 32));
    button.setPixmap(redSquare(48));
    // setPixmap gives the pixmap the device pixel ratio chosen for the current screen, while its
    // 48-pixel size in physical pixels is kept.
    QCOMPARE(button.pixmap().devicePixelRatio(), expected);
    QCOMPARE(button.pixmap().size(), QSize(48, 48));
    // Shown at half its pixel size at ratio 1, at its logical size above.
    const double shown = expected < 1.001 ? 24 : 48 / expected;
    button.show();
    const QImage shot = button.grab().toImage();
    const double ratio = shot.devicePixelRatio();
    // Maps a point in logical coordinates to the grab's physical pixels using the grab's own
    // ratio, so the same probes work at any scale factor.
    auto at = [&](double x, double y) { return shot.pixelColor(int(x * ratio), int(y * ratio)); };
    QVERIFY(near(at(16, 16), Qt::red));
    // With shown = 24 (ratio 1 or 2), the red area spans x 4 to 27: x 5 and 27 must be red, and x
    // 2 and 30 must not be, even with tolerance 60; at ratio 3 shown is 16.
    QVERIFY(near(at(16 - shown / 2 + 1, 16), Qt::red));
    QVERIFY(near(at(16 + shown / 2 - 1, 16), Qt::red));
    QVERIFY(!near(at(16 - shown / 2 - 2, 16), Qt::red, 60));
    QVERIFY(!near(at(16 + shown / 2 + 2, 16), Qt::red, 60));
}

void TestSharedControls::pixmapButtonRatioRule_data()
{
    // Each row maps a screen device pixel ratio to the icon ratio PixmapButton::iconRatioFor must
    // return; the fractional ratios 1.25 and 1.5 both give 2.
    QTest::addColumn<double>("screen");
    QTest::addColumn<double>("icon");
    QTest::newRow("1") << 1.0 << 1.0;
    QTest::newRow("1.25") << 1.25 << 2.0;
    QTest::newRow("1.5") << 1.5 << 2.0;
    QTest::newRow("2") << 2.0 << 2.0;
    QTest::newRow("3") << 3.0 << 3.0;
}

void TestSharedControls::pixmapButtonRatioRule()
{
    QFETCH(double, screen);
    QFETCH(double, icon);
    QCOMPARE(PixmapButton::iconRatioFor(screen), icon);
}

void TestSharedControls::pixmapButtonStates_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("fade");
    QTest::addColumn<QString>("background"); // at (2, 2): "" = the untouched background
    QTest::addColumn<QString>("frame");      // at (1, 16): "" = nothing drawn there
    QTest::addColumn<QString>("icon");       // at (16, 16)
    QTest::addColumn<int>("iconLeft");       // first icon column on row 16

    // #595959 (89, 89, 89) is the colour a disabled icon is drawn in; dark grey is #808080 and
    // light grey #c0c0c0.
    const QString red = QStringLiteral("red"), grey = QStringLiteral("#595959");
    const QString dark = QColor(Qt::darkGray).name(), light = QColor(Qt::lightGray).name();
    const QString faded = QStringLiteral("faded");
    // iconLeft 4 comes from centring the 24-pixel icon in the 32-pixel button: (32 - 24) / 2 = 4.
    QTest::newRow("idle") << true << false << false << false << false << false << ""
                          << "" << red << 4;
    QTest::newRow("hovered") << true << false << false << true << false << false << dark << dark << red << 4;
    QTest::newRow("hovered checkable") << true << true << false << true << false << false << dark << dark << red << 4;
    // Pressing leaves the background alone and shifts the icon one pixel, so its first column
    // becomes 5.
    QTest::newRow("pressed") << true << false << false << false << true << false << ""
                             << "" << red << 5;
    // Checked without hover draws a light grey frame but keeps the background; any hover row that
    // is enabled draws dark grey for both.
    QTest::newRow("checked") << true << true << true << false << false << false << "" << light << red << 4;
    QTest::newRow("checked hovered") << true << true << true << true << false << false << dark << dark << red << 4;
    QTest::newRow("disabled") << false << false << false << false << false << false << ""
                              << "" << grey << 4;
    QTest::newRow("disabled hovered") << false << false << false << true << false << false << ""
                                      << "" << grey << 4;
    // Fading changes only the idle icon; the hovered and pressed rows show it at full red.
    QTest::newRow("faded idle") << true << false << false << false << false << true << ""
                                << "" << faded << 4;
    QTest::newRow("faded hovered") << true << false << false << true << false << true << dark << dark << red << 4;
    QTest::newRow("faded pressed") << true << false << false << false << true << true << ""
                                   << "" << red << 5;
}

void TestSharedControls::pixmapButtonStates()
{
    QFETCH(bool, enabled);
    QFETCH(bool, checkable);
    QFETCH(bool, checked);
    QFETCH(bool, hovered);
    QFETCH(bool, down);
    QFETCH(bool, fade);
    QFETCH(QString, background);
    QFETCH(QString, frame);
    QFETCH(QString, icon);
    QFETCH(int, iconLeft);

    // The window and button palette roles are set to 0x222222, so "untouched background" has a
    // known colour to compare against.
    QWidget window;
    window.resize(100, 60);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0x22, 0x22, 0x22));
    palette.setColor(QPalette::Button, QColor(0x22, 0x22, 0x22));
    window.setPalette(palette);
    auto* button = new PixmapButton(&window);
    button->move(10, 10);
    // The button takes no focus, which keeps any focus indication out of the grabbed picture.
    button->setFocusPolicy(Qt::NoFocus);
    button->setPixmap(redSquare(48));
    button->setCheckable(checkable);
    button->setChecked(checked);
    button->setEnabled(enabled);
    // fadeInactive must read back what setFadeInactive stored.
    button->setFadeInactive(fade);
    QCOMPARE(button->fadeInactive(), fade);
    window.show();
    // Hover is simulated by sending an enter event straight to the button, without moving the real
    // pointer.
    if (hovered) {
        QEnterEvent enter(QPointF(16, 16), QPointF(16, 16), button->mapToGlobal(QPointF(16, 16)));
        QCoreApplication::sendEvent(button, &enter);
    }
    // setDown draws the pressed look without a click, so a checkable button's checked state stays
    // as the row set it.
    button->setDown(down);

    const QImage shot = button->grab().toImage();
    // The probes are (2, 2) for the background, (1, 16) on the left frame and (16, 16) for the
    // icon centre.
    const QColor base(0x22, 0x22, 0x22);
    const QColor bg = shot.pixelColor(2, 2);
    const QColor edge = shot.pixelColor(1, 16);
    const QColor middle = shot.pixelColor(16, 16);

    // An empty column in the row means the pixel must show the base colour 0x222222 unchanged.
    QVERIFY2(near(bg, background.isEmpty() ? base : QColor(background)), qPrintable(describe(bg)));
    QVERIFY2(near(edge, frame.isEmpty() ? base : QColor(frame)), qPrintable(describe(edge)));
    // The faded icon is 40 % red over the 0x22 (34) background: red 0.4 * 255 + 0.6 * 34 = 122.4,
    // so 122, and green and blue 0.6 * 34 = 20.4, so 20, giving rgb(122, 20, 20).
    if (icon == QLatin1String("faded")) {
        // 40 % of the icon over the background.
        const QColor blend(int(0.4 * 255 + 0.6 * base.red()), int(0.6 * base.green()), int(0.6 * base.blue()));
        QVERIFY2(near(middle, blend, 4), qPrintable(describe(middle)));
    } else {
        QVERIFY2(near(middle, QColor(icon)), qPrintable(describe(middle)));
    }
    // The 48-pixel icon shows as 24 x 24, centred, one pixel lower right
    // while pressed.
    const QColor iconColour = middle;
    // The icon's own colour must fill columns iconLeft to iconLeft + 23 on row 16, and the columns
    // just outside must differ, which pins both its 24-pixel width and its position.
    QVERIFY(near(shot.pixelColor(iconLeft, 16), iconColour, 4));
    QVERIFY(!near(shot.pixelColor(iconLeft - 1, 16), iconColour, 4));
    QVERIFY(near(shot.pixelColor(iconLeft + 23, 16), iconColour, 4));
    QVERIFY(!near(shot.pixelColor(iconLeft + 24, 16), iconColour, 4));
}

void TestSharedControls::pixmapButtonReplacesItsIcon()
{
    PixmapButton button;
    // A new button has a null pixmap, and grabbing it must still give an image.
    QVERIFY(button.pixmap().isNull());
    // Nothing to draw yet: painting must cope.
    QVERIFY(!button.grab().isNull());

    QPixmap blue(40, 40);
    blue.fill(Qt::blue);
    button.setPixmap(redSquare(48));
    // Setting the pixmap property replaces the red icon set just before; the 40 x 40 size read
    // back shows which one is held.
    button.setProperty("pixmap", QVariant::fromValue(blue));
    QCOMPARE(button.pixmap().size(), QSize(40, 40));
    const QImage shot = button.grab().toImage();
    QVERIFY(near(shot.pixelColor(16, 16), Qt::blue));
    button.setEnabled(false);
    // A disabled button draws its icon in (89, 89, 89) whatever the icon's colour, blue here.
    QVERIFY(near(button.grab().toImage().pixelColor(16, 16), QColor(89, 89, 89)));

    // setFixedSize must pin the minimum and maximum sizes as well as what fixedSize reports.
    button.setFixedSize(QSize(20, 20));
    QCOMPARE(button.fixedSize(), QSize(20, 20));
    QCOMPARE(button.minimumSize(), QSize(20, 20));
    QCOMPARE(button.maximumSize(), QSize(20, 20));
}

void TestSharedControls::pixmapButtonMenuPressClearsHover()
{
    QWidget window;
    auto* button = new PixmapButton(&window);
    button->setPixmap(redSquare(48));
    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    button->setMenu(&menu);
    window.show();
    QEnterEvent enter(QPointF(16, 16), QPointF(16, 16), button->mapToGlobal(QPointF(16, 16)));
    QCoreApplication::sendEvent(button, &enter);
    // Before the menu opens, hover draws the dark grey background.
    QVERIFY(near(button->grab().toImage().pixelColor(2, 2), Qt::darkGray));

    // The menu runs its own loop: look at the button from inside it, while
    // the menu holds the pointer.
    bool menuShown = false;
    QColor whileOpen;
    // The click blocks in the menu's own event loop until the menu closes; a zero-delay timer
    // fires inside that loop, so it can look at the button while the menu is open and must close
    // the menu for the click to return.
    QTimer::singleShot(0, &menu, [&] {
        menuShown = menu.isVisible();
        whileOpen = button->grab().toImage().pixelColor(2, 2);
        menu.close();
    });
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(16, 16));
    QVERIFY(menuShown);
    // While the menu is open the hover background must be gone, by a margin wider than 10.
    QVERIFY2(!near(whileOpen, Qt::darkGray, 10), qPrintable(describe(whileOpen)));
}

// ----------------------------------------------------------------- VideoSlider

void TestSharedControls::videoSliderJumpsToTheClick_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("expected");

    // Horizontal sliders map x / width onto the range, for example 0 + 1000 * 50 / 200 = 250;
    // vertical ones count from the bottom, so y 25 of 100 gives 100 - 25 = 75.
    const int h = Qt::Horizontal, v = Qt::Vertical;
    QTest::newRow("quarter") << h << QSize(200, 20) << 0 << 1000 << QPoint(50, 10) << 250;
    QTest::newRow("left edge") << h << QSize(200, 20) << 0 << 1000 << QPoint(0, 10) << 0;
    // -500 + (-100 - -500) * 100 / 200 = -300.
    QTest::newRow("negative range") << h << QSize(200, 20) << -500 << -100 << QPoint(100, 10) << -300;
    // intMin + 4294967295 * 100 / 200 = intMin + 2147483647 = -1, after integer division of
    // 2147483647.5.
    QTest::newRow("whole int range, middle") << h << QSize(200, 20) << intMin << intMax << QPoint(100, 10) << -1;
    QTest::newRow("whole int range, near the end") << h << QSize(200, 20) << intMin << intMax << QPoint(199, 10)
                                                   << int(qint64(intMin) + (qint64(intMax) - intMin) * 199 / 200);
    QTest::newRow("up to int max") << h << QSize(200, 20) << 0 << intMax << QPoint(150, 10)
                                   << int(qint64(intMax) * 150 / 200);
    // The top of a vertical slider is its maximum, and y 100 at the bottom gives its minimum.
    QTest::newRow("vertical quarter from the top") << v << QSize(20, 100) << 0 << 100 << QPoint(10, 25) << 75;
    QTest::newRow("vertical top, whole int range")
        << v << QSize(20, 100) << intMin << intMax << QPoint(10, 0) << intMax;
    QTest::newRow("vertical bottom") << v << QSize(20, 100) << 0 << 100 << QPoint(10, 100) << 0;
}

void TestSharedControls::videoSliderJumpsToTheClick()
{
    QFETCH(int, orientation);
    QFETCH(QSize, size);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QPoint, at);
    QFETCH(int, expected);

    VideoSlider slider(Qt::Orientation(orientation), nullptr);
    slider.setRange(minimum, maximum);
    // Start away from the target, so that valueChanged shows the jump.
    slider.setValue(expected == maximum ? minimum : maximum);
    slider.resize(size);
    // sliderMovedX must report the new value once for the press, and valueChanged must fire once.
    QSignalSpy moved(&slider, &VideoSlider::sliderMovedX);
    QSignalSpy changed(&slider, &QSlider::valueChanged);
    bool accepted = false;
    // The press must be accepted; a press the slider ignores would go on to its parent instead.
    press(&slider, at, Qt::LeftButton, &accepted);
    QVERIFY(accepted);
    QCOMPARE(slider.value(), expected);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.at(0).at(0).toInt(), expected);
    QCOMPARE(changed.count(), 1);
    // The release must not move the value away from where the press put it.
    release(&slider, at);
    QCOMPARE(slider.value(), expected);
}

void TestSharedControls::videoSliderDragAndOtherButtons()
{
    VideoSlider slider(Qt::Horizontal, nullptr);
    slider.setRange(0, 1000);
    slider.resize(200, 20);
    QSignalSpy moved(&slider, &VideoSlider::sliderMovedX);

    // A press at x 20 of 200 gives 1000 * 20 / 200 = 100, and the drag to 150 gives 750.
    press(&slider, QPoint(20, 10));
    QCOMPARE(slider.value(), 100);
    dragTo(&slider, QPoint(150, 10));
    QCOMPARE(slider.value(), 750);
    // Beyond the ends the value stays at the bound.
    dragTo(&slider, QPoint(260, 10));
    QCOMPARE(slider.value(), 1000);
    dragTo(&slider, QPoint(-40, 10));
    QCOMPARE(slider.value(), 0);
    release(&slider, QPoint(-40, 10));
    // One sliderMovedX for the press and one for each of the three drags, including the two
    // clamped ones.
    QCOMPARE(moved.count(), 4);

    // Moving without the button held, and other buttons, change nothing.
    dragTo(&slider, QPoint(100, 10), Qt::NoButton);
    // Right and middle presses must neither move the value nor emit, nor may the buttonless move
    // before them.
    press(&slider, QPoint(100, 10), Qt::RightButton);
    press(&slider, QPoint(100, 10), Qt::MiddleButton);
    QCOMPARE(slider.value(), 0);
    QCOMPARE(moved.count(), 4);
}

void TestSharedControls::videoSliderWithoutSizeIgnoresClicks()
{
    // Each size is zero along the slider's own axis: no width for a horizontal slider, no height
    // for a vertical one.
    for (const QSize& size : {QSize(0, 20), QSize(20, 0)}) {
        const Qt::Orientation orientation = size.width() == 0 ? Qt::Horizontal : Qt::Vertical;
        VideoSlider slider(orientation, nullptr);
        slider.setRange(0, 1000);
        slider.setValue(300);
        // Removing the minimum size lets resize reach zero, as the next QCOMPARE confirms.
        slider.setMinimumSize(0, 0);
        slider.resize(size);
        QCOMPARE(slider.size(), size);
        QSignalSpy moved(&slider, &VideoSlider::sliderMovedX);
        // Starts true, so a false afterwards proves the press was ignored rather than left
        // untouched.
        bool accepted = true;
        press(&slider, QPoint(0, 0), Qt::LeftButton, &accepted);
        // With no length to map a position onto, the press is not accepted, and the following drag
        // leaves the value at 300 without emitting.
        QVERIFY(!accepted);
        dragTo(&slider, QPoint(0, 0));
        QCOMPARE(slider.value(), 300);
        QCOMPARE(moved.count(), 0);
    }
}

void TestSharedControls::videoSliderSetValueSilently()
{
    VideoSlider slider;
    slider.setRange(0, 1000);
    QSignalSpy moved(&slider, &VideoSlider::sliderMovedX);
    QSignalSpy changed(&slider, &QSlider::valueChanged);
    // setValueSilently emits no valueChanged, yet it still reports the value through sliderMovedX.
    slider.setValueSilently(400);
    QCOMPARE(slider.value(), 400);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.at(0).at(0).toInt(), 400);
    // 5000 lies above the range, so the reported value is the clamped maximum, 1000.
    slider.setValueSilently(5000);
    QCOMPARE(moved.at(1).at(0).toInt(), 1000);
    // Signals must not be left blocked after the silent set.
    QVERIFY(!slider.signalsBlocked());
}

void TestSharedControls::videoSliderStyleSheet()
{
    // The dark style sheet draws the seek bar as a thin track, light where
    // it has played, and no handle.
    QWidget window;
    // If the resource cannot be read, the sheet is empty and the colour checks below fail.
    window.setStyleSheet(QString::fromLatin1(darkStyleSheet()));
    auto* slider = new VideoSlider(Qt::Horizontal, &window);
    slider->setRange(0, 100);
    slider->setValue(50);
    slider->setGeometry(0, 0, 200, 20);
    window.resize(200, 20);
    window.show();
    const QImage shot = slider->grab().toImage();
    // The value 50 of 0 to 100 splits the 200-pixel bar at x 100, so x 25 lies in the played part
    // and x 175 in the unplayed track.
    const QColor played(191, 191, 191), track(68, 68, 68);
    QVERIFY2(near(shot.pixelColor(25, 10), played), qPrintable(describe(shot.pixelColor(25, 10))));
    QVERIFY2(near(shot.pixelColor(175, 10), track), qPrintable(describe(shot.pixelColor(175, 10))));
    // Counting rows of track colour at x 175 measures the track's thickness, which must be 4
    // pixels.
    int trackRows = 0;
    for (int y = 0; y < 20; ++y)
        if (near(shot.pixelColor(175, y), track))
            ++trackRows;
    QCOMPARE(trackRows, 4);
    // Around the middle only the two track colours show.
    for (int x = 90; x < 110; ++x) {
        const QColor c = shot.pixelColor(x, 10);
        QVERIFY2(near(c, played) || near(c, track), qPrintable(describe(c)));
    }
}

// ---------------------------------------------------------------- QDoubleSlider

void TestSharedControls::doubleSliderJumps_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<double>("expected");
    // For the range 0.5 to 4.0 over 200 pixels: x 0 gives 0.5, x 100 gives 0.5 + 3.5 * 0.5 = 2.25,
    // and x 50 gives 0.5 + 3.5 * 0.25 = 1.375.
    QTest::newRow("left edge") << 0 << 0.5;
    QTest::newRow("middle") << 100 << 2.25;
    QTest::newRow("a quarter") << 50 << 1.375;
}

void TestSharedControls::doubleSliderJumps()
{
    QFETCH(int, x);
    QFETCH(double, expected);
    QDoubleSlider slider;
    slider.setRange(0.5, 4.0);
    slider.setValue(4.0);
    slider.resize(200, 20);
    // qOverload picks the double overload of valueChanged, which QDoubleSlider declares beside the
    // int one it inherits from QSlider.
    QSignalSpy changed(&slider, qOverload<double>(&QDoubleSlider::valueChanged));

    // The handle is at the right end: a press elsewhere sets the value.
    bool accepted = false;
    // The value starts at 4.0 so that the handle sits at the right end, away from every press
    // point in the rows.
    press(&slider, QPoint(x, 10), Qt::LeftButton, &accepted);
    QVERIFY(accepted);
    QCOMPARE(slider.doubleValue(), expected);
    // A press can emit more than once, as the rounding test below shows, so only the last emission
    // is checked against the value.
    QVERIFY(!changed.isEmpty());
    QCOMPARE(changed.last().at(0).toDouble(), expected);
    // The count after the press, so the release can be shown to add nothing.
    const qsizetype afterPress = changed.count();
    // The release after a jump adds nothing.
    release(&slider, QPoint(x, 10));
    QCOMPARE(changed.count(), afterPress);
    QCOMPARE(slider.doubleValue(), expected);
}

void TestSharedControls::doubleSliderDragFromTheHandle()
{
    QDoubleSlider slider;
    slider.setRange(0.5, 4.0);
    slider.setValue(4.0);
    slider.resize(200, 20);
    slider.show();
    QSignalSpy changed(&slider, qOverload<double>(&QDoubleSlider::valueChanged));
    QSignalSpy changing(&slider, &QDoubleSlider::valueChanging);

    // On the handle the press starts a drag and the value stays.
    press(&slider, QPoint(197, 10));
    // A press on the handle starts a drag; the value stays and valueChanged is not emitted.
    QCOMPARE(slider.doubleValue(), 4.0);
    QCOMPARE(changed.count(), 0);
    // During the drag the value is reported through valueChanging.
    dragTo(&slider, QPoint(100, 10));
    QVERIFY(!changing.isEmpty());
    const double dragged = changing.last().at(0).toDouble();
    // Only a range is checked, since the value a handle drag reaches depends on the style's handle
    // and groove geometry.
    QVERIFY2(dragged > 1.5 && dragged < 3.0, qPrintable(QString::number(dragged)));
    QCOMPARE(slider.doubleValue(), dragged);
    // The release of a drag reports the value it ended on.
    const qsizetype beforeRelease = changed.count();
    // The release must emit valueChanged exactly once, with the value the drag ended on.
    release(&slider, QPoint(100, 10));
    QCOMPARE(changed.count(), beforeRelease + 1);
    QCOMPARE(changed.last().at(0).toDouble(), dragged);
}

void TestSharedControls::doubleSliderSignalsAndRange()
{
    QDoubleSlider slider;
    // Defaults: horizontal, no focus, and an integer step of 1.
    QCOMPARE(slider.orientation(), Qt::Horizontal);
    QCOMPARE(slider.focusPolicy(), Qt::NoFocus);
    QCOMPARE(slider.singleStep(), 1);

    QSignalSpy range(&slider, &QDoubleSlider::rangeChanged);
    slider.setRange(0.5, 4.0);
    // The integer range is the double range times 10000: 0.5 gives 5000 and 4.0 gives 40000.
    QCOMPARE(slider.minimum(), 5000);
    QCOMPARE(slider.maximum(), 40000);
    QCOMPARE(range.count(), 1);
    QCOMPARE(range.at(0).at(0).toDouble(), 0.5);
    QCOMPARE(range.at(0).at(1).toDouble(), 4.0);
    // Changing one bound emits rangeChanged with the new bound and the bound kept, as doubles.
    slider.setMinimum(1.0);
    QCOMPARE(range.last().at(0).toDouble(), 1.0);
    QCOMPARE(range.last().at(1).toDouble(), 4.0);
    slider.setMaximum(3.0);
    QCOMPARE(range.last().at(1).toDouble(), 3.0);
    QCOMPARE(slider.doubleMinimum(), 1.0);
    QCOMPARE(slider.doubleMaximum(), 3.0);

    // The spy listens to the double valueChanged, so it shows both the integer-driven emission and
    // the exact one.
    QSignalSpy changed(&slider, qOverload<double>(&QDoubleSlider::valueChanged));
    // Blocked: the value moves, nobody hears, and signals flow again after.
    slider.setValue(2.0, true);
    // With the second argument true the value still moves but nothing is emitted, and signals are
    // not left blocked.
    QCOMPARE(slider.doubleValue(), 2.0);
    QCOMPARE(changed.count(), 0);
    QVERIFY(!slider.signalsBlocked());

    // Not blocked: the rounded value from the integer change, then the exact one.
    slider.setValue(1.23456);
    // 1.23456 sets the integer value 12345, which is first reported as 1.2345, and then the exact
    // 1.23456 follows.
    QCOMPARE(doubles(changed), (QList<double>{1.2345, 1.23456}));
    changed.clear();
    // No integer change: only the exact value.
    slider.setValue(1.23456);
    // Setting the same value again leaves the integer at 12345, so only the exact value is
    // emitted.
    QCOMPARE(doubles(changed), (QList<double>{1.23456}));
    changed.clear();
    // The inherited integer slot path: a value change reports its double.
    slider.QSlider::setValue(25000);
    // Going through QSlider::setValue with 25000 emits the double 25000 / 10000 = 2.5.
    QCOMPARE(doubles(changed), (QList<double>{2.5}));
}

void TestSharedControls::doubleSliderExtremeRange()
{
    // Bounds far beyond the integer range saturate instead of overflowing.
    QDoubleSlider slider;
    // 1e9 times 10000 would be 1e13, beyond int, so the integer bounds saturate at intMin and
    // intMax.
    slider.setRange(-1e9, 1e9);
    QCOMPARE(slider.minimum(), intMin);
    QCOMPARE(slider.maximum(), intMax);
    // Values set far outside the range saturate the same way.
    slider.setValue(1e12, true);
    QCOMPARE(slider.value(), intMax);
    slider.setValue(-1e12, true);
    QCOMPARE(slider.value(), intMin);

    slider.resize(200, 20);
    // The value starts at the maximum so that the press below has to move it.
    slider.setValue(slider.doubleMaximum(), true);
    press(&slider, QPoint(100, 10));
    // A press in the middle of the whole int range gives the integer -1, which is -0.0001 as a
    // double, within 0.001 of zero.
    QVERIFY2(qAbs(slider.doubleValue()) < 0.001, qPrintable(QString::number(slider.doubleValue())));
    release(&slider, QPoint(100, 10));
    // The left edge maps to the integer minimum exactly, with no overflow.
    press(&slider, QPoint(0, 10));
    QCOMPARE(slider.value(), intMin);

    // No width: the click is ignored.
    QDoubleSlider flat;
    flat.setRange(0.0, 1.0);
    // Removing the minimum size lets the width reach zero.
    flat.setMinimumSize(0, 0);
    flat.resize(0, 20);
    QSignalSpy changed(&flat, qOverload<double>(&QDoubleSlider::valueChanged));
    bool accepted = true;
    // With zero width the press is not accepted and nothing is emitted; starting at true shows the
    // flag was really cleared.
    press(&flat, QPoint(0, 10), Qt::LeftButton, &accepted);
    QVERIFY(!accepted);
    QCOMPARE(changed.count(), 0);
}

void TestSharedControls::doubleSliderPassesTheWheelOn()
{
    // A plain slider takes the turn and moves.
    QSlider plain(Qt::Horizontal);
    // A plain QSlider serves as the control case: it takes the wheel turn and changes value.
    plain.setRange(0, 100);
    plain.setValue(50);
    plain.resize(200, 20);
    QVERIFY(turnWheel(&plain));
    QVERIFY(plain.value() != 50);

    // A parent is given so that the turn the slider ignores has a parent to go to.
    QWidget parent;
    auto* slider = new QDoubleSlider(&parent);
    slider->setRange(0.5, 4.0);
    slider->setValue(2.0);
    slider->resize(200, 20);
    parent.show();
    QSignalSpy changed(slider, qOverload<double>(&QDoubleSlider::valueChanged));
    // QDoubleSlider does not accept the turn, and its value and signals stay unchanged.
    QVERIFY(!turnWheel(slider));
    QCOMPARE(slider->doubleValue(), 2.0);
    QCOMPARE(changed.count(), 0);
}

void TestSharedControls::continuesSlider()
{
    QWidget parent;
    auto* slider = new QContinuesSlider(&parent);
    QCOMPARE(slider->orientation(), Qt::Horizontal);
    QCOMPARE(slider->focusPolicy(), Qt::NoFocus);
    slider->setRange(0, 100);
    slider->resize(200, 20);
    parent.show();
    QSignalSpy changed(slider, &QSlider::valueChanged);

    // A press at x 150 of 200 over 0 to 100 jumps straight to 75 and emits once; the release adds
    // nothing.
    press(slider, QPoint(150, 10));
    QCOMPARE(slider->value(), 75);
    QCOMPARE(changed.count(), 1);
    release(slider, QPoint(150, 10));
    QCOMPARE(changed.count(), 1);

    // A true second argument moves the value to 20 without emitting, while a plain setValue(30)
    // emits.
    slider->setValue(20, true);
    QCOMPARE(slider->value(), 20);
    QCOMPARE(changed.count(), 1);
    slider->setValue(30);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.last().at(0).toInt(), 30);
    // The caller's blocking is kept.
    slider->blockSignals(true);
    // The value still moves to 40 while the caller has signals blocked, and setValue leaves that
    // blocking as it found it.
    slider->setValue(40);
    QVERIFY(slider->signalsBlocked());
    slider->blockSignals(false);
    QCOMPARE(changed.count(), 2);

    // The wheel turn is not accepted and the value stays at 40.
    QVERIFY(!turnWheel(slider));
    QCOMPARE(slider->value(), 40);
}

// ------------------------------------------------------------- ListItemDelegate

void TestSharedControls::delegateCommitsWithoutWriting_data()
{
    QTest::addColumn<bool>("persistent");
    QTest::addColumn<QString>("end");
    // Each row opens either a normal or a persistent editor and ends it by Return, Escape or
    // discardEditor.
    QTest::newRow("editor, Return") << false << "return";
    QTest::newRow("editor, Escape") << false << "escape";
    QTest::newRow("editor, discarded") << false << "discard";
    QTest::newRow("persistent editor, Return") << true << "return";
    QTest::newRow("persistent editor, discarded") << true << "discard";
}

void TestSharedControls::delegateCommitsWithoutWriting()
{
    QFETCH(bool, persistent);
    QFETCH(QString, end);
    QStandardItemModel model;
    // The model tester checks the model's consistency throughout and reports any breach as a
    // QtTest failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (const char* name : {"a.jpg", "b.png", "c.gif"})
        model.appendRow(new QStandardItem(QString::fromLatin1(name)));
    QListView view;
    auto* delegate = new ListItemDelegate(&view);
    view.setItemDelegate(delegate);
    view.setModel(&model);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy commits(delegate, &ListItemDelegate::commitItemText);

    const QModelIndex index = model.index(1, 0);
    if (persistent)
        view.openPersistentEditor(index);
    else
        view.edit(index);
    // The line edit the delegate creates becomes a child of the viewport, so findChild locates it.
    auto* editor = view.viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("b.png"));
    editor->setFocus();
    editor->selectAll();
    // The text is selected first, so the typed text replaces it instead of being appended.
    QTest::keyClicks(editor, QStringLiteral("holiday 2024.png"));
    if (end == QLatin1String("return")) {
        // The owner closes a persistent editor once it has renamed the item.
        connect(delegate, &ListItemDelegate::commitItemText, &view, [&view](const QString&, const QModelIndex& at) {
            if (view.isPersistentEditorOpen(at))
                view.closePersistentEditor(at);
        });
        QTest::keyClick(editor, Qt::Key_Return);
        // Waits until the editor is closed and its index widget removed.
        QTRY_VERIFY(!view.isPersistentEditorOpen(index) && !view.indexWidget(index));
        // Pending events are processed before counting, so a second commit sent after the close
        // would be counted.
        QCoreApplication::processEvents();
        QCOMPARE(commits.count(), 1);
        QCOMPARE(commits.at(0).at(0).toString(), QStringLiteral("holiday 2024.png"));
        QCOMPARE(commits.at(0).at(1).value<QModelIndex>(), index);
    } else {
        if (end == QLatin1String("escape")) {
            // Escape closes the editor, and no commit may follow.
            QTest::keyClick(editor, Qt::Key_Escape);
        } else {
            // As a lock does: the focused editor goes away unsaved.
            QCOMPARE(QApplication::focusWidget(), editor);
            // discardEditor must close a persistent editor too, while the editor holds focus.
            delegate->discardEditor(&view, index);
            QVERIFY(!view.isPersistentEditorOpen(index));
        }
        // Either way, the editor must go away with no commit emitted.
        QTRY_VERIFY(!view.indexWidget(index));
        QCoreApplication::processEvents();
        QCOMPARE(commits.count(), 0);
    }
    // The model is never written: the owner renames the item itself.
    QCOMPARE(model.item(1)->text(), QStringLiteral("b.png"));
}

// ---------------------------------------------------- CheckBoxWordWrap and label

void TestSharedControls::checkBoxWrapsItsText()
{
    const QString text = QStringLiteral(
        "Lock the vault when the window is minimised, the session is locked or the computer goes to sleep.");
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new CheckBoxWordWrap(text, &window);
    layout->addWidget(box);
    layout->addStretch();
    // text() reports the label's text while QAbstractButton's own text stays empty, so only the
    // label shows it.
    QCOMPARE(box->text(), text);
    QVERIFY(box->QAbstractButton::text().isEmpty());
    // Word wrap starts on, with an expanding horizontal policy and a minimum vertical one.
    QVERIFY(box->wordWrap());
    QCOMPARE(box->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(box->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);

    // The text starts right of the indicator.
    QStyleOptionButton option;
    option.initFrom(box);
    // The label's indent is the style's indicator width plus 5 pixels.
    QCOMPARE(box->label()->indent(), box->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, box) + 5);

    // Lays out the window at a width and returns the number of wrapped lines and the box height.
    auto linesAt = [&](int windowWidth) {
        window.resize(windowWidth, 400);
        window.show();
        QCoreApplication::processEvents();
        layout->activate();
        QCoreApplication::processEvents();
        const QLabel* label = box->label();
        // The width left for text is the label's contents minus the indent that covers the
        // indicator.
        const int textWidth = label->contentsRect().width() - label->indent();
        const QFontMetrics metrics(label->font());
        // The height the text needs when wrapped to that width, with a generous height limit so it
        // is not cut off.
        const QRect needed = metrics.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, text);
        // Every wrapped line is on screen.
        [&] {
            // QVERIFY returns from the function it is in, so each check sits in its own void
            // lambda; the caller then reads currentTestFailed.
            QVERIFY2(label->height() >= needed.height(),
                     qPrintable(QStringLiteral("%1 < %2").arg(label->height()).arg(needed.height())));
        }();
        [&] { QVERIFY(box->height() >= needed.height()); }();
        // Needed height divided by line spacing gives the number of wrapped lines.
        return qMakePair(needed.height() / metrics.lineSpacing(), box->height());
    };
    // A failed check inside the lambda does not stop the test, so the test returns here when one
    // has failed.
    const auto wide = linesAt(700);
    if (QTest::currentTestFailed())
        return;
    const auto narrow = linesAt(160);
    if (QTest::currentTestFailed())
        return;
    // At 160 pixels the text must wrap to more lines, and the box must grow taller than at 700.
    QVERIFY2(narrow.first > wide.first, qPrintable(QStringLiteral("%1 %2").arg(narrow.first).arg(wide.first)));
    QVERIFY2(narrow.second > wide.second, qPrintable(QStringLiteral("%1 %2").arg(narrow.second).arg(wide.second)));
    // The size hint must cover the label's height, within one pixel.
    QVERIFY(box->sizeHint().height() >= box->label()->height() - 1);

    // The properties reach the label.
    box->setProperty("text", QStringLiteral("Short"));
    // The text property set on the box must reach the label.
    QCOMPARE(box->label()->text(), QStringLiteral("Short"));
    // The wordwrap property reaches the label as well.
    box->setProperty("wordwrap", false);
    QVERIFY(!box->label()->wordWrap());
}

void TestSharedControls::checkBoxTextClickToggles()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new CheckBoxWordWrap(&window);
    box->setText(QStringLiteral("Lock when minimized"));
    layout->addWidget(box);
    window.show();
    QSignalSpy toggled(box, &QAbstractButton::toggled);
    QVERIFY(!box->isChecked());
    // A point right of the label's centre by half the indent, which lies on the text.
    const QPoint onText = box->label()->rect().center() + QPoint(box->label()->indent() / 2, 0);
    QTest::mouseClick(box->label(), Qt::LeftButton, {}, onText);
    QVERIFY(box->isChecked());
    QTest::mouseClick(box->label(), Qt::LeftButton, {}, onText);
    QVERIFY(!box->isChecked());
    // Each of the two clicks on the text toggles once.
    QCOMPARE(toggled.count(), 2);

    // Over the indicator the label lies on top as well: one click, one toggle,
    // and the box does not stay pressed.
    const QPoint onIndicator(box->label()->indent() / 2, box->label()->height() / 2);
    // In the label's coordinates, x = indent / 2 falls inside the indent, over the indicator.
    QTest::mouseClick(box->label(), Qt::LeftButton, {}, onIndicator);
    QVERIFY(box->isChecked());
    QCOMPARE(toggled.count(), 3);
    // The box must not be left in the pressed state after the click.
    QVERIFY(!box->isDown());
}

void TestSharedControls::clickableLabel_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("left") << int(Qt::LeftButton);
    QTest::newRow("right") << int(Qt::RightButton);
    QTest::newRow("middle") << int(Qt::MiddleButton);
}

void TestSharedControls::clickableLabel()
{
    QFETCH(int, button);
    ClickableLabel label(QStringLiteral("Click me"), nullptr);
    QCOMPARE(label.text(), QStringLiteral("Click me"));
    label.resize(100, 20);
    QSignalSpy clicked(&label, &ClickableLabel::clicked);
    // The press alone emits nothing, for each of the three buttons.
    QTest::mousePress(&label, Qt::MouseButton(button), {}, QPoint(10, 10));
    QCOMPARE(clicked.count(), 0);
    // clicked fires on the release.
    QTest::mouseRelease(&label, Qt::MouseButton(button), {}, QPoint(10, 10));
    QCOMPARE(clicked.count(), 1);
}

// ------------------------------------------------------------ the unused family

void TestSharedControls::histogram()
{
    // Half the pixels black, a quarter white, a quarter transparent.
    QImage image(16, 16, QImage::Format_ARGB32);
    // 128 black pixels, 64 opaque white and 64 fully transparent white.
    image.fill(Qt::black);
    for (int y = 8; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, x < 8 ? qRgba(255, 255, 255, 255) : qRgba(255, 255, 255, 0));

    QHistogramWidget widget;
    widget.setImage(image);
    // There are 256 bins, scaled to the largest: black's 128 pixels give 1.0, white's 64 give 0.5,
    // and the transparent pixels are not counted.
    QCOMPARE(widget.histogram().size(), 256);
    QCOMPARE(widget.histogram().at(0), 1.0);
    QCOMPARE(widget.histogram().at(255), 0.5);
    // Every bin between the two ends must be empty.
    double others = 0;
    for (int i = 1; i < 255; ++i)
        others += widget.histogram().at(i);
    QCOMPARE(others, 0.0);

    // At 256 pixels wide each bin gets one column, with bar heights taken from the bin values.
    widget.resize(256, 100);
    const QImage shot = widget.grab().toImage();
    // Bars are drawn in 244 grey on a 0x222222 background.
    const QColor bar(244, 244, 244), background(0x22, 0x22, 0x22);
    // Bin 0 is full height, so it reaches row 1.
    QVERIFY(near(shot.pixelColor(0, 1), bar));
    // Bin 255 is half height: rows 50 to 99 are bar, so row 75 is bar and row 25 background.
    QVERIFY(near(shot.pixelColor(255, 75), bar));
    QVERIFY(near(shot.pixelColor(255, 25), background));
    // An empty bin shows background even on the bottom row.
    QVERIFY(near(shot.pixelColor(128, 99), background));

    // The background colour set is used for the next painting.
    widget.setBackgroundColor(Qt::blue);
    // A null image clears the histogram, and the widget then paints only the background.
    widget.setImage(QImage());
    QVERIFY(widget.histogram().isEmpty());
    QVERIFY(near(widget.grab().toImage().pixelColor(0, 50), Qt::blue));

    // Nothing opaque enough to count: every bin stays empty.
    QImage clear(8, 8, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    // With no pixel counted, all 256 bins stay at 0 rather than taking any scaled value.
    widget.setImage(clear);
    QCOMPARE(widget.histogram().size(), 256);
    QCOMPARE(widget.histogram().at(0), 0.0);
}

void TestSharedControls::trianglePopup()
{
    const QRect screen(0, 0, 1920, 1080);
    // The popup is centred on the anchor's x with its bottom on the anchor: x 500 - 100 = 400 and
    // y 400 - 100 = 300.
    TrianglePopupWidget popup(QPoint(500, 400), QSize(200, 100), screen);
    QCOMPARE(popup.windowType(), Qt::Popup);
    QVERIFY(popup.windowFlags().testFlag(Qt::FramelessWindowHint));
    // The popup shows as a frameless popup window with the computed geometry.
    QCOMPARE(popup.geometry(), QRect(400, 300, 200, 100));
    // Near the left edge 50 - 100 = -50 is moved to 10 pixels inside the screen.
    QCOMPARE(TrianglePopupWidget(QPoint(50, 400), QSize(200, 100), screen).pos(), QPoint(10, 300));
    // Near the right edge 1900 - 100 = 1800 is limited to 1920 - 10 - 200 = 1710.
    QCOMPARE(TrianglePopupWidget(QPoint(1900, 400), QSize(200, 100), screen).pos(), QPoint(1710, 300));

    auto* content = new QLabel(QStringLiteral("content"));
    popup.addWidget(content);
    QCOMPARE(content->parentWidget(), &popup);
    // The bottom margin is 10 pixels larger than the others, room for the triangle.
    QCOMPARE(popup.layout()->contentsMargins(), QMargins(10, 10, 10, 20));
    QCOMPARE(popup.layout()->spacing(), 10);
    popup.setMargins(1, 2, 3, 4);
    // setMargins keeps that extra 10 at the bottom: the 4 passed becomes 14.
    QCOMPARE(popup.layout()->contentsMargins(), QMargins(1, 2, 3, 14));

    // The content is hidden so the probes see only the popup's own painting.
    popup.setFillColor(Qt::red);
    content->hide();
    const QImage shot = popup.grab().toImage();
    // Body, the triangle's tip over the anchor, and clear beside it.
    QVERIFY(near(shot.pixelColor(20, 50), Qt::red));
    // (100, 97) is under the anchor's x inside the bottom margin, where the triangle is filled
    // red.
    QVERIFY(near(shot.pixelColor(100, 97), Qt::red));
    // Beside the triangle in that margin, and at the top-left corner, the popup leaves pixels
    // fully transparent.
    QCOMPARE(shot.pixelColor(20, 97).alpha(), 0);
    QCOMPARE(shot.pixelColor(0, 0).alpha(), 0);
}

void TestSharedControls::intValidator_data()
{
    QTest::addColumn<double>("bottom");
    QTest::addColumn<double>("top");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("after");
    QTest::newRow("inside") << 0.0 << 100.0 << "50" << int(QValidator::Acceptable) << "50";
    // Out-of-range input is Invalid and rewritten to the bottom bound.
    QTest::newRow("above") << 0.0 << 100.0 << "150" << int(QValidator::Invalid) << "0";
    // The bottom 10.9 is written as the integer 10.
    QTest::newRow("below") << 10.9 << 20.0 << "5" << int(QValidator::Invalid) << "10";
    // Non-numeric text counts as 0: with 0 in range it is acceptable and kept unchanged.
    QTest::newRow("not a number counts as 0") << 0.0 << 100.0 << "abc" << int(QValidator::Acceptable) << "abc";
    // With 0 outside the range, the text is replaced by the bottom bound.
    QTest::newRow("not a number, 0 outside") << 10.0 << 20.0 << "abc" << int(QValidator::Invalid) << "10";
    // A number beyond int is accepted unchanged, as non-numeric text is when 0 lies in range.
    QTest::newRow("beyond int") << -5.0 << 5.0 << "99999999999" << int(QValidator::Acceptable) << "99999999999";
}

void TestSharedControls::intValidator()
{
    QFETCH(double, bottom);
    QFETCH(double, top);
    QFETCH(QString, input);
    QFETCH(int, state);
    QFETCH(QString, after);
    RSIntValidator validator(bottom, top);
    int pos = 0;
    QCOMPARE(int(validator.validate(input, pos)), state);
    QCOMPARE(input, after);
    // fixup rewrites any text to the bottom bound as an integer.
    QString fix = QStringLiteral("x");
    validator.fixup(fix);
    QCOMPARE(fix, QString::number(int(bottom)));
}

void TestSharedControls::doubleValidator_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("state");
    // Empty and lone minus inputs are Intermediate, so typing can continue; the range is 0 to 10
    // with two decimals.
    QTest::newRow("empty") << "C"
                           << "" << int(QValidator::Intermediate);
    QTest::newRow("minus") << "C"
                           << "-" << int(QValidator::Intermediate);
    QTest::newRow("two decimals") << "C"
                                  << "3.14" << int(QValidator::Acceptable);
    QTest::newRow("three decimals") << "C"
                                    << "3.141" << int(QValidator::Invalid);
    QTest::newRow("above") << "C"
                           << "11" << int(QValidator::Invalid);
    QTest::newRow("below") << "C"
                           << "-1" << int(QValidator::Invalid);
    QTest::newRow("text") << "C"
                          << "abc" << int(QValidator::Invalid);
    // The validator reads numbers with its locale's separator, so in German a comma is the decimal
    // point.
    QTest::newRow("German comma") << "de_DE"
                                  << "3,14" << int(QValidator::Acceptable);
    QTest::newRow("German three decimals") << "de_DE"
                                           << "3,141" << int(QValidator::Invalid);
}

void TestSharedControls::doubleValidator()
{
    QFETCH(QString, locale);
    QFETCH(QString, input);
    QFETCH(int, state);
    RSDoubleValidator validator(0, 10, 2);
    // The locale comes from the row, which decides the decimal separator.
    validator.setLocale(QLocale(locale));
    int pos = 0;
    QCOMPARE(int(validator.validate(input, pos)), state);
}

// ---------------------------------------------------------------- fitted pictures

void TestSharedControls::fittedPictureMatchesIconPainting_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("side");
    QTest::addColumn<QRect>("box");
    // A 100 x 100 box offset by 10 pixels inside a 120-pixel tile, so centring and the offset both
    // show.
    const QRect box(10, 0, 100, 100);
    // Pictures larger than the box are shrunk to fit it, keeping their proportions.
    QTest::newRow("wide thumbnail, shrunk") << grainyPicture({120, 90}, QImage::Format_RGB32) << 120 << box;
    QTest::newRow("tall thumbnail, shrunk") << grainyPicture({90, 120}, QImage::Format_RGB32) << 120 << box;
    QTest::newRow("square thumbnail, shrunk") << grainyPicture({120, 120}, QImage::Format_RGB32) << 120 << box;
    QTest::newRow("already fits") << grainyPicture({100, 75}, QImage::Format_RGB32) << 120 << box;
    QTest::newRow("odd size, centred") << grainyPicture({99, 51}, QImage::Format_RGB32) << 120 << box;
    // A smaller picture is drawn at its own size, not enlarged.
    QTest::newRow("small, not enlarged") << grainyPicture({40, 30}, QImage::Format_RGB32) << 120 << box;
    QTest::newRow("translucent") << grainyPicture({120, 90}, QImage::Format_ARGB32, true) << 120 << box;
    QTest::newRow("translucent, fits") << grainyPicture({90, 60}, QImage::Format_ARGB32, true) << 120 << box;
    QTest::newRow("opaque with alpha channel") << grainyPicture({120, 90}, QImage::Format_ARGB32) << 120 << box;
    QTest::newRow("premultiplied") << grainyPicture({120, 90}, QImage::Format_ARGB32_Premultiplied, true) << 120 << box;
    QTest::newRow("palette") << grainyPicture({120, 90}, QImage::Format_Indexed8) << 120 << box;
    QTest::newRow("greyscale") << grainyPicture({120, 90}, QImage::Format_Grayscale8) << 120 << box;
    QTest::newRow("RGB888") << grainyPicture({160, 120}, QImage::Format_RGB888) << 120 << box;
    QTest::newRow("hairline") << grainyPicture({120, 1}, QImage::Format_RGB32) << 120 << box;
    // Larger tiles and boxes, including a box of 130 that is not a round multiple of the picture.
    QTest::newRow("high density") << grainyPicture({240, 180}, QImage::Format_RGB32) << 240 << QRect(10, 0, 220, 220);
    QTest::newRow("fractional density") << grainyPicture({150, 112}, QImage::Format_RGB32) << 150
                                        << QRect(10, 0, 130, 130);
    // Extreme proportions shrink one side to only a few pixels.
    QTest::newRow("panorama") << grainyPicture({1000, 33}, QImage::Format_RGB32) << 120 << box;
    QTest::newRow("tower") << grainyPicture({7, 1000}, QImage::Format_RGB32) << 120 << box;
    // Fitted twice by the icon: 109 x 82 stretched into 110 x 82.
    QTest::newRow("film strip cell") << grainyPicture({120, 90}, QImage::Format_RGB32) << 120 << QRect(5, 5, 110, 110);
}

void TestSharedControls::fittedPictureMatchesIconPainting()
{
    QFETCH(QImage, picture);
    QFETCH(int, side);
    QFETCH(QRect, box);
    // The reference picture: QIcon paints the picture centred in the box at its normal, off state.
    const QImage viaIcon = tile(side, [&](QPainter& painter) {
        QIcon(QPixmap::fromImage(picture)).paint(&painter, box, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    });
    // paintFittedPicture must produce exactly the same pixels.
    const QImage fitted = tile(side, [&](QPainter& painter) { paintFittedPicture(painter, picture, box); });
    QCOMPARE(fitted, viaIcon);

    // A picture that fits is copied pixel for pixel, unscaled and centred.
    if (picture.width() <= box.width() && picture.height() <= box.height() && !picture.hasAlphaChannel()) {
        // The centred origin: for 99 x 51 in the box at (10, 0, 100, 100), x = 10 + 50 - 49 = 11
        // and y = 0 + 50 - 25 = 25.
        const QPoint at(box.x() + box.width() / 2 - picture.width() / 2,
                        box.y() + box.height() / 2 - picture.height() / 2);
        // The copied area must equal the source in the tile's premultiplied format, which shows it
        // was not resampled.
        QCOMPARE(fitted.copy(QRect(at, picture.size())), picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

TARVELO_TEST_MAIN(TestSharedControls)
#include "tst_sharedcontrols.moc"
