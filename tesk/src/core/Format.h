#pragma once
// The engine's one printf-style formatter. Every conversion is checked against the type of
// its argument, so a format text (from code, content or a script) can neither read an
// argument as the wrong type nor write memory: "%n" is refused, a mismatch or a missing
// argument fails the call. Narrow formats write UTF-8; wide formats write UTF-16, and in a
// wide format "%s" takes a wide string, as on the platform the texts were written for
// (either string kind is accepted by any string conversion and converted).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/WString.h"

namespace tesk {

// One argument as the formatter sees it: its kind and value, never a raw va_list slot.
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Float, Pointer, String, WideString };

    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_signed_v<T>) FormatArg(T value)
        : kind_(Kind::Signed), signed_(value) {}
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_unsigned_v<T>) FormatArg(T value)
        : kind_(Kind::Unsigned), unsigned_(value) {}
    FormatArg(bool value) : kind_(Kind::Signed), signed_(value ? 1 : 0) {}
    template <typename T>
    requires std::is_enum_v<T> FormatArg(T value)
        : FormatArg(static_cast<std::underlying_type_t<T>>(value)) {}
    FormatArg(double value) : kind_(Kind::Float), float_(value) {}
    FormatArg(float value) : kind_(Kind::Float), float_(value) {}
    FormatArg(const char* text) : kind_(Kind::String), narrow_(text ? text : ""), isNull_(text == nullptr) {}
    FormatArg(char* text) : FormatArg(static_cast<const char*>(text)) {}
    FormatArg(const std::string& text) : kind_(Kind::String), narrow_(text) {}
    FormatArg(std::string_view text) : kind_(Kind::String), narrow_(text) {}
    FormatArg(const WChar* text)
        : kind_(Kind::WideString), wide_(text ? text : u""), isNull_(text == nullptr) {}
    FormatArg(WChar* text) : FormatArg(static_cast<const WChar*>(text)) {}
    FormatArg(const WString& text) : kind_(Kind::WideString), wide_(text) {}
    FormatArg(WStringView text) : kind_(Kind::WideString), wide_(text) {}
    FormatArg(const void* pointer) : kind_(Kind::Pointer), pointer_(pointer) {}
    FormatArg(std::nullptr_t) : kind_(Kind::Pointer), pointer_(nullptr) {}

    Kind kind() const { return kind_; }
    int64_t asSigned() const { return signed_; }
    uint64_t asUnsigned() const { return unsigned_; }
    double asFloat() const { return float_; }
    const void* asPointer() const { return pointer_; }
    std::string_view asString() const { return narrow_; }
    WStringView asWideString() const { return wide_; }
    // A null C string; printed as "(null)".
    bool isNull() const { return isNull_; }

private:
    Kind kind_;
    union {
        int64_t signed_;
        uint64_t unsigned_;
        double float_;
        const void* pointer_;
    };
    std::string_view narrow_;
    WStringView wide_;
    bool isNull_ = false;
};

// Formats into out (appending). Returns false and describes the first fault in error (when
// given) if a conversion is refused or does not match its argument; the faulty conversion is
// then written as it stands in the format and formatting goes on.
bool formatArgs(std::string& out, std::string_view format, std::span<const FormatArg> args,
                std::string* error = nullptr);
bool formatArgs(WString& out, WStringView format, std::span<const FormatArg> args,
                std::string* error = nullptr);

template <typename... Args>
std::string format(std::string_view fmt, const Args&... args) {
    const FormatArg packed[] = {FormatArg(args)..., FormatArg(0)};
    std::string out;
    formatArgs(out, fmt, std::span<const FormatArg>(packed, sizeof...(Args)));
    return out;
}

template <typename... Args>
WString wformat(WStringView fmt, const Args&... args) {
    const FormatArg packed[] = {FormatArg(args)..., FormatArg(0)};
    WString out;
    formatArgs(out, fmt, std::span<const FormatArg>(packed, sizeof...(Args)));
    return out;
}

}  // namespace tesk
