#pragma once

#include <QList>
#include <QMainWindow>
#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QRect>

// A main window without the system frame and caption that still resizes
// from its edges, moves by its own title bar and maximises on a double
// click there. The window manager does the moving and resizing when it
// can; without one the window follows the mouse itself. (A window manager
// on X11 fits a maximised window into the work area by itself, so no extra
// margins are kept for that state.)
class FramelessMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // What lies under a point of the window, as the hit-test codes of a
    // native frame. HitNone means ordinary client area.
    enum HitCode {
        HitNone = 0,
        HitCaption = 2,
        HitLeft = 10,
        HitRight = 11,
        HitTop = 12,
        HitTopLeft = 13,
        HitTopRight = 14,
        HitBottom = 15,
        HitBottomLeft = 16,
        HitBottomRight = 17,
    };

    explicit FramelessMainWindow(QWidget* parent = nullptr);
    ~FramelessMainWindow() override;

    void setResizeable(bool resizeable);
    bool isResizeable() const { return m_resizeable; }
    void setResizeableAreaWidth(int width);
    int resizeableAreaWidth() const { return m_borderWidth; }

    void addTitleBarWidget(QWidget* widget);
    void setTitleBar(QWidget* widget);
    void addIgnoreWidget(QWidget* widget);

    // Contents margins as the window's users see them: the margins asked
    // for, without the extra frame a maximised window may carry. (These hide
    // QWidget's non-virtual ones on purpose.)
    void setContentsMargins(const QMargins& margins);
    void setContentsMargins(int left, int top, int right, int bottom);
    QMargins contentsMargins() const;
    // The widget's margins, less the maximised frame only while maximised.
    void getContentsMargins(int* left, int* top, int* right, int* bottom) const;
    // The widget's contents rectangle moved back by the maximised frame.
    QRect contentsRect() const;

    // The extra margins kept while maximised, where a platform's maximised
    // window reaches past the work area by its frame. Nothing sets it on X11
    // (the window manager fits a maximised window to the work area); the
    // maximise handling of such a platform calls applyMaximisedFrame with
    // the frame while maximised and clearMaximisedFrame once it is not.
    QMargins maximisedFrame() const { return m_maximisedFrame; }
    // The maximised frame for a standard window's frame offsets (left and
    // top negative, as a frame grows outwards) at a device pixel ratio. The
    // top takes the bottom value: the frame's top includes the caption.
    static QMargins maximisedFrameFor(const QMargins& standardFrame, qreal devicePixelRatio);
    void applyMaximisedFrame(const QMargins& frame);
    void clearMaximisedFrame();

    // The resize zone of `pos` in a window occupying `windowRect` (right and
    // bottom exclusive), or HitNone.
    static int frameHitTest(const QRect& windowRect, const QPoint& pos, int border, bool resizableWidth,
                            bool resizableHeight);

    // The full test for a global position: resize zones first, then the
    // title-bar widgets. `devicePixelRatio` converts a native position into
    // the widgets' coordinates.
    int hitTest(const QPoint& globalPos, qreal devicePixelRatio = 1.0) const;

public slots:
    // Leaves the maximised frame behind: a full-screen window has none.
    void showFullScreen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    enum class Drag { None, PendingMove, Move, Resize };

    void watchNativeWindow();
    bool handleMouse(QEvent* event);
    void updateHoverCursor(int code);
    void toggleMaximized();
    Qt::Edges edgesFor(int code) const;
    int captionHitTest(const QPoint& globalPos) const;

    QList<QPointer<QWidget>> m_titleBarWidgets;
    QList<QWidget*> m_ignoreWidgets;
    int m_borderWidth = 8;
    QMargins m_margins;
    QMargins m_maximisedFrame;
    bool m_justMaximised = false;
    bool m_resizeable = true;

    QPointer<QWindow> m_watchedWindow;
    Drag m_drag = Drag::None;
    Qt::Edges m_dragEdges;
    QPoint m_pressGlobal;
    QRect m_pressGeometry;
    bool m_cursorOverridden = false;
};
