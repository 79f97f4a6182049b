/*
 * Computes MurmurHash3 over a byte range in three variants. Each folds whole blocks into its
 * running state, mixes in the leftover bytes, xors the length and ends with a final scramble. The
 * two view overloads turn a text into a pointer and a byte count and call the 32-bit variant.
 * Constants, rotation counts and the order of steps all shape the result and must not change.
 */
#include "core/MurmurHash3.h"

#include <bit>
#include <climits>
#include <cstring>

#include "core/Log.h"

namespace tesk {

namespace {

static_assert(std::endian::native == std::endian::little, "keys and UTF-16 text are read as little-endian");

std::uint32_t readBlock32(const std::uint8_t* p) {
    std::uint32_t value;
    // A key may start at any address, so the bytes are copied; reading through a cast pointer
    // could be misaligned.
    std::memcpy(&value, p, sizeof(value));
    return value;
}

std::uint64_t readBlock64(const std::uint8_t* p) {
    std::uint64_t value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

// The xor-shifts carry high bits down and the multiplications carry low bits up, so one changed
// input bit can reach the whole word. Each step can be undone, so two different inputs never give
// the same output.
std::uint32_t fmix32(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

std::uint64_t fmix64(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ull;
    k ^= k >> 33;
    return k;
}

// The key's bytes, or none (logged) when the caller passed an impossible key.
int checkedLength(const char* function, const void* key, int length) {
    // A null key with length 0 passes without a log. Returning 0 makes the callers skip blocks and
    // tail and mix in length 0, so a bad key hashes like an empty one with the same seed.
    if (length < 0 || (key == nullptr && length > 0)) {
        Log::error("%s() Invalid key of %d bytes at %p\n", function, length, key);
        return 0;
    }
    return length;
}

constexpr std::uint32_t kX86C1 = 0xcc9e2d51u;
constexpr std::uint32_t kX86C2 = 0x1b873593u;

std::uint32_t mixK1(std::uint32_t k) {
    k *= kX86C1;
    k = std::rotl(k, 15);
    return k * kX86C2;
}

}  // namespace

void MurmurHash3_x86_32(const void* key, int length, std::uint32_t seed, std::uint32_t* out) {
    length = checkedLength("MurmurHash3_x86_32", key, length);
    const auto* data = static_cast<const std::uint8_t*>(key);
    const int blocks = length / 4;
    std::uint32_t h = seed;
    for (int i = 0; i < blocks; ++i) {
        h ^= mixK1(readBlock32(data + i * 4));
        h = std::rotl(h, 13);
        h = h * 5 + 0xe6546b64u;
    }
    // With 7 bytes, blocks is 1, the tail starts at byte 4 and 7 & 3 = 3 enters at case 3. Falling
    // through gathers bytes 6, 5 and 4 into one word, mixed once at case 1.
    const std::uint8_t* tail = data + blocks * 4;
    std::uint32_t k = 0;
    switch (length & 3) {
        case 3:
            k ^= std::uint32_t(tail[2]) << 16;
            [[fallthrough]];
        case 2:
            k ^= std::uint32_t(tail[1]) << 8;
            [[fallthrough]];
        case 1:
            k ^= tail[0];
            h ^= mixK1(k);
    }
    // The length separates keys that differ only in trailing zeros, such as the byte 01 and the
    // bytes 01 00, which give the same k.
    h ^= static_cast<std::uint32_t>(length);
    *out = fmix32(h);
}

void MurmurHash3_x86_128(const void* key, int length, std::uint32_t seed, std::uint32_t out[4]) {
    constexpr std::uint32_t c1 = 0x239b961bu, c2 = 0xab0e9789u, c3 = 0x38b34ae5u, c4 = 0xa1e38b93u;
    length = checkedLength("MurmurHash3_x86_128", key, length);
    const auto* data = static_cast<const std::uint8_t*>(key);
    const int blocks = length / 16;
    std::uint32_t h1 = seed, h2 = seed, h3 = seed, h4 = seed;
    for (int i = 0; i < blocks; ++i) {
        const std::uint8_t* block = data + i * 16;
        std::uint32_t k1 = readBlock32(block), k2 = readBlock32(block + 4);
        std::uint32_t k3 = readBlock32(block + 8), k4 = readBlock32(block + 12);

        k1 *= c1, k1 = std::rotl(k1, 15), k1 *= c2, h1 ^= k1;
        // Each lane adds its neighbour as it stands at this moment: h1 takes h2 from before this
        // block's update, while h4 takes the h1 already updated. Reordering the lanes changes the
        // hash.
        h1 = std::rotl(h1, 19), h1 += h2, h1 = h1 * 5 + 0x561ccd1bu;
        k2 *= c2, k2 = std::rotl(k2, 16), k2 *= c3, h2 ^= k2;
        h2 = std::rotl(h2, 17), h2 += h3, h2 = h2 * 5 + 0x0bcaa747u;
        k3 *= c3, k3 = std::rotl(k3, 17), k3 *= c4, h3 ^= k3;
        h3 = std::rotl(h3, 15), h3 += h4, h3 = h3 * 5 + 0x96cd1c35u;
        k4 *= c4, k4 = std::rotl(k4, 18), k4 *= c1, h4 ^= k4;
        h4 = std::rotl(h4, 13), h4 += h1, h4 = h4 * 5 + 0x32ac3b17u;
    }
    const std::uint8_t* tail = data + blocks * 16;
    std::uint32_t k1 = 0, k2 = 0, k3 = 0, k4 = 0;
    const int rest = length & 15;
    // Each tail lane gathers its bytes, then mixes once if it got any.
    for (int i = rest - 1; i >= 0; --i) {
        // With 13 leftover bytes, byte 12 lands in the low byte of k4, bytes 8 to 11 fill k3, 4 to
        // 7 fill k2 and 0 to 3 fill k1.
        std::uint32_t& lane = (i < 4) ? k1 : (i < 8) ? k2 : (i < 12) ? k3 : k4;
        lane ^= std::uint32_t(tail[i]) << ((i % 4) * 8);
    }
    if (rest > 12) {
        k4 *= c4, k4 = std::rotl(k4, 18), k4 *= c1, h4 ^= k4;
    }
    if (rest > 8) {
        k3 *= c3, k3 = std::rotl(k3, 17), k3 *= c4, h3 ^= k3;
    }
    if (rest > 4) {
        k2 *= c2, k2 = std::rotl(k2, 16), k2 *= c3, h2 ^= k2;
    }
    if (rest > 0) {
        k1 *= c1, k1 = std::rotl(k1, 15), k1 *= c2, h1 ^= k1;
    }

    const auto len = static_cast<std::uint32_t>(length);
    h1 ^= len, h2 ^= len, h3 ^= len, h4 ^= len;
    // h1 first collects the other lanes and is then added back to each, so every output word
    // depends on all four.
    h1 += h2, h1 += h3, h1 += h4;
    h2 += h1, h3 += h1, h4 += h1;
    h1 = fmix32(h1), h2 = fmix32(h2), h3 = fmix32(h3), h4 = fmix32(h4);
    h1 += h2, h1 += h3, h1 += h4;
    h2 += h1, h3 += h1, h4 += h1;
    out[0] = h1, out[1] = h2, out[2] = h3, out[3] = h4;
}

void MurmurHash3_x64_128(const void* key, int length, std::uint32_t seed, std::uint64_t out[2]) {
    constexpr std::uint64_t c1 = 0x87c37b91114253d5ull, c2 = 0x4cf5ad432745937full;
    length = checkedLength("MurmurHash3_x64_128", key, length);
    const auto* data = static_cast<const std::uint8_t*>(key);
    const int blocks = length / 16;
    std::uint64_t h1 = seed, h2 = seed;
    for (int i = 0; i < blocks; ++i) {
        std::uint64_t k1 = readBlock64(data + i * 16), k2 = readBlock64(data + i * 16 + 8);
        k1 *= c1, k1 = std::rotl(k1, 31), k1 *= c2, h1 ^= k1;
        h1 = std::rotl(h1, 27), h1 += h2, h1 = h1 * 5 + 0x52dce729u;
        k2 *= c2, k2 = std::rotl(k2, 33), k2 *= c1, h2 ^= k2;
        h2 = std::rotl(h2, 31), h2 += h1, h2 = h2 * 5 + 0x38495ab5u;
    }
    const std::uint8_t* tail = data + blocks * 16;
    std::uint64_t k1 = 0, k2 = 0;
    const int rest = length & 15;
    for (int i = rest - 1; i >= 0; --i) {
        // With 10 leftover bytes, bytes 8 and 9 go to k2 and the first eight to k1.
        std::uint64_t& lane = (i < 8) ? k1 : k2;
        lane ^= std::uint64_t(tail[i]) << ((i % 8) * 8);
    }
    if (rest > 8) {
        k2 *= c2, k2 = std::rotl(k2, 33), k2 *= c1, h2 ^= k2;
    }
    if (rest > 0) {
        k1 *= c1, k1 = std::rotl(k1, 31), k1 *= c2, h1 ^= k1;
    }

    const auto len = static_cast<std::uint64_t>(length);
    h1 ^= len, h2 ^= len;
    h1 += h2, h2 += h1;
    h1 = fmix64(h1), h2 = fmix64(h2);
    h1 += h2, h2 += h1;
    out[0] = h1, out[1] = h2;
}

std::uint32_t MurmurHash3_x86_32(std::string_view bytes, std::uint32_t seed) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        Log::error("MurmurHash3_x86_32() Key of %u bytes is too long\n", bytes.size());
        // An empty view has length 0, so the call below hashes it without a second log.
        bytes = {};
    }
    std::uint32_t hash;
    MurmurHash3_x86_32(bytes.data(), static_cast<int>(bytes.size()), seed, &hash);
    return hash;
}

std::uint32_t MurmurHash3_x86_32(WStringView text, std::uint32_t seed) {
    // Half of INT_MAX, since the length doubles to bytes: 1073741823 units give 2147483646, which
    // still fits an int.
    if (text.size() > static_cast<std::size_t>(INT_MAX) / 2) {
        Log::error("MurmurHash3_x86_32() Key of %u characters is too long\n", text.size());
        text = {};
    }
    std::uint32_t hash;
    MurmurHash3_x86_32(text.data(), static_cast<int>(text.size() * 2), seed, &hash);
    return hash;
}

}  // namespace tesk
