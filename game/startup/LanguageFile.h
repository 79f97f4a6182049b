#pragma once
// Chooses the language at start-up from "store/locale.ini", whose whole text (line ends
// included) is the language name; when the file names no language of the string table,
// "English" is chosen instead. A file that is there but names no language of a whole string
// table (cut short, damaged, or naming one we do not have) is one log line; a missing file is
// the content manager's, and a table that was not read whole the locale manager's.
#include <string>

namespace tesk {
class ContentManager;
class LocaleManager;
}  // namespace tesk

namespace vek {

class LanguageFile {
public:
    static constexpr const char* kPath = "store/locale.ini";
    static constexpr const char* kFallback = "English";
    // The longest part of a wrong name that the log line shows.
    static constexpr size_t kShownBytes = 64;

    // Selects the language in locale, whose string table is loaded already.
    static void select(tesk::ContentManager& content, tesk::LocaleManager& locale);
};

}  // namespace vek
