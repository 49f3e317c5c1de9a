#pragma once

#include "IQFileItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class IQFullViewFrame;
class MainWindow;
class ThumbnailOptions;

// The steps the end-to-end tests of the image formats share: a fresh
// vault, the real import thread, the catalogue, and the real main window
// opening the imported files in its full view. A step that fails is the
// calling test's failure, reported where it happened; the step then
// returns an empty answer.
namespace ImportSteps {

using FileList = QList<std::shared_ptr<IQEncryptedFile>>;

// A fresh vault under `password` with its catalogue open.
bool setUpVault(const QString& password);

// Runs the real import thread over `paths` (chosen from `folder`) with
// standard output held back (the vault routines log every file); the
// files it imported, none when it did not finish in time.
FileList runImport(const QString& folder, const QStringList& paths, const ThumbnailOptions& thumbnails);
FileList runImport(const QString& folder, const QStringList& paths);

// runImport, then the files recorded in the catalogue; none unless every
// path was imported and recorded.
FileList importAndRecord(const QString& folder, const QStringList& paths);

// Shows `window`, unlocks it with `password` and opens `items` in the full
// view at the first of them; the full view once its strip stands on that
// first item.
IQFullViewFrame* openInFullView(MainWindow* window, const QString& password,
                                const QList<std::shared_ptr<IQFileItem>>& items);

} // namespace ImportSteps
