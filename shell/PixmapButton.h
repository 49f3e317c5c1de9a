#pragma once

#include <QPixmap>
#include <QPushButton>

// An icon-only push button that paints itself: hover and checked
// backgrounds, a grey silhouette while disabled, an optional faded icon while
// idle. Icons are made at twice the size they are shown at.
class PixmapButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QSize fixedSize READ fixedSize WRITE setFixedSize)
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)
    Q_PROPERTY(bool fadeInactive READ fadeInactive WRITE setFadeInactive)

public:
    explicit PixmapButton(QWidget* parent = nullptr);
    ~PixmapButton() override;

    QSize fixedSize() const { return m_fixedSize; }
    void setFixedSize(const QSize& size);
    void setFixedSize(int width, int height) { setFixedSize(QSize(width, height)); }

    // The icon as drawn, with the device pixel ratio given to it; null
    // before the first setPixmap.
    QPixmap pixmap() const;
    void setPixmap(const QPixmap& pixmap);

    bool fadeInactive() const { return m_fadeInactive; }
    void setFadeInactive(bool fade);

    // The device pixel ratio an icon gets on a screen of the given ratio.
    static double iconRatioFor(double screenRatio);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QSize m_fixedSize{32, 32};
    QPixmap* m_pixmap = nullptr;
    QPixmap* m_disabledPixmap = nullptr;
    bool m_fadeInactive = false;
    bool m_hovered = false;
    double m_screenRatio = 1;
    double m_pixmapRatio = 1;
    bool m_highDensity = false;
};
