// Vault file throughput against bare libsodium over the same data, and the
// cost of one key derivation. Run: build/bench/bench_vaultstream
#include "VaultStream.h"

#include <benchmark/benchmark.h>
#include <sodium.h>

#include <cstdio>
#include <iostream>
#include <cstdlib>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// 64 << 20 is 67,108,864 bytes. Every benchmark that reports throughput passes this size to
// SetBytesProcessed, so the in-memory, file and vault figures can be compared directly.
constexpr size_t kSize = 64u << 20;
constexpr size_t kChunk = VaultStream::kChunkSize;
// Each pushed chunk grows by this many bytes. The output buffers therefore hold kChunk + kAbytes,
// and the pull loop walks the ciphertext in steps of that size.
constexpr size_t kAbytes = crypto_secretstream_xchacha20poly1305_ABYTES;

// The files of every benchmark live in one temporary folder, removed when
// the process ends (five files of 64 MiB each).
struct Files {
    // plain holds the random source and vault is encrypted once in the constructor for the decrypt
    // benchmarks. back, bare and enc are outputs that are overwritten on every iteration.
    std::string dir, plain, vault, back, bare, enc;
    std::vector<unsigned char> data;
    Files()
    {
        const char* tmp = std::getenv("TMPDIR");
        // TMPDIR is used only when it is set and non-empty. mkdtemp rewrites the trailing XXXXXX
        // inside templ, which is why dir is copied from templ afterwards.
        std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench-vault-XXXXXX";
        if (!mkdtemp(templ.data())) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        dir = templ;
        plain = dir + "/plain";
        vault = dir + "/vault.TFO";
        back = dir + "/back";
        bare = dir + "/bare.TFO";
        enc = dir + "/enc.TFO";
        data.resize(kSize);
        // The same random buffer feeds the in-memory benchmarks and is written to plain for the
        // file benchmarks.
        randombytes_buf(data.data(), data.size());
        FILE* f = fopen(plain.c_str(), "wb");
        fwrite(data.data(), 1, data.size(), f);
        fclose(f);
        // Derive the key once outside the timings.
        unsigned char key[32];
        vaultKey(key);
        // stdout is redirected before the first vault call, so that call's output and every later
        // one is discarded.
        FILE* quiet = freopen("/dev/null", "w", stdout);
        (void)quiet;
        // vault is produced here, outside any timing, so the decrypt benchmarks read one fixed
        // file on every iteration.
        encryptFile(plain.c_str(), vault.c_str());
    }
    ~Files()
    {
        // Every path is removed, including outputs of benchmarks that did not run; remove simply
        // fails for those. rmdir then succeeds only if nothing else is left in the folder.
        for (const std::string* path : {&plain, &vault, &back, &bare, &enc})
            std::remove(path->c_str());
        if (rmdir(dir.c_str()) != 0)
            std::fprintf(stderr, "could not remove %s\n", dir.c_str());
    }
    // A copy's destructor would delete the files and the folder that the static instance still
    // uses.
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;
};

Files& files()
{
    // The instance is built on the first call, which main makes before any benchmark runs. It is
    // destroyed at process exit, and that is when the folder is removed.
    static Files f;
    return f;
}

void BM_BareSecretStreamPush(benchmark::State& state)
{
    const auto& data = files().data;
    std::vector<unsigned char> out(kChunk + kAbytes);
    unsigned char key[32];
    crypto_secretstream_xchacha20poly1305_keygen(key);
    // A fresh state and header on each pass make every iteration a new stream, as one file
    // encryption would be. Tag 0 is pushed throughout, so no chunk is marked final.
    for (auto _ : state) {
        crypto_secretstream_xchacha20poly1305_state st;
        unsigned char header[24];
        crypto_secretstream_xchacha20poly1305_init_push(&st, header, key);
        for (size_t pos = 0; pos < data.size(); pos += kChunk) {
            const size_t n = std::min(kChunk, data.size() - pos);
            crypto_secretstream_xchacha20poly1305_push(&st, out.data(), nullptr, data.data() + pos, n, nullptr, 0, 0);
            benchmark::DoNotOptimize(out.data());
        }
    }
    // For example, 3 iterations report 3 × 64 MiB = 192 MiB.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

void BM_BareSecretStreamPull(benchmark::State& state)
{
    const auto& data = files().data;
    unsigned char key[32];
    crypto_secretstream_xchacha20poly1305_keygen(key);
    // Encrypt once, then time the pulls.
    std::vector<unsigned char> cipher;
    crypto_secretstream_xchacha20poly1305_state st;
    unsigned char header[24];
    crypto_secretstream_xchacha20poly1305_init_push(&st, header, key);
    std::vector<unsigned char> out(kChunk + kAbytes);
    // Each chunk is appended with its full length len = n + kAbytes. Chunk k therefore starts at k
    // × (kChunk + kAbytes), which the pull loop's stride relies on; the last chunk may be shorter.
    for (size_t pos = 0; pos < data.size(); pos += kChunk) {
        const size_t n = std::min(kChunk, data.size() - pos);
        unsigned long long len = 0;
        crypto_secretstream_xchacha20poly1305_push(&st, out.data(), &len, data.data() + pos, n, nullptr, 0, 0);
        cipher.insert(cipher.end(), out.begin(), out.begin() + long(len));
    }
    std::vector<unsigned char> plain(kChunk);
    for (auto _ : state) {
        crypto_secretstream_xchacha20poly1305_state pull;
        // The header from the push above is reused, so each pull stream matches that ciphertext
        // and key.
        crypto_secretstream_xchacha20poly1305_init_pull(&pull, header, key);
        for (size_t pos = 0; pos < cipher.size(); pos += kChunk + kAbytes) {
            const size_t n = std::min(kChunk + kAbytes, cipher.size() - pos);
            unsigned char tag;
            crypto_secretstream_xchacha20poly1305_pull(&pull, plain.data(), nullptr, &tag, cipher.data() + pos, n,
                                                       nullptr, 0);
            benchmark::DoNotOptimize(plain.data());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

// Bare libsodium with the same file reads and writes as the vault routine
// (but no fsync): separates the cost of the I/O from that of the routine.
void BM_BareSecretStreamPushFileToFile(benchmark::State& state)
{
    Files& f = files();
    const std::string& target = f.bare;
    std::vector<unsigned char> in(kChunk), out(kChunk + kAbytes);
    unsigned char key[32];
    crypto_secretstream_xchacha20poly1305_keygen(key);
    for (auto _ : state) {
        FILE* src = fopen(f.plain.c_str(), "rb");
        FILE* dst = fopen(target.c_str(), "wb");
        crypto_secretstream_xchacha20poly1305_state st;
        unsigned char header[24];
        crypto_secretstream_xchacha20poly1305_init_push(&st, header, key);
        // The header goes first because a reader needs it before it can start pulling chunks.
        fwrite(header, 1, sizeof header, dst);
        for (;;) {
            const size_t n = fread(in.data(), 1, kChunk, src);
            unsigned long long len = 0;
            // A short read marks the end. If 64 MiB is a whole number of chunks, the last fread
            // returns 0, and a 0-byte FINAL chunk of kAbytes bytes is still written.
            const unsigned char tag = n < kChunk ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : 0;
            crypto_secretstream_xchacha20poly1305_push(&st, out.data(), &len, in.data(), n, nullptr, 0, tag);
            fwrite(out.data(), 1, len, dst);
            if (n < kChunk)
                break;
        }
        fclose(dst);
        fclose(src);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

void BM_EncryptFile(benchmark::State& state)
{
    Files& f = files();
    const std::string& target = f.enc;
    for (auto _ : state) {
        if (encryptFile(f.plain.c_str(), target.c_str()) != 0)
            state.SkipWithError("encryptFile failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

void BM_DecryptFile(benchmark::State& state)
{
    Files& f = files();
    for (auto _ : state) {
        if (decryptFile(f.vault.c_str(), f.back.c_str()) != 0)
            state.SkipWithError("decryptFile failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

void BM_DecryptFileToBytes(benchmark::State& state)
{
    Files& f = files();
    for (auto _ : state) {
        // code starts at 1, so the check fails unless the call stores 0 in it.
        int code = 1;
        QByteArray bytes = decryptFileToBytes(f.vault.c_str(), &code);
        // Keeping the result observable stops the decryption from being optimised away.
        benchmark::DoNotOptimize(bytes.data());
        if (code != 0)
            state.SkipWithError("decryptFileToBytes failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

void BM_ColdKeyDerivation(benchmark::State& state)
{
    const char phrase[] = "org.quill.sedge";
    unsigned char salt[crypto_pwhash_SALTBYTES] = {};
    unsigned char key[32];
    for (auto _ : state) {
        // Every iteration runs a full derivation with the same inputs. No byte count is set, so
        // the reported figure is the time of one derivation.
        if (crypto_pwhash(key, sizeof key, phrase, 15, salt, 2, 67108864, crypto_pwhash_ALG_ARGON2ID13) != 0)
            state.SkipWithError("crypto_pwhash failed");
    }
}

} // namespace

BENCHMARK(BM_BareSecretStreamPush)->Unit(benchmark::kMillisecond);
// Wall time is used for the file benchmarks so that waits on reads and writes, which CPU time
// would miss, are counted.
BENCHMARK(BM_BareSecretStreamPushFileToFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncryptFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareSecretStreamPull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecryptFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecryptFileToBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdKeyDerivation)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // This must succeed before Files calls randombytes_buf and the benchmarks generate keys.
    if (sodium_init() < 0)
        return 1;
    benchmark::Initialize(&argc, argv);
    // Calling this here puts the 64 MiB setup, the first encryption and the stdout redirect ahead
    // of all timing.
    files();
    // The vault routines log to stdout (sent to /dev/null above): report on
    // stderr.
    benchmark::ConsoleReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
