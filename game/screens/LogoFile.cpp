/*
 * Builds the list of start-up logos from a text file with lines of the form key=hold;fade;picture.
 * load fetches the file and hands read a check for missing pictures; parse does the same reading
 * without that check. Bad lines don't stop the reading, and the built-in logo closes every list.
 */
#include "screens/LogoFile.h"

#include <cstdlib>
#include <memory>

#include "core/Format.h"
#include "core/Log.h"
#include "resource/ContentManager.h"
#include "resource/ResourceData.h"

namespace vek {

namespace {

// Text up to the first stop character (or the end); the rest after it.
std::string_view cut(std::string_view& rest, char stop) {
    const size_t at = rest.find(stop);
    const std::string_view piece = rest.substr(0, at);
    // npos + 1 would wrap to 0 and return the whole text again, so read would never finish.
    rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
    return piece;
}

// A decimal number as atof reads it; text that is no number is 0.
float number(std::string_view text) { return static_cast<float>(std::atof(std::string(text).c_str())); }

// Whether the whole text, blanks aside, is one decimal number.
bool isNumber(std::string_view text) {
    // strtod needs a terminating zero, which a string_view doesn't promise.
    const std::string copy(text);
    char* end = nullptr;
    std::strtod(copy.c_str(), &end);
    if (end == copy.c_str()) {
        return false;
    }
    return copy.find_first_not_of(" \t", static_cast<size_t>(end - copy.c_str())) == std::string::npos;
}

// Counts '\r' as blank, so empty lines with Windows line ends aren't faults.
bool isBlank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

}  // namespace

std::vector<LogoEntry> LogoFile::builtInOnly() { return {LogoEntry{kBuiltInTexture, kBuiltInHold, kBuiltInFade, 0.0f}}; }

std::vector<LogoEntry> LogoFile::parse(std::string_view text) { return read(text, nullptr).logos; }

std::vector<LogoEntry> LogoFile::load(tesk::ContentManager& content) {
    std::unique_ptr<tesk::ResourceData> file = content.FindResource(kPath);
    if (!file || !file->isOpen() || file->data() == nullptr) {
        return builtInOnly();
    }
    // The view points into file's data, but each entry copies its picture name, so the list
    // outlives the file.
    Reading reading = read(std::string_view(file->data(), static_cast<size_t>(file->getSize())),
                           [&content](const std::string& picture) { return content.fileExists(picture); });
    if (!reading.fault.empty()) {
        tesk::Log::warning("LogoFile::load() '%s' %s; the other logos are shown\n", kPath, reading.fault);
    } else if (reading.logos.size() == 1) {
        // Only our own mark: the file was cut to its comments, or emptied.
        tesk::Log::warning("LogoFile::load() '%s' names no logo; only our own mark is shown\n", kPath);
    }
    // logos is a member, not a local, so without the move it would be copied.
    return std::move(reading.logos);
}

LogoFile::Reading LogoFile::read(std::string_view text,
                                 const std::function<bool(const std::string&)>& pictureExists) {
    Reading reading;
    size_t faulty = 0;
    const auto fault = [&](size_t line, const std::string& what) {
        if (++faulty == 1) {
            reading.fault = tesk::format("line %d %s", static_cast<int>(line), what);
        }
    };
    for (size_t lineNumber = 1; !text.empty(); ++lineNumber) {
        std::string_view line = cut(text, '\n');
        // Both tests come before the cuts below, which use the line up.
        const bool blank = isBlank(line);
        const bool hasKey = line.find('=') != std::string_view::npos;
        const std::string_view key = cut(line, '=');
        const std::string_view hold = cut(line, ';');
        const std::string_view fade = cut(line, ';');
        // The rest of the line, so a picture name may contain ';'.
        const std::string_view texture = line.substr(0, line.find('\r'));
        // '#' must be the very first character; otherwise the key isn't used.
        if (!key.empty() && key.front() == '#') {
            continue;
        }
        if (texture.empty()) {
            if (!blank) {
                fault(lineNumber, hasKey ? "has no picture" : "is no logo line (key=hold;fade;picture)");
            }
            continue;
        }
        // Reported but kept: a hold of "abc" becomes 0, "2x" becomes 2.
        if (!isNumber(hold) || !isNumber(fade)) {
            fault(lineNumber, tesk::format("has a hold '%s' or fade '%s' that is no number", hold, fade));
        }
        const std::string picture(texture);
        // Empty when called from parse, so nothing is checked then.
        if (pictureExists && !pictureExists(picture)) {
            fault(lineNumber, tesk::format("names the missing picture '%s'", picture));
            continue;
        }
        reading.logos.push_back(LogoEntry{picture, number(hold), number(fade), 0.0f});
    }
    if (faulty > 1) {
        reading.fault += tesk::format("; %d faulty lines in all", static_cast<int>(faulty));
    }
    // Added last, so the list is never empty; load takes a size of 1 to mean the file gave no
    // logo.
    std::vector<LogoEntry> builtIn = builtInOnly();
    reading.logos.push_back(builtIn.front());
    return reading;
}

}  // namespace vek
