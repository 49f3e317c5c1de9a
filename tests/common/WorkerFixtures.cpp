/*
 * Test helpers that run a worker thread to its end under a local event loop, list a folder's
 * entries, and corrupt a file by flipping one bit of one byte.
 */
#include "WorkerFixtures.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>

namespace WorkerFixtures {

bool runToEnd(QThread* thread, int timeoutMs)
{
    QEventLoop loop;
    bool done = false;
    const auto connection = QObject::connect(thread, &QThread::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    // The timer ends the loop even if finished never comes; `done` tells a real finish from a
    // timeout.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    QObject::disconnect(connection);
    // finished is emitted before the thread has fully exited, so it is still joined here.
    if (done && thread->wait(timeoutMs))
        return true;
    thread->requestInterruption();
    thread->wait();
    return false;
}

QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

bool flipByte(const QString& path, qsizetype offset)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    file.close();
    // A negative offset counts from the end: -1 on a 10-byte file gives 9, the last byte.
    const qsizetype at = offset < 0 ? bytes.size() + offset : offset;
    if (at < 0 || at >= bytes.size())
        return false;
    // XOR with 0x01 flips only the lowest bit.
    bytes[at] = char(bytes.at(at) ^ 0x01);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace WorkerFixtures
