#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

// What an import needs from the GUI thread to make thumbnails: the device
// pixel ratio and the file icons that stand in for pictures the reader
// cannot decode. Icons and pixmaps belong to the GUI thread, so they are
// read there before the worker starts and handed to it as images.
class ThumbnailOptions
{
public:
    // Ratio 1 and the drawn generic icon: usable on any thread.
    ThumbnailOptions();

    // GUI thread only: the application's device pixel ratio and one file
    // icon per suffix among the regular files of `paths`.
    static ThumbnailOptions fromGui(const QStringList& paths);

    // Side of the square that a thumbnail fits into: int(ratio x 120).
    int side() const;
    qreal devicePixelRatio() const { return m_ratio; }
    void setDevicePixelRatio(qreal ratio);

    // The icon for `path` at side() pixels; never a null image.
    QImage iconFor(const QString& path) const;

    // A plain page drawn at `side` pixels: the icon of last resort when the
    // platform offers none (as under the offscreen platform).
    static QImage drawnFileIcon(int side);

private:
    qreal m_ratio = 1.0;
    QHash<QString, QImage> m_icons; // lower-case suffix -> icon
    QImage m_generic;
};
