/*
 * Turns a profile archive into the bytes of its file and back. Saving enciphers a copy of the
 * payload, puts the plain header in front and appends a checksum, then hands the bytes to the safe
 * writer. Loading goes the other way and tests the checksum first, then the lengths, then the
 * magic, emptying the payload buffer when one of the later two tests fails. Both directions share
 * one key, derived on first use.
 */
#include "model/ProfileContainer.h"

#include <mbedtls/aes.h>
#include <mbedtls/sha256.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/BuildNumber.h"
#include "core/LittleEndian.h"
#include "core/Log.h"
#include "core/MurmurHash3.h"
#include "model/SafeFileWriter.h"

#ifndef QUORLUND_PROFILE_PASSPHRASE
#error "QUORLUND_PROFILE_PASSPHRASE is a build setting (see CMakeLists.txt)"
#endif

namespace vek {
namespace {

using tesk::Log;

constexpr size_t kBlock = 16;
constexpr size_t kKeyRounds = 12;

// Being constexpr lets the static_assert below run it, so a wrong build setting stops the build.
// ProfileKey relies on the length, as it copies exactly 32 characters.
constexpr bool isPassPhrase(std::string_view text) {
    if (text.size() != 32) {
        return false;
    }
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}
static_assert(isPassPhrase(QUORLUND_PROFILE_PASSPHRASE),
              "QUORLUND_PROFILE_PASSPHRASE must be 32 upper-case hexadecimal digits");

struct ProfileKey {
    uint8_t bytes[32] = {};
    ProfileKey() {
        const std::string_view phrase = QUORLUND_PROFILE_PASSPHRASE;
        uint8_t input[32 + 32];
        // Each round hashes the previous digest followed by the phrase, and the result replaces
        // the digest. The phrase goes in as its 32 characters, not as the 16 bytes they spell.
        // Changing the round count or this order gives another key, and existing profiles would no
        // longer decipher.
        for (size_t round = 0; round < kKeyRounds; ++round) {
            std::memcpy(input, bytes, 32);
            std::memcpy(input + 32, phrase.data(), 32);
            // The last argument 0 selects SHA-256 rather than SHA-224, so all 32 bytes of the key
            // are filled.
            mbedtls_sha256_ret(input, sizeof input, bytes, 0);
        }
    }
};

const ProfileKey& profileKey() {
    // A function-local static is built once, at the first call, so the hash rounds aren't repeated
    // for each file.
    static const ProfileKey key;
    return key;
}

using tesk::le::appendU32;
using tesk::le::loadU32;

uint32_t checksum(const uint8_t* bytes, size_t size) {
    uint32_t hash = 0;
    // The seed 0 is part of the file format: another seed would make every existing file fail its
    // check.
    tesk::MurmurHash3_x86_32(bytes, static_cast<int>(size), 0, &hash);
    return hash;
}

void headerToBytes(const ProfileHeader& header, std::vector<uint8_t>& out) {
    // Fields are written one by one in little-endian order, so the file doesn't depend on the
    // struct's layout or the machine. headerFromBytes() reads the same offsets, 0, 4, 8, 12, 16
    // and 20; change both together.
    out.insert(out.end(), header.magic, header.magic + 4);
    appendU32(out, header.version);
    appendU32(out, header.reserved1);
    appendU32(out, header.reserved2);
    appendU32(out, header.build);
    appendU32(out, header.format);
}

ProfileHeader headerFromBytes(const uint8_t* at) {
    ProfileHeader header;
    std::memcpy(header.magic, at, 4);
    header.version = loadU32(at + 4);
    header.reserved1 = loadU32(at + 8);
    header.reserved2 = loadU32(at + 12);
    header.build = loadU32(at + 16);
    header.format = loadU32(at + 20);
    return header;
}

}  // namespace

uint32_t profileBuildNumber(const char* buildDate) { return tesk::buildNumberFromDate(buildDate); }

bool checkProfileHeader(const ProfileHeader& header) {
    return header.magic[0] == 'v' && header.magic[1] == 'e' && header.magic[2] == 'k' &&
           header.magic[3] == '\0';
}

void encryptProfileData(ProfileArchive& archive) {
    const ProfileBuffer& plain = archive.buffer;
    const size_t length = plain.size();
    // Rounds up to whole blocks: 20 bytes give (20 + 15) / 16 = 2 blocks, so the result takes 8 +
    // 32 = 40 bytes. An empty payload gives no blocks and just the two counts.
    const size_t blocks = (length + kBlock - 1) / kBlock;
    std::vector<uint8_t> out;
    out.reserve(8 + blocks * kBlock);
    // The true length is stored because the zero filling of the last block can't be told from
    // payload bytes after deciphering.
    appendU32(out, static_cast<uint32_t>(length));
    appendU32(out, static_cast<uint32_t>(blocks));

    mbedtls_aes_context aes;
    mbedtls_aes_init(&aes);
    mbedtls_aes_setkey_enc(&aes, profileKey().bytes, 256);
    for (size_t block = 0; block < blocks; ++block) {
        uint8_t in[kBlock] = {};  // the tail of the last block is zero
        const size_t offset = block * kBlock;
        std::memcpy(in, plain.data() + offset, std::min(kBlock, length - offset));
        uint8_t cipher[kBlock];
        mbedtls_aes_crypt_ecb(&aes, MBEDTLS_AES_ENCRYPT, in, cipher);
        out.insert(out.end(), cipher, cipher + kBlock);
    }
    mbedtls_aes_free(&aes);
    // `plain` refers to this same buffer, so it may be replaced only now, when every block has
    // been read.
    archive.buffer.assign(out.data(), out.size());
}

bool decryptProfileData(ProfileArchive& archive) {
    const ProfileBuffer& cipher = archive.buffer;
    if (cipher.size() < 8) {
        return false;
    }
    const uint32_t length = loadU32(cipher.data());
    const uint32_t blocks = loadU32(cipher.data() + 4);
    // The block count must match the bytes present exactly, and the length must end inside the
    // last block. With 2 blocks, lengths 17 to 32 pass, while 16 is refused because it would need
    // only one block. The products are computed as size_t to avoid 32-bit overflow on 64-bit
    // builds.
    if (size_t(blocks) * kBlock != cipher.size() - 8 || length > size_t(blocks) * kBlock ||
        (blocks > 0 && length <= (size_t(blocks) - 1) * kBlock)) {
        return false;
    }
    std::vector<uint8_t> plain(size_t(blocks) * kBlock);
    mbedtls_aes_context aes;
    mbedtls_aes_init(&aes);
    mbedtls_aes_setkey_dec(&aes, profileKey().bytes, 256);
    for (size_t block = 0; block < blocks; ++block) {
        mbedtls_aes_crypt_ecb(&aes, MBEDTLS_AES_DECRYPT, cipher.data() + 8 + block * kBlock,
                              plain.data() + block * kBlock);
    }
    mbedtls_aes_free(&aes);
    // Only `length` bytes are kept, which drops the zero filling of the last block.
    archive.buffer.assign(plain.data(), length);
    return true;
}

std::vector<uint8_t> buildProfileBytes(const ProfileArchive& archive) {
    // encryptProfileData() works in place, so it gets a copy and the caller's payload stays
    // readable.
    ProfileArchive enciphered;
    enciphered.buffer.assign(archive.buffer.data(), archive.buffer.size());
    encryptProfileData(enciphered);
    std::vector<uint8_t> bytes;
    bytes.reserve(ProfileHeader::kSize + enciphered.buffer.size() + 4);
    headerToBytes(archive.header, bytes);
    bytes.insert(bytes.end(), enciphered.buffer.data(), enciphered.buffer.data() + enciphered.buffer.size());
    // The sum is computed before its own four bytes are appended, so it covers the header, the two
    // counts and the blocks.
    appendU32(bytes, checksum(bytes.data(), bytes.size()));
    return bytes;
}

bool saveProfileFile(ProfileArchive& archive, const std::string& path) {
    const std::vector<uint8_t> bytes = buildProfileBytes(archive);
    // The finished file bytes are a separate copy, so the payload can be dropped before the write,
    // whatever its outcome. The header is left as it is.
    archive.buffer.reset();
    return SafeFileWriter::write(path, bytes.data(), bytes.size(), true);
}

bool readProfileBytes(ProfileArchive& archive, const uint8_t* bytes, size_t size, const std::string& path) {
    // The size test must come first: for fewer than 4 bytes `size - 4` would wrap around and the
    // checksum would read far outside the data.
    if (size < kProfileContainerOverhead || checksum(bytes, size - 4) != loadU32(bytes + size - 4)) {
        Log::error("Profile '%s' is corrupted\n", path);
        return false;
    }
    // The header is replaced before the remaining checks, so after a later failure the archive
    // holds the file's header with an empty buffer.
    archive.header = headerFromBytes(bytes);
    archive.buffer.assign(bytes + ProfileHeader::kSize, size - 4 - ProfileHeader::kSize);
    if (!decryptProfileData(archive)) {
        archive.buffer.reset();
        Log::error("Profile '%s' is corrupted\n", path);
        return false;
    }
    if (!checkProfileHeader(archive.header)) {
        archive.buffer.reset();
        Log::error("Profile version '%s' is incorrect\n", path);
        return false;
    }
    return true;
}

bool loadProfileFile(ProfileArchive& archive, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // The error flag has to be read before fclose(), as fread() returning 0 means either the end
    // of the file or a failure.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        Log::error("Profile '%s' is corrupted\n", path);
        return false;
    }
    // An empty file returns false without a log line, just like a file that can't be opened.
    if (bytes.empty()) {
        return false;
    }
    return readProfileBytes(archive, bytes.data(), bytes.size(), path);
}

}  // namespace vek
