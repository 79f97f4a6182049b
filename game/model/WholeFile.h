#pragma once
// Reads a file whole into memory: the profile list and the safe writer take a profile's bytes
// (to restore it, to copy it as its backup) through this one reader. Logs nothing: the caller
// knows what the bytes were wanted for and says so.
#include <cstdint>
#include <string>
#include <vector>

namespace vek {

class WholeFile {
public:
    // The file's bytes; false when it can't be opened or read, errno then saying why (ENOENT:
    // there is no such file) and `bytes` holding nothing of use.
    static bool read(const std::string& path, std::vector<uint8_t>& bytes);
};

}  // namespace vek
