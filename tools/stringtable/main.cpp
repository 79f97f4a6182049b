// Compiles the hand-written language files into the game's string table:
//   quorlund_stringtable <output> <language.txt>...   (the first language is the fallback)
#include <filesystem>
#include <fstream>
#include <iostream>
#include <list>

#include "StringSource.h"
#include "StringTableWriter.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: " << argv[0] << " <output> <language.txt>...\n";
        return 2;
    }
    // A list, because the writer holds pointers to its elements: emplace_back on a vector could
    // move them and leave those pointers dangling.
    std::list<quorlund::tools::StringSource> sources;
    quorlund::tools::StringTableWriter writer;
    for (int i = 2; i < argc; ++i) {
        std::string error;
        if (!sources.emplace_back().read(argv[i], error)) {
            std::cerr << error << "\n";
            // The output is opened only after every source has parsed, so a faulty language file
            // leaves an existing table untouched.
            return 1;
        }
        writer.addLanguage(sources.back());
    }
    const std::filesystem::path output = argv[1];
    // A bare file name has no parent folder to create.
    if (output.has_parent_path()) {
        std::filesystem::create_directories(output.parent_path());
    }
    const std::string bytes = writer.write();
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    // The flush brings out errors in buffered bytes while the exit code can still report them.
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
        std::cerr << output << ": can't write\n";
        return 1;
    }
    return 0;
}
