#include "IQLibraryFrame.h"

#include <QLabel>
#include <QVBoxLayout>

IQLibraryFrame::IQLibraryFrame(QWidget* parent)
    : IQFrame(parent, Qt::WindowFlags())
{
    setObjectName(QStringLiteral("IQLibraryFrame"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("Library"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

void IQLibraryFrame::activate()
{
    m_calls << QStringLiteral("activate");
}

void IQLibraryFrame::deactivate()
{
    m_calls << QStringLiteral("deactivate");
}

void IQLibraryFrame::importDroppedFiles(const QStringList& paths)
{
    m_calls << QStringLiteral("importDroppedFiles");
    // Each drop adds one list, so two drops of the same paths give two entries.
    m_droppedImports << paths;
}

void IQLibraryFrame::importFiles()
{
    m_calls << QStringLiteral("importFiles");
}

void IQLibraryFrame::importFolder()
{
    m_calls << QStringLiteral("importFolder");
}

void IQLibraryFrame::updateItemThumbnail(std::shared_ptr<IQEncryptedFile> file, const QImage& image)
{
    // Only the call is recorded; the file and image are not kept.
    m_calls << QStringLiteral("updateItemThumbnail");
}
