#pragma once

#include <QByteArray>
#include <QString>

// Ed25519 signatures of release packages (libsodium). A signature covers
// the UTF-8 bytes of
//   "tarvelo-callowmere-update\n" + module name + "\n" + version + "\n"
//   + lower-case hex SHA-512 of the package + "\n"
// so that it binds the package's bytes to one module and one release.
namespace PackageSignature {

constexpr int publicKeyBytes = 32;
constexpr int secretKeyBytes = 64;
constexpr int signatureBytes = 64;

QByteArray signedMessage(const QString& moduleName, const QString& version, const QByteArray& sha512Hex);

// A fresh key pair; false when the crypto library cannot start.
bool generateKeyPair(QByteArray* publicKey, QByteArray* secretKey);

// The detached signature (64 bytes) of the package with digest `sha512Hex`;
// empty when the key has the wrong size.
QByteArray sign(const QByteArray& secretKey, const QString& moduleName, const QString& version,
                const QByteArray& sha512Hex);

// Whether `signature` (64 raw bytes) signs that message under `publicKey`.
bool verify(const QByteArray& publicKey, const QByteArray& signature, const QString& moduleName, const QString& version,
            const QByteArray& sha512Hex);

// Decodes the manifest's base64 signature strictly; empty when it is not
// base64 of exactly 64 bytes.
QByteArray decodeSignature(const QString& base64);

// Lower-case hex SHA-512 of everything readable from `fd` (read from its
// current position to the end); empty on a read error.
QByteArray sha512HexOfFd(int fd);
// The same for a file opened here without following links.
QByteArray sha512HexOfFile(const QString& path);

} // namespace PackageSignature
