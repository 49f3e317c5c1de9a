#pragma once

// Placeholder for the library page until the real one is built: it has the
// signals and operations the main window uses and records what it is asked
// to do, so the window's page switching and drops can be used and tested.

#include "IQFileItem.h"
#include "IQFrame.h"

#include <QImage>
#include <QList>
#include <QStringList>

#include <memory>

class IQLibraryFrame : public IQFrame
{
    Q_OBJECT
public:
    explicit IQLibraryFrame(QWidget* parent = nullptr);

    void activate() override;
    void deactivate() override;

    void importDroppedFiles(const QStringList& paths);
    void importFiles();
    void importFolder();
    void updateItemThumbnail(std::shared_ptr<IQEncryptedFile> file, const QImage& image);

    // What the page was asked to do, oldest first ("activate", "deactivate",
    // "importFiles", ...), and the path lists of the dropped-file imports.
    QStringList calls() const { return m_calls; }
    QList<QStringList> droppedImports() const { return m_droppedImports; }

signals:
    void browserItems(IQFrame* frame, QList<std::shared_ptr<IQFileItem>> list, int index);
    void lock(IQFrame* frame);

private:
    QStringList m_calls;
    QList<QStringList> m_droppedImports;
};
