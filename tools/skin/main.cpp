// The skin compiler: turns a readable skin source into a ".moss" skin file with painted
// atlases (skin_compiler <source> <output>), or lists a skin file as the engine reads it
// (skin_compiler --dump <file>).
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "SkinDump.h"
#include "SkinSource.h"
#include "SkinWriter.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--dump") {
        if (!skin::SkinDump::dump(argv[2], std::cout)) {
            std::cerr << "skin_compiler: '" << argv[2] << "' is not a readable skin\n";
            return 1;
        }
        return 0;
    }
    if (argc != 3) {
        std::cerr << "usage: skin_compiler <source> <output.moss> | skin_compiler --dump <file.moss>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "skin_compiler: cannot read '" << argv[1] << "'\n";
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    skin::SkinSource source;
    std::string error;
    std::string bytes;
    if (!source.parse(text, error) || !skin::SkinWriter::write(source, bytes, error)) {
        std::cerr << "skin_compiler: " << argv[1] << ": " << error << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << bytes;
    if (!out) {
        std::cerr << "skin_compiler: cannot write '" << argv[2] << "'\n";
        return 1;
    }
    return 0;
}
