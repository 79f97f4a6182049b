#pragma once
// One language's texts as written by hand: a UTF-8 text file named after the language, one
// "key=text" per line; blank lines and lines starting with "#" are skipped. A "|" in a text is
// the line break the game shows.
#include <string>
#include <utility>
#include <vector>

namespace quorlund::tools {

class StringSource {
public:
    // Reads the file; false with a message naming the file and line on the first fault.
    bool read(const std::string& path, std::string& error);

    const std::string& language() const { return language_; }
    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

private:
    std::string language_;
    std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace quorlund::tools
