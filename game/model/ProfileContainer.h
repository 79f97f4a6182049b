#pragma once
// The profile file around a payload: header, payload length and block count, the payload
// enciphered with AES-256 (ECB, key from the pass phrase through 12 rounds of SHA-256), and a
// MurmurHash3 checksum of everything before it. The checksum finds damage, not tampering.
// The pass phrase is the build setting QUORLUND_PROFILE_PASSPHRASE (32 upper-case hex digits).
#include <cstdint>
#include <string>
#include <vector>

#include "model/ProfileArchive.h"

namespace vek {

// Header + lengths + checksum: the smallest container file.
constexpr size_t kProfileContainerOverhead = ProfileHeader::kSize + 8 + 4;

// Writes the archive as a container file, replacing the old one only when every byte reached
// the disk (the old file is kept as the backup). The archive's buffer is reset either way.
bool saveProfileFile(ProfileArchive& archive, const std::string& path);
// Reads a container file into the archive; false with a log line when it is damaged or not a
// profile.
bool loadProfileFile(ProfileArchive& archive, const std::string& path);
// The same checks and decoding on bytes already in memory; `path` only names them in the log.
bool readProfileBytes(ProfileArchive& archive, const uint8_t* bytes, size_t size, const std::string& path);
// The whole file as bytes (header, enciphered payload, checksum).
std::vector<uint8_t> buildProfileBytes(const ProfileArchive& archive);

// The payload buffer becomes L, B and the B enciphered blocks.
void encryptProfileData(ProfileArchive& archive);
// The inverse; false when the lengths do not fit the bytes present.
bool decryptProfileData(ProfileArchive& archive);
bool checkProfileHeader(const ProfileHeader& header);

// Weeks since early 2011 from a build date such as "Jul 16 2013" (informational only).
uint32_t profileBuildNumber(const char* buildDate);

}  // namespace vek
