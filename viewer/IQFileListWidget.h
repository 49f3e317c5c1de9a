#pragma once

#include "IQFileItem.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QListWidget>
#include <QString>
#include <QThreadPool>

#include <memory>

class IQItemThumbnailThread;
class IQListWidgetItem;

// The film strip under the full view: one row per item, rows made at once,
// thumbnails decoded on the strip's own pool and filled in as they arrive.
class IQFileListWidget : public QListWidget
{
    Q_OBJECT

public:
    // Row data roles.
    enum {
        ThumbnailJobRole = 257, // the row's IQItemThumbnailThread*
    };
    static constexpr int kMaxDecodes = 10;
    static constexpr int kCellSize = 120;   // square of the composed icon, and the caption width
    static constexpr int kPictureInset = 5; // margin of the picture inside that square
    static constexpr QSize kRowSize{120, 140};

    explicit IQFileListWidget(QWidget* parent = nullptr);
    ~IQFileListWidget() override;

    // Replaces the rows; returns once the decodes of the old ones have
    // stopped.
    void setItems(QList<std::shared_ptr<IQFileItem>> items);
    void appendItem(std::shared_ptr<IQFileItem> item);
    // Removes every row without reporting a current-row change, waits for
    // the running decodes and frees every job.
    void clearItems();

    // The items in row order.
    const QList<std::shared_ptr<IQFileItem>>& items() const { return m_items; }
    // The row at `row`; null when out of range or not one of the strip's
    // own rows.
    IQListWidgetItem* fileRow(int row) const;

    // Replaces the picture of the first row that shows `item` (matched by
    // id), e.g. after a rotation; a decode still pending for that row is
    // dropped so that it cannot bring the old picture back.
    void updateItemIcon(std::shared_ptr<IQFileItem> item, QImage image);

    // When hidden, rows show only their pictures.
    bool captionsHidden() const { return m_captionsHidden; }
    void setCaptionsHidden(bool hidden) { m_captionsHidden = hidden; }

    // A decoded thumbnail: the first row whose item has this id gets it.
    void onThumbnailReady(QString uuid, QImage image);

protected:
    // Taking the focus makes no row current: the full view chooses the row
    // to read, and a row made current here would be read first.
    void focusInEvent(QFocusEvent* event) override;

private:
    IQListWidgetItem* firstRowWithId(const QString& uuid) const;
    void setRowPicture(IQListWidgetItem* row, const QImage& image);

    QList<std::shared_ptr<IQFileItem>> m_items;
    // Destroyed before the items (members go in reverse order): its
    // destructor waits for the running jobs.
    QThreadPool m_pool;
    bool m_captionsHidden = false;
    // The jobs of the current rows, owned here.
    QList<IQItemThumbnailThread*> m_jobs;
    // Bumped by clearItems: a result posted for an earlier list is dropped
    // even when its row's item comes back in the new one.
    quint64 m_generation = 0;
};
