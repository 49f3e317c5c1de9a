#pragma once

#include <QString>
#include <QStringList>

// The vault of a library test process.
namespace LibraryVault {

// A fresh vault: the data folder emptied, the catalogue's types
// registered, the password set up (which opens the catalogue), without
// the vault routines' log. False when the password could not be set up.
bool openFresh(const QString& password);

// Journals of imports whose rows are not committed yet.
QStringList importJournals();

} // namespace LibraryVault
