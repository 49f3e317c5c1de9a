/*
 * Wraps libsodium's Ed25519 signing and SHA-512 hashing so that a package signature binds the
 * package digest to one module name and one version. signedMessage builds the exact byte string
 * that both sign and verify work over, so a signature checks only when module, version and hex
 * digest all match. sha512HexOfFile opens the package without following links and passes the
 * descriptor to sha512HexOfFd. Its hex output is the digest given to sign or verify. Every entry
 * point first calls sodium_init through sodiumReady, and returns empty or false when that fails.
 */
#include "PackageSignature.h"

#include <QFile>

#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace PackageSignature {

namespace {

// sodium_init returns 0 on its first success and 1 when already initialised, so both count as
// ready. Only a negative result fails, which lets every call run it again.
bool sodiumReady()
{
    return sodium_init() >= 0;
}

} // namespace

QByteArray signedMessage(const QString& moduleName, const QString& version, const QByteArray& sha512Hex)
{
    // Each field ends with '\n', so the message is the fixed prefix, module, version and digest on
    // lines of their own, in that order.
    QByteArray message = QByteArrayLiteral("tarvelo-callowmere-update\n");
    message += moduleName.toUtf8();
    message += '\n';
    message += version.toUtf8();
    message += '\n';
    message += sha512Hex;
    message += '\n';
    return message;
}

bool generateKeyPair(QByteArray* publicKey, QByteArray* secretKey)
{
    if (!sodiumReady())
        return false;
    QByteArray pk(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray sk(crypto_sign_SECRETKEYBYTES, '\0');
    if (crypto_sign_keypair(reinterpret_cast<unsigned char*>(pk.data()), reinterpret_cast<unsigned char*>(sk.data()))
        != 0)
        return false;
    *publicKey = pk;
    *secretKey = sk;
    sodium_memzero(sk.data(), size_t(sk.size()));
    return true;
}

QByteArray sign(const QByteArray& secretKey, const QString& moduleName, const QString& version,
                const QByteArray& sha512Hex)
{
    // The key length is checked first because crypto_sign_detached reads exactly
    // crypto_sign_SECRETKEYBYTES bytes from it.
    if (!sodiumReady() || secretKey.size() != crypto_sign_SECRETKEYBYTES)
        return QByteArray();
    const QByteArray message = signedMessage(moduleName, version, sha512Hex);
    QByteArray signature(crypto_sign_BYTES, '\0');
    if (crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()),
                             reinterpret_cast<const unsigned char*>(secretKey.constData()))
        != 0)
        return QByteArray();
    return signature;
}

bool verify(const QByteArray& publicKey, const QByteArray& signature, const QString& moduleName, const QString& version,
            const QByteArray& sha512Hex)
{
    // Every length is checked before libsodium reads a buffer. The digest must be 128 hex
    // characters, twice the 64-byte SHA-512, so a raw digest or the empty result of a failed hash
    // is refused.
    if (!sodiumReady() || publicKey.size() != crypto_sign_PUBLICKEYBYTES || signature.size() != crypto_sign_BYTES
        || sha512Hex.size() != 2 * crypto_hash_sha512_BYTES)
        return false;
    const QByteArray message = signedMessage(moduleName, version, sha512Hex);
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(message.constData()),
                                       size_t(message.size()),
                                       reinterpret_cast<const unsigned char*>(publicKey.constData()))
           == 0;
}

QByteArray decodeSignature(const QString& base64)
{
    // AbortOnBase64DecodingErrors makes any non-base64 character fail the decode instead of being
    // skipped. The result must then be exactly 64 bytes.
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != crypto_sign_BYTES)
        return QByteArray();
    return decoded.decoded;
}

QByteArray sha512HexOfFd(int fd)
{
    if (!sodiumReady())
        return QByteArray();
    crypto_hash_sha512_state state;
    crypto_hash_sha512_init(&state);
    QByteArray buffer(1 << 16, '\0');
    for (;;) {
        // Reads 64 KiB chunks. EINTR retries the read, any other error returns empty so no digest
        // of part of the data is returned, and 0 marks the end.
        const ssize_t got = ::read(fd, buffer.data(), size_t(buffer.size()));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return QByteArray();
        }
        if (got == 0)
            break;
        crypto_hash_sha512_update(&state, reinterpret_cast<const unsigned char*>(buffer.constData()),
                                  static_cast<unsigned long long>(got));
    }
    QByteArray digest(crypto_hash_sha512_BYTES, '\0');
    crypto_hash_sha512_final(&state, reinterpret_cast<unsigned char*>(digest.data()));
    // toHex gives lower-case hex, turning 64 bytes into 128 characters, the form signedMessage and
    // verify expect.
    return digest.toHex();
}

QByteArray sha512HexOfFile(const QString& path)
{
    // O_NOFOLLOW makes open fail when the last path component is a symbolic link.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    const QByteArray hex = sha512HexOfFd(fd);
    ::close(fd);
    return hex;
}

} // namespace PackageSignature
