#include "UntrustedDecode.h"

#include "DecodeHelperClient.h"
#include "DecodePeak.h"
#include "HelperDecode.h"
#include "ListedFormats.h"

#include <QFile>
#include <QFileInfo>

#include <sodium.h>

namespace UntrustedDecode {

void warnUnlisted(const QString& name)
{
    qWarning("\"%s\" cannot be read: its content is of no format the program reads.", qUtf8Printable(name));
}

void warnOverLimit(const QString& name, const DecodePeak::Admission& refused)
{
    const qint64 peak = refused.refusedPeak;
    if (peak == DecodePeak::kRefused) {
        qWarning("\"%s\" cannot be read: its headers describe more than any decode may take (scans, boxes or "
                 "frames past the program's bounds).",
                 qUtf8Printable(name));
        return;
    }
    auto mb = [](qint64 bytes) { return static_cast<long long>((bytes + (1 << 20) - 1) >> 20); };
    qWarning("\"%s\" cannot be read: decoding it would hold %lld MB, over the image allocation limit of %lld MB.",
             qUtf8Printable(name), mb(peak), mb(DecodePeak::limitBytes()));
}

struct PendingThumbnail::Decode {
    QFile file;
    int side = 0;
    ListedFormats::Choice choice;
    DecodeHelperClient helper;
    bool asked = false; // the helper has the file
};

PendingThumbnail::PendingThumbnail(const QString& source, int side)
    : m_decode(std::make_unique<Decode>())
{
    Decode& d = *m_decode;
    d.side = side;
    d.file.setFileName(source);
    if (!d.file.open(QIODevice::ReadOnly))
        return;
    const QByteArray head = DecodePeak::readHead(d.file);
    d.choice = ListedFormats::choose(head, source);
    const QString name = QFileInfo(source).fileName();
    if (d.choice.reader == ListedFormats::Reader::None)
        warnUnlisted(name);
    // Bytes of no listed format are as unreadable as damaged ones: no
    // reader sees them. The camera raw reader is asked when the thumbnail
    // is taken: it holds its own share of the budget, for its helper and
    // the picture it hands back.
    if (d.choice.reader != ListedFormats::Reader::Helper || !d.file.seek(0))
        return;

    const QSize scaled = HelperDecode::thumbnailSize(DecodePeak::storedSize(head), side);
    // What the decoder will hold, not only what it hands back: a file that
    // would take more than the limit reads as unreadable.
    const DecodePeak::Admission admission = DecodePeak::admit(head, scaled);
    if (!admission) {
        warnOverLimit(name, admission);
        return;
    }
    DecodeHelperClient::Request request;
    request.mode = DecodeHelperProtocol::Thumbnail;
    request.format = d.choice.format;
    request.side = side;
    request.fileSize = d.file.size();
    request.reservation = admission.bytes;
    request.name = name;
    // The file on disk goes as a descriptor of it, opened for reading
    // alone: the child maps it, and nothing of it is copied.
    request.byDescriptor = true;
    d.asked = d.helper.start(request) && d.helper.sendDescriptor(d.file.handle());
}

PendingThumbnail::~PendingThumbnail() = default;

QImage PendingThumbnail::take()
{
    Decode& d = *m_decode;
    if (d.choice.reader == ListedFormats::Reader::Raw && d.file.isOpen() && d.file.seek(0))
        return HelperDecode::thumbnail(&d.file, d.choice.format, d.side);
    QImage image;
    if (!d.asked
        || d.helper.receivePicture(&image, nullptr, nullptr, QSize(d.side, d.side)) != DecodeHelperClient::Answer::Picture)
        return QImage();
    d.asked = false;
    d.helper.stop();
    return image;
}

QImage thumbnail(const QString& source, int side)
{
    return PendingThumbnail(source, side).take();
}

QImage still(QByteArray bytes, const QString& name, const QByteArray& hint, int* transformation)
{
    *transformation = 0;
    const ListedFormats::Choice choice = ListedFormats::choose(bytes, name, hint);
    // Bytes of no listed format are as unreadable as damaged ones: no
    // reader sees them.
    if (choice.reader == ListedFormats::Reader::None) {
        warnUnlisted(name);
        return QImage();
    }
    // The camera raw reader runs its own helper, within its own share.
    if (choice.reader == ListedFormats::Reader::Raw)
        return HelperDecode::still(bytes, choice.format, false, 0, transformation);

    // The full view's display form and turn outlive the decoder's buffers.
    const DecodePeak::Admission admission = DecodePeak::admitFullView(bytes);
    if (!admission) {
        warnOverLimit(name, admission);
        return QImage();
    }

    DecodeHelperClient helper;
    DecodeHelperClient::Request request;
    request.mode = DecodeHelperProtocol::Still;
    request.format = choice.format;
    request.baseline = admission.route == DecodePeak::Route::Baseline;
    request.fileSize = bytes.size();
    request.reservation = admission.bytes;
    request.name = name;
    if (!helper.start(request))
        return QImage();
    const bool sent = helper.send(bytes.constData(), bytes.size());
    // The helper has its own copy now: this one goes before the picture
    // comes back.
    sodium_memzero(bytes.data(), size_t(bytes.size()));
    bytes = QByteArray();
    QImage image;
    if (!sent || helper.receivePicture(&image, transformation, nullptr) != DecodeHelperClient::Answer::Picture)
        return QImage();
    helper.stop();
    return image;
}

} // namespace UntrustedDecode
