#pragma once
// A profile file in memory: its header and the payload buffer, with the length-prefixed
// string forms of the payload (u16 length, no terminator; wide strings as UTF-16LE units).
#include <string>

#include "core/WString.h"
#include "model/ProfileBuffer.h"
#include "model/ProfileHeader.h"

namespace vek {

class ProfileArchive {
public:
    void writeString(const std::string& text);
    void writeWString(const tesk::WString& text);
    // False when the bytes run out; a length of 0 leaves the target unchanged.
    bool readString(std::string& text);
    bool readWString(tesk::WString& text);

    ProfileHeader header;
    ProfileBuffer buffer;
};

}  // namespace vek
