/*
 * Gives a test a temporary folder laid out like the build folder, made of links that are opened up
 * only along the path of a replaced file.
 */
#include "ProgramFolder.h"

#include <filesystem>
#include <fstream>

namespace quorlund::test {

namespace fs = std::filesystem;

ProgramFolder::ProgramFolder() {
    const fs::path folder(folder_.path());
    // Absolute, because a relative link target would be resolved from the temporary folder.
    fs::create_directory_symlink(fs::current_path() / "store", folder / "store");
    std::error_code error;
    fs::create_hard_link("quorlund", folder / "quorlund", error);
    // Hard links cannot cross file systems, so a temporary folder on another one gets a copy.
    if (error) {
        fs::copy_file("quorlund", folder / "quorlund");
    }
}

std::string ProgramFolder::program() const {
    return (fs::path(folder_.path()) / "quorlund").string();
}

void ProgramFolder::allowDeveloperPanel() const {
    std::ofstream(fs::path(folder_.path()) / "plumtoffeeko.mads") << "road test\n";
}

void ProgramFolder::replaceContent(const std::string& path, const std::string& text) const {
    // Every linked folder on the way becomes a folder of links to what it held.
    fs::path at(folder_.path());
    for (const fs::path& part : fs::path(path).parent_path()) {
        at /= part;
        // For "store/a/b.txt", opening "store" makes "store/a" a link, opened next; a later call
        // skips both.
        if (fs::is_symlink(at)) {
            const fs::path target = fs::read_symlink(at);
            fs::remove(at);
            fs::create_directory(at);
            for (const fs::directory_entry& entry : fs::directory_iterator(target)) {
                fs::create_symlink(entry.path(), at / entry.path().filename());
            }
        }
    }
    const fs::path file = fs::path(folder_.path()) / path;
    // Writing through the remaining link would overwrite the build's own file.
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace quorlund::test
