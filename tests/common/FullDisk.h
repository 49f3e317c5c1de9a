#pragma once

#include <QString>

namespace TestSupport {

// A folder on a small file system of its own that the test can fill up, so
// that writes there fail as they do on a full disk ("No space left on
// device"). As root it is a tmpfs mounted over the folder in a mount
// namespace of the test's own (nothing outside sees it, and it vanishes with
// the process; it is the namespace of the thread that first makes one and of
// the threads that thread starts later); otherwise a file-size limit of zero stands in
// for the full disk once fillUp() is called (writes fail with EFBIG, and
// SIGXFSZ is ignored).
class ScopedFullDisk
{
public:
    // Mounts an empty file system of `bytes` over `folder` (made when
    // missing); what the folder held is hidden until the object goes.
    explicit ScopedFullDisk(const QString& folder, qint64 bytes = 256 * 1024);
    ~ScopedFullDisk();
    ScopedFullDisk(const ScopedFullDisk&) = delete;
    ScopedFullDisk& operator=(const ScopedFullDisk&) = delete;

    // True when the folder is a file system of its own.
    bool mounted() const { return m_mounted; }
    // Takes the last free byte: a filler file on the mounted file system,
    // else the file-size limit. True when a further write must fail.
    bool fillUp();
    // Frees the space again (removes the filler, lifts the limit).
    void release();
    // How the full disk is made, for the test log.
    QString how() const;

private:
    QString m_folder;
    bool m_mounted = false;
    bool m_limited = false;
    long long m_savedLimit[2] = {0, 0};
    void (*m_savedHandler)(int) = nullptr;
};

} // namespace TestSupport
