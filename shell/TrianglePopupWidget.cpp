/*
 * Builds the triangle popup. The constructor sizes the window and centres it over the anchor,
 * clamped 10 pixels inside the screen's left and right edges. Content goes into a horizontal
 * layout made on first need, whose bottom margin leaves room for the triangle. Painting fills a
 * rounded body and a downward triangle whose tip lands on the anchor.
 */
#include "TrianglePopupWidget.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

TrianglePopupWidget::TrianglePopupWidget(const QPoint& anchor, const QSize& size, const QRect& screen, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_anchor(anchor)
{
    // The translucent background lets the corners outside the rounded path and the areas beside
    // the triangle show through.
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("background:transparent;border:0px solid transparent;"));
    resize(size);
    const int lowest = screen.left() + 10;
    const int highest = screen.left() + screen.width() - 10 - size.width();
    // For example, with a 200-wide panel, a screen spanning x 0 to 1920 and anchor x 50, the
    // centred x is 50 - 100 = -50, which is raised to 10.
    const int x = qMax(lowest, qMin(anchor.x() - size.width() / 2, highest));
    // The window's bottom edge, which is the triangle's tip, sits on the anchor's y.
    move(x, anchor.y() - size.height());
}

QHBoxLayout* TrianglePopupWidget::ensureLayout()
{
    if (!m_layout) {
        m_layout = new QHBoxLayout(this);
        m_layout->setSpacing(10);
        m_layout->setContentsMargins(10, 10, 10, 10 + triangleHeight);
    }
    return m_layout;
}

void TrianglePopupWidget::addWidget(QWidget* widget)
{
    ensureLayout()->addWidget(widget);
}

void TrianglePopupWidget::setMargins(int left, int top, int right, int bottom)
{
    ensureLayout()->setContentsMargins(left, top, right, bottom + triangleHeight);
}

void TrianglePopupWidget::setFillColor(const QColor& color)
{
    m_fill = color;
    update();
}

void TrianglePopupWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    const QRectF body(0, 0, width(), height() - triangleHeight);
    QPainterPath path;
    path.addRoundedRect(body, 5, 5);
    // The apex sits on the anchor, wherever the panel had to be moved to.
    const qreal apex = qBound<qreal>(triangleWidth / 2.0, m_anchor.x() - x(), width() - triangleWidth / 2.0);
    QPolygonF triangle;
    triangle << QPointF(apex - triangleWidth / 2.0, body.bottom()) << QPointF(apex, height())
             << QPointF(apex + triangleWidth / 2.0, body.bottom());
    path.addPolygon(triangle);
    // simplified() merges the body and triangle into one outline, so their overlap at the seam is
    // filled once.
    painter.drawPath(path.simplified());
}
