#include "screens/LogoFile.h"

#include <cstdlib>
#include <string>

namespace vek {

namespace {

// Text up to the first stop character (or the end); the rest after it.
std::string_view cut(std::string_view& rest, char stop) {
    const size_t at = rest.find(stop);
    const std::string_view piece = rest.substr(0, at);
    rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
    return piece;
}

// A decimal number as atof reads it; text that is no number is 0.
float number(std::string_view text) { return static_cast<float>(std::atof(std::string(text).c_str())); }

}  // namespace

std::vector<LogoEntry> LogoFile::builtInOnly() { return {LogoEntry{kBuiltInTexture, kBuiltInHold, kBuiltInFade, 0.0f}}; }

std::vector<LogoEntry> LogoFile::parse(std::string_view text) {
    std::vector<LogoEntry> logos;
    while (!text.empty()) {
        std::string_view line = cut(text, '\n');
        const std::string_view key = cut(line, '=');
        const std::string_view hold = cut(line, ';');
        const std::string_view fade = cut(line, ';');
        const std::string_view texture = line.substr(0, line.find('\r'));
        if ((!key.empty() && key.front() == '#') || texture.empty()) {
            continue;
        }
        logos.push_back(LogoEntry{std::string(texture), number(hold), number(fade), 0.0f});
    }
    std::vector<LogoEntry> builtIn = builtInOnly();
    logos.push_back(builtIn.front());
    return logos;
}

}  // namespace vek
