/*
 * Checks the encrypted key–value record store. The AES-CBC helpers are checked against a fixed
 * vector and against string keys. The size writeSecureMap stores is compared with the QDataStream
 * form of the map. readSecureMap is checked on wrong keys and on damaged, missing, read-only or
 * unwritable records. Every record lands in the one temporary folder m_dir, which initTestCase
 * must find valid before any path() is used. The last tests check file modes: the app data folder,
 * any parents it has to create and each record must be private to the user, even under a umask of
 * 000.
 */
#include "TestSupport.h"

#include "SecureMapFile.h"

#include <QDataStream>

#include <sys/stat.h>

using namespace TestSupport;

class TestSecureMapFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void aesKnownAnswer();
    void keyStringsUseFirst16Utf8Bytes();
    void emptyMapIs16Bytes();
    void storedSizeEqualsPlainSize_data();
    void storedSizeEqualsPlainSize();
    void roundTrip();
    void wrongKeyReadsAsMissing();
    void oddSizedFileIsZeroExtended();
    void missingRecords_data();
    void missingRecords();
    void readOnlyRecordIsNotMissing();
    void failedWriteIsReportedAndKeepsOldRecord();
    void appDataFolderAndRecordArePrivate();
    void missingParentsArePrivateUnderAnOpenUmask();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Made once per test object, so all tests share it; a test run once per data row, such as
    // storedSizeEqualsPlainSize, rewrites the same sized.rec in place.
    QTemporaryDir m_dir;
};

void TestSecureMapFile::aesKnownAnswer()
{
    // NIST SP 800-38A, F.2.1/F.2.2 CBC-AES128.
    const QByteArray key = QByteArray::fromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const QByteArray iv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    const QByteArray plain = QByteArray::fromHex("6bc1bee22e409f96e93d7e117393172a"
                                                 "ae2d8a571e03ac9c9eb76fac45af8e51");
    const QByteArray cipher = QByteArray::fromHex("7649abac8119b246cee98e9b12e9197d"
                                                  "5086cb9b507219ee95db113a917678b2");
    QCOMPARE(aesCbcBytes(plain, key, iv, true), cipher);
    QCOMPARE(aesCbcBytes(cipher, key, iv, false), plain);
}

void TestSecureMapFile::keyStringsUseFirst16Utf8Bytes()
{
    // Seventeen bytes, one past a block, so the cipher text needs two 16-byte blocks: 32 bytes.
    const QByteArray data("seventeen bytes!!");
    const QString key = QStringLiteral("KT90264HQZR3871C6M");
    // The same string serves as key and as IV, and the result must equal the byte-level cipher run
    // with the first 16 UTF-8 bytes of that string in both roles.
    const QByteArray viaStrings = aesEncryptCbc(data, key, key);
    QCOMPARE(viaStrings.size(), 32);
    QCOMPARE(viaStrings, aesCbcBytes(data, key.toUtf8().left(16), key.toUtf8().left(16), true));
    // The last two characters of an 18-character key string play no part.
    QCOMPARE(aesEncryptCbc(data, QStringLiteral("KT90264HQZR3871CXX"), QStringLiteral("KT90264HQZR3871CXX")),
             viaStrings);
    // A key string of fewer than 16 bytes yields no cipher text at all, only an empty array.
    QVERIFY(aesEncryptCbc(data, QStringLiteral("short"), QStringLiteral("short")).isEmpty());
}

void TestSecureMapFile::emptyMapIs16Bytes()
{
    const QString file = path(QStringLiteral("empty.rec"));
    // The QDataStream form of an empty map is just its 4-byte count of zero; zero filler brings it
    // to one block, so decryption gives 16 zero bytes.
    QVERIFY(writeSecureMap(SecureMap(), file, QStringLiteral("QK731RT6ZM9H2CNW")));
    const QByteArray stored = readFile(file);
    QCOMPARE(stored.size(), 16);
    QCOMPARE(aesDecryptCbc(stored, QStringLiteral("QK731RT6ZM9H2CNW"), QStringLiteral("QK731RT6ZM9H2CNW")),
             QByteArray(16, '\0'));
}

void TestSecureMapFile::storedSizeEqualsPlainSize_data()
{
    QTest::addColumn<QString>("value");
    // 4 (count) + 4+2 (key "k") + 4 + 2n (value): n = 9 gives exactly 32.
    QTest::newRow("plain form of exactly 32 bytes") << QStringLiteral("123456789");
    // Ten characters give 4 + 6 + 4 + 20 = 34 plain bytes, stored as 48.
    QTest::newRow("one byte past a block") << QStringLiteral("1234567890");
}

void TestSecureMapFile::storedSizeEqualsPlainSize()
{
    QFETCH(QString, value);
    SecureMap map{{QStringLiteral("k"), value}};
    QByteArray plain;
    {
        QDataStream s(&plain, QIODevice::WriteOnly);
        s << map;
    }
    const QString file = path(QStringLiteral("sized.rec"));
    QVERIFY(writeSecureMap(map, file, QStringLiteral("QK731RT6ZM9H2CNW")));
    // The stored size is the plain size rounded up to a multiple of 16, with no extra padding
    // block: 32 stays 32 and 34 becomes 48.
    QCOMPARE(readFile(file).size(), (plain.size() + 15) / 16 * 16);
}

void TestSecureMapFile::roundTrip()
{
    // Non-ASCII text, an empty value and a value full of '$', '=' and ',' must all come back
    // unchanged.
    const SecureMap map{{QStringLiteral("vendor"), QStringLiteral("TQC")},
                        {QStringLiteral("username"), QStringLiteral("j\u00f6rg \u65e5\u672c")},
                        {QStringLiteral("empty"), QString()},
                        {QStringLiteral("passwordHash"), QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$x$y")}};
    const QString file = path(QStringLiteral("trip.rec"));
    QVERIFY(writeSecureMap(map, file, QStringLiteral("KT90264HQZR3871C6M")));
    QCOMPARE(readSecureMap(file, QStringLiteral("KT90264HQZR3871C6M")), map);
    // This key differs only in its last two characters, which lie past the 16 bytes that count, so
    // it reads the same map.
    QCOMPARE(readSecureMap(file, QStringLiteral("KT90264HQZR3871CAB")), map);
}

void TestSecureMapFile::wrongKeyReadsAsMissing()
{
    const QString file = path(QStringLiteral("key.rec"));
    QVERIFY(writeSecureMap({{QStringLiteral("a"), QStringLiteral("b")}}, file, QStringLiteral("QK731RT6ZM9H2CNW")));
    // A wrong key gives neither an error nor stray entries: the answer is an empty map, the same
    // as for no record at all.
    QVERIFY(readSecureMap(file, QStringLiteral("ZZ731RT6ZM9H2CNW")).isEmpty());
}

void TestSecureMapFile::oddSizedFileIsZeroExtended()
{
    const QString key = QStringLiteral("QK731RT6ZM9H2CNW");
    const QByteArray seventeen = randomBytes(17, 4);
    const QByteArray decrypted = aesDecryptCbc(seventeen, key, key);
    QCOMPARE(decrypted.size(), 32);
    // Decryption zero-extends the 17 bytes to two whole blocks, giving 32; encrypting those again
    // rebuilds the zero-extended input, that is, the 17 bytes plus 15 zeros.
    QCOMPARE(aesEncryptCbc(decrypted, key, key), seventeen + QByteArray(15, '\0'));

    // A one-block record with a stray byte after it: still read, the
    // damaged second block is only filler.
    const SecureMap map{{QStringLiteral("k"), QStringLiteral("")}};
    const QString file = path(QStringLiteral("odd.rec"));
    QVERIFY(writeSecureMap(map, file, key));
    QCOMPARE(readFile(file).size(), 16);
    // The file is now 16 + 1 = 17 bytes and decrypts to 32; the map's serialized form ends inside
    // the first block.
    QVERIFY(writeFile(file, readFile(file) + "x"));
    QCOMPARE(readSecureMap(file, key), map);
}

void TestSecureMapFile::missingRecords_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("no file") << "none";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("an empty file") << "empty";
    QTest::newRow("noise") << "noise";
}

void TestSecureMapFile::missingRecords()
{
    QFETCH(QString, kind);
    const QString file = path(QStringLiteral("missing-") + kind);
    // The "none" row makes nothing, so the path simply does not exist.
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(file));
    else if (kind == QLatin1String("empty"))
        QVERIFY(writeFile(file, QByteArray()));
    else if (kind == QLatin1String("noise"))
        QVERIFY(writeFile(file, randomBytes(64, 8)));
    // An absent path, a folder, a zero-length file and 64 random bytes all read as an empty map.
    QVERIFY(readSecureMap(file, QStringLiteral("QK731RT6ZM9H2CNW")).isEmpty());
}

void TestSecureMapFile::readOnlyRecordIsNotMissing()
{
    // A folder "nobody" may enter, holding a record it may only read.
    QTemporaryDir open(QStringLiteral("/tmp/tarvelo-ro-XXXXXX"));
    QVERIFY(open.isValid());
    // Mode 0755 lets the unprivileged user below enter the folder.
    QVERIFY(::chmod(QFile::encodeName(open.path()).constData(), 0755) == 0);
    const QString file = open.filePath(QStringLiteral("ro.rec"));
    const SecureMap map{{QStringLiteral("k"), QStringLiteral("v")}};
    QVERIFY(writeSecureMap(map, file, QStringLiteral("QK731RT6ZM9H2CNW")));
    // Mode 0444 after writing: from here on even the owner may only read the record.
    QVERIFY(::chmod(QFile::encodeName(file).constData(), 0444) == 0);

    ScopedUnprivilegedFiles asNobody;
    QFile probe(file);
    // Confirms the setup really denies write access, so the read below passes only if
    // readSecureMap needs nothing more than read access.
    QVERIFY2(!probe.open(QIODevice::ReadWrite), "the record should not be writable here");
    QCOMPARE(readSecureMap(file, QStringLiteral("QK731RT6ZM9H2CNW")), map);
}

void TestSecureMapFile::failedWriteIsReportedAndKeepsOldRecord()
{
    const QString key = QStringLiteral("QK731RT6ZM9H2CNW");
    const QString folder = path(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/r.rec");
    const SecureMap old{{QStringLiteral("k"), QStringLiteral("old")}};
    QVERIFY(writeSecureMap(old, file, key));
    // With 0555 on the folder, no entry can be created or renamed in it, while the old record
    // stays readable.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
    {
        ScopedUnprivilegedFiles asNobody;
        // The write must report failure, and because the old map still reads back afterwards, the
        // failed write must not have truncated or half-written the existing record.
        QVERIFY(!writeSecureMap({{QStringLiteral("k"), QStringLiteral("new")}}, file, key));
    }
    // Write access comes back before the read, and so that the temporary folder can be removed at
    // the end.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    QCOMPARE(readSecureMap(file, key), old);
}

void TestSecureMapFile::appDataFolderAndRecordArePrivate()
{
    const QString folder = appDataPath();
    // The data folder must lie under the isolated test root, so the test never touches real user
    // data.
    QVERIFY(folder.startsWith(isolatedRoot()));
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(modeOf(folder), 0700);
    const QString file = folder + QStringLiteral("/com.vault.US");
    QVERIFY(writeSecureMap({{QStringLiteral("a"), QStringLiteral("b")}}, file, QStringLiteral("QK731RT6ZM9H2CNW")));
    // The folder is 0700 and each new record is 0600.
    QCOMPARE(modeOf(file), 0600);
}

// With no XDG_DATA_HOME the data folder lies in ~/.local/share; a fresh home
// lacks both, and a umask of 000 must not leave them open to everyone.
void TestSecureMapFile::missingParentsArePrivateUnderAnOpenUmask()
{
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    const QString home = path(QStringLiteral("fresh-home"));
    QVERIFY(QDir().mkpath(home));
    QVERIFY(::chmod(QFile::encodeName(home).constData(), 0755) == 0);
    qputenv("HOME", QFile::encodeName(home));
    qunsetenv("XDG_DATA_HOME");
    // With a umask of 0, a plain mkdir would leave new folders open to everyone, so appDataPath
    // must set the modes itself; the old mask is restored right after the one call.
    const mode_t savedMask = ::umask(0);
    const QString folder = appDataPath();
    ::umask(savedMask);
    qputenv("HOME", savedHome);
    qputenv("XDG_DATA_HOME", savedData);

    // With XDG_DATA_HOME unset, the folder resolves to $HOME/.local/share followed by the
    // application name, and both missing parents are created on the way.
    QCOMPARE(folder, home + QStringLiteral("/.local/share/") + QCoreApplication::applicationName());
    QCOMPARE(modeOf(home + QStringLiteral("/.local")), 0700);
    QCOMPARE(modeOf(home + QStringLiteral("/.local/share")), 0700);
    QCOMPARE(modeOf(folder), 0700);
    // A folder that was there already keeps its mode.
    QCOMPARE(modeOf(home), 0755);
}

TARVELO_TEST_MAIN(TestSecureMapFile)
#include "tst_securemapfile.moc"
