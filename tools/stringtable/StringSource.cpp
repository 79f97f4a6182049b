/*
 * Parses one language file into key and text pairs, kept in file order. Each line is stripped of
 * its ending, split, checked and only then stored, and the first fault stops the read. After a
 * fault in a line, the entries before it remain, so callers must go by the return value.
 */
#include "StringSource.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace quorlund::tools {

namespace {

// The table stores lengths in 16 bits and the game reads at most this many bytes.
constexpr size_t kMaxTextBytes = 32767;

// Decodes each character from its lead byte, which tells how many continuation bytes follow, and
// then checks the resulting code point.
bool validUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the character's last byte, so a two-byte lead at index 4 of a
        // 5-byte text is cut short.
        if (i + extra >= text.size()) {
            return false;
        }
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // The smallest code point allowed for each count of extra bytes. C0 80 decodes to 0, below
        // 0x80, and is refused as overlong; surrogates and codes above 0x10FFFF are refused too.
        const uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

}  // namespace

bool StringSource::read(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": can't open";
        return false;
    }
    language_ = std::filesystem::path(path).stem().string();
    entries_.clear();
    std::set<std::string> seen;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        // A byte order mark would otherwise become part of the first key or hide a leading "#".
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) {
            line.erase(0, 3);
        }
        // The stream is binary, so CRLF files keep their '\r' after getline.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // Only the first "=" splits: "a=b=c" gives key "a" and text "b=c". The text may be empty,
        // the key may not.
        const size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0) {
            error = where + "expected key=text";
            return false;
        }
        std::string key = line.substr(0, equals);
        std::string text = line.substr(equals + 1);
        if (key.find_first_of(" \t") != std::string::npos) {
            error = where + "a key has no spaces";
            return false;
        }
        if (!validUtf8(key) || !validUtf8(text)) {
            error = where + "not UTF-8";
            return false;
        }
        if (key.size() > kMaxTextBytes || text.size() > kMaxTextBytes) {
            error = where + "longer than 32767 bytes";
            return false;
        }
        if (!seen.insert(key).second) {
            error = where + "key '" + key + "' given twice";
            return false;
        }
        entries_.emplace_back(std::move(key), std::move(text));
    }
    return true;
}

}  // namespace quorlund::tools
