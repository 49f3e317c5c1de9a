#pragma once

#include <QImageIOPlugin>

// Camera raw files (over LibRaw) for Qt's image readers. Read-only. The
// keys compare case-sensitively, as Qt's own do: "CR2" is not a key, and
// a reader given it finds this plugin only by probing the content.
class QRawPlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QImageIOHandlerFactoryInterface" FILE "QRawPlugin.json")

public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format = QByteArray()) const override;
};
