#include "startup/CommandLine.h"

#include <algorithm>

#include "core/Log.h"

namespace vek {

namespace {

// Reads the digits at text[at...] into value (at most kMaxSide + 1, so that a long run of
// digits cannot overflow); false when there is no digit.
bool readSide(const std::string& text, size_t& at, long& value) {
    const size_t first = at;
    value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = std::min<long>(value * 10 + (text[at] - '0'), CommandLine::kMaxSide + 1);
        ++at;
    }
    return at != first;
}

}  // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--no-log") {
            line.noLog_ = true;
        } else if (arg == "--resolution") {
            if (i + 1 >= args.size()) {
                tesk::Log::warning("CommandLine::parse() Resolution option without a size, ignored\n");
            } else {
                ++i;
                if (!line.readResolution(args[i])) {
                    tesk::Log::warning("CommandLine::parse() Resolution '%s' is not usable, ignored\n",
                                       args[i]);
                }
            }
        }
        // "--opengl", "--level" and unknown options change nothing.
    }
    return line;
}

bool CommandLine::readResolution(const std::string& text) {
    // Exactly "W" or "WxH": anything else is a typing error that must not give a silent size.
    size_t at = 0;
    long width = 0;
    if (!readSide(text, at, width)) {
        return false;
    }
    long height = width;
    if (at < text.size() && text[at] == 'x') {
        ++at;
        if (!readSide(text, at, height)) {
            return false;
        }
    }
    if (at != text.size() || width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) {
        return false;
    }
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    hasResolution_ = true;
    return true;
}

}  // namespace vek
