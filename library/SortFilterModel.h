#pragma once

#include <QSortFilterProxyModel>

// The proxy between the grid's rows and its view: keeps the rows whose name
// contains the filter text (ignoring case) and sorts by one item role.
class SortFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit SortFilterModel(QObject* parent = nullptr);

    // Sets the filter text and filters the rows again.
    void setFilterText(const QString& text);
    QString currentFilterText() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QString filterText;
};
