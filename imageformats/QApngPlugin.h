#pragma once

#include <QImageIOPlugin>

// Animated PNG, registered under "apng". Probed by content it answers for
// every PNG; its handler then reports "png" for a file without animation.
class QApngPlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QImageIOHandlerFactoryInterface" FILE "QApngPlugin.json")

public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format = QByteArray()) const override;
};
