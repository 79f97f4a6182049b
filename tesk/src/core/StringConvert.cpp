/*
 * Turns text into numbers, flags, vectors and quaternions. The decimal integer converters share
 * one reading and differ only in the final cast. Vector texts take one of two routes: a strict
 * scan that reports faults, used for the two-component and integer vectors and, with gaps allowed,
 * for float lists; and a lenient split into tokens for Vector3f and quaternions. Vector components
 * are written straight into the caller's object, so a text that ends early leaves the later ones
 * unchanged.
 */
#include "core/StringConvert.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string_view>

#include "core/Log.h"

namespace tesk {

namespace {

enum class ComponentFault { None, Empty, TooMany, Conversion };

// Reads the components of a vector text. Blanks, tabs, line ends, brackets and ";" are never
// part of a component; line ends, ")" and ";" close one. Each closed, non-empty component goes
// to store (index, text), which returns false when it does not convert.
template <typename Store>
ComponentFault readComponents(const char* text, size_t maxCount, bool skipEmpty, Store store) {
    std::string component;
    size_t count = 0;
    for (const char* pos = text; *pos != '\0'; ++pos) {
        const char c = *pos;
        const bool closes = c == '\n' || c == '\r' || c == ')' || c == ';';
        // Blanks are dropped and do not separate, so "1 2;" reads as 12. In "(1.5; 2)" the ";"
        // closes 1.5 and the ")" closes 2.
        if (!closes && c != '\t' && c != ' ' && c != '(') {
            component += c;
            continue;
        }
        if (!closes) {
            continue;
        }
        // Tested before the count, so a surplus closer is an empty component and not one too many:
        // "(1;2);" stores both values, then stops with Empty at the last ";".
        if (component.empty()) {
            if (skipEmpty) {
                continue;
            }
            return ComponentFault::Empty;
        }
        // Stops before store is called, so the index stays below maxCount; readVector relies on
        // this when it indexes fields.
        if (count == maxCount) {
            return ComponentFault::TooMany;
        }
        if (!store(count, component)) {
            return ComponentFault::Conversion;
        }
        ++count;
        component.clear();
    }
    return ComponentFault::None;
}

// emptyText is logged without arguments; the other three need exactly one %s, which receives the
// whole text. The initialisers below depend on the member order.
struct VectorTexts {
    const char* emptyText;
    const char* emptyComponent;
    const char* tooMany;
    const char* conversionFailed;
};

constexpr VectorTexts kVector2fTexts = {
    "StringToVector2f() Can't create Vector2f from empty string\n",
    "StringToVector2f() String '%s' conversation error. Empty component value\n",
    "StringToVector2f() String '%s' conversation error. Too many components\n",
    "StringToVector2f() String '%s' conversation error. StringToFoat() failed\n",
};
constexpr VectorTexts kVector2iTexts = {
    "StringToVector2i() Can't create Vector2i from empty string\n",
    "StringToVector2i() String '%s' conversation error. Empty component value\n",
    "StringToVector2i() String '%s' conversation error. Too many components\n",
    "StringToVector2i() String '%s' conversation error. StringToInt() failed\n",
};
constexpr VectorTexts kVector3iTexts = {
    "StringToVector3i() Can't create Vector3i from empty string\n",
    "StringToVector3i() String '%s' conversation error. Empty component value\n",
    "StringToVector3i() String '%s' conversation error. Too many components\n",
    "StringToVector3i() String '%s' conversation error. StringToInt() failed\n",
};

// fields lists the targets in text order, and its length N is the number of components allowed.
template <typename T, size_t N>
bool readVector(const char* text, const VectorTexts& texts, T* const (&fields)[N],
                bool (*convert)(const char*, T&)) {
    if (text == nullptr || *text == '\0') {
        Log::error(texts.emptyText);
        return false;
    }
    const ComponentFault fault =
        readComponents(text, N, false, [&](size_t index, const std::string& component) {
            return convert(component.c_str(), *fields[index]);
        });
    switch (fault) {
        case ComponentFault::None:
            return true;
        case ComponentFault::Empty:
            Log::error(texts.emptyComponent, text);
            break;
        case ComponentFault::TooMany:
            Log::error(texts.tooMany, text);
            break;
        case ComponentFault::Conversion:
            Log::error(texts.conversionFailed, text);
            break;
    }
    return false;
}

// Reads up to N numbers between "(", ";" and ")" as strtok would find them, on a copy so that
// the caller's text stays intact and no tokeniser state is shared between threads.
template <size_t N>
void readTokens(const char* text, float* const (&fields)[N]) {
    std::string copy(text);
    char* state = nullptr;
    char* token = strtok_r(copy.data(), "(;)", &state);
    // Runs of delimiters count as one and the last token needs no closer: "(1;;2" gives 1 and 2. A
    // token of blanks alone still takes a place and reads as 0; tokens beyond N are ignored.
    for (size_t i = 0; i < N && token != nullptr; ++i) {
        StringToFloat(token, *fields[i]);
        token = strtok_r(nullptr, "(;)", &state);
    }
}

// text must not be null; the callers test that first. Where long has 64 bits, a number outside int
// loses its upper bits in the cast.
int atoiOf(const char* text) {
    return static_cast<int>(std::strtol(text, nullptr, 10));
}

}  // namespace

bool StringToFloat(const char* text, float& out) {
    if (text == nullptr) {
        return false;
    }
    out = std::strtof(text, nullptr);
    return true;
}

bool StringToInt(const char* text, int& out) {
    if (text == nullptr) {
        return false;
    }
    out = atoiOf(text);
    return true;
}

bool StringToUInt(const char* text, unsigned& out) {
    if (text == nullptr) {
        return false;
    }
    // A negative number wraps: "-1" gives 4294967295 with a 32-bit unsigned.
    out = static_cast<unsigned>(atoiOf(text));
    return true;
}

bool StringToShort(const char* text, short& out) {
    if (text == nullptr) {
        return false;
    }
    // With a 16-bit short only the low 16 bits survive: 70000 becomes 4464.
    out = static_cast<short>(atoiOf(text));
    return true;
}

bool StringToUShort(const char* text, unsigned short& out) {
    if (text == nullptr) {
        return false;
    }
    out = static_cast<unsigned short>(atoiOf(text));
    return true;
}

bool StringToChar(const char* text, char& out) {
    if (text == nullptr) {
        return false;
    }
    // Reads a number, not a character: "65" gives the code 65, "A" gives 0.
    out = static_cast<char>(atoiOf(text));
    return true;
}

bool StringToUChar(const char* text, unsigned char& out) {
    if (text == nullptr) {
        return false;
    }
    out = static_cast<unsigned char>(atoiOf(text));
    return true;
}

bool StringToBool(const char* text, bool& out) {
    if (text == nullptr) {
        return false;
    }
    const std::string_view value(text);
    // Exact match: "True" or " 1" fails and out keeps its value.
    if (value == "true" || value == "1") {
        out = true;
        return true;
    }
    if (value == "false" || value == "0") {
        out = false;
        return true;
    }
    return false;
}

bool HexStringToInt(const char* text, int& out) {
    if (text == nullptr) {
        return false;
    }
    std::istringstream stream(text);
    int value = 0;
    // Reading into a local keeps out unchanged on failure, since a failed extraction can store a
    // value too. "1F" gives 31; "FFFFFFFF" is beyond a 32-bit int and fails.
    stream >> std::hex >> value;
    if (stream.fail()) {
        return false;
    }
    out = value;
    return true;
}

bool StringToVector2f(const char* text, Vector2f& out) {
    return readVector(text, kVector2fTexts, {&out.x, &out.y}, &StringToFloat);
}

bool StringToVector2i(const char* text, Vector2i& out) {
    return readVector(text, kVector2iTexts, {&out.x, &out.y}, &StringToInt);
}

bool StringToVector3i(const char* text, Vector3i& out) {
    return readVector(text, kVector3iTexts, {&out.x, &out.y, &out.z}, &StringToInt);
}

bool StringToVector3f(const char* text, Vector3f& out) {
    if (text == nullptr) {
        return false;
    }
    // An empty text has no tokens: out stays as it was and the result is still true.
    readTokens(text, {&out.x, &out.y, &out.z});
    return true;
}

bool StringToQuaternionf(const char* text, Quaternionf& out) {
    if (text == nullptr) {
        Log::error("StringToQuaternionf() Can't create Quaternionf from empty string\n");
        return false;
    }
    readTokens(text, {&out.x, &out.y, &out.z, &out.w});
    return true;
}

std::vector<float> StringToFloatList(const char* text) {
    std::vector<float> values;
    if (text == nullptr) {
        return values;
    }
    // With no limit and a store that always succeeds there is no fault to report, so the result is
    // not used. "1;;x;" gives 1 and 0: the gap is skipped, while text without a number counts as
    // 0.
    readComponents(text, SIZE_MAX, true, [&](size_t, const std::string& component) {
        float value = 0.0f;
        StringToFloat(component.c_str(), value);
        values.push_back(value);
        return true;
    });
    return values;
}

}  // namespace tesk
