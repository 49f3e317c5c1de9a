// A second program on the same data folder, for the lock's tests: takes
// the data folder's lock as a start does and writes what it got on standard
// output ("held", "elsewhere", "read-only" or "failed"). A holder then
// keeps the lock until its standard input closes; the test may kill it
// instead.
#include "DataFolderLock.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tarvelo Callowmere"));
    const char* names[] = {"held", "elsewhere", "read-only", "failed"};
    const DataFolderLock::Claim claim = DataFolderLock::claim();
    std::printf("%s\n", names[int(claim)]);
    std::fflush(stdout);
    if (claim != DataFolderLock::Claim::Held)
        return 1;
    char buffer[64];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    return 0;
}
