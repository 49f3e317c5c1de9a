#pragma once

#include <QList>
#include <QMainWindow>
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

    // The resize zone of `pos` in a window occupying `windowRect` (right and
    // bottom exclusive), or HitNone.
    static int frameHitTest(const QRect& windowRect, const QPoint& pos, int border,
                            bool resizableWidth, bool resizableHeight);

    // The full test for a global position: resize zones first, then the
    // title-bar widgets. `devicePixelRatio` converts a native position into
    // the widgets' coordinates.
    int hitTest(const QPoint& globalPos, qreal devicePixelRatio = 1.0) const;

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
    bool m_resizeable = true;

    QPointer<QWindow> m_watchedWindow;
    Drag m_drag = Drag::None;
    Qt::Edges m_dragEdges;
    QPoint m_pressGlobal;
    QRect m_pressGeometry;
    bool m_cursorOverridden = false;
};
