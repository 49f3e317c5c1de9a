#pragma once

#include <QString>

// A path in `dir` for a file called `fileName` that replaces nothing:
// dir/name.ext, else dir/name_1.ext, dir/name_2.ext, ... (a name without a
// dot gets name_1, name_2, ...). A dangling symbolic link counts as taken.
QString uniqueFilePath(const QString& fileName, const QString& dir);

// Whether something (a file, a folder, a link, dangling or not) is at `path`.
bool isPathTaken(const QString& path);
