#pragma once

#include <QImageIOHandler>

#include <memory>

class RawIOHandlerPrivate;
class RawSource;

// Reads one camera raw file through LibRaw, which runs in the camera raw
// helper, a process of its own (RawHelperClient.h): a fault in LibRaw is a
// failed read. A read chooses between the preview the camera embedded and
// a full development of the sensor data: the preview when the wanted size
// (the scaled size, else the developed size) is smaller than the preview
// in either dimension, so thumbnails are fast. Either way the image has
// exactly the wanted size, upright.
//
// The helper asks for the parts of the device LibRaw reads, while the
// handler lives; sequential devices, and content known to crash LibRaw
// (LibRawGuard.h) in those parts, are refused.
// Every size is checked against the process's image allocation limit (the
// helper's decoding limit too) before anything is allocated for it, and a
// read whose picture would hold more than the limit to make (in the helper
// and here together, RawPeak.h) is refused before the helper is asked.
class RawIOHandler : public QImageIOHandler
{
public:
    RawIOHandler();
    ~RawIOHandler() override;

    bool canRead() const override;
    bool read(QImage* image) override;
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant& value) override;
    bool supportsOption(ImageOption option) const override;

    // Whether LibRaw opens the device's whole content. Leaves the device
    // where it was.
    static bool canReadDevice(QIODevice* device);

    // What runs LibRaw for every handler made from now on, given the
    // allocation limit in bytes (-1: none); null puts the helper back. The
    // fuzz target decodes in its own process through this.
    using SourceFactory = std::unique_ptr<RawSource> (*)(qint64 capBytes);
    static void setSourceFactory(SourceFactory factory);

private:
    RawIOHandlerPrivate* d;
};
