/*
 * Runs the shared end-to-end steps against the application's singletons and real widgets:
 * setUpVault resets the app data and opens the catalogue, runImport runs the import thread,
 * importAndRecord adds the catalogue insert, and openInFullView takes the main window from login
 * through the library to the full view. Each step checks its results with STEP_VERIFY and
 * STEP_COMPARE, which record a failure at the step's own line and return the step's empty answer.
 * Vault calls run with standard output captured, because those routines log every file. setUpVault
 * comes first, since the others need an open catalogue.
 */
#include "ImportSteps.h"

#include "IQDatabaseMgr.h"
#include "IQFileListWidget.h"
#include "IQFullViewFrame.h"
#include "IQImportThread.h"
#include "IQLibraryFrame.h"
#include "IQLoginFrame.h"
#include "IQPasswordManager.h"
#include "MainWindow.h"
#include "StoreMetaTypes.h"
#include "TestSupport.h"
#include "ThumbnailOptions.h"
#include "UserName.h"
#include "WorkerFixtures.h"

#include <QLineEdit>

// QVERIFY and QCOMPARE for a step that answers: the failure is recorded
// at the step's own line, and the step gives up with `fallback`.
#define STEP_VERIFY(statement, fallback)                                                                               \
    do {                                                                                                               \
        if (!QTest::qVerify(static_cast<bool>(statement), #statement, "", __FILE__, __LINE__))                         \
            return fallback;                                                                                           \
    } while (false)
// Both macros return `fallback` from the enclosing step when the check fails; the do-while makes
// each one a single statement, so it is correct after an if.
#define STEP_COMPARE(actual, expected, fallback)                                                                       \
    do {                                                                                                               \
        if (!QTest::qCompare(actual, expected, #actual, #expected, __FILE__, __LINE__))                                \
            return fallback;                                                                                           \
    } while (false)

namespace ImportSteps {

using TestSupport::StdoutCapture;

bool setUpVault(const QString& password)
{
    // Meta types are registered and the app data wiped before the password is set up, so each test
    // starts from an empty vault.
    registerStoreMetaTypes();
    TestSupport::resetAppData();
    STEP_VERIFY(IQPasswordManager::instance()->setupPassword(currentUserName(), password), false);
    StdoutCapture quiet;
    quiet.start();
    const bool open = IQDatabaseMgr::instance()->isOpen();
    quiet.stop();
    // Calls qVerify directly so the failure carries the catalogue's open error as its description.
    if (!QTest::qVerify(open, "open", qPrintable(IQDatabaseMgr::instance()->lastOpenError()), __FILE__, __LINE__))
        return false;
    return true;
}

namespace {

FileList run(IQImportThread* thread)
{
    FileList imported;
    // Connected before the thread runs, with the thread as context; the list from the last
    // importFinished is kept, and nothing if the signal never comes.
    QObject::connect(thread, &IQImportThread::importFinished, thread,
                     [&](const QString&, const FileList& files) { imported = files; });
    StdoutCapture quiet;
    quiet.start();
    const bool finished = WorkerFixtures::runToEnd(thread);
    quiet.stop();
    // A thread that did not finish gives an empty list even when some files arrived.
    STEP_VERIFY(finished, FileList());
    return imported;
}

} // namespace

FileList runImport(const QString& folder, const QStringList& paths, const ThumbnailOptions& thumbnails)
{
    IQImportThread thread(folder, paths, thumbnails);
    return run(&thread);
}

FileList runImport(const QString& folder, const QStringList& paths)
{
    IQImportThread thread(folder, paths);
    return run(&thread);
}

FileList importAndRecord(const QString& folder, const QStringList& paths)
{
    const FileList imported = runImport(folder, paths);
    // A short import stops before anything is written to the catalogue.
    STEP_COMPARE(imported.size(), paths.size(), FileList());
    StdoutCapture quiet; // the vault routines log every file
    quiet.start();
    const bool stored = IQDatabaseMgr::instance()->insertFiles(imported);
    quiet.stop();
    STEP_VERIFY(stored, FileList());
    return imported;
}

IQFullViewFrame* openInFullView(MainWindow* window, const QString& password,
                                const QList<std::shared_ptr<IQFileItem>>& items)
{
    window->show();
    STEP_VERIFY(QTest::qWaitForWindowExposed(window), nullptr);
    // The password field is found by its object name in the login frame.
    auto* edit = window->existingLoginFrame()->findChild<QLineEdit*>("passwordEdit");
    STEP_VERIFY(edit, nullptr);
    QTest::keyClicks(edit, password);
    QTest::keyClick(edit, Qt::Key_Return);
    STEP_COMPARE(window->page(), MainWindow::LibraryPage, nullptr);
    IQLibraryFrame* library = window->existingLibraryFrame();
    // Emitting the library's own signal with index 0 opens the items at the first one, which the
    // page check that follows confirms.
    emit library->browserItems(library, items, 0);
    STEP_COMPARE(window->page(), MainWindow::FullViewPage, nullptr);
    IQFullViewFrame* frame = window->existingFullViewFrame();
    auto* strip = frame->findChild<IQFileListWidget*>("fileListWidget");
    STEP_VERIFY(strip, nullptr);
    // The strip makes the opened row current a moment later.
    if (!QTest::qWaitFor([&] { return strip->currentRow() == 0; }))
        STEP_COMPARE(strip->currentRow(), 0, nullptr);
    return frame;
}

} // namespace ImportSteps
