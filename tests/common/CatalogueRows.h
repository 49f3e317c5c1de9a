#pragma once

#include "IQDatabaseMgr.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace TestSupport {

// File and album rows of the open catalogue stored under the partition key
// of `password`; -1 when the catalogue cannot be read. (For tests that link
// the store.)
inline int rowsUnder(const QString& password)
{
    int rows = 0;
    for (const char* sql : {"SELECT count(*) FROM encrypted_file_entity WHERE fileKey = ?",
                            "SELECT count(*) FROM encrypted_album_entity WHERE albumKey = ?"}) {
        QSqlQuery query(QSqlDatabase::database());
        query.prepare(QString::fromLatin1(sql));
        query.addBindValue(IQDatabaseMgr::partitionKey(password));
        if (!query.exec() || !query.next())
            return -1;
        rows += query.value(0).toInt();
    }
    return rows;
}

} // namespace TestSupport
