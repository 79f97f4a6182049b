#pragma once
// Wide text is UTF-16, as in every stored format and hash of the game (string table, profile
// names): wchar_t is 32-bit on Linux and is never used for game text.
#include <string>
#include <string_view>

namespace tesk {

using WChar = char16_t;
using WString = std::u16string;
using WStringView = std::u16string_view;

}  // namespace tesk
