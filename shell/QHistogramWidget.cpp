/*
 * Builds a 256-bin brightness histogram from an image and paints it as bars. setImage shrinks the
 * image and computeHistogram fills and normalises m_histogram; paintEvent then draws from that
 * list on the next repaint. A null image empties the list, and the widget then paints only its
 * background.
 */
#include "QHistogramWidget.h"

#include <QPainter>

#include <algorithm>

QHistogramWidget::QHistogramWidget(QWidget* parent)
    : QWidget(parent)
{
}

void QHistogramWidget::setImage(const QImage& image)
{
    if (image.isNull())
        m_histogram.clear();
    else
        computeHistogram(image.scaledToWidth(256, Qt::FastTransformation).convertToFormat(QImage::Format_ARGB32));
    update();
}

void QHistogramWidget::computeHistogram(const QImage& image)
{
    m_histogram = QList<double>(256, 0.0);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            // Pixels under half opacity are left out, so transparent areas do not pile up in one
            // bin.
            if (qAlpha(pixel) < 128)
                continue;
            // The three weights sum to 32, so shifting right by 5 keeps the index within 0 to 255;
            // white gives (32 × 255) >> 5 = 255.
            ++m_histogram[(11 * qRed(pixel) + 16 * qGreen(pixel) + 5 * qBlue(pixel)) >> 5];
        }
    }
    const double largest = *std::max_element(m_histogram.cbegin(), m_histogram.cend());
    // A fully transparent image leaves every bin at zero.
    if (largest > 0)
        for (double& bin : m_histogram)
            bin /= largest;
}

void QHistogramWidget::setBackgroundColor(const QColor& color)
{
    m_background = color;
    update();
}

void QHistogramWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    if (m_histogram.isEmpty()) {
        painter.fillRect(rect(), m_background);
        return;
    }
    const qsizetype n = m_histogram.size();
    const QColor bar(244, 244, 244);
    for (qsizetype i = 0; i < n; ++i) {
        // Bin edges come from integer division. With w = 100 and 256 bins, many bins get no column
        // and are skipped below; with w = 512, each bin gets two columns.
        const int left = int(i * w / n);
        const int right = int((i + 1) * w / n);
        if (right <= left)
            continue;
        const int barHeight = int(m_histogram[i] * h);
        painter.fillRect(left, 0, right - left, h - barHeight, m_background);
        painter.fillRect(left, h - barHeight, right - left, barHeight, bar);
    }
}
