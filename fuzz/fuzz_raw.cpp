// Camera raw files through the plugin, probed by content: the preview path
// (a scaled size smaller than the preview) and the development path (no
// scaled size) on every input that LibRaw opens. The program runs LibRaw
// in its helper process; here the same decoding runs in this process, so
// that the fuzzer steers by its coverage and a fault is seen where it is.

#include "FuzzDrive.h"
#include "QRawPlugin.h"
#include "RawDecoder.h"
#include "RawIOHandler.h"

#include <QtGlobal>

#include <cstdio>
#include <memory>

namespace {

QtMessageHandler g_previous = nullptr;

std::unique_ptr<RawSource> inProcess(qint64 capBytes)
{
    return std::make_unique<InProcessRawSource>(capBytes);
}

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
    static const bool ready =
        (g_previous = qInstallMessageHandler(quietDebug), RawIOHandler::setSourceFactory(inProcess), true);
    (void)ready;
    driveImageHandler(plugin, QByteArray(), data, size);
    return 0;
}
