#pragma once

#include "DecodePeak.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

// The pictures of files the program did not make, decoded outside it: each
// by the reader of the format its bytes are (ListedFormats), in the decode
// helper or, for camera raw files, the camera raw helper. A picture whose
// decode would hold more than the image allocation limit is refused before
// any helper starts; the decodes running at once share the limit
// (DecodeBudget), their helpers' own memory included. A picture that cannot
// be read comes back null, told in one warning that names the file and why
// (no listed format, over the limit, or the helper's failure).
namespace UntrustedDecode {

// The warnings for a file named `name` that no reader is given: its bytes
// are of no listed format; or its decode was `refused` (DecodePeak::admit).
void warnUnlisted(const QString& name);
void warnOverLimit(const QString& name, const DecodePeak::Admission& refused);

// The picture of the file at `source` upright, scaled into the square of
// `side` keeping its aspect ratio; read from the file as it stands.
QImage thumbnail(const QString& source, int side);

// The same, asked for first and taken later: its helper decodes it while
// the caller does other work (an import encrypts the file meanwhile).
class PendingThumbnail
{
public:
    PendingThumbnail(const QString& source, int side);
    ~PendingThumbnail();
    PendingThumbnail(const PendingThumbnail&) = delete;
    PendingThumbnail& operator=(const PendingThumbnail&) = delete;

    // The thumbnail, waited for; null when it cannot be read. Once only.
    QImage take();

private:
    struct Decode;
    std::unique_ptr<Decode> m_decode;
};

// The picture whose file's bytes are `bytes` (named `name`, catalogued as
// `hint`) at full size in the full view's form, not turned:
// `*transformation` is the file's orientation. What the full view keeps of
// it (the picture and a turned copy) counts in its decode's share. `bytes`
// are let go once the helper has them.
QImage still(QByteArray bytes, const QString& name, const QByteArray& hint, int* transformation);

} // namespace UntrustedDecode
