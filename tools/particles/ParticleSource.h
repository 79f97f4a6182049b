#pragma once
// Reads the readable particle source: "folder NAME" ... "end" blocks and "emitter NAME" blocks
// whose "key value..." lines are the library's emitter fields. Builds the library from it.
#include <string>

#include "platform/particles/ParticleLibrary.h"

class ParticleSource {
public:
    // False with the faulty line in error; the library is checked by the library's own reader.
    static bool read(const std::string& text, tesk::particles::ParticleLibrary& out, std::string& error);
};
