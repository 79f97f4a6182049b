#pragma once
// Points the log at a fresh page for one test and reads it back.
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "support/TempDir.h"

namespace tesk::test {

class CapturedLog {
public:
    CapturedLog() : file_(dir_ / "game.html") { Log::getInstance()->reopen(file_); }
    ~CapturedLog() { Log::getInstance()->reopen(dir_ / "after.html"); }

    std::string text() const {
        std::ifstream in(file_);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }
    // The page without its head: the entries only.
    std::string entries() const {
        const std::string all = text();
        const std::string marker = "<ul>\n";
        const size_t at = all.find(marker);
        return at == std::string::npos ? all : all.substr(at + marker.size());
    }

    // How many times part occurs in the entries.
    size_t count(const std::string& part) const {
        const std::string all = entries();
        size_t found = 0;
        for (size_t at = all.find(part); at != std::string::npos; at = all.find(part, at + 1)) {
            ++found;
        }
        return found;
    }

    // The grand farm's loading steps, which the game logs as warnings by design.
    static std::vector<std::string> grandFarmSteps() {
        return {"SceneGameBrief::loadGrandFarm() 25 % loaded", "SceneGameBrief::loadGrandFarm() 40 % loaded",
                "SceneGameBrief::loadGrandFarm() 70 % loaded"};
    }

    // The entries without the warnings whose whole text is one of texts: notes the game logs as
    // warnings by design (the grand farm's loading steps).
    std::string entriesWithoutWarnings(const std::vector<std::string>& texts) const {
        std::string kept = entries();
        for (const std::string& text : texts) {
            const std::string entry = std::string("\t\t<li class=\"warning\">") + text + "\n</li>\n";
            for (size_t at = kept.find(entry); at != std::string::npos; at = kept.find(entry, at)) {
                kept.erase(at, entry.size());
            }
        }
        return kept;
    }

    // The entries without those that hold one of parts anywhere in their text: lines the game
    // logs by design around what a test looks at (an animal's start and end).
    std::string entriesWithoutLinesHolding(std::initializer_list<const char*> parts) const {
        const std::string all = entries();
        std::string kept;
        size_t from = 0;
        while (from < all.size()) {
            const size_t end = all.find("</li>", from);
            const size_t next = end == std::string::npos ? all.size() : end + 5;
            const std::string entry = all.substr(from, next - from);
            bool holds = false;
            for (const char* part : parts) {
                holds = holds || entry.find(part) != std::string::npos;
            }
            if (!holds) {
                kept += entry;
            }
            from = next;
        }
        return kept;
    }

private:
    TempDir dir_{"log"};
    std::string file_;
};

}  // namespace tesk::test
