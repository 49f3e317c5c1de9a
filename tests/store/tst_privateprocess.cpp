#include "TestSupport.h"

#include "PrivateProcess.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

class TestPrivateProcess : public QObject
{
    Q_OBJECT

private slots:
    void noCoreFileAndNotDumpable();
};

// In a child of its own, which the test process then no longer is: the
// child reports what it runs under by its exit status.
void TestPrivateProcess::noCoreFileAndNotDumpable()
{
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        const bool applied = PrivateProcess::keepMemoryPrivate();
        rlimit core{};
        const bool noCore = getrlimit(RLIMIT_CORE, &core) == 0 && core.rlim_cur == 0 && core.rlim_max == 0;
        const bool notDumpable = prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0;
        _exit((applied ? 0 : 1) | (noCore ? 0 : 2) | (notDumpable ? 0 : 4));
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

TARVELO_TEST_MAIN(TestPrivateProcess)
#include "tst_privateprocess.moc"
