#pragma once

// Placeholder for the full-view page until the real one is built: it has
// the signals and operations the main window uses and records what it is
// asked to do.

#include "IQFileItem.h"
#include "IQFrame.h"

#include <QImage>
#include <QList>
#include <QStringList>

#include <memory>

class QAction;

class IQFullViewFrame : public IQFrame
{
    Q_OBJECT
public:
    explicit IQFullViewFrame(QWidget* parent = nullptr);

    void activate() override;
    void deactivate() override;

    // The main window's actual-size, fit-window, zoom-in and zoom-out
    // actions (any may be null).
    void setViewActions(QAction* actualSize, QAction* fitWindow, QAction* zoomIn, QAction* zoomOut);

    void browseItems(const QList<std::shared_ptr<IQFileItem>>& items, int index);
    void zoomIn();
    void zoomOut();
    void fitWindow();
    void fitOriginal();

    QStringList calls() const { return m_calls; }
    QList<std::shared_ptr<IQFileItem>> items() const { return m_items; }
    int index() const { return m_index; }

signals:
    void browserFinished(QFrame* frame);
    void lock(IQFrame* frame);
    void fileRotated(std::shared_ptr<IQEncryptedFile> file, QImage image);

private:
    QStringList m_calls;
    QList<std::shared_ptr<IQFileItem>> m_items;
    int m_index = -1;
};
