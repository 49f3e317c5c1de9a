/*
 * Runs the separate probe program, whose path is fixed at build time, and turns its single line of
 * standard output into a Result. Each public function adds one mode flag after the shared path,
 * format and limit arguments, and run classifies the reply.
 */
#include "DecodePeakProbe.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

DecodePeakProbe::Result run(const QStringList& args)
{
    DecodePeakProbe::Result result;
    QProcess probe;
    // The probe's standard error goes to the test's own, so its diagnostics never mix into the
    // line parsed here.
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QStringLiteral(DECODE_PEAK_PROBE_PATH), args);
    // Large decodes on a loaded machine: the bound only stops a probe that hangs.
    if (!probe.waitForFinished(300000)) {
        probe.kill();
        probe.waitForFinished();
        result.output = QStringLiteral("the probe did not finish");
        return result;
    }
    result.output = QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
    static const QRegularExpression done(QStringLiteral("^peak (\\d+) size (\\d+)x(\\d+) format \\d+$"));
    static const QRegularExpression failed(QStringLiteral("^failed peak (-?\\d+)$"));
    // A "peak N size WxH format F" line means the image was decoded. "failed peak N" means the
    // probe ran but got no image, and N may be negative. Any other output keeps ran false and has
    // the exit code appended.
    if (const auto match = done.match(result.output); match.hasMatch()) {
        result.ran = result.decoded = true;
        result.peakBytes = match.captured(1).toLongLong();
        result.size = QSize(match.captured(2).toInt(), match.captured(3).toInt());
    } else if (const auto match = failed.match(result.output); match.hasMatch()) {
        result.ran = true;
        result.peakBytes = match.captured(1).toLongLong();
    } else {
        result.output += QStringLiteral(" (exit %1)").arg(probe.exitCode());
    }
    return result;
}

QStringList common(const QString& path, const QByteArray& format, int limitMB)
{
    QStringList args{path};
    // An empty format or a limit of zero or less adds no option, leaving the probe's defaults.
    if (!format.isEmpty())
        args << QStringLiteral("--format") << QString::fromUtf8(format);
    if (limitMB > 0)
        args << QStringLiteral("--limit") << QString::number(limitMB);
    return args;
}

} // namespace

namespace DecodePeakProbe {

Result measure(const QString& path, const QByteArray& format, QSize scaledTo, int limitMB)
{
    QStringList args = common(path, format, limitMB);
    if (scaledTo.isValid())
        args << QStringLiteral("--scaled") << QStringLiteral("%1x%2").arg(scaledTo.width()).arg(scaledTo.height());
    return run(args);
}

Result measureWithOpening(const QString& path, const QByteArray& format)
{
    return run(common(path, format, 0) << QStringLiteral("--opening"));
}

Result measureBaseline(const QString& path)
{
    return run(common(path, QByteArray(), 0) << QStringLiteral("--baseline"));
}

Result measureThumbnail(const QString& path, int side, const QByteArray& format)
{
    return run(common(path, format, 0) << QStringLiteral("--thumbnail") << QString::number(side));
}

} // namespace DecodePeakProbe
