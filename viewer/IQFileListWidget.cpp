#include "IQFileListWidget.h"

#include "FittedPicture.h"
#include "IQItemThumbnailThread.h"
#include "IQListWidgetItem.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

IQFileListWidget::IQFileListWidget(QWidget* parent)
    : QListWidget(parent)
{
    m_pool.setMaxThreadCount(kMaxDecodes);
}

IQFileListWidget::~IQFileListWidget()
{
    clearItems();
}

void IQFileListWidget::setItems(QList<std::shared_ptr<IQFileItem>> items)
{
    clearItems();
    for (const auto& item : items)
        appendItem(item);
}

void IQFileListWidget::appendItem(std::shared_ptr<IQFileItem> item)
{
    m_items.append(item);

    auto* row = new IQListWidgetItem;
    row->setTextAlignment(Qt::AlignCenter);
    row->setSizeHint(kRowSize);
    row->setFileItem(item);
    addItem(row);
    if (!item)
        return;

    auto* job = new IQItemThumbnailThread(item);
    job->setAutoDelete(false);
    // The generation and the job's own flag keep out a result that was
    // already posted when its list was cleared or its picture replaced.
    const quint64 generation = m_generation;
    connect(job, &IQItemThumbnailThread::readFinished, this, [this, job, generation](QString uuid, QImage image) {
        if (generation == m_generation && !job->isCancelled())
            onThumbnailReady(uuid, image);
    });
    m_jobs.append(job);
    m_pool.start(job, 0);
    row->setData(ThumbnailJobRole, QVariant::fromValue(job));
}

void IQFileListWidget::clearItems()
{
    const QSignalBlocker blocker(this);
    ++m_generation;
    // Cancel everything first, so that no queued job starts a decode while
    // the rows go.
    for (IQItemThumbnailThread* job : std::as_const(m_jobs)) {
        job->cancel();
        job->disconnectFrom(this);
    }
    while (count() > 0)
        delete takeItem(0);
    m_pool.waitForDone();
    qDeleteAll(m_jobs);
    m_jobs.clear();
    m_items.clear();
}

void IQFileListWidget::focusInEvent(QFocusEvent* event)
{
    if (currentRow() >= 0) {
        QListWidget::focusInEvent(event);
        return;
    }
    // The view makes its first row current on any focus but the mouse's.
    QFocusEvent asByMouse(event->type(), Qt::MouseFocusReason);
    QListWidget::focusInEvent(&asByMouse);
}

IQListWidgetItem* IQFileListWidget::fileRow(int row) const
{
    return dynamic_cast<IQListWidgetItem*>(item(row));
}

void IQFileListWidget::updateItemIcon(std::shared_ptr<IQFileItem> item, QImage image)
{
    if (!item)
        return;
    const QString uuid = item->id();
    IQListWidgetItem* row = firstRowWithId(uuid);
    if (!row)
        return;
    for (IQItemThumbnailThread* job : std::as_const(m_jobs)) {
        if (job->uuid() == uuid)
            job->cancel();
    }
    setRowPicture(row, image);
}

void IQFileListWidget::onThumbnailReady(QString uuid, QImage image)
{
    if (IQListWidgetItem* row = firstRowWithId(uuid))
        setRowPicture(row, image);
}

IQListWidgetItem* IQFileListWidget::firstRowWithId(const QString& uuid) const
{
    const int rows = count();
    for (int i = 0; i < rows; ++i) {
        IQListWidgetItem* row = fileRow(i);
        if (row && row->fileItem() && row->fileItem()->id() == uuid)
            return row;
    }
    return nullptr;
}

void IQFileListWidget::setRowPicture(IQListWidgetItem* row, const QImage& image)
{
    // Drawn in device pixels into a transparent square; the icon shrinks a
    // large picture to fit, keeping its proportions, and never enlarges one.
    const qreal d = devicePixelRatioF();
    QPixmap canvas(int(d * kCellSize), int(d * kCellSize));
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const int inset = int(d * kPictureInset);
        const int side = int(d * (kCellSize - 2 * kPictureInset));
        paintFittedPicture(painter, image, QRect(inset, inset, side, side));
    }
    row->setIcon(QIcon(canvas));

    const QString name = row->fileItem()->name();
    if (!m_captionsHidden)
        row->setText(QFontMetrics(row->font()).elidedText(name, Qt::ElideMiddle, kCellSize));
    row->setToolTip(name);
}
