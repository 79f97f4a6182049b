#pragma once
// Writes the game's string table "MTF_1.0": big-endian counts, strings as a 16-bit length and
// their bytes; the language names, the key list (every key of every language, in first-seen
// order), then one block per language of (key index, text) entries. The first language added is
// the one the game falls back to.
#include <string>
#include <vector>

#include "StringSource.h"

namespace quorlund::tools {

class StringTableWriter {
public:
    void addLanguage(const StringSource& source);
    // The whole table as bytes.
    std::string write() const;

private:
    std::vector<const StringSource*> languages_;
};

}  // namespace quorlund::tools
