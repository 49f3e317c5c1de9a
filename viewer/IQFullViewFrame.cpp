/*
 * The full-view page: a film strip of items above a stacked viewer panel, with a toolbar acting on
 * the strip's current row. browseItems fills the strip and selects a row after a short delay, and
 * each change of current row reads that item on a background thread behind a waiting dialog; the
 * read slots then show a still image or an animation, or report the item unreadable. Turns and
 * favourites are written to the database before the screen follows them, and export runs behind a
 * progress dialog after a password check and a folder choice. The readAnswered flag links
 * startItemRead to the read slots, and going back empties the viewer, removes decrypted video
 * copies and clears the strip.
 */
#include "IQFullViewFrame.h"

#include "BackgroundWork.h"
#include "FileDialogs.h"
#include "IQDatabaseMgr.h"
#include "IQExportThread.h"
#include "IQFileListWidget.h"
#include "IQImageViewerWidget.h"
#include "IQItemThread.h"
#include "IQListWidgetItem.h"
#include "IQPasswordPrompt.h"
#include "IQSettings.h"
#include "PasswordChange.h"
#include "QMovieProxy.h"
#include "QToast.h"
#include "QWaitingDialog.h"
#include "ToolbarLook.h"
#include "ui_IQFullViewFrame.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTimer>
#include <QTransform>

namespace {

// Hovered and selected rows share one grey; a selected row in a strip without focus gets a darker
// background and a 2px border width.
const QString kStripStyle =
    QStringLiteral("QListWidget::Item{padding-top:0px; padding-bottom:0px; }"
                   "QListWidget::Item:hover{background:rgb(79,79,79); }"
                   "QListWidget::Item:selected{background:rgb(79,79,79); }"
                   "QListWidget::item:selected:!active{border-width:2px; background:rgb(49,49,49); }");
const QString kAddFavouriteIcon = QStringLiteral(":/tcx/icon/icon_add_favorites.png");
const QString kRemoveFavouriteIcon = QStringLiteral(":/tcx/icon/icon_remove_favorites.png");

// Used both to let the strip settle after setItems before a row is selected and to push PDF
// results to a later turn of the event loop.
constexpr int kSelectDelayMs = 10;
constexpr int kTipMs = 600;
constexpr int kFavouriteTipMs = 300;
// Width of the picture sent to the strip and the library after a turn.
constexpr int kRotatedIconWidth = 120;

// Whether `path` lies inside `folder` (both resolved, so neither ".." nor
// a linked folder leads outside).
bool isInside(const QString& path, const QString& folder)
{
    // canonicalFilePath yields an empty string for a path that does not exist, so a missing folder
    // or a missing parent makes the answer false.
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString parent = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    if (root.isEmpty() || parent.isEmpty())
        return false;
    // The appended slash keeps sibling folders out: with root /tmp/App, a copy at /tmp/App/x/v.mp4
    // has parent /tmp/App/x and passes, while /tmp/AppOther/v.mp4 has parent /tmp/AppOther, which
    // neither equals the root nor starts with "/tmp/App/".
    return parent == root || parent.startsWith(root + QLatin1Char('/'));
}

} // namespace

IQFullViewFrame::IQFullViewFrame(QWidget* parent)
    : IQFrame(parent, Qt::WindowFlags())
    , ui(new Ui::IQFullViewFrame)
{
    // setupUi must run first, because initView and buildToolbar both reach the widgets through ui.
    ui->setupUi(this);
    initView();
    buildToolbar();
}

// Both calls go through ui (the strip's items and the zoom state), so they must come before ui is
// deleted.
IQFullViewFrame::~IQFullViewFrame()
{
    closeViewer();
    deleteDecryptedCopies();
    delete ui;
}

// Makes the strip a single non-wrapping row of icons without captions, and puts the viewer panel
// into the stack at index 0, hidden until a read shows something.
void IQFullViewFrame::initView()
{
    ui->workspaceLine->setStyleSheet(QStringLiteral("background-color: black;"));

    IQFileListWidget* strip = ui->fileListWidget;
    strip->setMovement(QListView::Static);
    strip->setViewMode(QListView::IconMode);
    strip->setWrapping(false);
    strip->setMaximumHeight(80);
    strip->setCaptionsHidden(true);
    strip->setStyleSheet(kStripStyle);

    viewerStack = new QStackedWidget;
    viewerStack->setContentsMargins(0, 0, 0, 0);
    ui->graphicsLayout->addWidget(viewerStack);
    viewerPanel = new IQImageViewerWidget;
    viewerStack->addWidget(viewerPanel);
    connect(viewerPanel, &IQImageViewerWidget::scaleChanged, this, &IQFullViewFrame::onScaleChanged);
    viewerStack->setCurrentIndex(0);
    viewerPanel->hide();
}

void IQFullViewFrame::buildToolbar()
{
    // NoFocus means a click on a tool button never takes the keyboard focus, so it stays where it
    // was, for example on the strip.
    for (QToolButton* button : {ui->backButn, ui->rotateLeftButn, ui->rotateRightButn, ui->exportButn, ui->favButn}) {
        button->setStyleSheet(toolButtonStyle());
        button->setFocusPolicy(Qt::NoFocus);
    }

    ui->lockButn->setText(tr("Lock"));
    setUpLockButton(ui->lockButn);

    ui->exportButn->setToolTip(tr("Export"));
    ui->favButn->setToolTip(tr("Add to favorites"));
    ui->backButn->setToolTip(tr("Back"));
    ui->backButn->setShortcut(QKeySequence(Qt::Key_Escape));
    ui->rotateLeftButn->setToolTip(tr("Rotate Left"));
    // Turning stays off until a still image has been read successfully.
    ui->rotateLeftButn->setEnabled(false);
    ui->rotateRightButn->setToolTip(tr("Rotate Right"));
    ui->rotateRightButn->setEnabled(false);
}

// Any of the actions may be null; updateZoomActions skips null ones and here gives the actions a
// state that matches what is currently shown.
void IQFullViewFrame::setViewActions(QAction* actualSize, QAction* fitWindow, QAction* zoomIn, QAction* zoomOut)
{
    actualSizeAction = actualSize;
    fitWindowAction = fitWindow;
    zoomInAction = zoomIn;
    zoomOutAction = zoomOut;
    updateZoomActions();
}

void IQFullViewFrame::activate()
{
    // The keys walk the strip from the first moment: the library's grid,
    // hidden under this page, would otherwise keep them until some dialog
    // moved the focus.
    ui->fileListWidget->setFocus(Qt::OtherFocusReason);
    if (IQListWidgetItem* row = ui->fileListWidget->fileRow(ui->fileListWidget->currentRow())) {
        if (row->fileItem())
            window()->setWindowTitle(row->fileItem()->name());
    }
}

void IQFullViewFrame::deactivate()
{
}

void IQFullViewFrame::browseItems(QList<std::shared_ptr<IQFileItem>> items, int index)
{
    // setItems returns only once the decodes of the previous rows have stopped; the row to select
    // is kept and chosen after kSelectDelayMs.
    ui->fileListWidget->setItems(std::move(items));
    pendingRow = index;
    QTimer::singleShot(kSelectDelayMs, this, &IQFullViewFrame::selectPendingRow);
}

void IQFullViewFrame::selectPendingRow()
{
    // pendingRow is cleared before anything else, so a second timer, or one still queued after
    // on_backButn_clicked set it to -1, selects nothing.
    const int row = pendingRow;
    pendingRow = -1;
    if (row < 0)
        return;
    IQFileListWidget* strip = ui->fileListWidget;
    // Already current (the view may have made a row current on its own):
    // no change would be reported, so read it here.
    if (strip->currentRow() == row)
        on_fileListWidget_currentRowChanged(row);
    else
        strip->setCurrentRow(row);
}

void IQFullViewFrame::zoomIn()
{
    viewerPanel->zoomIn();
}

void IQFullViewFrame::zoomOut()
{
    viewerPanel->zoomOut();
}

void IQFullViewFrame::fitWindow()
{
    viewerPanel->setFitWindow();
}

void IQFullViewFrame::fitOriginal()
{
    viewerPanel->setFitOriginal();
}

std::shared_ptr<IQEncryptedFile> IQFullViewFrame::currentEncryptedFile() const
{
    // Null when there is no current row or when the row's item is not an IQEncryptedFile.
    IQListWidgetItem* row = ui->fileListWidget->fileRow(ui->fileListWidget->currentRow());
    if (!row)
        return nullptr;
    return std::dynamic_pointer_cast<IQEncryptedFile>(row->fileItem());
}

QString IQFullViewFrame::decryptedCopiesFolder()
{
    // A folder named after the application inside the system temp location; deleteDecryptedCopies
    // removes only files inside it.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
        .filePath(QCoreApplication::applicationName());
}

// ------------------------------------------------------------ reading

void IQFullViewFrame::on_fileListWidget_currentRowChanged(int currentRow)
{
    IQListWidgetItem* row = ui->fileListWidget->fileRow(currentRow);
    // Rows that are not the strip's own, or that have no item, start no read.
    if (!row || !row->fileItem())
        return;
    const std::shared_ptr<IQEncryptedFile> file = currentEncryptedFile();
    // An item that is not an encrypted file shows the add-to-favourites state, since it counts as
    // rating 0.
    updateFavouriteButton(file ? IQDatabaseMgr::instance()->fileRatingOf(file) : 0);
    startItemRead(row->fileItem());
}

void IQFullViewFrame::startItemRead(std::shared_ptr<IQFileItem> item)
{
    window()->setWindowTitle(item->name());
    // A picture read replaces what is shown, or empties the view when it
    // fails: the shown one goes first, so that its copy is not held beside
    // the next one's decode.
    const auto file = std::dynamic_pointer_cast<IQEncryptedFile>(item);
    // Only still and animated pictures empty the viewer first and are reported unreadable when the
    // read answers nothing; other types leave the view as it was.
    const bool picture = file && (file->fileType == StaticImage || file->fileType == AnimatedImage);
    if (picture)
        viewerPanel->closeImage();
    QWaitingDialog dialog(this);
    auto* thread = new IQItemThread(item);
    connect(thread, &IQItemThread::readStaticFinished, this, &IQFullViewFrame::onStaticImageReadFinished);
    connect(thread, &IQItemThread::readAnimationFinished, this, &IQFullViewFrame::onAnimationImageReadFinished);
    dialog.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Reset before the thread starts; either read slot sets it, and it is checked once runBehind
    // has returned, which the code relies on happening only after the thread's signals have been
    // handled.
    readAnswered = false;
    BackgroundWork::runBehind(dialog, thread);

    // The thread sends nothing for an animation whose vault file does not
    // decrypt: as unreadable as a still image that decodes to nothing.
    if (!readAnswered && picture)
        showUnreadable();
}

void IQFullViewFrame::showUnreadable()
{
    viewerStack->setCurrentWidget(viewerPanel);
    viewerPanel->show();
    // The previous item's picture must not stay under this item's name.
    viewerPanel->showImage(QImage());
    QToast::showTip(tr("The current file cannot be opened. It is either damaged or unsupported."), kTipMs, 0.5, 0.5,
                    this);
    ui->rotateLeftButn->setEnabled(false);
    ui->rotateRightButn->setEnabled(false);
    updateZoomActions();
}

void IQFullViewFrame::onStaticImageReadFinished(std::shared_ptr<IQFileItem> item, QImage image)
{
    Q_UNUSED(item)
    readAnswered = true;
    // A decode that produced nothing is treated exactly like a read that never answered.
    if (image.isNull()) {
        showUnreadable();
        return;
    }
    viewerStack->setCurrentWidget(viewerPanel);
    viewerPanel->show();
    viewerPanel->showImage(image);
    ui->rotateLeftButn->setEnabled(true);
    ui->rotateRightButn->setEnabled(true);
    updateZoomActions();
}

void IQFullViewFrame::onAnimationImageReadFinished(std::shared_ptr<IQFileItem> item, QMovieProxy* movie)
{
    Q_UNUSED(item)
    readAnswered = true;
    // Whatever is still in the holder when the slot returns is deleted with it, so a refused movie
    // is freed here.
    std::unique_ptr<QMovieProxy> holder(movie);
    // Animations are not turned.
    ui->rotateLeftButn->setEnabled(false);
    ui->rotateRightButn->setEnabled(false);
    ui->line->hide();
    viewerStack->setCurrentWidget(viewerPanel);
    viewerPanel->show();
    if (!viewerPanel->showAnimation(holder)) {
        // No frame to show (the bytes did not decode).
        showUnreadable();
        return;
    }
    updateZoomActions();
}

void IQFullViewFrame::onVideoReadFinished(std::shared_ptr<IQFileItem> item, QString video)
{
    Q_UNUSED(item)
    Q_UNUSED(video)
    if (viewerStack->currentWidget() == viewerPanel)
        viewerPanel->closeImage();
    ui->rotateLeftButn->setEnabled(false);
    ui->rotateRightButn->setEnabled(false);
    updateZoomActions();
}

void IQFullViewFrame::onVideoReadFinished(std::shared_ptr<IQFileItem> item, QByteArray byteArray)
{
    // The bytes are taken as UTF-8 text and handled as a path-carrying video result.
    onVideoReadFinished(std::move(item), QString::fromUtf8(byteArray));
}

void IQFullViewFrame::onPdfReadFinished(std::shared_ptr<IQFileItem> item, QString pdf)
{
    // item and pdf are captured by value, so they outlive the signal; after kSelectDelayMs the
    // result is handled as a video.
    QTimer::singleShot(kSelectDelayMs, this, [this, item, pdf] { onVideoReadFinished(item, pdf); });
}

void IQFullViewFrame::onPdfReadFinished(std::shared_ptr<IQFileItem> item, QByteArray byteArray)
{
    QTimer::singleShot(kSelectDelayMs, this, [this, item, byteArray] { onVideoReadFinished(item, byteArray); });
}

void IQFullViewFrame::onVideoFailed(QString error)
{
    Q_UNUSED(error)
    QToast::showTip(tr("The current file cannot be opened. It is either damaged or unsupported."), kTipMs, 0.5, 0.5,
                    this);
}

void IQFullViewFrame::onPdfFailed(QString error)
{
    onVideoFailed(error);
}

void IQFullViewFrame::onScaleChanged(qreal scale)
{
    Q_UNUSED(scale)
    // The view reports a zoom before it settles its fit mode: judge the
    // state once the zoom is done.
    QMetaObject::invokeMethod(this, &IQFullViewFrame::updateZoomActions, Qt::QueuedConnection);
}

void IQFullViewFrame::updateZoomActions()
{
    // With nothing shown the state is -1 and every action below is disabled through shown being
    // false.
    const bool shown = viewerStack->currentWidget() == viewerPanel && !viewerPanel->image().isNull();
    const int s = shown ? viewerPanel->fitState() : -1;
    auto enable = [](QAction* action, bool on) {
        if (action)
            action->setEnabled(on);
    };
    // Each action is disabled for particular fit states: for example state 1 turns off only actual
    // size, and state 0 turns off both fit window and zoom out.
    enable(fitWindowAction, shown && s != 0);
    enable(actualSizeAction, shown && s != 1);
    enable(zoomInAction, shown && s != 3);
    enable(zoomOutAction, shown && s != 0 && s != 4);
}

// ----------------------------------------------------------- rotation

void IQFullViewFrame::on_rotateLeftButn_clicked()
{
    rotate(true);
}

void IQFullViewFrame::on_rotateRightButn_clicked()
{
    rotate(false);
}

void IQFullViewFrame::rotate(bool left)
{
    if (viewerStack->currentWidget() != viewerPanel || viewerPanel->image().isNull())
        return;
    const std::shared_ptr<IQEncryptedFile> file = currentEncryptedFile();
    if (!file)
        return;

    const int previous = file->fileRotation;
    // Kept within 0 to 359 for a stored value in that range: 0 turned left gives 270, and 270
    // turned right gives 0.
    const int rotation = left ? (previous + 270) % 360 : (previous + 90) % 360;
    file->fileRotation = rotation;
    // Stored first: a turn the catalogue did not keep is not shown either,
    // or the next decode would bring the old orientation back.
    if (!IQDatabaseMgr::instance()->setRotation({file}, rotation)) {
        // The in-memory value is put back, so the item and the catalogue agree when the write
        // fails.
        file->fileRotation = previous;
        QMessageBox::warning(this, QGuiApplication::applicationDisplayName(),
                             PasswordChange::failedWriteText(tr("The rotation could not be saved.")), QMessageBox::Ok);
        return;
    }

    // The picture on screen is turned; the vault file is not decoded again.
    const QImage turned =
        viewerPanel->image().transformed(QTransform().rotate(left ? -90 : 90), Qt::SmoothTransformation);
    viewerPanel->showImage(turned);
    // The icon width is in device pixels: at a pixel ratio of 2 it is 240 pixels wide.
    QImage icon = turned.scaledToWidth(int(devicePixelRatioF() * kRotatedIconWidth), Qt::SmoothTransformation);
    // The kept image carries the view's pixel ratio; the icon is sized in pixels.
    icon.setDevicePixelRatio(1.0);
    // Also drops any thumbnail decode still pending for that row, so the old orientation cannot
    // return to the strip.
    ui->fileListWidget->updateItemIcon(file, icon);
    emit fileRotated(file, icon);
}

// ----------------------------------------------------------- favourite

void IQFullViewFrame::on_favButn_clicked()
{
    const std::shared_ptr<IQEncryptedFile> file = currentEncryptedFile();
    if (!file)
        return;
    const int rating = IQDatabaseMgr::instance()->fileRatingOf(file);
    // A toggle: rating 0 becomes 1 and any other rating becomes 0.
    const int newRating = rating == 0 ? 1 : 0;
    if (!IQDatabaseMgr::instance()->setRating({file}, newRating)) {
        const QString failed = rating == 1 ? tr("%1 could not be removed from Favorites.")
                                           : tr("%1 could not be added to Favorites.");
        QMessageBox::warning(this, QGuiApplication::applicationDisplayName(),
                             PasswordChange::failedWriteText(failed.arg(file->name())), QMessageBox::Ok);
        return;
    }
    const QString text =
        rating == 1 ? tr("%1 have been removed from Favorites.") : tr("%1 have been added to Favorites.");
    QToast::showTip(text.arg(file->name()), kFavouriteTipMs, 0.5, 0.5, this);
    // The button is updated only after a successful write, so it always shows the stored state.
    updateFavouriteButton(newRating);
}

void IQFullViewFrame::updateFavouriteButton(int rating)
{
    // Zero or negative ratings count as not a favourite.
    if (rating <= 0) {
        ui->favButn->setToolTip(tr("Add To Favorites"));
        ui->favButn->setIcon(QIcon(kAddFavouriteIcon));
    } else {
        ui->favButn->setToolTip(tr("Remove From Favorites"));
        ui->favButn->setIcon(QIcon(kRemoveFavouriteIcon));
    }
}

// -------------------------------------------------------------- export

bool IQFullViewFrame::confirmPasswordForExport()
{
    return IQPasswordPrompt::confirm(this);
}

void IQFullViewFrame::on_exportButn_clicked()
{
    const std::shared_ptr<IQEncryptedFile> file = currentEncryptedFile();
    if (!file)
        return;
    // Declining the password or cancelling the folder dialog ends the export before anything is
    // written.
    if (!confirmPasswordForExport())
        return;
    QString folder;
    if (chooseFolder(this, folder, IQSettings::instance()->lastSaveDir()) != QDialog::Accepted)
        return;
    IQSettings::instance()->setLastSaveDir(folder);

    QProgressDialog progress(this);
    progress.reset();
    progress.setWindowModality(Qt::WindowModal);
    // A single file gives a range of 0 to 1; with no cancel button and no close button the dialog
    // cannot be dismissed while the thread runs.
    progress.setCancelButton(nullptr);
    progress.setRange(0, 1);
    progress.setMinimumWidth(480);
    progress.setMaximumWidth(480);
    progress.setWindowTitle(tr("Export"));
    progress.setWindowFlags(progress.windowFlags() & ~Qt::WindowCloseButtonHint);

    auto* thread = new IQExportThread({file}, folder);
    // Every signal of the thread is handled before runBehind returns, so
    // the dialog on the stack outlives them all.
    connect(thread, &IQExportThread::exporting, this,
            [&progress](int index, const QString& name) { onExportingProgress(progress, index, name); });
    // Failures are only collected here and reported in one message once runBehind returns.
    connect(thread, &IQExportThread::exportFailed, this, [this](const QStringList& names) { exportFailures = names; });
    connect(thread, &IQExportThread::exportFinished, this, &IQFullViewFrame::exportFinished);
    // Cleared before the run so that names from an earlier export are not reported again.
    exportFailures.clear();
    BackgroundWork::runBehind(progress, thread);

    if (!exportFailures.isEmpty()) {
        QMessageBox::warning(this, QGuiApplication::applicationDisplayName(),
                             tr("%1 could not be exported.").arg(exportFailures.join(QStringLiteral(", "))),
                             QMessageBox::Ok);
        exportFailures.clear();
    }
}

void IQFullViewFrame::onExportingProgress(QProgressDialog& progress, int index, const QString& file)
{
    progress.setLabelText(file);
    progress.setValue(index);
}

void IQFullViewFrame::exportFinished(QList<std::shared_ptr<IQEncryptedFile>> encryptedfiles)
{
    // Nothing written is no success to report.
    if (encryptedfiles.isEmpty() || !encryptedfiles.first())
        return;
    QToast::showTip(tr("%1 have been exported.").arg(encryptedfiles.first()->name()), kTipMs, 0.5, 0.5, this);
}

// ------------------------------------------------------- back and lock

void IQFullViewFrame::on_lockButn_clicked()
{
    emit lock(this);
}

void IQFullViewFrame::on_backButn_clicked()
{
    // Stops a row selection still waiting on its timer from reading an item after the page is
    // left.
    pendingRow = -1;
    closeViewer();
    // Must run before clearItems, because it walks the strip's items to find the copies to remove.
    deleteDecryptedCopies();
    ui->fileListWidget->clearItems();
    emit browserFinished(this);
}

void IQFullViewFrame::closeViewer()
{
    // Leaves the stack on index 0 with the panel hidden, as after initView.
    viewerPanel->closeImage();
    viewerStack->setCurrentIndex(0);
    viewerPanel->hide();
    // Nothing left to zoom.
    updateZoomActions();
}

void IQFullViewFrame::deleteDecryptedCopies()
{
    const QString folder = decryptedCopiesFolder();
    for (const std::shared_ptr<IQFileItem>& item : ui->fileListWidget->items()) {
        auto file = std::dynamic_pointer_cast<IQEncryptedFile>(item);
        // Only video items that still record a decrypted copy are considered.
        if (!file || file->fileType != Video || file->decryptedPath.isEmpty())
            continue;
        const QFileInfo copy(file->decryptedPath);
        // A recorded path that is not a regular file, or that resolves outside the copies folder,
        // is left alone.
        if (!copy.isFile() || !isInside(copy.absoluteFilePath(), folder))
            continue;
        // The recorded path is cleared only when the removal succeeds; a file that could not be
        // removed keeps its path.
        if (QFile::remove(copy.absoluteFilePath()))
            file->decryptedPath.clear();
    }
}
