#include "BackgroundWork.h"

#include <QDialog>
#include <QProgressDialog>
#include <QThread>

BackgroundWork* BackgroundWork::instance()
{
    static BackgroundWork* work = new BackgroundWork;
    return work;
}

void BackgroundWork::begin()
{
    ++jobs;
}

void BackgroundWork::end()
{
    Q_ASSERT(jobs > 0);
    if (jobs > 0 && --jobs == 0)
        emit idle();
}

void BackgroundWork::runBehind(QDialog& dialog, QThread* thread)
{
    // Only the thread's end closes the dialog: a progress dialog that hid
    // itself at its maximum, or an Escape, would otherwise end the loop
    // while the worker still runs.
    if (auto* progress = qobject_cast<QProgressDialog*>(&dialog)) {
        progress->setAutoClose(false);
        progress->setAutoReset(false);
    }
    bool finished = false;
    // One handler both notes the end and closes: were the close handled
    // alone first, the loop below would wait on a dialog nobody closes.
    QObject::connect(thread, &QThread::finished, &dialog, [&finished, &dialog] {
        finished = true;
        dialog.close();
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);

    instance()->begin();
    thread->start(QThread::InheritPriority);
    while (!finished)
        dialog.exec();
    instance()->end();
}
