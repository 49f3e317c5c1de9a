#pragma once

#include <QSlider>

// A seek bar: a press or a drag with the left button moves the value to the
// pointer at once instead of stepping by pages.
class VideoSlider : public QSlider
{
    Q_OBJECT

public:
    explicit VideoSlider(QWidget* parent = nullptr);
    explicit VideoSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Sets the value without valueChanged, then emits sliderMovedX(value()).
    void setValueSilently(int value);

signals:
    void sliderMovedX(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The value under a point of a slider of the given size; false when the
    // slider has no length to point into.
    static bool valueAt(const QPoint& position, const QSize& size, Qt::Orientation orientation, int minimum,
                        int maximum, int* value);
    void jumpTo(QMouseEvent* event);
};
