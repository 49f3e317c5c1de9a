#pragma once

#include <QImageIOPlugin>

// Photoshop documents (PSD and PSB), read-only: QPsdHandler decodes them.
class QPsdPlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "QPsdPlugin.json")

public:
    // CanRead for the format "psd" or "psb", or for no format when the open,
    // readable device starts with "8BPS" (peeked, not consumed).
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    // Always a new handler over the device, with the format set.
    QImageIOHandler* create(QIODevice* device, const QByteArray& format = QByteArray()) const override;
};
