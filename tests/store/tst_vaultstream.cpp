/*
 * Tests the vault stream format end to end: plaintext is encrypted from files or Qt devices and
 * read back through decryptFile, decryptFileToBytes, decryptFileToDevice and readVaultFile,
 * checking on-disk sizes, return codes and the ERROR lines written to stdout. Damage cases edit
 * the encrypted bytes between writing and reading, and one case swaps the deployment pass phrase,
 * restoring it before any assertion. FullDevice and /dev/full make writes fail partway. An
 * external Python script reads and writes the same format independently, and the last two tests
 * pin the exact colour, timestamp and length rules of log lines.
 */
#include "TestSupport.h"

#include "DeploymentSettings.h"
#include "VaultLog.h"
#include "VaultStream.h"

#include <QBuffer>
#include <QProcess>
#include <QRegularExpression>

#include <sodium.h>

using namespace TestSupport;

namespace {

// Plaintext bytes per chunk. The expected sizes below are consistent with a 24-byte header and 17
// extra bytes per chunk, so a full encrypted chunk takes kChunk + 17 bytes, written as 81937 in
// the offsets.
constexpr int kChunk = VaultStream::kChunkSize;

QByteArray enc(const QString& s)
{
    // The stream functions take C paths, so names go through the local 8-bit file name encoding
    // rather than raw UTF-8.
    return QFile::encodeName(s);
}

// One ERROR line of the vault log, checked for its exact form.
QRegularExpression errorLine(const QString& message)
{
    // Matches red colour, the [ERROR] tag, a timestamp shaped like "Mon Jan  2 15:04:05 2024" (day
    // padded with a space), the escaped message, then newline and colour reset; no other text may
    // sit between them.
    return QRegularExpression(QStringLiteral("\\x1b\\[31m\\[ERROR\\]\\[[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d "
                                             "\\d\\d:\\d\\d:\\d\\d \\d{4}\\] ")
                              + QRegularExpression::escape(message) + QStringLiteral("\\n\\x1b\\[0m"));
}

// A device that takes `capacity` bytes and then refuses to write.
class FullDevice : public QIODevice
{
public:
    // Opened write-only at construction so callers can write at once.
    explicit FullDevice(qint64 capacity)
        : m_capacity(capacity)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Accepts a short write until the budget is spent, then returns -1 on every later call, so a
    // writer sees first a partial write and then failure.
    qint64 writeData(const char*, qint64 len) override
    {
        if (m_capacity <= 0)
            return -1;
        const qint64 n = qMin(len, m_capacity);
        m_capacity -= n;
        return n;
    }

private:
    qint64 m_capacity;
};

} // namespace

class TestVaultStream : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sizes_data();
    void sizes();
    void freshHeaderEveryTime();
    void unusualPathCharacters();
    void damage_data();
    void damage();
    void missingSource();
    void failedWritesReportFailure();
    void readVaultFileNeverReturnsPartialPlaintext();
    void independentImplementation_data();
    void independentImplementation();
    void logLineFormats();
    void logJoinIsCutAt4095Bytes();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString encryptBytes(const QByteArray& plain, const QString& name);

    QTemporaryDir m_dir;
};

void TestVaultStream::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(initCrypto() >= 0);
}

// Returns an empty string when encryption fails, so callers test isEmpty() before using the path.
QString TestVaultStream::encryptBytes(const QByteArray& plain, const QString& name)
{
    const QString source = path(name + QStringLiteral(".plain"));
    const QString target = path(name + QStringLiteral(".TFO"));
    writeFile(source, plain);
    const int code = silently([&] { return writeVaultFile(source, target); });
    return code == 0 ? target : QString();
}

void TestVaultStream::sizes_data()
{
    QTest::addColumn<int>("plainSize");
    QTest::addColumn<bool>("deviceWriter");
    QTest::addColumn<qint64>("vaultSize");

    // 41 is the 24-byte header plus one empty 17-byte chunk: even empty input produces a closing
    // chunk.
    QTest::newRow("empty, file writer") << 0 << false << qint64(41);
    QTest::newRow("empty, device writer") << 0 << true << qint64(41);
    // The file writer adds a trailing empty chunk after a full one (24 + 81937 + 17 = 81978),
    // while the device writer marks the full chunk itself as final (24 + 81937 = 81961).
    QTest::newRow("one chunk, file writer") << kChunk << false << qint64(81978);
    QTest::newRow("one chunk, device writer") << kChunk << true << qint64(81961);
    // 100000 bytes is one full chunk plus a short one, so both writers give 24 + 2 * 17 + 100000 =
    // 100058.
    QTest::newRow("100000, file writer") << 100000 << false << qint64(100058);
    QTest::newRow("100000, device writer") << 100000 << true << qint64(100058);
    QTest::newRow("two chunks, device writer") << 2 * kChunk << true << qint64(24 + 2 * 81937);
}

void TestVaultStream::sizes()
{
    QFETCH(int, plainSize);
    QFETCH(bool, deviceWriter);
    QFETCH(qint64, vaultSize);

    const QByteArray plain = randomBytes(plainSize, quint32(plainSize) + 7);
    const QString source = path(QStringLiteral("size.plain"));
    const QString target = path(QStringLiteral("size.TFO"));
    QVERIFY(writeFile(source, plain));
    // Removes any earlier output so a stale file cannot satisfy the size check.
    QFile::remove(target);

    StdoutCapture log;
    log.start();
    int code = -2;
    if (deviceWriter) {
        QBuffer in;
        in.setData(plain);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QFile out(target);
        QVERIFY(out.open(QIODevice::WriteOnly));
        code = encryptDevice(&in, &out);
    } else {
        code = encryptFile(enc(source).constData(), enc(target).constData());
    }
    const QByteArray encLog = log.stop();
    QCOMPARE(code, 0);
    QVERIFY(encLog.contains("File encryption finished"));
    QCOMPARE(QFileInfo(target).size(), vaultSize);
    // Only the file writer is checked for owner-only permissions; the device writer gets a QFile
    // opened here with default mode.
    if (!deviceWriter)
        QCOMPARE(modeOf(target), 0600);

    // Both readers give the plaintext back.
    const QString back = path(QStringLiteral("size.back"));
    QCOMPARE(silently([&] { return decryptFile(enc(target).constData(), enc(back).constData()); }), 0);
    int bytesCode = -2;
    const QByteArray bytes = silently([&] { return decryptFileToBytes(enc(target).constData(), &bytesCode); });
    QCOMPARE(readFile(back), plain);
    QCOMPARE(bytesCode, 0);
    QCOMPARE(bytes, plain);

    QBuffer device;
    QVERIFY(device.open(QIODevice::WriteOnly));
    QCOMPARE(silently([&] { return decryptFileToDevice(enc(target).constData(), &device); }), 0);
    QCOMPARE(device.data(), plain);
}

void TestVaultStream::freshHeaderEveryTime()
{
    const QByteArray plain = randomBytes(5000);
    const QString a = encryptBytes(plain, QStringLiteral("twice-a"));
    const QString b = encryptBytes(plain, QStringLiteral("twice-b"));
    QVERIFY(!a.isEmpty() && !b.isEmpty());
    // Identical plaintext must give different files, so each encryption starts from a new header.
    QVERIFY(readFile(a) != readFile(b));
    QCOMPARE(readVaultFile(a), plain);
    QCOMPARE(readVaultFile(b), plain);
}

void TestVaultStream::unusualPathCharacters()
{
    const QByteArray plain = randomBytes(1234, 99);
    // Holds a non-ASCII letter, CJK characters, spaces, quotes, a bare percent sign and a %1
    // placeholder, which would break naive format-string or shell handling of the path.
    const QString name = QStringLiteral("f\u00fcr 100% \u65e5\u672c %1 'x'");
    const QString target = encryptBytes(plain, name);
    QVERIFY(QFileInfo::exists(target));
    const QByteArray back = silently([&] { return readVaultFile(target); });
    QCOMPARE(back, plain);
}

void TestVaultStream::damage_data()
{
    QTest::addColumn<int>("plainSize");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("plainKept");

    const QString premature =
        QStringLiteral("Premature end (end of file to decrypt reached before the end of the stream)");
    // Chopping 17 bytes removes the file writer's empty closing chunk, so both full chunks still
    // decrypt but the stream never ends.
    QTest::newRow("FINAL removed") << 2 * kChunk << "drop-final" << premature << 2 * kChunk;
    // The flipped byte sits 100 bytes into the second encrypted chunk, so only the first chunk's
    // plaintext survives.
    QTest::newRow("byte flipped in chunk 2")
        << 200000 << "flip-chunk-2" << QStringLiteral("Corrupted chunk encountered") << kChunk;
    // Bytes after a short FINAL chunk become part of its piece.
    QTest::newRow("bytes appended") << 1000 << "append" << QStringLiteral("Corrupted chunk encountered") << 0;
    // The device writer ends with a full final chunk, so the reader finishes it cleanly and then
    // finds the extra bytes as a separate error.
    QTest::newRow("bytes appended after a full FINAL chunk")
        << kChunk << "append-device" << QStringLiteral("Data found after the end of the stream") << 0;
    // 23 bytes is one short of the header, and the reader still reports it as a corrupted chunk.
    QTest::newRow("23-byte file") << 1000 << "cut-23" << QStringLiteral("Corrupted chunk encountered") << 0;
    QTest::newRow("cut inside a chunk") << 200000 << "cut-inside" << QStringLiteral("Corrupted chunk encountered")
                                        << kChunk;
    // With another pass phrase the first chunk already fails, so nothing is kept.
    QTest::newRow("wrong pass phrase") << 1000 << "wrong-phrase" << QStringLiteral("Corrupted chunk encountered") << 0;
}

void TestVaultStream::damage()
{
    QFETCH(int, plainSize);
    QFETCH(QString, damage);
    QFETCH(QString, message);
    QFETCH(int, plainKept);

    const QByteArray plain = randomBytes(plainSize, 3);
    const QString vault = encryptBytes(plain, QStringLiteral("damage"));
    QVERIFY(!vault.isEmpty());
    QByteArray bytes = readFile(vault);

    // Saved here and restored right after the reads, before any QCOMPARE can return early and
    // leave the wrong phrase for later tests.
    const DeploymentSettings::Values saved = DeploymentSettings::current();
    if (damage == QLatin1String("drop-final")) {
        bytes.chop(17);
    } else if (damage == QLatin1String("flip-chunk-2")) {
        bytes[24 + 81937 + 100] = char(bytes[24 + 81937 + 100] ^ 0x01);
    } else if (damage == QLatin1String("append")) {
        bytes.append("trailing");
    } else if (damage == QLatin1String("append-device")) {
        QBuffer in;
        in.setData(plain);
        in.open(QIODevice::ReadOnly);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QCOMPARE(silently([&] { return encryptDevice(&in, &out); }), 0);
        bytes = out.data() + "trailing";
    } else if (damage == QLatin1String("cut-23")) {
        bytes.truncate(23);
    } else if (damage == QLatin1String("cut-inside")) {
        // Ends 500 bytes into the second encrypted chunk, leaving the first chunk whole.
        bytes.truncate(24 + 81937 + 500);
    } else if (damage == QLatin1String("wrong-phrase")) {
        DeploymentSettings::Values other = saved;
        other.vaultPassPhrase = "org.quill.sedgX";
        QVERIFY(DeploymentSettings::setCurrent(other));
    }
    QVERIFY(writeFile(vault, bytes));

    const QString target = path(QStringLiteral("damage.back"));
    StdoutCapture log;
    log.start();
    const int fileCode = decryptFile(enc(vault).constData(), enc(target).constData());
    int bytesCode = 0;
    const QByteArray partial = decryptFileToBytes(enc(vault).constData(), &bytesCode);
    const QByteArray wrapped = readVaultFile(vault);
    const QString text = QString::fromUtf8(log.stop());
    QVERIFY(DeploymentSettings::setCurrent(saved));

    QCOMPARE(fileCode, -1);
    QCOMPARE(bytesCode, -1);
    // Each of the three readers logs the error exactly once.
    QCOMPARE(text.count(errorLine(message)), 3);
    // Failed decryption still logs its INFO lines, including the finish message.
    QVERIFY(text.contains(QStringLiteral("[ INFO]")));
    QVERIFY(text.contains(QStringLiteral("File decryption finished")));
    // What was accepted before the failure is there, and nothing else.
    QCOMPARE(readFile(target), plain.left(plainKept));
    // decryptFileToBytes returns the accepted prefix alongside -1; readVaultFile, by contrast,
    // must return nothing.
    QCOMPARE(partial, plain.left(plainKept));
    QVERIFY(wrapped.isEmpty());
}

void TestVaultStream::missingSource()
{
    const QString missing = path(QStringLiteral("nowhere.TFO"));
    StdoutCapture log;
    log.start();
    int code = 0;
    const QByteArray bytes = decryptFileToBytes(enc(missing).constData(), &code);
    const int fileCode = decryptFile(enc(missing).constData(), enc(path(QStringLiteral("x"))).constData());
    const int encCode = encryptFile(enc(missing).constData(), enc(path(QStringLiteral("y"))).constData());
    const QString text = QString::fromUtf8(log.stop());

    QVERIFY(bytes.isEmpty());
    // A missing source gives 1, distinct from the -1 of a failure during the stream.
    QCOMPARE(code, 1);
    QCOMPARE(fileCode, 1);
    QCOMPARE(encCode, 1);
    QCOMPARE(text.count(errorLine(missing + QStringLiteral(" file does not exists"))), 3);
    // No INFO line means the readers and the writer stop before starting any stream work.
    QVERIFY(!text.contains(QStringLiteral("[ INFO]")));
    // Neither output file may be created when the source is missing.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("x"))));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("y"))));
}

void TestVaultStream::failedWritesReportFailure()
{
    const QByteArray plain = randomBytes(300000, 11);
    const QString source = path(QStringLiteral("full.plain"));
    QVERIFY(writeFile(source, plain));
    const QString vault = encryptBytes(plain, QStringLiteral("full"));

    StdoutCapture log;
    log.start();
    // /dev/full accepts the open and fails every write with ENOSPC.
    const int encCode = encryptFile(enc(source).constData(), "/dev/full");
    const int decCode = decryptFile(enc(vault).constData(), "/dev/full");
    QBuffer in;
    in.setData(plain);
    in.open(QIODevice::ReadOnly);
    // 100000 bytes fits the first encrypted chunk but not all of the 300000-byte plaintext, so the
    // write fails partway.
    FullDevice shortDevice(100000);
    const int devCode = encryptDevice(&in, &shortDevice);
    // 1000 bytes is less than the first decrypted chunk, so the first plaintext write already
    // comes up short.
    FullDevice shortTarget(1000);
    const int toDevCode = decryptFileToDevice(enc(vault).constData(), &shortTarget);
    const int badTarget =
        encryptFile(enc(source).constData(), enc(path(QStringLiteral("no/such/folder/x.TFO"))).constData());
    const QString text = QString::fromUtf8(log.stop());

    QCOMPARE(encCode, -1);
    QCOMPARE(decCode, -1);
    QCOMPARE(devCode, -1);
    QCOMPARE(toDevCode, -1);
    // A target that cannot be opened counts like a missing source and returns 1, not -1.
    QCOMPARE(badTarget, 1);
    QVERIFY(text.contains(errorLine(QStringLiteral("Error writing encrypted file"))));
    QVERIFY(text.contains(errorLine(QStringLiteral("Error writing decrypted data"))));
    QVERIFY(text.contains(QStringLiteral("cannot be opened for writing")));
}

void TestVaultStream::readVaultFileNeverReturnsPartialPlaintext()
{
    const QByteArray plain = randomBytes(200000, 5);
    const QString vault = encryptBytes(plain, QStringLiteral("partial"));
    QByteArray bytes = readFile(vault);
    // Dropping one byte spoils only the last chunk; the earlier chunks are still valid, yet
    // nothing may be returned.
    bytes.chop(1);
    QVERIFY(writeFile(vault, bytes));
    bool ok = true;
    const QByteArray back = silently([&] { return readVaultFile(vault, &ok); });
    QVERIFY(!ok);
    QVERIFY(back.isEmpty());

    const QString empty = encryptBytes(QByteArray(), QStringLiteral("empty"));
    // An empty plaintext also yields an empty result, so only ok tells success apart from failure.
    const QByteArray none = silently([&] { return readVaultFile(empty, &ok); });
    QVERIFY(ok);
    QVERIFY(none.isEmpty());
}

void TestVaultStream::independentImplementation_data()
{
    QTest::addColumn<int>("plainSize");
    QTest::newRow("empty") << 0;
    QTest::newRow("one chunk") << kChunk;
    QTest::newRow("two and a bit") << 2 * kChunk + 777;
}

void TestVaultStream::independentImplementation()
{
    QFETCH(int, plainSize);
    // Debian's own interpreter: python3-nacl is installed for it, not for
    // whatever python3 comes first on PATH.
    const QString python = QStringLiteral("/usr/bin/python3");
    const QString script = QFINDTESTDATA("vault_interop.py");
    QVERIFY2(QFileInfo::exists(python), "Debian's python3 is missing (scripts/deps.sh installs it)");
    QVERIFY(!script.isEmpty());
    const QString phrase = QString::fromLatin1(DeploymentSettings::current().vaultPassPhrase);

    const QByteArray plain = randomBytes(plainSize, 17);
    const QString source = path(QStringLiteral("interop.plain"));
    QVERIFY(writeFile(source, plain));

    // Runs the script as mode, input, output, phrase; returns empty on exit code 0, otherwise its
    // stderr, or "timeout" after 60 seconds, so QCOMPARE shows the reason.
    auto run = [&](const QString& mode, const QString& from, const QString& to) {
        QProcess p;
        p.start(python, {script, mode, from, to, phrase});
        if (!p.waitForFinished(60000))
            return QByteArray("timeout");
        return p.exitCode() == 0 ? QByteArray() : p.readAllStandardError();
    };

    // Theirs to ours.
    const QString theirs = path(QStringLiteral("theirs.TFO"));
    QCOMPARE(run(QStringLiteral("encrypt"), source, theirs), QByteArray());
    // One chunk per full kChunk plus a final one: for 2 * kChunk + 777 that is three chunks, 24 +
    // 51 + plainSize bytes.
    QCOMPARE(QFileInfo(theirs).size(), qint64(24 + 17 * (plainSize / kChunk + 1) + plainSize));
    const QByteArray ours = silently([&] { return readVaultFile(theirs); });
    QCOMPARE(ours, plain);

    // Ours to theirs.
    const QString mine = encryptBytes(plain, QStringLiteral("mine"));
    const QString back = path(QStringLiteral("mine.back"));
    QCOMPARE(run(QStringLiteral("decrypt"), mine, back), QByteArray());
    QCOMPARE(readFile(back), plain);
}

void TestVaultStream::logLineFormats()
{
    StdoutCapture log;
    log.start();
    logInfo("plain info");
    logWarn("careful", " now");
    logError("broken");
    logDebug("hidden while off");
    setDebugLogging(true);
    logDebug("shown");
    setDebugLogging(false);
    logDebug("hidden again");
    const QString text = QString::fromUtf8(log.stop());

    const QString time = QStringLiteral("\\[[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}\\]");
    // Anchored at both ends, so the exact order is enforced: INFO has no colour, WARN is yellow
    // and joins its two parts, ERROR is red, DEBUG is blue and appears only while enabled, and
    // each switch of debug logging writes its own INFO line.
    const QRegularExpression expected(QStringLiteral("^\\[ INFO\\]%1 plain info\\n"
                                                     "\\x1b\\[33m\\[ WARN\\]%1 careful now\\n\\x1b\\[0m"
                                                     "\\x1b\\[31m\\[ERROR\\]%1 broken\\n\\x1b\\[0m"
                                                     "\\[ INFO\\]%1 Enabling DEBUG logging\\n"
                                                     "\\x1b\\[34m\\[DEBUG\\]%1 shown\\n\\x1b\\[0m"
                                                     "\\[ INFO\\]%1 Enabling DEBUG logging\\n$")
                                          .arg(time));
    QVERIFY2(expected.match(text).hasMatch(), qPrintable(text));
}

void TestVaultStream::logJoinIsCutAt4095Bytes()
{
    const QByteArray path(4000, 'p');
    const QByteArray tail(200, 't');
    StdoutCapture log;
    log.start();
    logInfo(path.constData(), tail.constData());
    const QByteArray text = log.stop();
    // The message starts after the first "] ", which closes the timestamp, and ends before the
    // final newline.
    const qsizetype start = text.indexOf("] ") + 2;
    QVERIFY(text.endsWith('\n'));
    const QByteArray message = text.mid(start, text.size() - start - 1);
    QCOMPARE(message.size(), 4095);
    // 4000 + 200 joined bytes are cut to 4095, keeping the whole first part and the first 95 bytes
    // of the second.
    QCOMPARE(message, path + tail.left(95));
}

TARVELO_TEST_MAIN(TestVaultStream)
#include "tst_vaultstream.moc"
