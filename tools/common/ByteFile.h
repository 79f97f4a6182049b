#pragma once
// Writes a byte string to a file in one go. Stateless.
#include <string>

namespace quorlund::writers {

class ByteFile {
public:
    // False when the file cannot be created or written whole.
    static bool write(const std::string& path, const std::string& bytes);
};

}  // namespace quorlund::writers
