/*
 * Encrypts and decrypts vault files with libsodium's XChaCha20-Poly1305 secretstream: a header,
 * then chunks of up to kChunkSize plaintext, each kChunkOverhead longer once sealed, the last one
 * tagged FINAL. KeyCache holds a single Argon2id key derived from the deployment pass phrase and
 * derives it again when DeploymentSettings::generation() changes. Each routine copies the key into
 * a LocalKey that wipes itself on every return. pushStream and pullStream run the chunk loops over
 * Source and Sink callbacks for FILE, QIODevice or byte-array ends. The routines return 0 on
 * success, 1 when the key, source or target is unavailable, and -1 when the stream fails.
 */
#include "VaultStream.h"

#include "DeploymentSettings.h"
#include "DiskSync.h"
#include "PrivateFiles.h"
#include "VaultLog.h"

#include <QFile>
#include <QIODevice>

#include <sodium.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace VaultStream;

namespace {

// Size of one sealed chunk; it sizes the buffers and sets the length a chunk must have when more
// data follows it.
constexpr size_t kCipherChunk = kChunkSize + kChunkOverhead;
static_assert(kChunkOverhead == crypto_secretstream_xchacha20poly1305_ABYTES, "chunk overhead");
static_assert(kHeaderSize == crypto_secretstream_xchacha20poly1305_HEADERBYTES, "header size");
static_assert(kKeySize == crypto_secretstream_xchacha20poly1305_KEYBYTES, "key size");

// The derived key lives in sodium_malloc'd memory, no-access between uses.
// Deriving costs ~140 ms and 64 MiB, and the pass phrase and salt never
// change, so one derivation serves the whole process.
class KeyCache
{
public:
    ~KeyCache()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        release();
    }

    bool copyKey(unsigned char* out)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Read under the lock, so a changed pass phrase drops the cached key before the next copy
        // is handed out.
        const quint64 generation = DeploymentSettings::generation();
        if (m_key && m_generation != generation)
            release();
        if (!m_key && !derive(generation))
            return false;
        // The key memory is readable only for the copy, then set back to no access.
        sodium_mprotect_readonly(m_key);
        memcpy(out, m_key, kKeySize);
        sodium_mprotect_noaccess(m_key);
        return true;
    }

private:
    bool derive(quint64 generation)
    {
        // sodium_init may be called more than once; only a negative result means failure.
        if (sodium_init() < 0)
            return false;
        const QByteArray phrase = DeploymentSettings::current().vaultPassPhrase;
        logDebug("Generating salt");
        unsigned char salt[crypto_pwhash_SALTBYTES];
        sodium_memzero(salt, sizeof salt);
        auto* key = static_cast<unsigned char*>(sodium_malloc(kKeySize));
        if (!key)
            return false;
        if (crypto_pwhash(key, kKeySize, phrase.constData(), size_t(phrase.size()), salt, 2, 67108864,
                          crypto_pwhash_ALG_ARGON2ID13)
            != 0) {
            // On failure the memory is freed and m_key stays null, so the next copyKey tries
            // again.
            sodium_free(key);
            return false;
        }
        logDebug("Key generated successfully");
        sodium_mprotect_noaccess(key);
        m_key = key;
        m_generation = generation;
        return true;
    }

    void release()
    {
        if (!m_key)
            return;
        // The memory must be writable again before sodium_memzero; writing a no-access page would
        // fault.
        sodium_mprotect_readwrite(m_key);
        sodium_memzero(m_key, kKeySize);
        sodium_free(m_key);
        m_key = nullptr;
    }

    std::mutex m_mutex;
    unsigned char* m_key = nullptr;
    quint64 m_generation = 0;
};

KeyCache& keyCache()
{
    // A function-local static is built on first use, and C++ makes that first construction
    // thread-safe.
    static KeyCache cache;
    return cache;
}

// Wipes the routine's local copy of the key on every way out.
struct LocalKey {
    unsigned char bytes[kKeySize];
    bool ok;
    // The copy is made in the constructor, so each routine checks ok before it touches any file.
    LocalKey() { ok = vaultKey(bytes); }
    ~LocalKey() { sodium_memzero(bytes, sizeof bytes); }
    // Wipes early so the log shows the point; the destructor wipes again on every path out.
    void wipeLogged()
    {
        logDebug("Zeroing crypto key in memory using sodium_memzero() function");
        sodium_memzero(bytes, sizeof bytes);
    }
};

bool keyFailed(const LocalKey& key)
{
    if (key.ok)
        return false;
    logError("Error when running Argon2, out of memory");
    return true;
}

// True when no byte follows the current position.
bool atEndOf(FILE* file)
{
    // Peeks one byte and pushes it back, so the loop learns that a chunk was the file's last
    // without knowing the file size.
    int c = fgetc(file);
    if (c == EOF)
        return true;
    ungetc(c, file);
    return false;
}

using Sink = std::function<bool(const unsigned char*, size_t)>;

// The chunk loop shared by every decryption target. Returns 0 or -1.
// `sourceSize` (when known) sizes the buffers: thumbnails are far smaller
// than a chunk, and the grid decrypts thousands of them.
int pullStream(FILE* in, const unsigned char* key, const Sink& sink, qint64 sourceSize = -1)
{
    unsigned char header[kHeaderSize] = {};
    const size_t headerRead = fread(header, 1, sizeof header, in);
    (void)headerRead; // a short header fails as the first chunk, see below
    crypto_secretstream_xchacha20poly1305_state state;
    if (crypto_secretstream_xchacha20poly1305_init_pull(&state, header, key) != 0) {
        logError("Incomplete header");
        return -1;
    }
    size_t cipherSize = kCipherChunk;
    // Example: a 300-byte thumbnail gives 300 − 24 = 276 cipher bytes and 276 − 17 = 259 plain
    // bytes, not a full chunk. A file no longer than the header still gets 1.
    if (sourceSize >= 0)
        cipherSize = size_t(qBound<qint64>(1, sourceSize - kHeaderSize, qint64(kCipherChunk)));
    // Kept at 1 or more, so new[] is never asked for zero bytes.
    const size_t plainSize = cipherSize > size_t(kChunkOverhead) ? cipherSize - kChunkOverhead : 1;
    // Uninitialised on purpose: only the bytes a read filled are used.
    std::unique_ptr<unsigned char[]> cipher(new unsigned char[cipherSize]);
    std::unique_ptr<unsigned char[]> plain(new unsigned char[plainSize]);
    size_t plainUsed = 0;
    int code = 0;
    for (;;) {
        size_t n = fread(cipher.get(), 1, cipherSize, in);
        if (ferror(in)) {
            logError("Error reading file to decrypt");
            code = -1;
            break;
        }
        const bool last = atEndOf(in);
        // With a known size the buffer can be smaller than a chunk; bytes left after a short read
        // mean the file changed, so the piece is forced to fail.
        if (!last && n < kCipherChunk) {
            // The file grew since its size was taken: a piece must be whole.
            n = 0;
        }
        unsigned long long plainLength = 0;
        unsigned char tag = 0;
        // A piece shorter than the overhead cannot carry a valid tag and is refused before pull.
        if (n < size_t(kChunkOverhead)
            || crypto_secretstream_xchacha20poly1305_pull(&state, plain.get(), &plainLength, &tag, cipher.get(), n,
                                                          nullptr, 0)
                   != 0) {
            logError("Corrupted chunk encountered");
            code = -1;
            break;
        }
        // Tracks the largest plaintext so far, so the final wipe covers every byte ever decrypted
        // into the buffer.
        plainUsed = std::max(plainUsed, size_t(plainLength));
        if (tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL) {
            // FINAL must fall at the end of the file: trailing bytes are refused before the last
            // plaintext reaches the sink.
            if (!last) {
                logError("Data found after the end of the stream");
                code = -1;
                break;
            }
            if (!sink(plain.get(), size_t(plainLength))) {
                logError("Error writing decrypted data");
                code = -1;
            }
            break;
        }
        if (!sink(plain.get(), size_t(plainLength))) {
            logError("Error writing decrypted data");
            code = -1;
            break;
        }
        // A non-final chunk at the end of the file means the stream was cut short.
        if (last) {
            logError("Premature end (end of file to decrypt reached before the end of the stream)");
            code = -1;
            break;
        }
    }
    sodium_memzero(&state, sizeof state);
    sodium_memzero(plain.get(), plainUsed);
    return code;
}

using Source = std::function<long long(unsigned char*, size_t)>; // bytes read, or -1

// Writes the header and the chunks; `endReached` tells whether the read
// that just happened was the last one.
int pushStream(const unsigned char* key, const Source& read, const std::function<bool(long long)>& endReached,
               const Sink& write)
{
    crypto_secretstream_xchacha20poly1305_state state;
    unsigned char header[kHeaderSize];
    // init_push fills the header that starts the file, and the same state seals every chunk after
    // it.
    crypto_secretstream_xchacha20poly1305_init_push(&state, header, key);
    int code = 0;
    std::vector<unsigned char> plain(kChunkSize);
    std::vector<unsigned char> cipher(kCipherChunk);
    // A failed header write sets the code, so the loop never starts.
    if (!write(header, sizeof header)) {
        logError("Error writing encrypted file");
        code = -1;
    }
    while (code == 0) {
        const long long n = read(plain.data(), kChunkSize);
        if (n < 0) {
            logError("Error reading file to encrypt");
            code = -1;
            break;
        }
        // The tag is chosen after the read, so an empty read at the end still yields a FINAL chunk
        // of overhead only.
        const bool final = endReached(n);
        unsigned long long cipherLength = 0;
        crypto_secretstream_xchacha20poly1305_push(&state, cipher.data(), &cipherLength, plain.data(),
                                                   (unsigned long long)n, nullptr, 0,
                                                   final ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
                                                         : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
        if (!write(cipher.data(), size_t(cipherLength))) {
            logError("Error writing encrypted file");
            code = -1;
            break;
        }
        if (final)
            break;
    }
    sodium_memzero(&state, sizeof state);
    sodium_memzero(plain.data(), plain.size());
    return code;
}

Sink fileSink(FILE* out)
{
    // A zero-length write succeeds without calling fwrite, which the empty FINAL chunk needs.
    return [out](const unsigned char* data, size_t size) { return size == 0 || fwrite(data, 1, size, out) == size; };
}

Sink deviceSink(QIODevice* out)
{
    return [out](const unsigned char* data, size_t size) {
        size_t done = 0;
        while (done < size) {
            const qint64 n = out->write(reinterpret_cast<const char*>(data) + done, qint64(size - done));
            // A zero or negative result fails the write instead of looping forever on a device
            // that accepts nothing.
            if (n <= 0)
                return false;
            done += size_t(n);
        }
        return true;
    };
}

// Finishes a written file: flush, sync to disk (or only start the write-back
// when the sync comes later), close. False on any error.
bool closeWritten(FILE* out, VaultSync sync = VaultSync::Now)
{
    // Each step runs whatever the earlier ones returned, so the stream is always closed.
    bool ok = fflush(out) == 0;
    ok = syncWritten(fileno(out), sync) && ok;
    ok = (fclose(out) == 0) && ok;
    return ok;
}

struct OpenTexts {
    const char* start;      // "Starting encryption of file: "
    const char* savedAs;    // "Encrypted file will be saved as: ", or null
    const char* openSource; // "Opening file to encrypt in rb mode"
};

// The existence test, the start lines and the opening of the source, shared
// by the file routines. Null when the source cannot be read (code 1).
FILE* openSource(const char* source, const char* target, const OpenTexts& texts, qint64* size = nullptr)
{
    if (!fileReadable(source)) {
        logError(source, " file does not exists");
        return nullptr;
    }
    logDebug(source, " file exists and is readable");
    logInfo(texts.start, source);
    if (texts.savedAs)
        logInfo(texts.savedAs, target);
    logDebug(texts.openSource);
    struct stat st;
    // Only regular files: a FIFO or a folder would block or fail part way.
    FILE* in = (::stat(source, &st) == 0 && S_ISREG(st.st_mode)) ? fopen(source, "rb") : nullptr;
    if (!in) {
        logError(source, " cannot be opened for reading");
        return nullptr;
    }
    // The stat size lets pullStream size its buffers and the byte-array reader reserve space.
    if (size)
        *size = qint64(st.st_size);
    return in;
}

FILE* openTarget(const char* target, FILE* in)
{
    logDebug("Opening output file in wb mode");
    FILE* out = openPrivateForWrite(target);
    if (!out) {
        logError(target, " cannot be opened for writing");
        // Closes the source on failure, so callers can simply return 1.
        fclose(in);
    }
    return out;
}

const OpenTexts kEncryptTexts{
    "Starting encryption of file: ", "Encrypted file will be saved as: ", "Opening file to encrypt in rb mode"};
const OpenTexts kDecryptTexts{
    "Starting decryption of file: ", "Decrypted file will be saved as: ", "Opening file to decrypt in rb mode"};
const OpenTexts kDecryptNoTargetTexts{"Starting decryption of file: ", nullptr, "Opening file to decrypt in rb mode"};

} // namespace

bool syncWritten(int fd, VaultSync sync)
{
    // Now does a full sync before returning; Deferred only starts write-back and always reports
    // success, leaving durability to a later sync.
    if (sync == VaultSync::Now)
        return syncFile(fd);
    // The write-back starts now, without waiting: the later sync then has
    // little left to do.
#ifdef SYNC_FILE_RANGE_WRITE
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    return true;
}

bool vaultKey(unsigned char out[kKeySize])
{
    return keyCache().copyKey(out);
}

int initCrypto()
{
    return sodium_init();
}

bool fileExists(const char* path)
{
    // A null path is false rather than passed to access().
    return path && ::access(path, F_OK) == 0;
}

bool fileReadable(const char* path)
{
    return path && ::access(path, R_OK) == 0;
}

bool fileWritable(const char* path)
{
    return path && ::access(path, W_OK) == 0;
}

bool stringsEqual(const char* a, const char* b)
{
    // False when either is null, even when both are.
    return a && b && strcmp(a, b) == 0;
}

namespace {

// The chunks of what `read` gives into the open file `out`, which it
// finishes and closes.
int encryptInto(const LocalKey& key, const Source& read, FILE* out, const char* target, VaultSync sync)
{
    // Only a short read ends the stream: a full read is followed by
    // another, which may find nothing (an empty FINAL chunk).
    int code = pushStream(
        key.bytes, read, [](long long n) { return n < kChunkSize; }, fileSink(out));
    logDebug("Closing open output file");
    // A failed close turns success into -1 but never replaces an earlier stream error.
    if (!closeWritten(out, sync) && code == 0) {
        logError(target, " could not be written in full");
        code = -1;
    }
    return code;
}

int encryptFileTo(const char* source, const char* target, VaultSync sync)
{
    LocalKey key;
    if (keyFailed(key))
        return 1;
    FILE* in = openSource(source, target, kEncryptTexts);
    if (!in)
        return 1;
    FILE* out = openTarget(target, in);
    if (!out)
        return 1;
    int code = encryptInto(
        key,
        [in](unsigned char* buffer, size_t size) -> long long {
            const size_t n = fread(buffer, 1, size, in);
            // A read error becomes -1, which stops pushStream at once.
            return ferror(in) ? -1 : (long long)n;
        },
        out, target, sync);
    logDebug("Closing open file to encrypt");
    fclose(in);
    key.wipeLogged();
    logInfo("File encryption finished");
    return code;
}

} // namespace

int encryptFile(const char* source, const char* target)
{
    return encryptFileTo(source, target, VaultSync::Now);
}

int encryptSource(const char* name, const VaultSource& read, const char* target, VaultSync sync)
{
    LocalKey key;
    if (keyFailed(key))
        return 1;
    // No existence or type check here: the caller already holds the source open, and `name`
    // appears only in the log lines.
    logInfo(kEncryptTexts.start, name);
    logInfo(kEncryptTexts.savedAs, target);
    logDebug("Opening output file in wb mode");
    FILE* out = openPrivateForWrite(target);
    if (!out) {
        logError(target, " cannot be opened for writing");
        return 1;
    }
    const int code = encryptInto(key, read, out, target, sync);
    key.wipeLogged();
    logInfo("File encryption finished");
    return code;
}

int encryptDevice(QIODevice* source, QIODevice* target)
{
    LocalKey key;
    if (keyFailed(key))
        return 1;
    // The key is fetched before the devices are checked, so on first use an invalid device still
    // pays for the derivation.
    if (!source || !target || !source->isReadable() || !target->isWritable())
        return 1;
    int code = pushStream(
        key.bytes,
        [source](unsigned char* buffer, size_t size) -> long long {
            // Fill the chunk unless the device ends first.
            long long total = 0;
            while (total < (long long)size) {
                const qint64 n = source->read(reinterpret_cast<char*>(buffer) + total, qint64(size) - total);
                if (n < 0)
                    return -1;
                if (n == 0)
                    break;
                total += n;
            }
            return total;
        },
        [source](long long) { return source->atEnd(); }, deviceSink(target));
    key.wipeLogged();
    logInfo("File encryption finished");
    return code;
}

int decryptFile(const char* source, const char* target)
{
    LocalKey key;
    if (keyFailed(key))
        return 1;
    FILE* in = openSource(source, target, kDecryptTexts);
    if (!in)
        return 1;
    FILE* out = openTarget(target, in);
    if (!out)
        return 1;
    int code = pullStream(in, key.bytes, fileSink(out));
    logDebug("Closing open output file");
    // The decrypted file is synced at once; there is no deferred form for decryption.
    if (!closeWritten(out) && code == 0) {
        logError(target, " could not be written in full");
        code = -1;
    }
    logDebug("Closing open file to decrypt");
    fclose(in);
    key.wipeLogged();
    logInfo("File decryption finished");
    return code;
}

int decryptFileToDevice(const char* source, QIODevice* target)
{
    LocalKey key;
    if (keyFailed(key))
        return 1;
    if (!target || !target->isWritable())
        return 1;
    FILE* in = openSource(source, nullptr, kDecryptNoTargetTexts);
    if (!in)
        return 1;
    int code = pullStream(in, key.bytes, deviceSink(target));
    logDebug("Closing open file to decrypt");
    fclose(in);
    key.wipeLogged();
    logInfo("File decryption finished");
    return code;
}

QByteArray decryptFileToBytes(const char* source, int* codeOut)
{
    QByteArray result;
    auto finish = [&](int code) {
        if (codeOut)
            *codeOut = code;
        return result;
    };
    LocalKey key;
    if (keyFailed(key))
        return finish(1);
    qint64 size = 0;
    FILE* in = openSource(source, nullptr, kDecryptNoTargetTexts, &size);
    if (!in)
        return finish(1);
    // The file size is an upper bound on the plaintext, since the header and each chunk's overhead
    // add to it, so one reserve avoids regrowth.
    if (size > kHeaderSize)
        result.reserve(qsizetype(size));
    int code = pullStream(
        in, key.bytes,
        [&result](const unsigned char* data, size_t size) {
            result.append(reinterpret_cast<const char*>(data), qsizetype(size));
            return true;
        },
        size);
    logDebug("Closing open file to decrypt");
    fclose(in);
    key.wipeLogged();
    logInfo("File decryption finished");
    return finish(code);
}

int writeVaultFile(const QString& source, const QString& target, VaultSync sync)
{
    return encryptFileTo(QFile::encodeName(source).constData(), QFile::encodeName(target).constData(), sync);
}

QByteArray readVaultFile(const QString& path, bool* ok)
{
    int code = 1;
    QByteArray bytes = decryptFileToBytes(QFile::encodeName(path).constData(), &code);
    if (ok)
        *ok = code == 0;
    if (code != 0) {
        // Plaintext from a stream that failed part way is wiped before it is dropped.
        sodium_memzero(bytes.data(), size_t(bytes.size()));
        return QByteArray();
    }
    return bytes;
}

int decryptVaultFile(const QString& source, const QString& target)
{
    return decryptFile(QFile::encodeName(source).constData(), QFile::encodeName(target).constData());
}
