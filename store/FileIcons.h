#pragma once

#include <QPixmap>
#include <QString>

// The platform's file icons, which only widgets offer (the icon provider
// and the style). With FileDialogs, the only part of the store that uses
// Qt Widgets.

// GUI thread only: the system icon of `path` as a square pixmap of
// int(devicePixelRatio x 120) pixels; never null (a drawn page at worst).
QPixmap fileIconPixmap(const QString& path);
