#pragma once

#include <QItemDelegate>

class QAbstractItemView;

// The grid's rename editor hook: a committed edit is reported with
// commitItemText and never written into the model, so that the owner renames
// the item itself (and can refuse).
class ListItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit ListItemDelegate(QObject* parent = nullptr);

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // Closes the editor open on index in view without committing its text.
    // Closing a focused editor otherwise commits it on its focus-out, so a
    // lock would rename the item.
    void discardEditor(QAbstractItemView* view, const QModelIndex& index);
    // Closes every editor open in view, none committed.
    void discardEditors(QAbstractItemView* view);

signals:
    void commitItemText(QString text, QModelIndex index) const;

private:
    bool m_discarding = false;
};
