#pragma once

#include <cstdint>
#include <cstddef>
#include <string>

// The text that binds the record files to this machine: the low 32 bits of
// std::hash<std::string> over the machine's identity, in decimal.
std::string machineFingerprint();

// libstdc++'s 64-bit string hash (what std::hash<std::string> computes
// there): little-endian words, as on every target this builds for.
uint64_t hashBytes64(const void* data, size_t length, uint64_t seed);

// Fingerprint text of an arbitrary source text (the same hashing).
std::string fingerprintOf(const std::string& source);

// "%u" of the low 32 bits of `value` into an 11-byte buffer.
void formatUnsigned(char buffer[11], uint64_t value);
