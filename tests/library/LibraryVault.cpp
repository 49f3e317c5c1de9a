/*
 * Sets up library test processes: openFresh empties the app data, registers the catalogue types
 * and sets the password quietly, returning whether that worked; importJournals lists the data
 * folder's journal files.
 */
#include "LibraryVault.h"

#include "IQPasswordManager.h"
#include "StoreMetaTypes.h"
#include "TestSupport.h"
#include "UserName.h"

#include <QDir>

namespace LibraryVault {

bool openFresh(const QString& password)
{
    registerStoreMetaTypes();
    TestSupport::resetAppData();
    return TestSupport::silently(
        [&] { return IQPasswordManager::instance()->setupPassword(currentUserName(), password); });
}

QStringList importJournals()
{
    return QDir(TestSupport::appDataDir()).entryList({QStringLiteral("import-*.journal")}, QDir::Files | QDir::Hidden);
}

} // namespace LibraryVault
