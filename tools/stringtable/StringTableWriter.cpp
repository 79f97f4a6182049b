/*
 * Serialises the added languages into one byte string. Keys are first numbered across all
 * languages, since the key list precedes the blocks that refer to it by index. Languages keep the
 * order in which they were added.
 */
#include "StringTableWriter.h"

#include <cstdint>
#include <map>

namespace quorlund::tools {

namespace {

void putU32(std::string& out, uint32_t value) {
    out += static_cast<char>(value >> 24);
    out += static_cast<char>(value >> 16);
    out += static_cast<char>(value >> 8);
    out += static_cast<char>(value);
}

// The length prefix holds only the low 16 bits of the size, so longer strings must be refused
// beforehand, as StringSource does for keys and texts.
void putString(std::string& out, const std::string& text) {
    out += static_cast<char>(text.size() >> 8);
    out += static_cast<char>(text.size());
    out += text;
}

}  // namespace

void StringTableWriter::addLanguage(const StringSource& source) {
    // Only the address is kept: the source must outlive the writer and stay in place until write()
    // is done.
    languages_.push_back(&source);
}

std::string StringTableWriter::write() const {
    std::vector<std::string> keys;
    std::map<std::string, uint32_t> index;
    for (const StringSource* language : languages_) {
        for (const auto& [key, text] : language->entries()) {
            // emplace leaves a known key alone, so its first index stays. With "a", "b" then "b",
            // "c", the indices are a 0, b 1, c 2.
            if (index.emplace(key, static_cast<uint32_t>(keys.size())).second) {
                keys.push_back(key);
            }
        }
    }
    std::string out;
    putU32(out, static_cast<uint32_t>(languages_.size()));
    for (const StringSource* language : languages_) {
        putString(out, language->language());
    }
    putU32(out, static_cast<uint32_t>(keys.size()));
    for (const std::string& key : keys) {
        putString(out, key);
    }
    for (const StringSource* language : languages_) {
        putString(out, language->language());
        putU32(out, static_cast<uint32_t>(language->entries().size()));
        for (const auto& [key, text] : language->entries()) {
            putU32(out, index.at(key));
            putString(out, text);
        }
        putString(out, std::string());
    }
    return out;
}

}  // namespace quorlund::tools
