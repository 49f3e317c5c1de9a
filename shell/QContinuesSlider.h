#pragma once

#include <QSlider>

// The integer sibling of QDoubleSlider: a horizontal slider whose press
// beside the handle jumps to the pointer and that leaves the wheel to its
// parent.
class QContinuesSlider : public QSlider
{
    Q_OBJECT

public:
    explicit QContinuesSlider(QWidget* parent = nullptr);

public slots:
    // Sets the value without the inherited signal; unless BlockSignals,
    // emits valueChanged(Value). The signal blocking found is restored.
    void setValue(int Value, bool BlockSignals);
    void setValue(int Value);

signals:
    void valueChanging(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool m_jumped = false;
};
