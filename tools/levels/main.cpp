// quorlund_levels <store/campaign.levels> <source store folder> <content store folder>
//     writes <content>/levels.xml and <content>/scripts/levels/<name>.lua of every level whose
//     script the table writes; a hand-written script must stand in <source>/scripts/levels.
// quorlund_levels --markdown <store/campaign.levels>
//     prints the table of docs/levels.md.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LevelChecks.h"
#include "LevelFileWriter.h"
#include "LevelMarkdown.h"
#include "LevelScriptWriter.h"
#include "LevelTable.h"

namespace fs = std::filesystem;
using namespace quorlund::levels;

namespace {

// Success depends on the file stream, not on the amount read, so an empty file counts as read and
// gives an empty text.
bool readFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    out = text.str();
    return static_cast<bool>(in);
}

// The stream is closed before it is tested, since a full disk may show up only when the buffered
// text is flushed.
bool writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "quorlund_levels: cannot write %s\n", path.c_str());
    }
    return static_cast<bool>(out);
}

// Scripts this tool wrote for levels the table no longer has.
void removeStaleScripts(const fs::path& folder, const std::set<std::string>& written) {
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) {
        std::string text;
        // A script goes when this run did not write it and it holds the marker. That also covers a
        // level switched to a hand-written script, whose generated file is left over, while
        // scripts without the marker stay.
        if (entry.path().extension() == ".lua" && !written.count(entry.path().stem().string()) &&
            readFile(entry.path(), text) && text.find(LevelScriptWriter::kMarker) != std::string::npos) {
            fs::remove(entry.path(), ignored);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Exit codes are 2 for wrong usage, 1 for a fault or a failed read or write, and 0 otherwise.
    const bool markdown = argc == 3 && std::string(argv[1]) == "--markdown";
    if (!markdown && argc != 4) {
        std::fprintf(stderr,
                     "usage: quorlund_levels <table> <source store> <content store>\n"
                     "       quorlund_levels --markdown <table>\n");
        return 2;
    }
    const fs::path tablePath = markdown ? argv[2] : argv[1];
    std::string text;
    if (!readFile(tablePath, text)) {
        std::fprintf(stderr, "quorlund_levels: cannot read %s\n", tablePath.c_str());
        return 1;
    }
    std::vector<LevelRow> rows;
    std::string error;
    if (!LevelTable::read(text, rows, error)) {
        std::fprintf(stderr, "%s: %s\n", tablePath.c_str(), error.c_str());
        return 1;
    }
    // Faults are gathered rather than ending the run at once, so that one run reports them
    // together with the missing scripts found below.
    std::vector<std::string> faults = LevelChecks::check(rows);
    if (markdown) {
        // The table is printed even when there are faults; they still go to stderr and make the
        // exit code 1.
        std::fputs(LevelMarkdown::write(rows).c_str(), stdout);
    } else {
        const fs::path source = fs::path(argv[2]) / "scripts" / "levels";
        for (const LevelRow& row : rows) {
            if (row.handScript && !fs::exists(source / (row.name + ".lua"))) {
                faults.push_back("line " + std::to_string(row.line) + ": level " + std::to_string(row.lid) +
                                 ": no hand-written script " + (source / (row.name + ".lua")).string());
            }
        }
    }
    for (const std::string& fault : faults) {
        std::fprintf(stderr, "%s:%s\n", tablePath.c_str(), fault.substr(5).c_str());
    }
    if (!faults.empty() || markdown) {
        return faults.empty() ? 0 : 1;
    }
    // Nothing has been written up to here, so a faulty table leaves the previous output untouched.
    const fs::path content = argv[3];
    const fs::path scripts = content / "scripts" / "levels";
    std::error_code made;
    fs::create_directories(scripts, made);
    std::set<std::string> written;
    for (const LevelRow& row : rows) {
        if (!row.handScript) {
            if (!writeFile(scripts / (row.name + ".lua"), LevelScriptWriter::write(row))) {
                return 1;
            }
            written.insert(row.name);
        }
    }
    // Runs after the last script is written, when the set of names is complete; an earlier call
    // would delete scripts still to be rewritten.
    removeStaleScripts(scripts, written);
    return writeFile(content / "levels.xml", LevelFileWriter::write(rows)) ? 0 : 1;
}
