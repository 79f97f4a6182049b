#pragma once
// The options the game reads from its command line: "--no-log" (no console echo of the log),
// "--resolution WxH" or "--resolution W" (a W by W window), and "--opengl" and "--level",
// which are known and change nothing. Anything else is ignored. A size that cannot be used, or
// none after "--resolution", is ignored with a warning. A plain value; any thread.
#include <string>
#include <vector>

namespace vek {

class CommandLine {
public:
    // The largest side a window size from the command line may have.
    static constexpr int kMaxSide = 16384;

    // args: the arguments without the program's name.
    static CommandLine parse(const std::vector<std::string>& args);

    bool noLog() const { return noLog_; }
    // True when a usable size was given; the size is then in width and height.
    bool hasResolution() const { return hasResolution_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    // The size after "--resolution": "WxH", or "W" for both sides. False for any other text
    // and for sides outside 1 to kMaxSide.
    bool readResolution(const std::string& text);

    bool noLog_ = false;
    bool hasResolution_ = false;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace vek
