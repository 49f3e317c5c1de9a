#pragma once

#include "IQFileItem.h"
#include "IQFrame.h"

#include <QAction>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class IQImageViewerWidget;
class QDialog;
class QMovieProxy;
class QProgressDialog;
class QStackedWidget;
class QThread;

namespace Ui {
class IQFullViewFrame;
}

// The page that shows one vault item at a time, large, above a film strip
// of the items the library listed. Each row change reads the item again on
// the item thread behind a waiting dialog; nothing is cached. The frame
// keeps no items of its own: the strip holds them.
class IQFullViewFrame : public IQFrame
{
    Q_OBJECT

public:
    explicit IQFullViewFrame(QWidget* parent = nullptr);
    ~IQFullViewFrame() override;

    void activate() override;
    void deactivate() override;

    // The main window's actual-size, fit-window, zoom-in and zoom-out
    // actions; any may be null. Not owned.
    void setViewActions(QAction* actualSize, QAction* fitWindow, QAction* zoomIn, QAction* zoomOut);

    // Refills the strip at once; the row at `index` becomes current 10 ms
    // later, which starts its read.
    void browseItems(QList<std::shared_ptr<IQFileItem>> items, int index);

    void zoomIn();
    void zoomOut();
    void fitWindow();
    void fitOriginal();

    // The item of the strip's current row when it is a vault file.
    std::shared_ptr<IQEncryptedFile> currentEncryptedFile() const;

    // Where decrypted copies of items may be written; Back and the
    // destructor delete copies only inside it.
    static QString decryptedCopiesFolder();

signals:
    void browserFinished(QFrame* frame);
    void lock(IQFrame* frame);
    void fileRotated(std::shared_ptr<IQEncryptedFile> file, QImage image);

private slots:
    void on_fileListWidget_currentRowChanged(int currentRow);
    void on_backButn_clicked();
    void on_lockButn_clicked();
    void on_exportButn_clicked();
    void on_favButn_clicked();
    void onStaticImageReadFinished(std::shared_ptr<IQFileItem> item, QImage image);
    void onAnimationImageReadFinished(std::shared_ptr<IQFileItem> item, QMovieProxy* movie);
    void onVideoReadFinished(std::shared_ptr<IQFileItem> item, QString video);
    void onVideoReadFinished(std::shared_ptr<IQFileItem> item, QByteArray byteArray);
    void onPdfReadFinished(std::shared_ptr<IQFileItem> item, QString pdf);
    void onPdfReadFinished(std::shared_ptr<IQFileItem> item, QByteArray byteArray);
    void onVideoFailed(QString error);
    void onPdfFailed(QString error);
    void onScaleChanged(qreal scale);
    void exportFinished(QList<std::shared_ptr<IQEncryptedFile>> encryptedfiles);
    void on_rotateLeftButn_clicked();
    void on_rotateRightButn_clicked();

private:
    void initView();
    void buildToolbar();
    void selectPendingRow();
    void startItemRead(std::shared_ptr<IQFileItem> item);
    void showUnreadable();
    void updateFavouriteButton(int rating);
    void updateZoomActions();
    void rotate(bool left);
    bool confirmPasswordForExport();
    static void onExportingProgress(QProgressDialog& progress, int index, const QString& file);
    void closeViewer();
    void deleteDecryptedCopies();

    Ui::IQFullViewFrame* ui;
    QStackedWidget* viewerStack = nullptr;
    IQImageViewerWidget* viewerPanel = nullptr;
    // Not owned: the main window may drop them first.
    QPointer<QAction> actualSizeAction;
    QPointer<QAction> fitWindowAction;
    QPointer<QAction> zoomInAction;
    QPointer<QAction> zoomOutAction;
    // The row to make current when the deferred selection runs; -1 once
    // done or dropped by Back.
    int pendingRow = -1;
    // Set by the result slots while a read runs.
    bool readAnswered = false;
    QStringList exportFailures;
};
