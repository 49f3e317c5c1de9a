// Release signing for the update checker.
//
//   tarvelo-update-signer keygen <secret-key-file>
//       makes a key pair, writes the secret key (base64, mode 0600, never
//       over an existing file) and prints the public key for the
//       deployment settings' [update] publicKey.
//   tarvelo-update-signer sign <secret-key-file> <module-name> <version> <package> [<download-url> [<channel>]]
//       prints the manifest entry for the package, with its
//       "download-signature".
//   tarvelo-update-signer verify <public-key> <module-name> <version> <package> <signature>
//       exits 0 when the signature verifies.

#include "PackageSignature.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <sodium.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Status 2 marks wrong usage, kept apart from status 1 for a failed operation.
int usage()
{
    std::fprintf(stderr,
                 "usage: tarvelo-update-signer keygen <secret-key-file>\n"
                 "       tarvelo-update-signer sign <secret-key-file> <module-name> <version> <package> "
                 "[<download-url> [<channel>]]\n"
                 "       tarvelo-update-signer verify <public-key> <module-name> <version> <package> <signature>\n");
    return 2;
}

int keygen(const QString& path)
{
    QByteArray publicKey;
    QByteArray secretKey;
    if (!PackageSignature::generateKeyPair(&publicKey, &secretKey)) {
        std::fprintf(stderr, "cannot make a key pair\n");
        return 1;
    }
    // O_EXCL refuses an existing file and O_NOFOLLOW refuses a link at the path, so the key is
    // never written over another file. Mode 0600 applies to the newly created file.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::perror("cannot create the secret key file (it must not exist yet)");
        return 1;
    }
    QByteArray text = secretKey.toBase64() + '\n';
    // A short write or a failed fsync counts as failure, and the descriptor is closed either way.
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    // The base64 text and the raw key are wiped before the result is checked, so they are cleared
    // on both the success and the failure path.
    sodium_memzero(text.data(), size_t(text.size()));
    sodium_memzero(secretKey.data(), size_t(secretKey.size()));
    if (!written) {
        std::fprintf(stderr, "cannot write the secret key file\n");
        return 1;
    }
    // Only the public key is printed, as base64 of its 32 bytes.
    std::printf("%s\n", publicKey.toBase64().constData());
    return 0;
}

int sign(const QStringList& args)
{
    QFile keyFile(args.at(0));
    if (!keyFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the secret key file\n");
        return 1;
    }
    // trimmed drops the newline that keygen wrote. Bytes that do not decode to a 64-byte key make
    // PackageSignature::sign return empty, which is reported below.
    QByteArray secretKey = QByteArray::fromBase64(keyFile.readAll().trimmed());
    const QString module = args.at(1);
    const QString version = args.at(2);
    // An unreadable package stops with status 1 before the key is used.
    const QByteArray digest = PackageSignature::sha512HexOfFile(args.at(3));
    if (digest.isEmpty()) {
        std::fprintf(stderr, "cannot read the package\n");
        return 1;
    }
    const QByteArray signature = PackageSignature::sign(secretKey, module, version, digest);
    // The key is wiped whether or not signing succeeded.
    sodium_memzero(secretKey.data(), size_t(secretKey.size()));
    if (signature.isEmpty()) {
        std::fprintf(stderr, "the secret key file does not hold a secret key\n");
        return 1;
    }
    QJsonObject entry;
    entry.insert(QStringLiteral("module-name"), module);
    entry.insert(QStringLiteral("latest-version"), version);
    entry.insert(QStringLiteral("download-signature"), QString::fromLatin1(signature.toBase64()));
    if (args.size() > 4)
        entry.insert(QStringLiteral("download-url"), args.at(4));
    // A channel argument that is not a whole number is written as 0.
    if (args.size() > 5)
        entry.insert(QStringLiteral("channel"), args.at(5).toInt());
    std::printf("%s", QJsonDocument(entry).toJson(QJsonDocument::Indented).constData());
    return 0;
}

int verify(const QStringList& args)
{
    // An input that fails to decode or hash yields a wrong-sized or empty value that verify
    // rejects by its length, so the result is "BAD signature" and status 1.
    const QByteArray publicKey = QByteArray::fromBase64(args.at(0).toLatin1());
    const QByteArray digest = PackageSignature::sha512HexOfFile(args.at(3));
    const QByteArray signature = PackageSignature::decodeSignature(args.at(4));
    const bool good = PackageSignature::verify(publicKey, signature, args.at(1), args.at(2), digest);
    std::printf("%s\n", good ? "good signature" : "BAD signature");
    return good ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // mid(1) drops the program name and takeFirst removes the command, leaving only operands. Each
    // command checks their count, so the helpers' args.at calls stay in range.
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    if (command == QLatin1String("keygen") && args.size() == 1)
        return keygen(args.at(0));
    if (command == QLatin1String("sign") && args.size() >= 4 && args.size() <= 6)
        return sign(args);
    if (command == QLatin1String("verify") && args.size() == 5)
        return verify(args);
    return usage();
}
