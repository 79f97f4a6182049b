#include "startup/CommandLine.h"

#include <cstdlib>

#include "core/Log.h"

namespace vek {

namespace {

// A whole number at the start of text (after blanks), its end in `end`; false when none.
bool readNumber(const char* text, long& value, const char** end) {
    char* stop = nullptr;
    value = std::strtol(text, &stop, 10);
    *end = stop;
    return stop != text;
}

}  // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--no-log") {
            line.noLog_ = true;
        } else if (arg == "--resolution") {
            // As the last argument there is no size to read: the option is ignored.
            if (i + 1 < args.size()) {
                ++i;
                if (!line.readResolution(args[i])) {
                    tesk::Log::warning("CommandLine::parse() Resolution '%s' is not usable, ignored\n", args[i]);
                }
            }
        }
        // "--opengl", "--level" and unknown options change nothing.
    }
    return line;
}

bool CommandLine::readResolution(const std::string& text) {
    std::string spaced = text;
    for (char& c : spaced) {
        if (c == 'x') {
            c = ' ';
        }
    }
    long width = 0;
    const char* rest = nullptr;
    if (!readNumber(spaced.c_str(), width, &rest)) {
        return false;
    }
    long height = width;
    const size_t blank = spaced.find(' ');
    if (blank != std::string::npos) {
        const char* after = nullptr;
        if (!readNumber(spaced.c_str() + blank + 1, height, &after)) {
            return false;
        }
    }
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) {
        return false;
    }
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    hasResolution_ = true;
    return true;
}

}  // namespace vek
