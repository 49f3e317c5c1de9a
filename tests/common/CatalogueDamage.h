#pragma once

#include <QString>

// Damage to an encrypted catalogue file as a failing disk leaves it: one
// page in the middle of the file (past the schema page, among the rows of
// a table that fills most of the file) zeroed, or one byte of it flipped.
// The cipher's page check catches either as soon as the page is read.
namespace CatalogueDamage {

enum Kind { ZeroedPage, FlippedByte };

// The catalogue's page size (part of its stored format).
constexpr int kPageSize = 1024;

// Damages the middle page of the file at `path`; returns its number
// (counted from 0), or -1 when the file is too small or cannot be written.
int damageMiddlePage(const QString& path, Kind kind);

} // namespace CatalogueDamage
