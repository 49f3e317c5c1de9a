#pragma once

#include <QObject>

class QDialog;
class QThread;

// Worker threads run behind a modal dialog. This keeps count of them, so
// that the main window does not close (and the process does not end) in the
// middle of an import or export.
class BackgroundWork : public QObject
{
    Q_OBJECT

public:
    static BackgroundWork* instance();

    bool running() const { return jobs > 0; }

    // Work that goes on after its thread (recording an import's files)
    // holds the count from its start until it is done.
    void begin();
    void end();

    // Starts thread and runs dialog's modal loop until the thread has
    // finished. The thread deletes itself later; the dialog is the caller's.
    // The result signals a worker posts before finishing are all handled
    // when this returns.
    static void runBehind(QDialog& dialog, QThread* thread);

signals:
    // The last running job has finished.
    void idle();

private:
    BackgroundWork() = default;
    int jobs = 0;
};
