#pragma once

#include <QColor>
#include <QWidget>

class QHBoxLayout;

// A frameless popup panel with a triangle pointing down at an anchor point,
// placed centred above it and kept inside a screen rectangle.
class TrianglePopupWidget : public QWidget
{
    Q_OBJECT

public:
    TrianglePopupWidget(const QPoint& anchor, const QSize& size, const QRect& screen, QWidget* parent = nullptr);

    static constexpr int triangleWidth = 15;
    static constexpr int triangleHeight = 10;

    // Adds a widget to the panel; the first one makes the layout.
    void addWidget(QWidget* widget);
    // Margins around the content; the triangle's height is added below.
    void setMargins(int left, int top, int right, int bottom);

    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* ensureLayout();

    QPoint m_anchor;
    QColor m_fill = Qt::white;
    QHBoxLayout* m_layout = nullptr;
};
