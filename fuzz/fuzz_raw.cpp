// Camera raw files through the plugin, probed by content: the preview path
// (a scaled size smaller than the preview) and the development path (no
// scaled size) on every input that LibRaw opens. The program runs LibRaw
// in its helper process; here the same decoding runs in this process, so
// that the fuzzer steers by its coverage and a fault is seen where it is.
// The guard against content that crashes LibRaw is also read part by part,
// as the reader serves the helper, and must find what it finds over the
// whole input.

#include "FuzzDrive.h"
#include "LibRawGuard.h"
#include "QRawPlugin.h"
#include "RawDecoder.h"
#include "RawIOHandler.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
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

// Parts of a size the input's first bytes choose, each with the context
// the reader gives it.
void checkGuardByParts(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    const QByteArray content = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype part = 1 + (data[0] | data[1] << 8) % 4096;
    bool found = false;
    for (qsizetype at = 0; at < content.size(); at += part) {
        const qsizetype length = qMin(part, content.size() - at);
        const qsizetype from = qMax<qsizetype>(0, at - kCfaContext);
        found = hasUnsafeCfaPatternInPart(content.constData() + at, length, content.mid(from, at - from),
                                          content.mid(at + length, kCfaContext - 1))
                || found;
    }
    if (found != hasUnsafeCfaPattern(content)) {
        fprintf(stderr, "the guard by parts of %lld disagrees with the whole\n", static_cast<long long>(part));
        abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QRawPlugin plugin;
    static const bool ready =
        (g_previous = qInstallMessageHandler(quietDebug), RawIOHandler::setSourceFactory(inProcess), true);
    (void)ready;
    checkGuardByParts(data, size);
    driveImageHandler(plugin, QByteArray(), data, size);
    return 0;
}
