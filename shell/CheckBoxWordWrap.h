#pragma once

#include <QCheckBox>

class ClickableLabel;
class QHBoxLayout;

// A check box whose text wraps: the text is a label laid over the box right
// of the indicator, and a click on it toggles the box.
class CheckBoxWordWrap : public QCheckBox
{
    Q_OBJECT
    Q_PROPERTY(bool wordwrap READ wordWrap WRITE setWordWrap)
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    explicit CheckBoxWordWrap(QWidget* parent = nullptr);
    explicit CheckBoxWordWrap(const QString& text, QWidget* parent = nullptr);

    bool wordWrap() const;
    void setWordWrap(bool wrap);
    // The label's text; the check box itself carries none.
    QString text() const;
    void setText(const QString& text);

    ClickableLabel* label() const { return m_textLabel; }

    QSize sizeHint() const override;

public slots:
    void labelIsClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The label covers the whole box and turns every click into a toggle;
    // presses it passes on must not leave the box pressed.
    bool hitButton(const QPoint& position) const override;

private:
    void init(const QString& text);

    int m_labelGap = 5;
    QHBoxLayout* m_layout = nullptr;
    ClickableLabel* m_textLabel = nullptr;
};
