#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

class QWidget;

// The folder dialog (import a folder, export into a folder). Sets `folder`
// only when accepted; returns the dialog's result (1 accepted, 0 not).
int chooseFolder(QWidget* parent, QString& folder, const QString& startDir);

// The open-files dialog over the accepted suffixes. Replaces `files` only
// when accepted; returns the dialog's result.
int chooseFiles(QWidget* parent, QStringList& files, const QString& startDir,
                QFileDialog::FileMode mode = QFileDialog::ExistingFiles);

// A save dialog for one still image (JPEG, PNG or BMP). Sets `path` only
// when accepted; returns the dialog's result.
int chooseSaveImageFile(QWidget* parent, QString& path, const QString& startDir, const QString& nameFilter);

// A path in `dir` for a file called `fileName` that replaces nothing:
// dir/name.ext, else dir/name_1.ext, dir/name_2.ext, ... (a name without a
// dot gets name_1, name_2, ...). A dangling symbolic link counts as taken.
QString uniqueFilePath(const QString& fileName, const QString& dir);

// Whether something (a file, a folder, a link, dangling or not) is at `path`.
bool isPathTaken(const QString& path);
