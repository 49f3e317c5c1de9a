/*
 * Tests FramelessMainWindow's hit testing and the moving, resizing and maximising it performs
 * itself. The static frameHitTest is checked against a plain rectangle. The other tests build a
 * TitledWindow: its bar is registered with addTitleBarWidget, and its icon and title labels with
 * addIgnoreWidget. Inside the bar the registered labels and the empty stretch count as caption,
 * while the unregistered button counts as a control. press sends mouse events straight to the
 * native QWindow, so the window's own event handling does the moving and resizing. The margin
 * tests check that the extra frame added while maximised never shows in the window's own
 * contentsMargins.
 */
#include "TestSupport.h"

#include "FramelessMainWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace TestSupport;

using Hit = FramelessMainWindow;

// Hit testing of the frameless window and moving, resizing and maximising
// through it when no window manager does it.
class TestFramelessWindow : public QObject
{
    Q_OBJECT

private slots:
    void frameHitTest_data();
    void frameHitTest();
    void captionHitTest();
    void notResizeable();
    void ignoreWidgetsStoredOnce();
    void resizeByMouse_data();
    void resizeByMouse();
    void moveByCaption();
    void doubleClickMaximises();
    void contentsMarginsLeaveTheFrameOut();
    void fullScreenDropsTheFrame();
    void maximisedFrameFor_data();
    void maximisedFrameFor();
};

namespace {

// A window with a 32-pixel title bar: icon, title, stretch, one button.
struct TitledWindow {
    // Owns every widget built below through its central widget; the raw pointers are valid only
    // while it lives, and they dangle once bar is deleted.
    FramelessMainWindow window;
    QWidget* bar = nullptr;
    QLabel* icon = nullptr;
    QLabel* title = nullptr;
    QPushButton* button = nullptr;

    TitledWindow()
    {
        auto* central = new QWidget(&window);
        auto* layout = new QVBoxLayout(central);
        layout->setContentsMargins(0, 0, 0, 0);
        bar = new QWidget(central);
        bar->setFixedHeight(32);
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(6, 3, 6, 3);
        icon = new QLabel(QStringLiteral("I"), bar);
        icon->setFixedSize(24, 24);
        title = new QLabel(QStringLiteral("Title"), bar);
        button = new QPushButton(QStringLiteral("_"), bar);
        button->setFixedWidth(32);
        row->addWidget(icon);
        row->addWidget(title);
        row->addStretch();
        row->addWidget(button);
        layout->addWidget(bar);
        layout->addStretch();
        window.setCentralWidget(central);
        // This minimum is what stops the "not below the minimum" resize row at a width of 300.
        window.setMinimumSize(300, 200);
        // The whole bar is a drag area; children inside it count as controls unless registered as
        // ignored, as the two labels are next.
        window.addTitleBarWidget(bar);
        window.addIgnoreWidget(icon);
        window.addIgnoreWidget(title);
        // The geometry is set before show, so the exposed window starts at 100, 100 with 600 by
        // 400, the origin the move and resize rows build on.
        window.setGeometry(100, 100, 600, 400);
        window.show();
    }

    // (-1, -1) stands for the widget's centre, so that exact local point cannot be requested.
    QPoint global(QWidget* widget, QPoint local = QPoint(-1, -1)) const
    {
        if (local == QPoint(-1, -1))
            local = widget->rect().center();
        return widget->mapToGlobal(local);
    }
};

// Builds the event in the native window's coordinates and delivers it synchronously. A move
// carries NoButton as the changing button while buttons still reports the held left button; every
// other type reports the left button. For a release, callers pass NoButton as the buttons still
// held.
void press(QWidget* window, const QPoint& global, Qt::MouseButtons buttons, QEvent::Type type)
{
    QWindow* native = window->windowHandle();
    const QPointF local = native->mapFromGlobal(global);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, local, QPointF(global), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(native, &event);
}

} // namespace

void TestFramelessWindow::frameHitTest_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("width");
    QTest::addColumn<bool>("height");
    QTest::addColumn<int>("code");
    // Window (100, 100) to (900, 700), right and bottom exclusive, border 8.
    QTest::newRow("3 in from left, 3 above bottom") << QPoint(103, 696) << true << true << int(Hit::HitBottomLeft);
    // The left zone spans x 100 to 107, and the rows at 107 and 108 pin its width at exactly 8.
    QTest::newRow("left") << QPoint(100, 400) << true << true << int(Hit::HitLeft);
    QTest::newRow("last left pixel") << QPoint(107, 400) << true << true << int(Hit::HitLeft);
    QTest::newRow("just inside left zone") << QPoint(108, 400) << true << true << int(Hit::HitNone);
    // The rectangle ends at x 899, so 899 is inside the right zone and 900, one past it, is
    // outside the window.
    QTest::newRow("right") << QPoint(899, 400) << true << true << int(Hit::HitRight);
    QTest::newRow("right edge is outside") << QPoint(900, 400) << true << true << int(Hit::HitNone);
    QTest::newRow("top") << QPoint(500, 100) << true << true << int(Hit::HitTop);
    // 692 is the bottom zone's first row: 700 - 8.
    QTest::newRow("bottom") << QPoint(500, 692) << true << true << int(Hit::HitBottom);
    QTest::newRow("top left") << QPoint(101, 101) << true << true << int(Hit::HitTopLeft);
    // A corner needs both sides within 8 pixels: x 895 is 4 from the right and y 105 is 5 from the
    // top.
    QTest::newRow("top right") << QPoint(895, 105) << true << true << int(Hit::HitTopRight);
    QTest::newRow("bottom right") << QPoint(899, 699) << true << true << int(Hit::HitBottomRight);
    QTest::newRow("middle") << QPoint(500, 400) << true << true << int(Hit::HitNone);
    // With the width fixed, the left and right zones vanish, and a corner point falls back to the
    // remaining top or bottom edge.
    QTest::newRow("fixed width: no left zone") << QPoint(103, 400) << false << true << int(Hit::HitNone);
    QTest::newRow("fixed width: no corner") << QPoint(103, 696) << false << true << int(Hit::HitBottom);
    QTest::newRow("fixed width: top stays") << QPoint(500, 103) << false << true << int(Hit::HitTop);
    // With the height fixed, the bottom zone vanishes, so the same corner point now reports the
    // left edge.
    QTest::newRow("fixed height: left, no corner") << QPoint(103, 696) << true << false << int(Hit::HitLeft);
    QTest::newRow("fixed height: no bottom") << QPoint(500, 696) << true << false << int(Hit::HitNone);
}

void TestFramelessWindow::frameHitTest()
{
    QFETCH(QPoint, pos);
    QFETCH(bool, width);
    QFETCH(bool, height);
    QFETCH(int, code);
    QCOMPARE(FramelessMainWindow::frameHitTest(QRect(100, 100, 800, 600), pos, 8, width, height), code);
}

void TestFramelessWindow::captionHitTest()
{
    TitledWindow t;
    // Hit tests map through the window's real geometry, so they wait until the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&t.window));
    QCOMPARE(t.window.hitTest(t.global(t.icon)), int(Hit::HitCaption));
    QCOMPARE(t.window.hitTest(t.global(t.title)), int(Hit::HitCaption));
    QCOMPARE(t.window.hitTest(t.global(t.button)), int(Hit::HitNone));
    // The empty stretch between the title and the button.
    const QPoint stretch = t.button->mapTo(t.bar, QPoint(-40, 16));
    QCOMPARE(t.window.hitTest(t.global(t.bar, stretch)), int(Hit::HitCaption));
    // Below the title bar: client area; on the window's edge: resize.
    QCOMPARE(t.window.hitTest(t.window.mapToGlobal(QPoint(300, 200))), int(Hit::HitNone));
    QCOMPARE(t.window.hitTest(t.window.mapToGlobal(QPoint(2, 200))), int(Hit::HitLeft));
    // A native position on a display scaled to 150 %.
    const QPoint native(qRound(t.global(t.title).x() * 1.5), qRound(t.global(t.title).y() * 1.5));
    QCOMPARE(t.window.hitTest(native, 1.5), int(Hit::HitCaption));
    // A destroyed title-bar widget is skipped.
    const QPoint titlePos = t.global(t.title);
    // The window still holds the deleted bar in its title-bar list; that stale entry must be
    // skipped, and the point then falls into the client area.
    delete t.bar;
    QCOMPARE(t.window.hitTest(titlePos), int(Hit::HitNone));
}

void TestFramelessWindow::notResizeable()
{
    TitledWindow t;
    t.window.setResizeable(false);
    // Qt hides a widget whose window flags change, so setResizeable must show it again.
    QVERIFY(t.window.isVisible()); // flags changed, visibility kept
    QVERIFY(!(t.window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(t.window.windowFlags() & Qt::FramelessWindowHint);
    // The left edge at x 2 and the bottom edge at y 398 lose their resize zones, yet the caption
    // still answers, so the window can still be moved.
    QCOMPARE(t.window.hitTest(t.window.mapToGlobal(QPoint(2, 200))), int(Hit::HitNone));
    QCOMPARE(t.window.hitTest(t.window.mapToGlobal(QPoint(300, 398))), int(Hit::HitNone));
    QCOMPARE(t.window.hitTest(t.global(t.title)), int(Hit::HitCaption));
    t.window.setResizeable(true);
    QVERIFY(t.window.windowFlags() & Qt::WindowMaximizeButtonHint);
    t.window.setResizeableAreaWidth(0);
    // A width of 0 is raised to 1, so this setter can never remove the border entirely.
    QCOMPARE(t.window.resizeableAreaWidth(), 1);
}

void TestFramelessWindow::ignoreWidgetsStoredOnce()
{
    TitledWindow t;
    QVERIFY(QTest::qWaitForWindowExposed(&t.window));
    // Registering the button as ignored makes it caption; null is refused.
    t.window.addIgnoreWidget(nullptr);
    t.window.addIgnoreWidget(t.button);
    // Adding the button twice must leave a single working entry; once registered, the button is a
    // drag area like the labels.
    t.window.addIgnoreWidget(t.button);
    QCOMPARE(t.window.hitTest(t.global(t.button)), int(Hit::HitCaption));
}

void TestFramelessWindow::resizeByMouse_data()
{
    // (597, 200) is 3 pixels in from the right of the 600-wide window, (2, 200) is on the left,
    // (598, 398) is in the bottom-right corner and (1, 1) is in the top-left one.
    QTest::addColumn<QPoint>("grab"); // in window coordinates
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("expected");
    // A right edge only changes the width: 600 + 50 = 650, and the vertical 30 is ignored.
    QTest::newRow("right edge wider") << QPoint(597, 200) << QPoint(50, 30) << QRect(100, 100, 650, 400);
    // Dragging the left edge by -40 moves x from 100 to 60 and widens the window to 640, so the
    // right side stays at 700.
    QTest::newRow("left edge wider") << QPoint(2, 200) << QPoint(-40, 0) << QRect(60, 100, 640, 400);
    QTest::newRow("bottom right") << QPoint(598, 398) << QPoint(20, 10) << QRect(100, 100, 620, 410);
    // The top-left corner moves by (10, 20), so the size shrinks to 590 by 380.
    QTest::newRow("top left") << QPoint(1, 1) << QPoint(10, 20) << QRect(110, 120, 590, 380);
    // -500 would leave a width of 100, but the 300 minimum set in TitledWindow stops it.
    QTest::newRow("not below the minimum") << QPoint(597, 200) << QPoint(-500, 0) << QRect(100, 100, 300, 400);
}

void TestFramelessWindow::resizeByMouse()
{
    QFETCH(QPoint, grab);
    QFETCH(QPoint, delta);
    QFETCH(QRect, expected);
    TitledWindow t;
    QVERIFY(QTest::qWaitForWindowExposed(&t.window));
    const QPoint start = t.window.mapToGlobal(grab);
    press(&t.window, start, Qt::LeftButton, QEvent::MouseButtonPress);
    press(&t.window, start + delta, Qt::LeftButton, QEvent::MouseMove);
    press(&t.window, start + delta, Qt::NoButton, QEvent::MouseButtonRelease);
    // A single move between press and release must be enough; QTRY lets the new geometry settle.
    QTRY_COMPARE(t.window.geometry(), expected);
}

void TestFramelessWindow::moveByCaption()
{
    TitledWindow t;
    QVERIFY(QTest::qWaitForWindowExposed(&t.window));
    const QPoint start = t.global(t.title);
    press(&t.window, start, Qt::LeftButton, QEvent::MouseButtonPress);
    press(&t.window, start + QPoint(1, 0), Qt::LeftButton, QEvent::MouseMove); // under the drag distance
    // After a one-pixel move the window has not started moving.
    QCOMPARE(t.window.geometry().topLeft(), QPoint(100, 100));
    // Once past the threshold, the window follows the whole offset from the press point, 100, 100
    // becoming 170, 140, not only the part beyond the threshold.
    press(&t.window, start + QPoint(70, 40), Qt::LeftButton, QEvent::MouseMove);
    press(&t.window, start + QPoint(70, 40), Qt::NoButton, QEvent::MouseButtonRelease);
    QTRY_COMPARE(t.window.geometry(), QRect(170, 140, 600, 400));
    // A press on the button is the button's: the window stays.
    QSignalSpy clicked(t.button, &QPushButton::clicked);
    // QTest::mouseClick delivers to the button widget itself, so the button gets its click and the
    // window stays put.
    QTest::mouseClick(t.button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(t.window.geometry(), QRect(170, 140, 600, 400));
}

void TestFramelessWindow::doubleClickMaximises()
{
    TitledWindow t;
    QVERIFY(QTest::qWaitForWindowExposed(&t.window));
    const QPoint title = t.global(t.title);
    press(&t.window, title, Qt::LeftButton, QEvent::MouseButtonDblClick);
    // A double click on the title toggles maximised; QTRY waits because the change may arrive
    // later.
    QTRY_VERIFY(t.window.isMaximized());
    // A maximised window has no resize zones.
    QCOMPARE(t.window.hitTest(t.window.mapToGlobal(QPoint(2, 200))), int(Hit::HitNone));
    // The title position is read again because maximising moved it.
    press(&t.window, t.global(t.title), Qt::LeftButton, QEvent::MouseButtonDblClick);
    QTRY_VERIFY(!t.window.isMaximized());
    // Over the button a double click is the button's.
    press(&t.window, t.global(t.button), Qt::LeftButton, QEvent::MouseButtonDblClick);
    QVERIFY(!t.window.isMaximized());
}

// The margins the window's users ask for stay theirs while a maximised
// frame is added underneath, and come back whole when it goes.
void TestFramelessWindow::contentsMarginsLeaveTheFrameOut()
{
    FramelessMainWindow window;
    window.resize(600, 400);
    window.setContentsMargins(1, 2, 3, 4);
    const QMargins asked(1, 2, 3, 4);
    QCOMPARE(window.contentsMargins(), asked);
    // The window's contentsMargins hides QWidget's; the QWidget:: calls reach the base class and
    // show what Qt actually lays out.
    QCOMPARE(window.QWidget::contentsMargins(), asked);
    const QRect plainRect = window.contentsRect();

    window.showMaximized();
    QTRY_VERIFY(window.isMaximized());
    const QMargins frame(8, 8, 8, 8);
    // The frame is added underneath the base margins: (1, 2, 3, 4) + (8, 8, 8, 8) gives (9, 10,
    // 11, 12) there, while the window's own getters keep reporting (1, 2, 3, 4).
    window.applyMaximisedFrame(frame);
    QCOMPARE(window.QWidget::contentsMargins(), asked + frame);
    QCOMPARE(window.contentsMargins(), asked);
    int l = 0, t = 0, r = 0, b = 0;
    window.getContentsMargins(&l, &t, &r, &b);
    QCOMPARE(QMargins(l, t, r, b), asked);
    // The window's contents rectangle is the base class's one moved by the frame's (-8, -8).
    QCOMPARE(window.contentsRect(), window.QWidget::contentsRect().translated(-8, -8));

    // New margins while maximised keep the frame under them.
    window.setContentsMargins(QMargins(5, 5, 5, 5));
    QCOMPARE(window.QWidget::contentsMargins(), QMargins(5, 5, 5, 5) + frame);
    QCOMPARE(window.contentsMargins(), QMargins(5, 5, 5, 5));

    window.showNormal();
    QTRY_VERIFY(!window.isMaximized());
    // Not maximised: getContentsMargins reports the widget's margins as they are.
    window.getContentsMargins(&l, &t, &r, &b);
    // After showNormal the frame stays applied until it is cleared, so the base margins read 5 + 8
    // = 13 on every side.
    QCOMPARE(QMargins(l, t, r, b), QMargins(5, 5, 5, 5) + frame);
    window.clearMaximisedFrame();
    QCOMPARE(window.maximisedFrame(), QMargins());
    QCOMPARE(window.QWidget::contentsMargins(), QMargins(5, 5, 5, 5));
    window.setContentsMargins(asked);
    // With the asked margins back, the contents rectangle equals the one from before maximising,
    // so no part of the frame remains.
    QCOMPARE(window.contentsRect(), plainRect);
}

void TestFramelessWindow::fullScreenDropsTheFrame()
{
    FramelessMainWindow window;
    window.setContentsMargins(2, 2, 2, 2);
    window.showMaximized();
    QTRY_VERIFY(window.isMaximized());
    window.applyMaximisedFrame(QMargins(8, 8, 8, 8));
    // Invoked by name through the meta-object; the frame must be gone as soon as the call returns,
    // before full screen takes effect, which the last line waits for.
    QVERIFY(QMetaObject::invokeMethod(&window, "showFullScreen"));
    QCOMPARE(window.maximisedFrame(), QMargins());
    QCOMPARE(window.QWidget::contentsMargins(), QMargins(2, 2, 2, 2));
    QTRY_VERIFY(window.isFullScreen());
}

void TestFramelessWindow::maximisedFrameFor_data()
{
    QTest::addColumn<QMargins>("standard");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QMargins>("expected");
    // A standard frame of -8, -31, 8, 8: the caption is not part of the
    // extra margins.
    QTest::newRow("100 %") << QMargins(-8, -31, 8, 8) << 1.0 << QMargins(8, 8, 8, 8);
    QTest::newRow("125 %") << QMargins(-8, -31, 8, 8) << 1.25 << QMargins(6, 6, 6, 6);
    QTest::newRow("150 %") << QMargins(-8, -31, 8, 8) << 1.5 << QMargins(5, 5, 5, 5);
    // Each side is the standard frame's magnitude divided by the ratio and rounded: 7 / 2 = 3.5
    // gives 4, 9 / 2 = 4.5 gives 5 and 11 / 2 = 5.5 gives 6. The top takes the bottom's value,
    // which also gives 8 / 1.25 = 6.4 → 6 and 8 / 1.5 = 5.3 → 5.
    QTest::newRow("uneven") << QMargins(-7, -40, 9, 11) << 2.0 << QMargins(4, 6, 5, 6);
}

void TestFramelessWindow::maximisedFrameFor()
{
    QFETCH(QMargins, standard);
    QFETCH(qreal, ratio);
    QFETCH(QMargins, expected);
    QCOMPARE(FramelessMainWindow::maximisedFrameFor(standard, ratio), expected);
}

TARVELO_TEST_MAIN(TestFramelessWindow)
#include "tst_framelesswindow.moc"
