// Feeds arbitrary bytes to the text-to-value converters and the UTF-8/UTF-16 conversions, and
// checks that measuring, converting and converting back agree.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Strings.h"
#include "support/QuietProcess.h"

using namespace tesk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Runs once before the first input, so the log and the profile folder are already redirected
    // when the converters are called.
    quietProcess("fuzz_string_convert");
    return 0;
}

namespace {

void checkUtf8(const std::string& bytes) {
    const std::ptrdiff_t length = utf8ToUtf16Length(bytes.data(), bytes.size());
    if (length < 0) {
        // A refusal must carry the one code kUtf8Invalid, and the string version must answer the
        // same bytes with an empty string.
        if (length != kUtf8Invalid || !utf8ToWideString(bytes).empty()) {
            std::abort();
        }
        return;
    }
    // One unit more than measured, so that the buffer holds an element even for length 0.
    std::vector<WChar> out(static_cast<size_t>(length) + 1);
    if (utf8ToUtf16(bytes.data(), bytes.size(), out.data(), out.size()) != length) {
        std::abort();
    }
    // A buffer one unit short must be refused, not filled with a cut text: a length of 5 is tried
    // with 4. Length 1 is left out, as it would leave a capacity of 0.
    if (length > 1 && utf8ToUtf16(bytes.data(), bytes.size(), out.data(), static_cast<size_t>(length) - 1) !=
                          kUtf16BufferFull) {
        std::abort();
    }
    if (utf8ToWideString(bytes) != WString(out.data(), static_cast<size_t>(length))) {
        std::abort();
    }
    const WString wide = toWideString(bytes);
    if (!wide.empty() && toNarrowString(wide) != bytes) {
        std::abort();
    }
}

void checkUtf16(const std::string& bytes) {
    // The division drops an odd last byte: 5 bytes make 2 units, and the highest index read is 3.
    WString wide(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < wide.size(); ++i) {
        // Low byte first: 0x41 then 0x04 gives 0x0441. The casts to unsigned char keep bytes from
        // 0x80 up from being sign-extended over the other half.
        wide[i] = static_cast<WChar>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    }
    const std::string narrow = toNarrowString(wide);
    // An empty result passes as a refusal. Any other must return the same units, so a lone
    // surrogate swapped for a replacement character would abort here.
    if (!narrow.empty() && toWideString(narrow) != wide) {
        std::abort();
    }
}

void convertText(const char* text) {
    float f;
    int i;
    unsigned u;
    short s;
    unsigned short us;
    char c;
    unsigned char uc;
    bool b;
    StringToFloat(text, f);
    StringToInt(text, i);
    StringToUInt(text, u);
    StringToShort(text, s);
    StringToUShort(text, us);
    StringToChar(text, c);
    StringToUChar(text, uc);
    StringToBool(text, b);
    HexStringToInt(text, i);
    Vector2f v2f;
    Vector2i v2i;
    Vector3i v3i;
    Vector3f v3f;
    Quaternionf q;
    StringToVector2f(text, v2f);
    StringToVector2i(text, v2i);
    StringToVector3i(text, v3i);
    StringToVector3f(text, v3f);
    StringToQuaternionf(text, q);
    StringToFloatList(text);
    tokenize(text, "(;) ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    checkUtf8(bytes);
    checkUtf16(bytes);
    // Through c_str() the text ends at the first zero byte, while the two checks above see all the
    // bytes.
    convertText(bytes.c_str());
    return 0;
}
