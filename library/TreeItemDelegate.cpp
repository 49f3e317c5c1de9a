/*
 * Replaces only the height of the base delegate's size hint with the fixed row height, keeping its
 * computed width.
 */
#include "TreeItemDelegate.h"

TreeItemDelegate::TreeItemDelegate(int rowHeight, QObject* parent)
    : QItemDelegate(parent)
    , rowHeight(rowHeight)
{
}

QSize TreeItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QItemDelegate::sizeHint(option, index);
    if (rowHeight != -1)
        size.setHeight(rowHeight);
    return size;
}
