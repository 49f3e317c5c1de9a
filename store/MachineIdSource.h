#pragma once

#include <QStringList>
#include <string>

// Platform layer: where the machine's identity comes from. On Linux it is
// the systemd/D-Bus machine id, read from the first of these files that
// holds one.
class MachineIdSource
{
public:
    static QStringList paths();
    // Tests point the source elsewhere; an empty list restores the default.
    static void setPaths(const QStringList& paths);
    // The trimmed contents of the first non-empty file, else "".
    static std::string machineIdText();
};
