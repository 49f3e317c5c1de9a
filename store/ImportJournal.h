#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

// Vault files are written long before their catalogue rows (the rows of a
// whole import are inserted at its end), so an import that is killed or
// loses power leaves files that no row names and nothing would ever find.
// Each import therefore first records the full paths of the vault files it
// is about to write in a journal of its own in the data folder
// ("import-<uuid>.journal", 0600, synced) and removes it once its rows are
// committed. A journal left behind belongs to an import that did not
// finish: reclaim() removes the files it names that no row names, and
// nothing else.
//
// Two processes may share one data folder (two copies of the program), so
// "did not finish" cannot mean "not this process's": every import holds an
// advisory lock (flock) on its journal from the moment the journal appears
// under its name until it is removed, and a journal counts as left over
// only when its lock can be taken. A process that dies lets go of its
// locks, so what a crash left is still reclaimed.
namespace ImportJournal {

// A new journal's path in the data folder; nothing is written yet. Any
// thread.
QString newPath();

// Writes the journal in full (one path a line), synced to the disk
// together with its folder entry, and keeps it locked until remove().
// False, with no journal left behind, when any step fails (the lock
// included): the import must then not write its files. Any thread.
bool write(const QString& path, const QStringList& vaultFiles);

// Removes a journal, then lets go of its lock; a missing one is fine.
void remove(const QString& path);

// The left-over journals, each locked by this object until it goes, so
// that no other clean-up takes them meanwhile. Move only.
class LeftOvers
{
public:
    LeftOvers() = default;
    LeftOvers(LeftOvers&& other) noexcept;
    LeftOvers& operator=(LeftOvers&& other) noexcept;
    LeftOvers(const LeftOvers&) = delete;
    LeftOvers& operator=(const LeftOvers&) = delete;
    ~LeftOvers();

    bool isEmpty() const { return m_held.empty(); }
    QStringList paths() const;

private:
    friend LeftOvers leftOver();
    friend int reclaim(LeftOvers& journals, const QSet<QString>& namedFiles);

    struct Held {
        QString path;
        int fd;
    };
    void release();

    std::vector<Held> m_held;
};

// Locks and returns the journals in the data folder that no import holds
// (this process's own included). Also removes the half-written journals of
// imports that died before their journal was in place: they name no file
// that was written.
LeftOvers leftOver();

// For every journal in `journals`: removes each file it names that lies
// directly in the vault's "TFO" or "TFT" folder, is a regular file (not a
// link) named by a UUID with that folder's suffix, and is not among
// `namedFiles` (the file names that catalogue rows give); then the journal,
// unless one of those files could not be removed. Paths elsewhere are left
// alone. Read `namedFiles` in full only after leftOver() has locked the
// journals: an import that commits its rows does so before it lets go of
// its journal. Returns the number of files removed.
int reclaim(LeftOvers& journals, const QSet<QString>& namedFiles);

} // namespace ImportJournal
