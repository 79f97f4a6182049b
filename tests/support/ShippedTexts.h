#pragma once
// The shipped English texts by key, as the string table's source in the content tree below the
// test's folder holds them ("store/strings/English.txt"); empty when the file is not there.
#include <fstream>
#include <map>
#include <string>

namespace vek::test {

inline std::map<std::string, std::string> shippedEnglishTexts() {
    std::map<std::string, std::string> texts;
    std::ifstream in("store/strings/English.txt");
    std::string line;
    while (std::getline(in, line)) {
        const size_t equals = line.find('=');
        if (!line.empty() && line[0] != '#' && equals != std::string::npos) {
            texts[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return texts;
}

}  // namespace vek::test
