#include "GridItemDelegate.h"

GridItemDelegate::GridItemDelegate(QObject* parent)
    : ListItemDelegate(parent)
{
}

QWidget* GridItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    // No editor: the view then opens none.
    if (m_held)
        return nullptr;
    return ListItemDelegate::createEditor(parent, option, index);
}
