/*
 * A check box whose text is a word-wrapping label laid over it through a margin-free layout. init
 * builds the label, indents it past the indicator and routes its clicks to labelIsClicked, which
 * toggles the box. Text and wrap changes go to the label and call updateGeometry, and so does each
 * resize, so that sizeHint measures the wrapped text again at the label's current width.
 */
#include "CheckBoxWordWrap.h"

#include "ClickableLabel.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QStyleOptionButton>

CheckBoxWordWrap::CheckBoxWordWrap(QWidget* parent)
    : QCheckBox(parent)
{
    // Both constructors build the label through init; QCheckBox itself gets no text.
    init(QString());
}

CheckBoxWordWrap::CheckBoxWordWrap(const QString& text, QWidget* parent)
    : QCheckBox(parent)
{
    init(text);
}

void CheckBoxWordWrap::init(const QString& text)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_textLabel = new ClickableLabel(text, this);
    m_layout->addWidget(m_textLabel);

    // The text starts right of the indicator.
    QStyleOptionButton option;
    initStyleOption(&option);
    // The indent is the style's indicator width plus m_labelGap; with a 13-pixel indicator it
    // comes to 18.
    m_textLabel->setIndent(style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this) + m_labelGap);
    m_textLabel->setWordWrap(true);

    // The box may widen, and is never made shorter than its hint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    connect(m_textLabel, &ClickableLabel::clicked, this, &CheckBoxWordWrap::labelIsClicked);
}

bool CheckBoxWordWrap::wordWrap() const
{
    return m_textLabel->wordWrap();
}

void CheckBoxWordWrap::setWordWrap(bool wrap)
{
    m_textLabel->setWordWrap(wrap);
    updateGeometry();
}

QString CheckBoxWordWrap::text() const
{
    return m_textLabel->text();
}

void CheckBoxWordWrap::setText(const QString& text)
{
    m_textLabel->setText(text);
    updateGeometry();
}

void CheckBoxWordWrap::labelIsClicked()
{
    // setChecked emits toggled as a click on the indicator would.
    setChecked(!isChecked());
}

QSize CheckBoxWordWrap::sizeHint() const
{
    // The width comes from the layout's hint; only the height is measured here.
    const QSize hint = QWidget::sizeHint();
    const QFontMetrics metrics(m_textLabel->font());
    // Measured at the width the label wraps its text at: its own width less
    // the indent, so that the hint holds every wrapped line.
    const int indent = m_textLabel->indent();
    const int textWidth = qMax(1, m_textLabel->contentsRect().width() - indent);
    const QRect bounds = metrics.boundingRect(QRect(indent + m_labelGap, 0, textWidth, 0),
                                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, m_textLabel->text());
    const QMargins margins = m_layout->contentsMargins();
    // At least the plain check box's height, so a short or empty text still leaves room for the
    // indicator.
    const int indicator = QCheckBox::sizeHint().height();
    return QSize(hint.width(), qMax(bounds.height() + margins.top() + margins.bottom(), indicator));
}

void CheckBoxWordWrap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width changes where the text wraps and so the hint's height; updateGeometry makes the
    // layout ask again.
    updateGeometry();
}

bool CheckBoxWordWrap::hitButton(const QPoint&) const
{
    // No point counts as the button, so a press never arms or toggles the box directly.
    return false;
}
