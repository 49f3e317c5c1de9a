#pragma once

#include <QString>

// Where downloaded packages live: an owner-only "updates" folder inside
// the application-data folder, away from the vault's catalogue and
// records, under names that are always one plain path component.
namespace UpdateFiles {

// The name used when the address gives none that is safe.
QString defaultFileName();

// `name` when it is one safe path component: not empty, not "." or "..",
// no '/' or '\\', no control character, and short enough that the name
// and its partial-download suffix fit 255 bytes; else the default name.
QString safeFileName(const QString& name);

// Makes `folder` (and its parents) exist and leaves it a real directory,
// not a link, with mode 0700; false when it cannot.
bool prepareFolder(const QString& folder);

} // namespace UpdateFiles
