/*
 * Runs modal Qt file dialogs to pick a folder, pick files to open, or pick a path to save a still
 * image. Each dialog is built on the stack, run with exec(), and read only when accepted. The
 * caller gets the dialog's result code back, and its output argument is left as it was on cancel.
 */
#include "FileDialogs.h"

#include "IQFileTypeInfo.h"

#include <QObject>

namespace {

const QString kJpegFilter = QStringLiteral("JPEG Image (*.jpeg *.jpg)");

} // namespace

int chooseFolder(QWidget* parent, QString& folder, const QString& startDir)
{
    QFileDialog dialog(parent, QString(), QString(), QString());
    if (!startDir.isEmpty())
        dialog.setDirectory(startDir);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setFileMode(QFileDialog::Directory);
    const int result = dialog.exec();
    // An accepted dialog with no selection also leaves `folder` as it was.
    if (result == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        folder = dialog.selectedFiles().constFirst();
    return result;
}

int chooseFiles(QWidget* parent, QStringList& files, const QString& startDir, QFileDialog::FileMode mode)
{
    QFileDialog dialog(parent, QObject::tr("Open File"), QString(), openFileFilter());
    if (!startDir.isEmpty())
        dialog.setDirectory(startDir);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(mode);
    dialog.selectNameFilter(openFileFilter());
    const int result = dialog.exec();
    if (result == QDialog::Accepted)
        files = dialog.selectedFiles();
    return result;
}

int chooseSaveImageFile(QWidget* parent, QString& path, const QString& startDir, const QString& nameFilter)
{
    QFileDialog dialog(parent, QObject::tr("Save File"), startDir,
                       QStringLiteral("JPEG Image (*.jpeg *.jpg);;PNG image (*.png);;Windows BMP image (*.bmp)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The default suffix follows the chosen filter, so a bare name gets one.
    auto followFilter = [&dialog](const QString& filter) {
        // The checks run in this order, so a filter text naming several patterns gets the first
        // match: bmp before png before gif.
        if (filter.contains(QLatin1String("*.bmp")))
            dialog.setDefaultSuffix(QStringLiteral("bmp"));
        else if (filter.contains(QLatin1String("*.png")))
            dialog.setDefaultSuffix(QStringLiteral("png"));
        else if (filter.contains(QLatin1String("*.gif")))
            dialog.setDefaultSuffix(QStringLiteral("gif"));
        else
            dialog.setDefaultSuffix(QStringLiteral("jpg"));
    };
    // The dialog is the context, so the connection ends with the dialog when this function
    // returns. A filter the user picks later sets the suffix again.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
    // An empty `nameFilter` falls back to the JPEG entry, whose text has to equal an entry of the
    // constructor's list for selectNameFilter to find it.
    dialog.selectNameFilter(nameFilter.isEmpty() ? kJpegFilter : nameFilter);
    // Sets the suffix for the filter chosen before exec() rather than waiting for filterSelected;
    // for example, a PNG filter gives "png", and a filter without bmp, png or gif gives "jpg".
    followFilter(dialog.selectedNameFilter());
    const int result = dialog.exec();
    if (result == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        path = dialog.selectedFiles().constFirst();
    return result;
}
