#pragma once
// The texts of every language, read from the big-endian string table "store/MTF_1.0", answered
// by key in the current language. The current language's lower-case name is also the language
// folder the content manager tries first. A key suffix ("female") picks variant texts.
// The language is set on the main thread; getLanguage may be called from any thread.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/WString.h"

namespace tesk {

class ContentManager;
class ResourceData;

class LocaleManager {
public:
    static constexpr const char* kTableName = "store/MTF_1.0";

    // The game's locale manager; never destroyed.
    static LocaleManager* getInstance();

    LocaleManager() = default;
    LocaleManager(const LocaleManager&) = delete;
    LocaleManager& operator=(const LocaleManager&) = delete;

    // Reads kTableName through the content manager.
    bool loadTable();
    bool loadTable(ContentManager& content);
    // Replaces every language by the table in the record. A damaged table keeps what was read
    // before the damage (a language whose block was not reached has no table) and answers false
    // after a log line that gives the byte where the damage lies.
    bool loadTable(ResourceData& record);
    // Whether the last loadTable read the whole table (false before any).
    bool isTableWhole() const;

    // Selects the language of that name, case ignored; false when the table lacks it.
    bool setLanguage(const std::string& name);
    // The selected language's name in lower case ("" before one is selected).
    std::string getLanguage() const;

    void setKeySuffix(const std::string& suffix);
    std::string getKeySuffix() const;

    // The text of the key (its suffixed variant first); "Not_Found:" and the key when missing.
    std::string getString(const std::string& key) const;
    WString getText(const std::string& key) const;

    const std::vector<std::string>& getLanguageNames() const { return languageNames_; }

private:
    mutable std::mutex mutex_;
    int languageIndex_ = 0;
    std::string languageName_;
    std::vector<std::map<std::string, std::string>> tables_;
    std::vector<std::string> keys_;
    std::vector<std::string> closingStrings_;
    std::vector<std::string> languageNames_;
    std::string keySuffix_;
    bool tableWhole_ = false;
};

}  // namespace tesk
