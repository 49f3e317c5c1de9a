#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Small key-value records kept encrypted in the application-data folder:
// a QDataStream of QMap<QString, QString>, zero-filled to 16 bytes and
// encrypted with AES-128-CBC (the first 16 UTF-8 bytes of the key string are
// both key and IV; no padding, no header).
using SecureMap = QMap<QString, QString>;

// The application-data folder, created (0700) when missing.
QString appDataPath();

// True when the record reached the disk in full.
bool writeSecureMap(const SecureMap& map, const QString& path, const QString& keyString);
// An empty map when there is no readable record. `readFailed`, when given,
// tells a record that could not be read (not there, not a file, an error)
// from one whose bytes were read but hold no record.
SecureMap readSecureMap(const QString& path, const QString& keyString, bool* readFailed = nullptr);

// AES-128-CBC over raw 16-byte key and IV, no padding; `data` is zero-filled
// to a multiple of 16 first. Empty on failure.
QByteArray aesCbcBytes(const QByteArray& data, const QByteArray& key, const QByteArray& iv, bool encrypt);

QByteArray aesEncryptCbc(const QByteArray& data, const QString& key, const QString& iv);
QByteArray aesDecryptCbc(const QByteArray& data, const QString& key, const QString& iv);
