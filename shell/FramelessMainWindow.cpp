/*
 * Gives a frameless main window back its moving, resizing and maximising. A filter on the native
 * window feeds handleMouse, and watchNativeWindow moves that filter to each new handle.
 * handleMouse is a small drag machine: hitTest sorts a press into edge, caption or nothing, and
 * the window manager is asked to move or resize. Only when it declines does the window follow the
 * pointer, from the press position and geometry. The margin overrides keep the caller's margins in
 * m_margins and store them plus m_maximisedFrame in QWidget. The hover cursor is an application
 * override cursor that is restored off the edges and in the destructor.
 */
#include "FramelessMainWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>

FramelessMainWindow::FramelessMainWindow(QWidget* parent)
    : QMainWindow(parent, Qt::WindowFlags())
{
    // Qt::Window keeps it top-level even with a parent; the frameless hint drops the system frame
    // and caption.
    setWindowFlags(windowFlags() | Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
    // Applies the default, true, which sets the maximise button hint.
    setResizeable(m_resizeable);
}

FramelessMainWindow::~FramelessMainWindow()
{
    if (m_cursorOverridden)
        QGuiApplication::restoreOverrideCursor();
}

void FramelessMainWindow::setResizeable(bool resizeable)
{
    m_resizeable = resizeable;
    // Read before the flag change, because afterwards the window reports itself hidden.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowMaximizeButtonHint, resizeable);
    // Changing the flags hides the window.
    if (visible)
        show();
}

void FramelessMainWindow::setResizeableAreaWidth(int width)
{
    // A zero or negative width becomes 1, so an edge zone always exists.
    m_borderWidth = qMax(1, width);
}

void FramelessMainWindow::addTitleBarWidget(QWidget* widget)
{
    // Held by QPointer, so a deleted title-bar widget turns null and captionHitTest skips it.
    m_titleBarWidgets.append(QPointer<QWidget>(widget));
}

void FramelessMainWindow::setTitleBar(QWidget* widget)
{
    // Adds to the title bars already registered rather than replacing them.
    addTitleBarWidget(widget);
}

void FramelessMainWindow::addIgnoreWidget(QWidget* widget)
{
    // Null and duplicate widgets are ignored.
    if (widget && !m_ignoreWidgets.contains(widget))
        m_ignoreWidgets.append(widget);
}

void FramelessMainWindow::setContentsMargins(const QMargins& margins)
{
    m_margins = margins;
    // QWidget holds the sum; m_margins keeps the caller's part, so that clearing the frame can
    // restore it.
    QMainWindow::setContentsMargins(m_margins + m_maximisedFrame);
}

void FramelessMainWindow::setContentsMargins(int left, int top, int right, int bottom)
{
    setContentsMargins(QMargins(left, top, right, bottom));
}

QMargins FramelessMainWindow::contentsMargins() const
{
    // Margins of 4 with a frame of 8 on each side are stored as 12 and read back as 4.
    return QMainWindow::contentsMargins() - m_maximisedFrame;
}

void FramelessMainWindow::getContentsMargins(int* left, int* top, int* right, int* bottom) const
{
    QMargins margins = QMainWindow::contentsMargins();
    // Unlike contentsMargins, this subtracts the frame only while the window is maximised.
    if (isMaximized())
        margins -= m_maximisedFrame;
    if (left)
        *left = margins.left();
    if (top)
        *top = margins.top();
    if (right)
        *right = margins.right();
    if (bottom)
        *bottom = margins.bottom();
}

QRect FramelessMainWindow::contentsRect() const
{
    // Only the origin moves, by the frame's left and top; the size is QWidget's.
    return QMainWindow::contentsRect().translated(-m_maximisedFrame.left(), -m_maximisedFrame.top());
}

QMargins FramelessMainWindow::maximisedFrameFor(const QMargins& standardFrame, qreal devicePixelRatio)
{
    // A zero or negative ratio counts as 1.
    const qreal r = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Each side is the offset's magnitude over the ratio, rounded to nearest: -8 at ratio 1.5
    // gives 5.33 + 0.5, truncated to 5.
    const auto side = [r](int value) { return int(qAbs(value) / r + 0.5); };
    return QMargins(side(standardFrame.left()), side(standardFrame.bottom()), side(standardFrame.right()),
                    side(standardFrame.bottom()));
}

void FramelessMainWindow::applyMaximisedFrame(const QMargins& frame)
{
    m_maximisedFrame = frame;
    // Marks the frame as applied; clearMaximisedFrame does nothing without this mark.
    m_justMaximised = true;
    QMainWindow::setContentsMargins(m_margins + m_maximisedFrame);
}

void FramelessMainWindow::clearMaximisedFrame()
{
    // Only undoes a frame set through applyMaximisedFrame, so repeated calls are harmless.
    if (!m_justMaximised)
        return;
    m_justMaximised = false;
    m_maximisedFrame = QMargins();
    QMainWindow::setContentsMargins(m_margins);
}

void FramelessMainWindow::showFullScreen()
{
    // While maximised, the frame leaves QWidget's margins before going full screen, which keeps
    // only the caller's margins.
    if (isMaximized()) {
        QMainWindow::setContentsMargins(m_margins);
        m_maximisedFrame = QMargins();
    }
    QMainWindow::showFullScreen();
}

int FramelessMainWindow::frameHitTest(const QRect& windowRect, const QPoint& pos, int border, bool resizableWidth,
                                      bool resizableHeight)
{
    const int left = windowRect.x();
    const int top = windowRect.y();
    // Right and bottom lie one past the last pixel, so the < tests below make them exclusive.
    const int right = windowRect.x() + windowRect.width();
    const int bottom = windowRect.y() + windowRect.height();
    // Window x 100, width 800, border 8: the left zone is x 100 to 107 and the right zone x 892 to
    // 899.
    const bool inLeft = pos.x() >= left && pos.x() < left + border;
    const bool inRight = pos.x() >= right - border && pos.x() < right;
    const bool inTop = pos.y() >= top && pos.y() < top + border;
    const bool inBottom = pos.y() >= bottom - border && pos.y() < bottom;

    // Later assignments win: corners override edges, and in a window shorter than two borders top
    // beats bottom.
    int result = HitNone;
    if (resizableWidth) {
        if (inLeft)
            result = HitLeft;
        if (inRight)
            result = HitRight;
    }
    if (resizableHeight) {
        if (inBottom)
            result = HitBottom;
        if (inTop)
            result = HitTop;
    }
    // Corners only when both directions resize; with one, a corner point gets that direction's
    // edge.
    if (resizableWidth && resizableHeight) {
        if (inLeft && inBottom)
            result = HitBottomLeft;
        if (inRight && inBottom)
            result = HitBottomRight;
        if (inLeft && inTop)
            result = HitTopLeft;
        if (inRight && inTop)
            result = HitTopRight;
    }
    return result;
}

int FramelessMainWindow::hitTest(const QPoint& globalPos, qreal devicePixelRatio) const
{
    // A maximised or full-screen window is not resized from its edges.
    if (m_resizeable && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        // Scaled to native pixels because globalPos arrives in native pixels; a position in no
        // zone falls through to the caption test.
        const QRect logical = frameGeometry();
        const QRect native(
            QPoint(qRound(logical.x() * devicePixelRatio), qRound(logical.y() * devicePixelRatio)),
            QSize(qRound(logical.width() * devicePixelRatio), qRound(logical.height() * devicePixelRatio)));
        // A dimension whose minimum equals its maximum is fixed, so its edges do not resize.
        const int code = frameHitTest(native, globalPos, m_borderWidth, minimumWidth() != maximumWidth(),
                                      minimumHeight() != maximumHeight());
        if (code != HitNone)
            return code;
    }
    // Widgets work in logical pixels; the quotients truncate toward zero.
    const QPoint logicalPos(int(globalPos.x() / devicePixelRatio), int(globalPos.y() / devicePixelRatio));
    // A native x of 301 at ratio 2 becomes logical 150.
    return captionHitTest(logicalPos);
}

int FramelessMainWindow::captionHitTest(const QPoint& globalPos) const
{
    // The first registered title bar that contains the point decides.
    for (const QPointer<QWidget>& widget : m_titleBarWidgets) {
        if (!widget)
            continue;
        const QPoint local = widget->mapFromGlobal(globalPos);
        if (!widget->rect().contains(local))
            continue;
        // childAt gives the deepest child; none means bare title bar, and an ignored child acts as
        // caption too.
        QWidget* child = widget->childAt(local);
        if (!child || m_ignoreWidgets.contains(child))
            return HitCaption;
        // A button or another live child: the click belongs to it.
    }
    return HitNone;
}

// Codes to the edges startSystemResize takes; HitCaption and HitNone give no edges.
Qt::Edges FramelessMainWindow::edgesFor(int code) const
{
    switch (code) {
    case HitLeft:
        return Qt::LeftEdge;
    case HitRight:
        return Qt::RightEdge;
    case HitTop:
        return Qt::TopEdge;
    case HitBottom:
        return Qt::BottomEdge;
    case HitTopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case HitTopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case HitBottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case HitBottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    default:
        return {};
    }
}

bool FramelessMainWindow::event(QEvent* event)
{
    // The native handle can appear or change at show time or on WinIdChange, so both re-check it.
    if (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show)
        watchNativeWindow();
    return QMainWindow::event(event);
}

void FramelessMainWindow::watchNativeWindow()
{
    // Mouse events reach the native window before any child widget, so
    // the edges work over whatever page is shown.
    QWindow* window = windowHandle();
    // Nothing to do without a handle or for the one already watched, so the filter is installed
    // once per window.
    if (!window || window == m_watchedWindow)
        return;
    // The replaced handle stops reporting to this window.
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = window;
    window->installEventFilter(this);
}

bool FramelessMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only the watched native window's events are handled; true consumes them before any widget
    // sees them.
    if (watched == m_watchedWindow && handleMouse(event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

bool FramelessMainWindow::handleMouse(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Other buttons pass on untouched.
        if (mouse->button() != Qt::LeftButton)
            return false;
        const QPoint global = mouse->globalPosition().toPoint();
        // Called with ratio 1, so the native position is compared unchanged.
        const int code = hitTest(global);
        if (code == HitNone)
            return false;
        // Press position and geometry are the origin of every later move and resize delta.
        m_pressGlobal = global;
        m_pressGeometry = geometry();
        if (code == HitCaption) {
            // Moving starts once the pointer travels, so that a double
            // click still reaches us.
            m_drag = Drag::PendingMove;
            return true;
        }
        m_dragEdges = edgesFor(code);
        // True means the window system runs the resize and no own drag starts; false switches to
        // following the pointer.
        m_drag = windowHandle()->startSystemResize(m_dragEdges) ? Drag::None : Drag::Resize;
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        const QPoint delta = global - m_pressGlobal;
        // With the left button up any drag is over; the cursor follows the zone and the event
        // passes on.
        if (!(mouse->buttons() & Qt::LeftButton)) {
            m_drag = Drag::None;
            updateHoverCursor(hitTest(global));
            return false;
        }
        switch (m_drag) {
        case Drag::None:
            return false;
        case Drag::PendingMove:
            // Swallowed until the Manhattan distance reaches startDragDistance.
            if (delta.manhattanLength() < QApplication::startDragDistance())
                return true;
            // A maximised or full-screen window is not dragged; the drag is dropped until the next
            // press.
            if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
                m_drag = Drag::None;
                return true;
            }
            m_drag = windowHandle()->startSystemMove() ? Drag::None : Drag::Move;
            // The first own step is applied at once, so the window does not lag one move behind.
            if (m_drag == Drag::Move)
                move(m_pressGeometry.topLeft() + delta);
            return true;
        case Drag::Move:
            move(m_pressGeometry.topLeft() + delta);
            return true;
        case Drag::Resize: {
            // Recomputed from the press geometry each time rather than added up move by move.
            QRect g = m_pressGeometry;
            const QSize minimum = minimumSize();
            const QSize maximum = maximumSize();
            // Right stays fixed and width stays within bounds: left 100, width 400, minimum width
            // 200 lets the left edge reach at most 300.
            if (m_dragEdges & Qt::LeftEdge)
                g.setLeft(
                    qBound(g.right() + 1 - maximum.width(), g.left() + delta.x(), g.right() + 1 - minimum.width()));
            if (m_dragEdges & Qt::RightEdge)
                g.setWidth(qBound(minimum.width(), g.width() + delta.x(), maximum.width()));
            if (m_dragEdges & Qt::TopEdge)
                g.setTop(
                    qBound(g.bottom() + 1 - maximum.height(), g.top() + delta.y(), g.bottom() + 1 - minimum.height()));
            if (m_dragEdges & Qt::BottomEdge)
                g.setHeight(qBound(minimum.height(), g.height() + delta.y(), maximum.height()));
            setGeometry(g);
            return true;
        }
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Consumed only when a drag or pending move was active; a plain click passes on.
        if (mouse->button() != Qt::LeftButton || m_drag == Drag::None)
            return false;
        m_drag = Drag::None;
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a left double click on the caption toggles maximising.
        if (mouse->button() != Qt::LeftButton || hitTest(mouse->globalPosition().toPoint()) != HitCaption)
            return false;
        // Clears the pending move left by the double click's first press.
        m_drag = Drag::None;
        toggleMaximized();
        return true;
    }
    case QEvent::Leave:
        // The pointer left the window, so the arrow comes back.
        updateHoverCursor(HitNone);
        return false;
    default:
        return false;
    }
}

void FramelessMainWindow::updateHoverCursor(int code)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (code) {
    case HitLeft:
    case HitRight:
        shape = Qt::SizeHorCursor;
        break;
    case HitTop:
    case HitBottom:
        shape = Qt::SizeVerCursor;
        break;
    case HitTopLeft:
    case HitBottomRight:
        shape = Qt::SizeFDiagCursor;
        break;
    case HitTopRight:
    case HitBottomLeft:
        shape = Qt::SizeBDiagCursor;
        break;
    default:
        // Caption and client area restore the cursor the application had before.
        if (m_cursorOverridden) {
            QGuiApplication::restoreOverrideCursor();
            m_cursorOverridden = false;
        }
        return;
    }
    // Changed rather than set again, so Qt's stack holds one override and a single restore undoes
    // it.
    if (m_cursorOverridden) {
        QGuiApplication::changeOverrideCursor(shape);
    } else {
        QGuiApplication::setOverrideCursor(shape);
        m_cursorOverridden = true;
    }
}

void FramelessMainWindow::toggleMaximized()
{
    // Restores a maximised window and maximises any other.
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}
