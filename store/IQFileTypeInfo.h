#pragma once

#include <QByteArrayList>
#include <QFileInfo>
#include <QMimeType>
#include <QString>

// The accepted suffixes, lower-case, in the order the open-files filter
// lists them. Filled once, shared by every thread.
const QByteArrayList& commonImageSuffixes();
const QByteArrayList& heifSuffixes();
const QByteArrayList& rawSuffixes();
const QByteArrayList& videoSuffixes();
const QByteArrayList& pdfSuffixes();
const QByteArrayList& avifSuffixes();
const QByteArrayList& psdSuffixes();

// Suffix tests: the text after the last dot of the file name, any case.
// They look at the name only; the file need not exist.
bool isCommonImageFile(const QString& path);
bool isHeifFile(const QString& path);
bool isRawFile(const QString& path);
bool isVideoFile(const QString& path);
bool isPdfFile(const QString& path);
bool isAvifFile(const QString& path);
bool isPsdFile(const QString& path);
// The gate of every import and of drops on the main window.
bool isSupportedFile(const QString& path);

// "( *.jpg *.jpeg ... *.psd)" for the open-files dialog; not translated.
QString openFileFilter();

// Looks into a file's content for its kind (IQFileType) and the format name
// that its image reader is later given.
class IQFileTypeInfo
{
public:
    // Probes at once when `path` is an existing regular file; anything else
    // (a folder, a FIFO, a missing path) stays unprobed: kind 0, no format.
    explicit IQFileTypeInfo(const QString& path);

    int kind() const { return m_kind; }
    QString format() const { return m_format; }
    QMimeType mimeType() const { return m_mimeType; }
    void setKind(int kind) { m_kind = kind; }

    // The kind, probing first while it is still 0.
    int probe();

    // Content tests: the VP8X animation flag, and an acTL chunk before the
    // first IDAT.
    static bool isAnimatedWebP(const QFileInfo& info);
    static bool isAnimatedPng(const QFileInfo& info);

    // Whether an animated-PNG reader is present. The default asks
    // QImageReader::supportedImageFormats(); tests swap it (null restores).
    using ApngReaderCheck = bool (*)();
    static void setApngReaderCheck(ApngReaderCheck check);
    static bool apngReaderAvailable();

private:
    QFileInfo m_fileInfo;
    int m_kind = 0;
    QString m_format;
    QMimeType m_mimeType;
};
