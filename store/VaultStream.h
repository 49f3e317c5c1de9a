#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// The vault file format: a libsodium XChaCha20-Poly1305 secret stream over
// 81,920-byte plaintext chunks under one key derived with Argon2id from the
// deployment's vault pass phrase.
//
//   24-byte header | N x 81,937-byte MESSAGE chunks | one FINAL chunk of 17+n
//
// Return codes of the file routines:
//    0  success
//    1  no key, the source is missing or unreadable, or a file or device
//       could not be opened (nothing was written)
//   -1  failure after the files were opened: a chunk that does not
//       authenticate, a stream without its FINAL chunk at the end, a read
//       or write error. A partly written target is left for its creator to
//       remove.
namespace VaultStream {
constexpr int kChunkSize = 81920;
constexpr int kChunkOverhead = 17;
constexpr int kHeaderSize = 24;
constexpr int kKeySize = 32;
} // namespace VaultStream

int initCrypto();

int encryptFile(const char* source, const char* target);
int encryptDevice(QIODevice* source, QIODevice* target);
int decryptFile(const char* source, const char* target);
// Decrypts into an open, writable device; it is left open.
int decryptFileToDevice(const char* source, QIODevice* target);
// On failure the array holds the plaintext of the chunks accepted before it;
// `code` (when given) receives the routine's result.
QByteArray decryptFileToBytes(const char* source, int* code = nullptr);

bool fileExists(const char* path);
bool fileReadable(const char* path);
bool fileWritable(const char* path);
bool stringsEqual(const char* a, const char* b);

// Whether a written vault file reaches the disk before the call returns
// (Now), or only has its write-back started (Deferred): the import writes
// many files and makes them durable together, with one sync of the file
// system, before their rows are committed (VaultFilesSync).
enum class VaultSync { Now, Deferred };

// What a writer of a vault file does once its bytes are written and
// flushed: Now syncs the open file `fd` to the disk (false when that
// fails); Deferred only starts its write-back (true).
bool syncWritten(int fd, VaultSync sync);

// Where encryptSource() reads: fills up to `size` bytes of `buffer` and
// returns how many, fewer only at the end, or -1 on an error.
using VaultSource = std::function<long long(unsigned char* buffer, size_t size)>;

// encryptFile() over what `read` gives, into the new file `target` (0600),
// in the same chunks; `name` stands for the source in the log. Returns 1
// when the target cannot be made, -1 when a read or write fails.
int encryptSource(const char* name, const VaultSource& read, const char* target, VaultSync sync);

// QString wrappers used by the rest of the system.
int writeVaultFile(const QString& source, const QString& target, VaultSync sync = VaultSync::Now);
// The whole plaintext, or an empty array when the file did not decrypt in
// full (never a partial plaintext). `ok` tells an empty file from a failure.
QByteArray readVaultFile(const QString& path, bool* ok = nullptr);
int decryptVaultFile(const QString& source, const QString& target);

// The vault key, derived once per process on first use and kept in guarded
// memory until exit. Copies it into `out`; false when the derivation failed
// (it is tried again on the next call).
bool vaultKey(unsigned char out[VaultStream::kKeySize]);
