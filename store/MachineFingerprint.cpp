#include "MachineFingerprint.h"

#include "MachineIdSource.h"

#include <cstdio>
#include <cstring>

namespace {

// The string hash of libstdc++ on 64-bit targets (std::_Hash_bytes, a
// MurmurHash2 variant, seed 0xc70f6907), written out so that the stored
// fingerprints do not depend on the standard library the build uses.
uint64_t shiftMix(uint64_t v)
{
    return v ^ (v >> 47);
}

uint64_t loadBytes(const unsigned char* p, size_t n)
{
    uint64_t result = 0;
    while (n-- > 0)
        result = (result << 8) + p[n];
    return result;
}

} // namespace

uint64_t hashBytes64(const void* data, size_t length, uint64_t seed)
{
    const uint64_t mul = (uint64_t(0xc6a4a793u) << 32) + 0x5bd1e995u;
    const auto* bytes = static_cast<const unsigned char*>(data);
    const size_t aligned = length & ~size_t(7);
    uint64_t hash = seed ^ (uint64_t(length) * mul);
    for (size_t i = 0; i < aligned; i += 8) {
        uint64_t word;
        memcpy(&word, bytes + i, 8);
        hash ^= shiftMix(word * mul) * mul;
        hash *= mul;
    }
    if ((length & 7) != 0) {
        hash ^= loadBytes(bytes + aligned, length & 7);
        hash *= mul;
    }
    hash = shiftMix(hash) * mul;
    return shiftMix(hash);
}

void formatUnsigned(char buffer[11], uint64_t value)
{
    snprintf(buffer, 11, "%u", static_cast<unsigned>(value & 0xffffffffu));
}

std::string fingerprintOf(const std::string& source)
{
    char buffer[11];
    formatUnsigned(buffer, hashBytes64(source.data(), source.size(), 0xc70f6907u));
    return std::string(buffer);
}

std::string machineFingerprint()
{
    return fingerprintOf(MachineIdSource::machineIdText());
}
