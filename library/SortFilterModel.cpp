#include "SortFilterModel.h"

#include <QDateTime>

SortFilterModel::SortFilterModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

void SortFilterModel::setFilterText(const QString& text)
{
    filterText = text;
    // Filters again but keeps the sorted mapping: a full invalidate() would
    // sort every row anew on each key stroke.
    invalidateFilter();
}

QString SortFilterModel::currentFilterText() const
{
    return filterText;
}

bool SortFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (filterText.isEmpty())
        return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return index.data(filterRole()).toString().contains(filterText, Qt::CaseInsensitive);
}

bool SortFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QVariant l = left.data(sortRole());
    const QVariant r = right.data(sortRole());
    // Only the left value's type decides which comparison applies.
    switch (l.typeId()) {
    case QMetaType::QDateTime:
        return l.toDateTime() < r.toDateTime();
    case QMetaType::QString:
        // Case-sensitive, by UTF-16 code units: upper case sorts first.
        return l.toString() < r.toString();
    default:
        return QSortFilterProxyModel::lessThan(left, right);
    }
}
