/*
 * Icon button that keeps a copy of the given pixmap and a grey silhouette of it. Both are owned
 * through raw pointers and replaced together by setPixmap. The screen ratio read in the
 * constructor decides in setPixmap whether the icon gets a higher device pixel ratio. paintEvent
 * draws the background from the checked, hovered and enabled state, then centres the icon, shifted
 * one pixel while pressed.
 */
#include "PixmapButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

PixmapButton::PixmapButton(QWidget* parent)
    : QPushButton(parent)
{
    // m_fixedSize starts at 32 by 32, so the button starts at that fixed size.
    QWidget::setFixedSize(m_fixedSize);
    // Read only here; showing the button on a screen with another ratio does not update it.
    m_screenRatio = devicePixelRatioF();
}

PixmapButton::~PixmapButton()
{
    delete m_pixmap;
    delete m_disabledPixmap;
}

void PixmapButton::setFixedSize(const QSize& size)
{
    m_fixedSize = size;
    QWidget::setFixedSize(size);
}

QPixmap PixmapButton::pixmap() const
{
    return m_pixmap ? *m_pixmap : QPixmap();
}

double PixmapButton::iconRatioFor(double screenRatio)
{
    // Examples: 1.0 stays 1.0, 1.25 and 1.5 become 2.0, 2.0 and 3.0 stay as they are.
    if (screenRatio < 1.001)
        return screenRatio;
    return screenRatio < 1.999 ? 2.0 : screenRatio;
}

void PixmapButton::setPixmap(const QPixmap& pixmap)
{
    delete m_pixmap;
    delete m_disabledPixmap;

    m_highDensity = m_screenRatio >= 1.001;
    m_pixmapRatio = iconRatioFor(m_screenRatio);
    m_pixmap = new QPixmap(pixmap);
    // At ratio 1 the pixmap keeps its own ratio, and paintEvent draws it at half size instead.
    if (m_highDensity)
        m_pixmap->setDevicePixelRatio(m_pixmapRatio);

    // The opaque parts of the icon become flat grey.
    m_disabledPixmap = new QPixmap(m_pixmap->copy());
    if (!m_disabledPixmap->isNull()) {
        QPainter painter(m_disabledPixmap);
        // SourceIn keeps each pixel's alpha and replaces its colour, so transparent parts stay
        // transparent.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        const QColor grey(89, 89, 89);
        painter.setPen(grey);
        painter.setBrush(grey);
        painter.drawRect(QRect(QPoint(0, 0), m_disabledPixmap->size()));
    }
    update();
}

void PixmapButton::setFadeInactive(bool fade)
{
    if (m_fadeInactive == fade)
        return;
    m_fadeInactive = fade;
    update();
}

void PixmapButton::mousePressEvent(QMouseEvent* event)
{
    // The menu takes the pointer; no leave event comes for the button.
    if (menu())
        m_hovered = false;
    QAbstractButton::mousePressEvent(event);
}

void PixmapButton::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void PixmapButton::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

void PixmapButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const bool enabled = isEnabled();

    if (isChecked()) {
        painter.setPen(QPen(Qt::lightGray, 1));
        painter.setBrush(Qt::NoBrush);
        // Checked draws a light outline; hovering over a checked button then covers it with the
        // dark fill.
        painter.drawRoundedRect(1, 1, w - 2, h - 2, 2, 2);
        if (m_hovered && enabled) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::darkGray);
            painter.drawRoundedRect(0, 0, w, h, 2, 2);
        }
    } else if (m_hovered && enabled) {
        if (isCheckable()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::darkGray);
            painter.drawRoundedRect(0, 0, w, h, 2, 2);
        } else {
            painter.fillRect(rect(), Qt::darkGray);
        }
    }

    const QPixmap* icon = enabled ? m_pixmap : m_disabledPixmap;
    if (icon && !icon->isNull()) {
        painter.save();
        if (m_fadeInactive && !isDown() && !m_hovered && !hasFocus())
            painter.setOpacity(0.4);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const int d = isDown() ? 1 : 0;
        if (m_highDensity) {
            // Centred by its logical size, the pixel size divided by m_pixmapRatio: a 64-pixel
            // icon at ratio 2 in a 32-pixel button starts at 16 - 64/4 = 0.
            painter.drawPixmap(QPointF(d + w / 2 - icon->width() / (2 * m_pixmapRatio),
                                       d + h / 2 - icon->height() / (2 * m_pixmapRatio)),
                               *icon);
        } else {
            // Drawn into a rect half the pixmap's size: a 64-pixel icon fills a 32-pixel button
            // from (0, 0).
            painter.drawPixmap(QRect(d + w / 2 - icon->width() / 4, d + h / 2 - icon->height() / 4, icon->width() / 2,
                                     icon->height() / 2),
                               *icon);
        }
        painter.restore();
    }

    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
