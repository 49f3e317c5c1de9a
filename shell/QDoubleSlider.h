#pragma once

#include <QSlider>

// A horizontal slider with double values: the integer slider value is
// int(scaleFactor * value). Every change of the integer value emits
// valueChanged(double); a press beside the handle jumps to the pointer; the
// wheel is left to the parent.
//
// valueChanged, setValue and setRange overload the inherited int versions:
// connect with qOverload<double>(&QDoubleSlider::valueChanged).
class QDoubleSlider : public QSlider
{
    Q_OBJECT

public:
    explicit QDoubleSlider(QWidget* parent = nullptr);

    // Integer slider units per double unit.
    static constexpr double scaleFactor = 10000;

    void setRange(double minimum, double maximum);
    void setMinimum(double minimum);
    void setMaximum(double maximum);
    double doubleMinimum() const { return minimum() / scaleFactor; }
    double doubleMaximum() const { return maximum() / scaleFactor; }
    double doubleValue() const { return value() / scaleFactor; }

public slots:
    // Emits valueChanged(value / scaleFactor); the slider's value is not set.
    void setValue(int value);
    // Sets the value; unless blocked, emits valueChanged(Value). Signals are
    // unblocked afterwards in either case.
    void setValue(double Value, bool BlockSignals);
    void setValue(double Value);

signals:
    void valueChanged(double value);
    void valueChanging(double value);
    void rangeChanged(double minimum, double maximum);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // int(scaleFactor * value), saturated at the ends of the int range.
    static int toUnits(double value);

    bool m_jumped = false;
};
