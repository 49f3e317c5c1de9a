#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QWidget>

// The luminance histogram of an image as light bars on a dark background.
class QHistogramWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QHistogramWidget(QWidget* parent = nullptr);

    // A null image clears the histogram.
    void setImage(const QImage& image);
    // 256 bins scaled so that the largest is 1; empty when cleared.
    const QList<double>& histogram() const { return m_histogram; }

    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void computeHistogram(const QImage& image);

    QList<double> m_histogram;
    QColor m_background{0x22, 0x22, 0x22};
};
