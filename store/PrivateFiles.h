#pragma once

#include <QString>
#include <cstdio>

// Everything the store creates is for the owner only: folders 0700,
// files 0600.

// Creates `path` and its missing parents, each 0700, and makes `path`
// itself 0700.
bool ensurePrivateDir(const QString& path);

// Opens `path` for binary writing, created or truncated, mode 0600.
FILE* openPrivateForWrite(const char* path);

// Sets 0600 on an existing file.
bool makeFilePrivate(const QString& path);
