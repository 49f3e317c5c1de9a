#pragma once

#include <QByteArray>
#include <QByteArrayList>

class QIODevice;

// The brands of an ISO base media file (HEIF, AVIF): the major brand first,
// then the compatible brands, as the leading "ftyp" box lists them. Peeks
// at the device without moving it; empty when the device does not start
// with a well-formed "ftyp" box.
QByteArrayList isoBrands(QIODevice* device);
QByteArrayList isoBrands(const QByteArray& head);

// Content tests for the two plugins, as the store's estimate makes them
// (IsoImage.h): a file that names an AV1 brand is an AVIF even when it also
// names the generic "mif1", so the two never both claim one file.
bool hasAvifBrand(const QByteArrayList& brands);
bool hasHeifBrand(const QByteArrayList& brands);
