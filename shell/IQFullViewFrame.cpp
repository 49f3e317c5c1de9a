#include "IQFullViewFrame.h"

#include <QLabel>
#include <QVBoxLayout>

IQFullViewFrame::IQFullViewFrame(QWidget* parent)
    : IQFrame(parent, Qt::WindowFlags())
{
    setObjectName(QStringLiteral("IQFullViewFrame"));
    auto* layout = new QVBoxLayout(this);
    // browseItems finds this label by findChild; it is the only QLabel the page creates.
    auto* label = new QLabel(this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

void IQFullViewFrame::activate()
{
    m_calls << QStringLiteral("activate");
    // The window title names the item shown, as the real page does.
    if (m_index >= 0 && m_index < m_items.size() && m_items.at(m_index))
        window()->setWindowTitle(m_items.at(m_index)->name());
}

void IQFullViewFrame::deactivate()
{
    m_calls << QStringLiteral("deactivate");
}

// The actions are not kept; only the call is recorded.
void IQFullViewFrame::setViewActions(QAction*, QAction*, QAction*, QAction*)
{
    m_calls << QStringLiteral("setViewActions");
}

void IQFullViewFrame::browseItems(const QList<std::shared_ptr<IQFileItem>>& items, int index)
{
    m_calls << QStringLiteral("browseItems");
    m_items = items;
    m_index = index;
    // An out-of-range index or a null item leaves label and title as they were, though list and
    // index are still stored.
    if (index >= 0 && index < items.size() && items.at(index)) {
        findChild<QLabel*>()->setText(items.at(index)->name());
        window()->setWindowTitle(items.at(index)->name());
    }
}

void IQFullViewFrame::zoomIn()
{
    m_calls << QStringLiteral("zoomIn");
}

void IQFullViewFrame::zoomOut()
{
    m_calls << QStringLiteral("zoomOut");
}

void IQFullViewFrame::fitWindow()
{
    m_calls << QStringLiteral("fitWindow");
}

void IQFullViewFrame::fitOriginal()
{
    m_calls << QStringLiteral("fitOriginal");
}
