// Compiles a shader program for the engine: the GLSL text of one stage and its list of
// constants become a ".vsb" (vertex) or ".psb" (pixel) file, as the engine's program cache
// reads them. Usage: quorlund_shader <output.vsb|output.psb> <source.glsl> <constants>
// The constants file holds one constant a line: name, start register, register count and an
// optional kept value; "#" starts a comment.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "graphics/win32/directx9/ShaderProgramFile.h"

namespace {

// Compares only the tail. The size test comes first because the subtraction below is unsigned and
// would wrap for a text shorter than the ending.
bool endsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// Reads the file in binary mode, so line endings arrive unchanged. False means it could not be
// opened; an empty file counts as read and gives an empty text.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: quorlund_shader <output.vsb|output.psb> <source.glsl> <constants>\n");
        return 2;
    }
    const std::string output = argv[1];
    // The output's extension alone chooses the stage, and with it the register limit and the
    // program type of each constant.
    const bool vertex = endsWith(output, ".vsb");
    if (!vertex && !endsWith(output, ".psb")) {
        std::fprintf(stderr, "%s: the output must end in .vsb or .psb\n", argv[1]);
        return 1;
    }
    // The device layer's register files.
    const unsigned registers = vertex ? 256 : 32;

    tesk::ShaderProgramFile file;
    if (!readFile(argv[2], file.program)) {
        std::fprintf(stderr, "%s: cannot read\n", argv[2]);
        return 1;
    }
    // A plain search through the whole text: "#version" is refused even inside a GLSL comment, and
    // an empty source fails here for want of "main".
    if (file.program.find("#version") != std::string::npos ||
        file.program.find("main") == std::string::npos) {
        std::fprintf(stderr, "%s: needs a main and no #version line (the device adds it)\n", argv[2]);
        return 1;
    }
    std::string constants;
    if (!readFile(argv[3], constants)) {
        std::fprintf(stderr, "%s: cannot read\n", argv[3]);
        return 1;
    }
    std::istringstream lines(constants);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        tesk::ShaderConstantRecord record;
        record.programType =
            vertex ? tesk::ShaderConstantRecord::kVertex : tesk::ShaderConstantRecord::kPixel;
        // Blank and comment-only lines hold no name and are passed over, but they have been
        // counted, so messages still show the line number an editor shows.
        if (!(fields >> record.name)) {
            continue;
        }
        long start = -1;
        long count = -1;
        // Start and count are read as signed numbers so that a minus sign is caught. With 32
        // registers, start 30 and count 2 end exactly at the limit and pass; start 31 and count 2
        // reach 33 and are refused.
        if (!(fields >> start >> count) || start < 0 || count <= 0 || start + count > long(registers)) {
            std::fprintf(stderr, "%s:%d: '%s' needs a start register and a count within %u registers\n",
                         argv[3], number, record.name.c_str(), registers);
            return 1;
        }
        long value = 0;
        // The value is optional: when the line ends after the count, it stays 0.
        fields >> value;
        // A name may appear once per file; the first repeat ends the run before any output is
        // opened.
        for (const tesk::ShaderConstantRecord& other : file.constants) {
            if (other.name == record.name) {
                std::fprintf(stderr, "%s:%d: '%s' is listed twice\n", argv[3], number, record.name.c_str());
                return 1;
            }
        }
        record.startRegister = unsigned(start);
        record.registerCount = unsigned(count);
        record.value = unsigned(value);
        file.constants.push_back(record);
    }
    std::ofstream out(output, std::ios::binary);
    const std::string bytes = file.serialize();
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // One test covers opening and writing, since a stream that failed to open stays failed and
    // ignores the write.
    if (!out) {
        std::fprintf(stderr, "%s: cannot write\n", argv[1]);
        return 1;
    }
    return 0;
}
