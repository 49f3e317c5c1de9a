#include "SecureMapFile.h"

#include "DiskSync.h"
#include "PrivateFiles.h"
#include "VaultLog.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <openssl/evp.h>

#include <memory>

namespace {

QByteArray zeroFilled(QByteArray data)
{
    const qsizetype rest = data.size() % 16;
    if (rest != 0)
        data.append(QByteArray(16 - rest, '\0'));
    return data;
}

} // namespace

QByteArray aesCbcBytes(const QByteArray& input, const QByteArray& keyBytes, const QByteArray& ivBytes, bool encrypt)
{
    // A key shorter than 16 bytes would leave the AES key partly undefined.
    if (keyBytes.size() < 16 || ivBytes.size() < 16)
        return QByteArray();
    const QByteArray data = zeroFilled(input);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx)
        return QByteArray();
    const auto* k = reinterpret_cast<const unsigned char*>(keyBytes.constData());
    const auto* v = reinterpret_cast<const unsigned char*>(ivBytes.constData());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1)
        return QByteArray();
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    QByteArray out(data.size() + 16, '\0');
    int written = 0;
    int finalWritten = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(data.constData()),
                         int(data.size()))
            != 1
        || EVP_CipherFinal_ex(ctx.get(), o + written, &finalWritten) != 1)
        return QByteArray();
    out.resize(written + finalWritten);
    return out;
}

QByteArray aesEncryptCbc(const QByteArray& data, const QString& key, const QString& iv)
{
    return aesCbcBytes(data, key.toUtf8().left(16), iv.toUtf8().left(16), true);
}

QByteArray aesDecryptCbc(const QByteArray& data, const QString& key, const QString& iv)
{
    return aesCbcBytes(data, key.toUtf8().left(16), iv.toUtf8().left(16), false);
}

QString appDataPath()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ensurePrivateDir(path);
    return path;
}

bool writeSecureMap(const SecureMap& map, const QString& path, const QString& keyString)
{
    QByteArray plain;
    {
        QDataStream stream(&plain, QIODevice::WriteOnly);
        stream << map;
    }
    const QByteArray cipher = aesEncryptCbc(plain, keyString, keyString);
    plain.fill('\0');
    if (cipher.isEmpty())
        return false;
    // QSaveFile: a failed write leaves the previous record intact. Written
    // unbuffered and flushed before the commit, because commit() can report
    // success after its own final flush failed (a full disk), and would then
    // rename a short or empty file over the record. It also ignores the
    // result of its own sync, so the new file is synced here, before the
    // rename: a record that did not reach the disk must not replace one
    // that did.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(cipher) != cipher.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    if (!syncFileData(file.handle())) {
        logError("A record could not be synced to the disk; the previous one is kept.");
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    // The rename is durable only with the folder's entry.
    if (!syncFolder(QFileInfo(path).absolutePath())) {
        logError("The folder of a record could not be synced to the disk.");
        return false;
    }
    return true;
}

SecureMap readSecureMap(const QString& path, const QString& keyString, bool* readFailed)
{
    if (readFailed)
        *readFailed = true;
    if (!QFileInfo(path).isFile())
        return SecureMap();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return SecureMap();
    const QByteArray cipher = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return SecureMap();
    file.close();
    if (readFailed)
        *readFailed = false;
    if (cipher.isEmpty())
        return SecureMap();
    QByteArray plain = aesDecryptCbc(cipher, keyString, keyString);
    SecureMap map;
    {
        QDataStream stream(plain);
        stream >> map;
        if (stream.status() != QDataStream::Ok)
            map.clear();
    }
    plain.fill('\0');
    return map;
}
