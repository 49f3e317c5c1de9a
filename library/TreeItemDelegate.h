#pragma once

#include <QItemDelegate>

// Gives every row of the library tree one fixed height.
class TreeItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    // -1 keeps the height the base delegate computes.
    explicit TreeItemDelegate(int rowHeight, QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int rowHeight;
};
