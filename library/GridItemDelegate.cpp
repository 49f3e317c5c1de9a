#include "GridItemDelegate.h"

#include "TileIcon.h"

#include <QPainter>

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

void GridItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The view's painter asks for smooth pixmap transforms. With that hint
    // the raster engine draws even an unscaled tile through span fills that
    // it splits over worker threads and waits for, once per tile: on a busy
    // machine one paint of the grid then waits tens of milliseconds. Where
    // the tile lands on whole device pixels unscaled (the tiles are made at
    // the device's size) smoothing changes no pixel, so it is turned off.
    if (!shiftsByWholePixels(*painter) || !painter->testRenderHint(QPainter::SmoothPixmapTransform)) {
        ListItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    ListItemDelegate::paint(painter, option, index);
    painter->restore();
}
