#pragma once

#include "ListItemDelegate.h"

// The grid's rename delegate. It can hold back editors: a click on a
// selected item makes the view open one by itself a moment later, and
// after a double click (which opens the item instead) none may come.
class GridItemDelegate : public ListItemDelegate
{
    Q_OBJECT

public:
    explicit GridItemDelegate(QObject* parent = nullptr);

    void setEditorsHeld(bool held) { m_held = held; }
    bool editorsHeld() const { return m_held; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Paints the item as the base does; a tile drawn at its own size is
    // copied without the smooth-transform path.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool m_held = false;
};
