#pragma once
// Reads "store/logo.ini": one logo a line, "key=hold;fade;texture" with hold and fade in
// seconds; a key that begins with '#' makes the line a comment. Our own mark is always added
// last. Lines without a texture give no logo. Lines that are neither logos, comments nor blank
// (a file cut short or damaged) are skipped, and the file's reading names the first of them in
// one log line; so does a file that names no logo at all.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "screens/LogoEntry.h"

namespace tesk {
class ContentManager;
}

namespace vek {

class LogoFile {
public:
    static constexpr const char* kPath = "store/logo.ini";
    static constexpr const char* kBuiltInTexture = "store/textures/ui/uilogo/logo_kestrin.png";
    static constexpr float kBuiltInHold = 2.0f;
    static constexpr float kBuiltInFade = 1.5f;

    struct Reading {
        std::vector<LogoEntry> logos;  // the file's logos in file order, then the built-in one
        std::string fault;             // the first faulty line and how many there are; "" when none
    };

    // The file's logos in file order, then the built-in one.
    static std::vector<LogoEntry> parse(std::string_view text);
    // As parse, and a logo whose picture pictureExists denies is dropped as a fault of its line.
    static Reading read(std::string_view text, const std::function<bool(const std::string&)>& pictureExists);
    // The logos of the file in content, logos whose picture is missing left out; one log line
    // names the first faulty line, or says the file names no logo. Only the built-in logo when
    // there is no file.
    static std::vector<LogoEntry> load(tesk::ContentManager& content);
    // Only the built-in logo (no file).
    static std::vector<LogoEntry> builtInOnly();
};

}  // namespace vek
