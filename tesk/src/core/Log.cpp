/*
 * Turns log calls into entries of a file, an optional echo on standard output, or both. A
 * formatted call builds its text without the lock; write then cuts it, takes mutex_, opens the
 * default page if the state is still Pending, and sends the entry out. Once the state is Settled
 * it never goes back, so the default page is tried at most once. Functions ending in Locked expect
 * the caller to hold mutex_.
 */
#include "core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/AppData.h"
#include "core/Utf.h"

namespace tesk {
namespace {

constexpr std::string_view kHead =
    "<html>\n<head>\n\t<title>Tesk Log</title>\n\t<style>\nbody { background-color: #888; font }\n"
    ".info { color: #00F; font-family: Tahoma; }\n.warning { color: #8F0; }\n.error { color: #F00; }\n"
    "\t</style>\n</head>\n<body>\n\t<ul>\n";
constexpr std::string_view kTail = "\t</ul>\n</body>\n</html>\n";

constexpr uint32_t kMaxCodePoint = 0x10FFFF;

// A character the page may show as it is: valid UTF-8, no surrogate, and no control character
// but tab and the line breaks.
bool isShowable(uint32_t c) {
    if (c == kInvalidCodePoint || c > kMaxCodePoint || (c >= 0xD800 && c <= 0xDFFF) || c == 0x7F) {
        return false;
    }
    return c >= 0x20 || c == '\t' || c == '\n' || c == '\r';
}

// Log text may carry a player's name, a script's text or a command line: it must never become
// markup, nor bytes that are not text (a NUL from a Lua string, a file name in another
// encoding), which are shown as "\xNN". Inside an element only "<" and "&" start markup.
void appendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        const unsigned char lead = static_cast<unsigned char>(*at);
        const char* next = at + 1;
        // Moves next past the decoded sequence, so that at to next is one whole character.
        const uint32_t c = decodeUtf8Char(lead, next, end);
        if (!isShowable(c)) {
            // Shows only the lead byte, as two hex digits (0x1B becomes \x1B), and advances by one
            // byte, so the bytes after it are decoded afresh.
            out.append("\\x").push_back(kHex[lead >> 4]);
            out.push_back(kHex[lead & 0xF]);
            ++at;
            continue;
        }
        if (c == '<') {
            out.append("&lt;");
        } else if (c == '&') {
            out.append("&amp;");
        } else {
            out.append(at, next);
        }
        at = next;
    }
}

// Where text of at most limit bytes ends without cutting a UTF-8 sequence in two.
size_t cutAtCharacter(std::string_view text, size_t limit) {
    // text must be longer than limit, because text[cut], the first byte dropped, is read. With
    // limit 2047 and a two-byte character at 2046 and 2047, text[2047] is a continuation byte, so
    // the cut moves back to 2046 and drops the whole character.
    size_t cut = limit;
    for (int back = 0; back < 3 && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80;
         ++back) {
        --cut;
    }
    // Still on a continuation byte after three steps back means this is not valid UTF-8, so the
    // plain limit is used.
    return (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80 ? limit : cut;
}

// Continues after a partial write and retries one interrupted by a signal. Any other failure drops
// the rest silently.
void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

}  // namespace

Log* Log::getInstance() {
    // Never deleted, so destructors of static objects can still log at exit. The page's tail is
    // therefore written only by an explicit close().
    static Log* instance = new Log();
    return instance;
}

Log::Log() = default;

void Log::openDefaultLocked() {
    // Settled before the attempt, so a failure is not repeated for every later line. profileFolder
    // runs with mutex_ held and must not log itself, since a std::mutex cannot be locked twice by
    // one thread.
    state_ = State::Settled;
    int error = 0;
    const std::string folder = AppData::profileFolder(error);
    if (folder.empty()) {
        std::printf("Can't open log file error #%d\n", error);
        return;
    }
    openLocked(folder + "/game.html");
}

void Log::openPage() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ == State::Pending) {
        openDefaultLocked();
    }
}

void Log::keepFileClosed() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ == State::Pending) {
        state_ = State::Settled;
    }
}

void Log::openLocked(const std::string& path) {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    // Cleared first so that path() returns "" if the open below fails.
    path_.clear();
    state_ = State::Settled;
    // O_TRUNC discards an earlier page at this path; O_CLOEXEC keeps the descriptor out of
    // programs the process executes.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        std::printf("Can't open log file error #%d\n", errno);
        return;
    }
    path_ = path;
    if (html_) {
        writeAll(fd_, kHead);
    }
}

bool Log::reopen(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    openLocked(path);
    return fd_ >= 0;
}

std::string Log::path() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return path_;
}

void Log::close() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set even when no page is open, so a first line written after close() does not create one.
    state_ = State::Settled;
    if (fd_ < 0) {
        return;
    }
    if (html_) {
        writeAll(fd_, kTail);
    }
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

void Log::setConsoleEcho(bool echo) {
    std::lock_guard<std::mutex> lock(mutex_);
    echo_ = echo;
}

void Log::setHtml(bool html) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The head and tail are written according to the value at opening and closing, so choose the
    // form before the first line.
    html_ = html;
}

void Log::writeInfo(std::string_view text) {
    getInstance()->write(Level::Info, text);
}
void Log::writeWarning(std::string_view text) {
    getInstance()->write(Level::Warning, text);
}
void Log::writeError(std::string_view text) {
    getInstance()->write(Level::Error, text);
}

void Log::writeFormatted(Level level, std::string_view fmt, std::initializer_list<FormatArg> args,
                         size_t count) {
    if (fmt.empty()) {
        return;
    }
    std::string text;
    std::string fault;
    // The callers append a dummy argument so that the list is never empty; count leaves it out. A
    // call with no arguments passes one element and a count of 0.
    const bool ok = formatArgs(text, fmt, std::span<const FormatArg>(args.begin(), count), &fault);
    Log* log = getInstance();
    // Whatever text was produced is logged even if the format is bad, followed by a separate error
    // entry. The lock is taken for each, so another thread's line may fall between them.
    log->write(level, text);
    if (!ok) {
        log->write(Level::Error,
                   "Log::write() Bad format \"" + std::string(fmt.substr(0, 200)) + "\": " + fault + "\n");
    }
}

void Log::write(Level level, std::string_view text) {
    if (text.empty()) {
        return;
    }
    // The cut applies before escaping, so the entry in the file can be longer than the limit.
    if (text.size() > kMaxLineLength) {
        text = text.substr(0, cutAtCharacter(text, kMaxLineLength));
    }
    static constexpr std::string_view kOpen[] = {"\t\t<li class=\"info\">", "\t\t<li class=\"warning\">",
                                                 "\t\t<li class=\"error\">"};
    static constexpr std::string_view kPrefix[] = {"[INFO] ", "[WARNING] ", "[FATAL_ERROR] "};
    // Indexes both tables above, which must keep the order of Level.
    const int index = static_cast<int>(level);

    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ == State::Pending) {
        openDefaultLocked();
    }
    if (fd_ >= 0) {
        std::string entry;
        entry.reserve(text.size() + 32);
        if (html_) {
            entry.append(kOpen[index]);
            appendEscaped(entry, text);
            entry.append("</li>\n");
        } else {
            entry.append(kPrefix[index]).append(text);
        }
        writeAll(fd_, entry);
    }
    // Independent of the file: the echo goes on when no page is open, and its text is not escaped.
    if (echo_) {
        std::fwrite(kPrefix[index].data(), 1, kPrefix[index].size(), stdout);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
}

}  // namespace tesk
