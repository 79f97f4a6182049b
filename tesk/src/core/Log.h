#pragma once
// The program's single log: an HTML page "game.html" in the profile folder, created anew at
// every start when the first line is written, one list item per line (its text escaped: no markup, and
// bytes that are not text, such as NUL or invalid UTF-8, shown as "\xNN") with the class
// "info", "warning" or "error". Call sites write through the static level functions with a printf-style
// format (checked, see Format.h); the text names the class and method and carries its own "\n". Lines may
// come from any thread: each entry reaches the file whole, in one write.
#include <mutex>
#include <string>
#include <string_view>

#include "core/Format.h"

namespace tesk {

class Log {
public:
    // The longest text of one line in bytes; longer text is cut before the character that crosses it.
    static constexpr size_t kMaxLineLength = 2047;

    // The log; its page is created in the profile folder when the first line is written.
    static Log* getInstance();

    template <typename... Args>
    static void info(std::string_view fmt, const Args&... args) {
        writeFormatted(Level::Info, fmt, {FormatArg(args)..., FormatArg(0)}, sizeof...(Args));
    }
    template <typename... Args>
    static void warning(std::string_view fmt, const Args&... args) {
        writeFormatted(Level::Warning, fmt, {FormatArg(args)..., FormatArg(0)}, sizeof...(Args));
    }
    template <typename... Args>
    static void error(std::string_view fmt, const Args&... args) {
        writeFormatted(Level::Error, fmt, {FormatArg(args)..., FormatArg(0)}, sizeof...(Args));
    }

    // One entry of that level with the text as it is (cut to kMaxLineLength).
    static void writeInfo(std::string_view text);
    static void writeWarning(std::string_view text);
    static void writeError(std::string_view text);

    // Creates the page now unless one was already opened, refused or kept closed: start-up calls
    // it once it knows it is the only copy, so that a start that stops early still leaves a page.
    void openPage();
    // Writes the page's tail and closes the file; later lines go nowhere.
    void close();
    // Lines go to no file from now on unless reopen is called; the page of another running
    // copy of the game is left as it is. Has no effect once a page is open.
    void keepFileClosed();

    // Echo of every line to standard output with its plain-text prefix; off at start.
    void setConsoleEcho(bool echo);
    // HTML form (default) or the plain-text form "[INFO] text".
    void setHtml(bool html);

    // Starts a new page at path (closing the current one without its tail); for start-up
    // and tests. Returns false when the file cannot be created.
    bool reopen(const std::string& path);
    // The path of the open page, or "" when none is open.
    std::string path() const;

private:
    enum class Level { Info, Warning, Error };

    Log();
    static void writeFormatted(Level level, std::string_view fmt, std::initializer_list<FormatArg> args,
                               size_t count);
    void write(Level level, std::string_view text);
    void openLocked(const std::string& path);
    void openDefaultLocked();

    // Pending: no line written yet, the page is made at the first one; Settled: a page was
    // opened, closed, refused or kept closed.
    enum class State { Pending, Settled };

    mutable std::mutex mutex_;
    bool echo_ = false;
    int fd_ = -1;
    bool html_ = true;
    State state_ = State::Pending;
    std::string path_;
};

}  // namespace tesk
