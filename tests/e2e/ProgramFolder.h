#pragma once
// A copy of the program in a folder of its own that reaches the build's content through links,
// so that one test can put a file beside this copy (the developer marker) or replace one
// content file without touching the build's content or the other tests' copies.
#include <string>

#include "support/TempDir.h"

namespace quorlund::test {

class ProgramFolder {
public:
    // Run from the build folder: links its "store" and its program.
    ProgramFolder();
    std::string program() const;
    // From now on F1 opens the developer panel in a level.
    void allowDeveloperPanel() const;
    // This copy reads text in place of the build's file at path (below "store/"); the build's
    // file stays as it is.
    void replaceContent(const std::string& path, const std::string& text) const;

private:
    tesk::test::TempDir folder_{"program"};
};

}  // namespace quorlund::test
