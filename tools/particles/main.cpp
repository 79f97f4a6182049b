// quorlund_particles <source.particles> <out.ptc> <texture folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ParticleSource.h"
#include "ParticleTextures.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: quorlund_particles <source> <out.ptc> <texture folder>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "quorlund_particles: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    tesk::particles::ParticleLibrary library;
    std::string error;
    // The source is translated before the output is opened, since opening truncates it: a faulty
    // source leaves an existing library file as it was.
    if (!ParticleSource::read(text.str(), library, error)) {
        std::fprintf(stderr, "quorlund_particles: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << library.toXml();
    // Closing before the test flushes the buffer, so that a late write error is noticed too.
    out.close();
    if (!out) {
        std::fprintf(stderr, "quorlund_particles: cannot write %s\n", argv[2]);
        return 1;
    }
    // The ground textures go into the parent of the particle folder: "textures/particles" gives
    // "textures". With a slash at the end the result would be "textures/particles" itself.
    const std::string textures = std::filesystem::path(argv[3]).parent_path().string();
    return ParticleTextures::writeAll(argv[3]) && ParticleTextures::writeGroundTextures(textures) ? 0 : 1;
}
