/*
 * Shows a frameless tip that fades in and out through two animations of one opacity effect.
 * StartShowAnimation shows the dialog, and showEvent places it relative to the parent or the
 * primary screen and arms a timer. The timer starts the fade-out, whose end hides the toast, and
 * hideEvent deletes it when deleteOnHide is set. showTip builds a label, sizes the toast to its
 * text and runs this whole chain.
 */
#include "QToast.h"

#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

QToast::QToast(QWidget* parent)
    : QDialog(parent)
{
    // With a parent the toast is a child drawn over it; without one it is a
    // tool window of its own.
    if (parent)
        setWindowFlags(Qt::FramelessWindowHint);
    else
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_AlwaysStackOnTop);
    setAttribute(Qt::WA_TranslucentBackground);

    // The effect starts at opacity 0, so the first show begins invisible and fades in.
    auto* effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(0);
    setGraphicsEffect(effect);

    // No start values: each animation runs from the current opacity.
    m_hideAnimation = new QPropertyAnimation(effect, "opacity");
    m_hideAnimation->setEasingCurve(QEasingCurve::Linear);
    m_hideAnimation->setDuration(1000);
    m_hideAnimation->setEndValue(0.0);
    // When the fade-out finishes the toast is hidden, which in turn runs hideEvent.
    connect(m_hideAnimation, &QPropertyAnimation::finished, this, &QWidget::hide);

    m_showAnimation = new QPropertyAnimation(effect, "opacity");
    m_showAnimation->setEasingCurve(QEasingCurve::Linear);
    m_showAnimation->setDuration(200);
    m_showAnimation->setEndValue(1.0);
}

QToast::~QToast()
{
    m_hideAnimation->stop();
    m_showAnimation->stop();
    m_hideAnimation->deleteLater();
    m_showAnimation->deleteLater();
    // The content is detached first so it is not destroyed together with the dialog's children;
    // the event loop removes it afterwards.
    if (m_contentWidget) {
        m_contentWidget->setParent(nullptr);
        m_contentWidget->deleteLater();
    }
}

void QToast::setContentWidget(QWidget* widget)
{
    if (!widget)
        return;
    if (m_contentWidget) {
        m_contentWidget->setParent(nullptr);
        m_contentWidget->deleteLater();
    }
    m_contentWidget = widget;
    // A widget can take a new layout only when it has none, so the old one is deleted first;
    // adding the widget to the new layout makes it a child of the toast.
    delete layout();
    auto* box = new QVBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(widget);
    setLayout(box);
}

void QToast::setCentered()
{
    m_relativeX = 0.5;
    m_relativeY = 0.5;
}

void QToast::setRelativePos(double x, double y)
{
    // Negative values become -1, the marker that showEvent treats as no placement; for example
    // (1.5, -0.2) becomes (1, -1).
    auto clamp = [](double v) { return v < 0 ? -1.0 : (v > 1 ? 1.0 : v); };
    m_relativeX = clamp(x);
    m_relativeY = clamp(y);
}

void QToast::StartShowAnimation()
{
    // Showing first runs showEvent, which places the toast and starts the duration timer before
    // the opacity begins to rise.
    show();
    m_showAnimation->start();
}

void QToast::StartHideAnimation()
{
    m_hideAnimation->start();
}

void QToast::showEvent(QShowEvent* event)
{
    if (m_relativeX != -1 && m_relativeY != -1) {
        QSize reference;
        if (parentWidget())
            reference = parentWidget()->size();
        else if (QScreen* screen = QGuiApplication::primaryScreen())
            reference = screen->size();
        // The fractions locate the toast's centre: a 200×40 toast at (0.5, 0.5) over an 800×600
        // parent moves to (300, 280).
        move(int(reference.width() * m_relativeX - width() * 0.5),
             int(reference.height() * m_relativeY - height() * 0.5));
    }
    QDialog::showEvent(event);
    // Every show arms a fresh timer; a duration of 0 or less keeps the toast up until something
    // else hides it.
    if (m_duration > 0) {
        if (m_fadeOut)
            QTimer::singleShot(m_duration, this, &QToast::StartHideAnimation);
        else
            QTimer::singleShot(m_duration, this, &QWidget::hide);
    }
}

void QToast::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_deleteOnHide)
        deleteLater();
}

void QToast::showTip(const QString& text, int durationMs, double relX, double relY, QWidget* parent)
{
    QFont font;
    font.setPixelSize(13);

    auto* label = new QLabel;
    label->setFrameStyle(QFrame::Panel);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    label->setWordWrap(true);
    label->setText(text);
    label->setStyleSheet(QStringLiteral(
        "background-color:rgba(89, 89, 89,128);border:1px solid rgb(0, 0, 0);border-radius:3px;color:white;"));

    auto* toast = new QToast(parent);
    const QFontMetrics metrics(font);
    // The text is measured within the label's maximum size. One letter's width plus 10 pixels of
    // padding are then added around it.
    const QRect bounds =
        metrics.boundingRect(QRect(QPoint(0, 0), label->maximumSize()), Qt::AlignCenter | Qt::TextWordWrap, text);
    toast->resize(bounds.width() + metrics.horizontalAdvance(QLatin1Char('A')) + 10, bounds.height() + 10);
    toast->setContentWidget(label);
    toast->setDuration(durationMs);
    toast->setDeleteOnHide(true);
    toast->setRelativePos(relX, relY);
    toast->StartShowAnimation();
}
