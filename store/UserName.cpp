/*
 * Returns the effective user's login name from the password database, or the USER environment
 * variable when that lookup fails.
 */
#include "UserName.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

QString currentUserName()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // When sysconf reports no limit, a 16384-byte buffer is used.
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(static_cast<size_t>(size));
    struct passwd entry;
    struct passwd* result = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_name)
        return QString::fromLocal8Bit(result->pw_name);
    const QByteArray user = qgetenv("USER");
    return QString::fromLocal8Bit(user);
}
