#pragma once

#include "OutputPaths.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>

class QWidget;

// The file dialogs of import and export: with FileIcons, the only part of
// the store that uses Qt Widgets. The output paths they lead to need none
// (OutputPaths.h).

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
