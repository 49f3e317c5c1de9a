// Camera raw files through the plugin, probed by content: the preview path
// (a scaled size smaller than the preview) and the development path (no
// scaled size) on every input that LibRaw opens.

#include "FuzzDrive.h"
#include "QRawPlugin.h"

#include <QtGlobal>

#include <cstdio>

namespace {

QtMessageHandler g_previous = nullptr;

// The reader's two debug lines, once a run, would drown the fuzzer's own.
void quietDebug(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg)
        return;
    if (g_previous)
        g_previous(type, context, message);
    else
        fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QRawPlugin plugin;
    static const bool quiet = (g_previous = qInstallMessageHandler(quietDebug), true);
    (void)quiet;
    driveImageHandler(plugin, QByteArray(), data, size);
    return 0;
}
