#pragma once

#include <QString>

// Qt's image readers refuse to allocate more than a process-wide limit.
// The limit is a per-user setting, "/image/allocationLimit" in megabytes
// in "IQSettings.ini", applied once at start-up (not on every decode).
// The default holds a 100-megapixel photo even at 8 bytes per pixel; 0
// turns the limit off.
constexpr int kDefaultImageAllocationLimitMB = 1024;

// Reads the setting from `settingsFile` (a missing file, key or a negative
// or non-numeric value gives the default), applies it with
// QImageReader::setAllocationLimit and returns the value applied.
int applyImageAllocationLimit(const QString& settingsFile);

// The same over the per-user settings file (IQSettings::instance()); call it
// after the application name is set.
int applyImageAllocationLimit();
