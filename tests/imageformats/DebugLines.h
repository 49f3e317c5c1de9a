#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

// Collects the debug lines written while alive, from any thread (readers
// also run on worker threads); other messages go on to the handler before.
class DebugLines
{
public:
    DebugLines()
    {
        QMutexLocker lock(&mutex());
        captured().clear();
        previous() = qInstallMessageHandler(&DebugLines::handler);
    }
    ~DebugLines() { qInstallMessageHandler(previous()); }
    DebugLines(const DebugLines&) = delete;
    DebugLines& operator=(const DebugLines&) = delete;

    QStringList lines() const
    {
        QMutexLocker lock(&mutex());
        return captured();
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtDebugMsg) {
            QMutexLocker lock(&mutex());
            captured().append(message);
        } else if (previous()) {
            previous()(type, context, message);
        }
    }
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
    static QStringList& captured()
    {
        static QStringList lines;
        return lines;
    }
    static QtMessageHandler& previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
};
