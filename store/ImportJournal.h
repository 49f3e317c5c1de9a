#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// Vault files are written long before their catalogue rows (the rows of a
// whole import are inserted at its end), so an import that is killed or
// loses power leaves files that no row names and nothing would ever find.
// Each import therefore first records the full paths of the vault files it
// is about to write in a journal of its own in the data folder
// ("import-<uuid>.journal", 0600, synced) and removes it once its rows are
// committed. A journal still there at the next start belongs to an import
// that did not finish: reclaim() removes the files it names that no row
// names, and nothing else.
namespace ImportJournal {

// A new journal's path in the data folder; nothing is written yet. Any
// thread.
QString newPath();

// Writes the journal in full (one path a line), synced to the disk
// together with its folder entry. False, with no journal left behind, when
// any step fails: the import must then not write its files. Any thread.
bool write(const QString& path, const QStringList& vaultFiles);

// Removes a journal; a missing one is fine.
void remove(const QString& path);

// The journals in the data folder that this process is not writing.
QStringList leftOver();

// For every left-over journal: removes each file it names that lies
// directly in the vault's "TFO" or "TFT" folder, is a regular file (not a
// link) named by a UUID with that folder's suffix, and is not among
// `namedFiles` (the file names that catalogue rows give); then the journal,
// unless one of those files could not be removed. Paths elsewhere are left
// alone. Call it only once the catalogue has been read in full. Returns
// the number of files removed.
int reclaim(const QSet<QString>& namedFiles);

} // namespace ImportJournal
