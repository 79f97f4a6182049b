#pragma once
// The program's string hash: MurmurHash3 as published (x86 32-bit, plus the x86 and x64 128-bit
// variants). Hashes are stored in files (the profile container's checksum, shader constant names
// in compiled shader programs), so the output must stay bit-identical to the published algorithm.
// Keys are read as little-endian blocks; the length is a signed 32-bit count of bytes.
#include <cstdint>
#include <string_view>

#include "core/WString.h"

namespace tesk {

// Seed of every hashed name and checksum.
constexpr std::uint32_t kHashSeed = 0;
// Seed of shader constant names, the only other seed in use.
constexpr std::uint32_t kShaderConstantHashSeed = 0x13E7725B;

// key must point at length bytes (may be null when length is 0). A null key with a positive
// length, or a negative length, is logged and hashed as zero bytes.
void MurmurHash3_x86_32(const void* key, int length, std::uint32_t seed, std::uint32_t* out);
void MurmurHash3_x86_128(const void* key, int length, std::uint32_t seed, std::uint32_t out[4]);
void MurmurHash3_x64_128(const void* key, int length, std::uint32_t seed, std::uint64_t out[2]);

// The x86 32-bit hash of the bytes of a text (without a terminating zero).
std::uint32_t MurmurHash3_x86_32(std::string_view bytes, std::uint32_t seed = kHashSeed);
// The x86 32-bit hash of UTF-16 text as its little-endian bytes, two per code unit.
std::uint32_t MurmurHash3_x86_32(WStringView text, std::uint32_t seed = kHashSeed);

}  // namespace tesk
