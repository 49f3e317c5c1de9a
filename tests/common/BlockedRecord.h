#pragma once

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace TestSupport {

// Keeps a record file from being written while alive: a folder takes its
// place. The record's bytes come back afterwards.
class BlockedRecord
{
public:
    explicit BlockedRecord(const QString& path)
        : m_path(path)
        , m_bytes(readFile(path))
    {
        QFile::remove(m_path);
        QDir().mkpath(m_path);
    }
    ~BlockedRecord()
    {
        QDir().rmdir(m_path);
        if (!m_bytes.isEmpty())
            writeFile(m_path, m_bytes);
    }
    BlockedRecord(const BlockedRecord&) = delete;
    BlockedRecord& operator=(const BlockedRecord&) = delete;

private:
    QString m_path;
    QByteArray m_bytes;
};

} // namespace TestSupport
