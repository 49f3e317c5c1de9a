#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

// The formats the program reads, and which reader reads a file: the one of
// the format its bytes are (a JPEG named .png is read as the JPEG it is),
// never one that Qt's plugins would pick by content from another format
// (an icon, MNG, ...). Camera raw files go to the camera raw reader; every
// other listed format to the decode helper.
namespace ListedFormats {

// The decode helper's readers, by their format names.
const QByteArrayList& helperFormats();
bool isHelperFormat(const QByteArray& format);

enum class Reader { None, Helper, Raw };

struct Choice {
    Reader reader = Reader::None;
    QByteArray format; // the reader's format name
};

// The reader for a file whose first bytes are `head` (16 or more), named
// `fileName`. `hint` (the catalogue's format name, may be empty) chooses
// within the format the bytes are: "apng" reads a PNG as an animation,
// "avifs" an AVIF as a sequence, a HEIF suffix keeps its own name. A file
// named as a camera raw file goes to the raw reader unless its bytes are
// another listed format than TIFF (most raw files are TIFF inside).
Choice choose(const QByteArray& head, const QString& fileName, const QByteArray& hint = QByteArray());

} // namespace ListedFormats
