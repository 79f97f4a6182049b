#pragma once
// Reads "store/logo.ini": one logo a line, "key=hold;fade;texture" with hold and fade in
// seconds; a key that begins with '#' makes the line a comment. Our own mark is always added
// last. Lines without a texture give no logo.
#include <string_view>
#include <vector>

#include "screens/LogoEntry.h"

namespace vek {

class LogoFile {
public:
    static constexpr const char* kPath = "store/logo.ini";
    static constexpr const char* kBuiltInTexture = "store/textures/ui/uilogo/logo_kestrin.png";
    static constexpr float kBuiltInHold = 2.0f;
    static constexpr float kBuiltInFade = 1.5f;

    // The file's logos in file order, then the built-in one.
    static std::vector<LogoEntry> parse(std::string_view text);
    // Only the built-in logo (no file).
    static std::vector<LogoEntry> builtInOnly();
};

}  // namespace vek
