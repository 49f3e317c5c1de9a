#pragma once

#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>

class QIODevice;

// Decodes the merged image of a Photoshop document: PSD (version 1) and
// PSB (version 2), Raw or PackBits data, in every colour mode the format
// has except 32-bit samples (Bitmap mode excepted). Layers, masks, image
// resources and colour profiles are skipped. One image per file.
//
// The file is hostile until checked: every length, count and size is
// compared, in 64-bit arithmetic, with the bytes left on the device and
// with the process's image allocation limit before anything is allocated.
class QPsdHandler : public QImageIOHandler
{
public:
    QPsdHandler();
    ~QPsdHandler() override;

    // "8BPS" and a version of 1 or 2 at the device's position (peeked);
    // sets the format to "psd" or "psb".
    bool canRead() const override;
    // On success replaces *image; on failure leaves it untouched.
    bool read(QImage* image) override;
    // Size only: the header's width and height, without the range checks.
    QVariant option(ImageOption option) const override;
    bool supportsOption(ImageOption option) const override;

    // Colour of one Lab sample (8 bits each) as the file's conversion has
    // it: opaque only for an alpha byte of 255.
    static QRgb labToRgb(int L, int a, int b, int alpha);

private:
    // Whether the version field (1 or 2) is acceptable; sets the format.
    bool checkVersion(quint16 version);
};
