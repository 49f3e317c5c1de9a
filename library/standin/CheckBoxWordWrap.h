#pragma once

// LOCAL STAND-IN, to be removed when the shared CheckBoxWordWrap control
// lands: delete library/standin/ and its line in library/CMakeLists.txt.
// It offers only what the security page calls.

#include <QCheckBox>

class CheckBoxWordWrap : public QCheckBox
{
    Q_OBJECT
public:
    explicit CheckBoxWordWrap(QWidget* parent = nullptr) : QCheckBox(parent) {}

    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wrap) { m_wordWrap = wrap; }

protected:
    // Like the shared control: a click anywhere on it toggles it.
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }

private:
    bool m_wordWrap = false;
};
