#pragma once
// UTF-16 and UTF-8 at the boundary of the platform layer (window titles, message boxes, text
// input). Unpaired surrogates and invalid bytes become U+FFFD.
#include <string>
#include <string_view>

namespace platform {

class TextConversion {
public:
    static std::string toUtf8(std::u16string_view text);
    static std::u16string toUtf16(std::string_view text);
};

}  // namespace platform
