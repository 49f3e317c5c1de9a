#pragma once

#include <QFrame>

// Base of the pages that the main window switches among. The window calls
// activate right after it shows a page and deactivate on the page it
// leaves; pages never call the window, they emit signals.
class IQFrame : public QFrame
{
    Q_OBJECT
public:
    explicit IQFrame(QWidget* parent = nullptr, Qt::WindowFlags f = {});

    virtual void activate();
    virtual void deactivate();
};
