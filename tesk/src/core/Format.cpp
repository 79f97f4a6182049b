/*
 * Expands printf-style formats into UTF-8 or UTF-16 text, checking each conversion against the
 * kind its argument carries. Both formatArgs overloads run one Formatter template, which walks the
 * format once, copies plain text and, at a '%', parses a Spec and then converts the next argument
 * with it. Strings are first brought to the output's encoding and padded here, while numbers go
 * through snprintf with a rebuilt spec. A failed conversion clears the success flag and is copied
 * out unchanged, so the text after it still appears.
 */
#include "core/Format.h"

#include <cstdio>
#include <cstring>

#include "core/Utf.h"

namespace tesk {
namespace {

// UTF-8 <-> UTF-16 for string arguments of the other kind. Invalid input becomes U+FFFD:
// the formatter must never fail on the text it is asked to print.
void appendUtf16AsUtf8(std::string& out, WStringView text) {
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Each half of a surrogate pair carries ten bits: D83D DE00 gives 0x10000 + (0x3D <<
            // 10) + 0x200 = U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A surrogate without its partner is no character, so it is replaced.
            c = 0xFFFD;
        }
        appendUtf8CodePoint(out, c);
    }
}

void appendUtf8AsUtf16(WString& out, std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // Stays U+FFFD for lead bytes that match no range below: stray continuation bytes, C0, C1
        // and anything above F4.
        uint32_t c = 0xFFFD;
        size_t extra = 0;
        // Smallest code point that needs this sequence length; a smaller result is an overlong
        // form and is rejected.
        uint32_t minimum = 0;
        if (lead < 0x80) {
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1, c = lead & 0x1F, minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2, c = lead & 0x0F, minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3, c = lead & 0x07, minimum = 0x10000;
        }
        size_t used = 1;
        if (extra > 0) {
            // The last continuation byte must lie inside the text before the loop may read it.
            bool valid = i + extra < text.size();
            for (size_t k = 1; valid && k <= extra; ++k) {
                const unsigned char next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xC0) != 0x80) {
                    valid = false;
                } else {
                    c = (c << 6) | (next & 0x3F);
                }
            }
            if (valid && c >= minimum && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF)) {
                used = extra + 1;
            } else {
                // used stays 1 here, so decoding resumes at the very next byte. E2 82 at the end
                // of the text yields two U+FFFD, one per byte.
                c = 0xFFFD;
            }
        } else if (lead >= 0x80) {
            c = 0xFFFD;
        }
        if (c >= 0x10000) {
            out += static_cast<WChar>(0xD800 | ((c - 0x10000) >> 10));
            // The low ten bits can be taken from c directly because 0x10000 is a multiple of
            // 0x400: U+1F600 gives D83D and DE00.
            out += static_cast<WChar>(0xDC00 | (c & 0x3FF));
        } else {
            out += static_cast<WChar>(c);
        }
        i += used;
    }
}

void appendAscii(std::string& out, std::string_view text) {
    out += text;
}
void appendAscii(WString& out, std::string_view text) {
    for (char c : text) {
        // Going through unsigned char keeps a byte above 0x7F from being sign-extended into a
        // 0xFFxx unit.
        out += static_cast<WChar>(static_cast<unsigned char>(c));
    }
}

// Text already in the output's encoding is copied as it is, without validation; only the other
// kind is converted. The caller must have checked that the argument is a string.
void appendText(std::string& out, const FormatArg& arg) {
    if (arg.kind() == FormatArg::Kind::String) {
        out += arg.asString();
    } else {
        appendUtf16AsUtf8(out, arg.asWideString());
    }
}
void appendText(WString& out, const FormatArg& arg) {
    if (arg.kind() == FormatArg::Kind::WideString) {
        out += arg.asWideString();
    } else {
        appendUtf8AsUtf16(out, arg.asString());
    }
}

// Lengths count storage units, not characters: bytes here, UTF-16 units in the overload below.
// String width and precision are measured in them.
size_t textLength(const std::string& s) {
    return s.size();
}
size_t textLength(const WString& s) {
    return s.size();
}

struct Spec {
    std::string flags;
    // -1 means not given, which differs from an explicit 0, notably for the precision.
    int width = -1;
    int precision = -1;
    bool longWide = false;     // "l" or "w": the string or char argument is wide
    bool shortNarrow = false;  // "h": the string or char argument is narrow
    char conversion = 0;
};

template <typename Char>
bool isFlag(Char c) {
    return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0';
}

template <typename Char>
bool isDigit(Char c) {
    return c >= '0' && c <= '9';
}

// Serves a single run: the argument index and the success flag are not reset. It holds views and
// references, so format, arguments and output must outlive it.
template <typename Out, typename Char>
class Formatter {
public:
    Formatter(Out& out, std::basic_string_view<Char> format, std::span<const FormatArg> args,
              std::string* error)
        : out_(out), format_(format), args_(args), error_(error) {}

    bool run() {
        size_t i = 0;
        while (i < format_.size()) {
            const Char c = format_[i];
            if (c != '%') {
                out_ += static_cast<typename Out::value_type>(c);
                ++i;
                continue;
            }
            const size_t start = i;
            ++i;
            // Only an immediate "%%" is a literal percent sign. "%5%" goes through parse and is
            // refused as an unknown conversion.
            if (i < format_.size() && format_[i] == '%') {
                out_ += static_cast<typename Out::value_type>('%');
                ++i;
                continue;
            }
            Spec spec;
            // parse advances i even when it fails, so start to i spans what was read. The
            // conversion functions fail before writing anything, so the copied spec never follows
            // half a result.
            if (!parse(i, spec) || !convert(spec)) {
                // Leave the faulty conversion visible and go on with the text after it.
                for (size_t k = start; k < i && k < format_.size(); ++k) {
                    out_ += static_cast<typename Out::value_type>(format_[k]);
                }
            }
        }
        return ok_;
    }

private:
    bool fail(const std::string& text) {
        // Only the first fault is described; later ones leave the text alone. Returning false lets
        // callers fail and return in one statement.
        if (ok_ && error_) {
            *error_ = text;
        }
        ok_ = false;
        return false;
    }

    // Arguments are taken strictly in order, '*' values included: "%*d" with 5 and 42 uses 5 as
    // the width and prints 42. The message counts from 1.
    const FormatArg* next() {
        if (nextArg_ >= args_.size()) {
            fail("missing argument for conversion " + std::to_string(nextArg_ + 1));
            return nullptr;
        }
        return &args_[nextArg_++];
    }

    bool starValue(int& value) {
        const FormatArg* arg = next();
        if (!arg) {
            return false;
        }
        if (arg->kind() == FormatArg::Kind::Signed) {
            value = static_cast<int>(arg->asSigned());
        } else if (arg->kind() == FormatArg::Kind::Unsigned) {
            value = static_cast<int>(arg->asUnsigned());
        } else {
            return fail("'*' needs an integer argument");
        }
        return true;
    }

    bool parse(size_t& i, Spec& spec) {
        // Flags are read before the width, so in "%08d" the 0 becomes a flag and the width is 8.
        while (i < format_.size() && isFlag(format_[i])) {
            spec.flags += static_cast<char>(format_[i++]);
        }
        if (i < format_.size() && format_[i] == '*') {
            ++i;
            if (!starValue(spec.width)) {
                return false;
            }
            // As in printf, a negative '*' width means left alignment: -5 becomes the flag '-' and
            // width 5.
            if (spec.width < 0) {
                spec.flags += '-';
                spec.width = -spec.width;
            }
        } else {
            while (i < format_.size() && isDigit(format_[i])) {
                // The max turns the initial -1 into 0 before the first digit, so "12" goes through
                // 1 to 12. Checking the limit after each digit stops the number long before int
                // could overflow.
                spec.width = std::max(spec.width, 0) * 10 + (format_[i++] - '0');
                if (spec.width > 4096) {
                    return fail("field width too large");
                }
            }
        }
        if (i < format_.size() && format_[i] == '.') {
            ++i;
            // A '.' without digits means precision 0, so "%.s" prints an empty string.
            spec.precision = 0;
            if (i < format_.size() && format_[i] == '*') {
                ++i;
                if (!starValue(spec.precision)) {
                    return false;
                }
                // A negative '*' precision counts as not given.
                if (spec.precision < 0) {
                    spec.precision = -1;
                }
            } else {
                while (i < format_.size() && isDigit(format_[i])) {
                    spec.precision = spec.precision * 10 + (format_[i++] - '0');
                    if (spec.precision > 4096) {
                        return fail("precision too large");
                    }
                }
            }
        }
        // Length modifiers: the argument's real type is known, so they only choose the string
        // kind ("l"/"w" wide, "h" narrow); the integer sizes are accepted and ignored.
        while (i < format_.size()) {
            const Char m = format_[i];
            if (m == 'l' || m == 'w') {
                spec.longWide = true;
            } else if (m == 'h') {
                spec.shortNarrow = true;
            } else if (m == 'L' || m == 'z' || m == 'j' || m == 't' || m == 'q') {
            } else if (m == 'I') {
                if (i + 2 < format_.size() && ((format_[i + 1] == '6' && format_[i + 2] == '4') ||
                                               (format_[i + 1] == '3' && format_[i + 2] == '2'))) {
                    // Skips the two digits of "I64" or "I32"; the shared increment below skips the
                    // 'I' itself.
                    i += 2;
                }
            } else {
                break;
            }
            ++i;
        }
        if (i >= format_.size()) {
            return fail("format ends inside a conversion");
        }
        const Char conv = format_[i++];
        // Must come before the narrowing cast: the wide unit 0x0164 would otherwise lose its high
        // byte and pass as 'd' (0x64).
        if (conv > 0x7F) {
            return fail("unknown conversion");
        }
        spec.conversion = static_cast<char>(conv);
        return true;
    }

    // The printf spec for one numeric conversion, built only from validated pieces.
    std::string numericSpec(const Spec& spec, const char* length, char conversion) const {
        // Flags "0", width 8, length "ll" and conversion 'x' give "%08llx".
        std::string s = "%" + spec.flags;
        if (spec.width >= 0) {
            s += std::to_string(spec.width);
        }
        if (spec.precision >= 0) {
            s += "." + std::to_string(spec.precision);
        }
        s += length;
        s += conversion;
        return s;
    }

    // The length in spec must match T, since snprintf cannot check it: callers pair "ll" with
    // 64-bit integers and "" with double or a pointer.
    template <typename T>
    void emitNumber(const std::string& spec, T value) {
        char buffer[8192 + 64];
        const int n = std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
        if (n > 0) {
            // snprintf returns the length it wanted, not what it stored, so the count is capped at
            // the 8255 characters the buffer can hold.
            appendAscii(out_, std::string_view(buffer, std::min<size_t>(n, sizeof buffer - 1)));
        }
    }

    // Called once before and once after the text; the '-' flag decides which call writes. Width 5
    // and length 3 give two spaces, on the left without the flag. The fill is a space even with
    // the '0' flag.
    void pad(size_t length, const Spec& spec, bool before) {
        if (spec.width < 0 || static_cast<size_t>(spec.width) <= length) {
            return;
        }
        const bool left = spec.flags.find('-') != std::string::npos;
        if (left != before) {
            out_.append(spec.width - length, static_cast<typename Out::value_type>(' '));
        }
    }

    bool convertString(const Spec& spec, const FormatArg& arg) {
        if (arg.kind() != FormatArg::Kind::String && arg.kind() != FormatArg::Kind::WideString) {
            return fail(std::string("conversion '%") + spec.conversion + "' needs a string argument");
        }
        Out text;
        if (arg.isNull()) {
            appendAscii(text, "(null)");
        } else {
            appendText(text, arg);
        }
        // Cut after conversion, so precision counts output units. It applies to the null text too:
        // "%.2s" then prints "(n".
        if (spec.precision >= 0 && textLength(text) > static_cast<size_t>(spec.precision)) {
            text.resize(spec.precision);
        }
        pad(textLength(text), spec, true);
        out_ += text;
        pad(textLength(text), spec, false);
        return true;
    }

    bool convertChar(const Spec& spec, const FormatArg& arg) {
        uint32_t code = 0;
        if (arg.kind() == FormatArg::Kind::Signed) {
            code = static_cast<uint32_t>(arg.asSigned());
        } else if (arg.kind() == FormatArg::Kind::Unsigned) {
            code = static_cast<uint32_t>(arg.asUnsigned());
        } else {
            return fail("conversion '%c' needs a character argument");
        }
        Out text;
        if constexpr (std::is_same_v<Out, std::string>) {
            // Codes below 0x100 go out as one raw byte; larger ones are treated as a UTF-16 unit
            // and encoded as UTF-8.
            if (code < 0x100) {
                text += static_cast<char>(code);
            } else {
                appendUtf16AsUtf8(text, WString(1, static_cast<WChar>(code)));
            }
        } else {
            text += static_cast<WChar>(code & 0xFFFF);
        }
        // The character counts as one column, however many bytes its UTF-8 form takes.
        pad(1, spec, true);
        out_ += text;
        pad(1, spec, false);
        return true;
    }

    bool convert(const Spec& spec) {
        const char conv = spec.conversion;
        if (conv == 'n') {
            return fail("conversion '%n' is refused");
        }
        // The test for 0 is needed because strchr also finds the terminating zero of the list.
        // Refusals up to here consume no argument, whereas a type mismatch further down has
        // already used one up.
        if (conv == 0 || !std::strchr("diouxXcCsSfFeEgGaAp", conv)) {
            return fail(std::string("unknown conversion '%") + conv + "'");
        }
        const FormatArg* arg = next();
        if (!arg) {
            return false;
        }
        using Kind = FormatArg::Kind;
        switch (conv) {
            case 's':
            case 'S':
                return convertString(spec, *arg);
            case 'c':
            case 'C':
                return convertChar(spec, *arg);
            case 'p': {
                // Strings are not accepted here: a char pointer arrives as kind String, so its
                // address prints only when passed as const void*.
                if (arg->kind() != Kind::Pointer) {
                    return fail("conversion '%p' needs a pointer argument");
                }
                emitNumber(numericSpec(spec, "", 'p'), arg->asPointer());
                return true;
            }
            case 'd':
            case 'i':
                if (arg->kind() == Kind::Signed) {
                    emitNumber(numericSpec(spec, "ll", conv), static_cast<long long>(arg->asSigned()));
                } else if (arg->kind() == Kind::Unsigned) {
                    // An unsigned value shown as signed keeps its bits, as printf would.
                    emitNumber(numericSpec(spec, "ll", conv),
                               static_cast<long long>(static_cast<int64_t>(arg->asUnsigned())));
                } else if (arg->kind() == Kind::Float) {
                    // The cast drops the fraction toward zero: 3.9 prints as 3 and -2.7 as -2.
                    emitNumber(numericSpec(spec, "ll", conv), static_cast<long long>(arg->asFloat()));
                } else {
                    return fail(std::string("conversion '%") + conv + "' needs a number argument");
                }
                return true;
            case 'o':
            case 'u':
            case 'x':
            case 'X':
                if (arg->kind() == Kind::Signed) {
                    // printf reads a 32-bit int for these: a negative int shows as 32 bits.
                    const int64_t v = arg->asSigned();
                    // -1 prints as ffffffff with "%x", even from a 64-bit variable, because
                    // FormatArg does not keep the original size. Values below INT32_MIN show all
                    // 64 bits.
                    const unsigned long long bits = (v >= INT32_MIN && v < 0)
                                                        ? static_cast<uint32_t>(v)
                                                        : static_cast<unsigned long long>(v);
                    emitNumber(numericSpec(spec, "ll", conv), bits);
                } else if (arg->kind() == Kind::Unsigned) {
                    emitNumber(numericSpec(spec, "ll", conv),
                               static_cast<unsigned long long>(arg->asUnsigned()));
                } else if (arg->kind() == Kind::Pointer) {
                    emitNumber(
                        numericSpec(spec, "ll", conv),
                        static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(arg->asPointer())));
                } else {
                    return fail(std::string("conversion '%") + conv + "' needs an integer argument");
                }
                return true;
            // Only f, e, g, a and their capitals get here, as the list above has refused unknown
            // letters. Integers are converted to double, so magnitudes beyond 2^53 may be rounded.
            default:  // floating point
                if (arg->kind() == Kind::Float) {
                    emitNumber(numericSpec(spec, "", conv), arg->asFloat());
                } else if (arg->kind() == Kind::Signed) {
                    emitNumber(numericSpec(spec, "", conv), static_cast<double>(arg->asSigned()));
                } else if (arg->kind() == Kind::Unsigned) {
                    emitNumber(numericSpec(spec, "", conv), static_cast<double>(arg->asUnsigned()));
                } else {
                    return fail(std::string("conversion '%") + conv + "' needs a number argument");
                }
                return true;
        }
    }

    Out& out_;
    std::basic_string_view<Char> format_;
    std::span<const FormatArg> args_;
    std::string* error_;
    size_t nextArg_ = 0;
    bool ok_ = true;
};

}  // namespace

bool formatArgs(std::string& out, std::string_view format, std::span<const FormatArg> args,
                std::string* error) {
    return Formatter<std::string, char>(out, format, args, error).run();
}

// Same run with UTF-16 output; here narrow string arguments are the ones that get converted.
bool formatArgs(WString& out, WStringView format, std::span<const FormatArg> args, std::string* error) {
    return Formatter<WString, WChar>(out, format, args, error).run();
}

}  // namespace tesk
