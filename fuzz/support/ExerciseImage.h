// What the picture fuzz programs do: decode the bytes as a picture file of this name (its
// extension picks the decoder). Every input must end in a picture or a logged failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "resource/ImageData.h"
#include "resource/ResourceData.h"

inline tesk::ResourceData fuzzRecord(const char* name, const uint8_t* data, size_t size) {
    return tesk::ResourceData(name, std::string(reinterpret_cast<const char*>(data), size));
}

inline void exerciseImage(const char* name, const uint8_t* data, size_t size) {
    tesk::ResourceData record = fuzzRecord(name, data, size);
    tesk::loadImage(record);
}
