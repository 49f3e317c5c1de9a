#pragma once

#include "ParseOnce.h"

#include <QImageIOHandler>
#include <QSize>

struct heif_context;
struct heif_image_handle;

// Decodes the primary image of a HEIF file from memory, with the file's
// rotation, mirroring and crop applied (libheif applies them). The whole
// device is read once, on first use; the decode cap is handed to libheif
// before it parses anything.
class QHeifHandler : public QImageIOHandler
{
public:
    QHeifHandler() = default;
    ~QHeifHandler() override;

    bool canRead() const override;
    bool read(QImage* image) override;
    bool supportsOption(ImageOption option) const override;
    QVariant option(ImageOption option) const override;

    int imageCount() const override;
    int currentImageNumber() const override;

    // Whether the device's content names a HEIF brand (peeks only).
    static bool canRead(QIODevice* device);

private:
    bool ensureParsed();

    ParseOnce m_parse; // holds the bytes libheif reads in place: outlives the context
    heif_context* m_context = nullptr;
    heif_image_handle* m_handle = nullptr;
    QSize m_size;
};
