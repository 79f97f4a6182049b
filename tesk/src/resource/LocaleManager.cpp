/*
 * Parses the string table into one key-to-text map per language and answers lookups from the
 * selected map. loadTable reads the languages' names, then the shared key list, then a block per
 * language whose entries refer to keys by index. It parses into local lists and swaps them in
 * under the mutex, so lookups see either the old table or the new one. Names and maps are matched
 * by position, which setLanguage and getString rely on.
 */
#include "resource/LocaleManager.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Utf.h"
#include "resource/ContentManager.h"
#include "resource/ResourceData.h"

namespace tesk {

namespace {

// Only A to Z change, so the bytes of multi-byte UTF-8 characters pass through untouched.
std::string lowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// Reads the table's big-endian fields; every read checks that the bytes are there, and a count
// is refused when the bytes left cannot hold that many items.
class TableReader {
public:
    TableReader(const char* data, size_t size)
        : data_(reinterpret_cast<const unsigned char*>(data)), size_(size) {}

    bool u32(uint32_t& out) {
        // at_ never exceeds size_, so this difference cannot wrap; comparing at_ + 4 with size_
        // could overflow instead.
        if (size_ - at_ < 4) {
            return false;
        }
        out = (uint32_t{data_[at_]} << 24) | (uint32_t{data_[at_ + 1]} << 16) |
              (uint32_t{data_[at_ + 2]} << 8) | uint32_t{data_[at_ + 3]};
        at_ += 4;
        return true;
    }
    bool text(std::string& out) {
        if (size_ - at_ < 2) {
            return false;
        }
        // The length prefix is two bytes, high byte first: 0x01 0x02 announces 258 bytes of text.
        const size_t length = (size_t{data_[at_]} << 8) | size_t{data_[at_ + 1]};
        if (size_ - at_ - 2 < length) {
            return false;
        }
        out.assign(reinterpret_cast<const char*>(data_ + at_ + 2), length);
        at_ += 2 + length;
        return true;
    }
    // A count of items of at least itemSize bytes each; a refused count leaves the offset at it.
    bool count(uint32_t& out, size_t itemSize) {
        // With 10 bytes left and items of at least 6 bytes, a count of 1 passes and 2 is refused.
        // Going back to the start makes the logged offset point at the bad count, not behind it.
        const size_t start = at_;
        if (u32(out) && out <= (size_ - at_) / itemSize) {
            return true;
        }
        at_ = start;
        return false;
    }
    size_t offset() const { return at_; }

private:
    const unsigned char* data_;
    size_t size_;
    size_t at_ = 0;
};

constexpr size_t kStringMinSize = 2;
// An entry is a four-byte key index and a text, whose length prefix alone takes two bytes, so 6 in
// all.
constexpr size_t kEntryMinSize = 4 + kStringMinSize;

}  // namespace

LocaleManager* LocaleManager::getInstance() {
    static LocaleManager* instance = new LocaleManager;
    return instance;
}

bool LocaleManager::loadTable() {
    return loadTable(*ContentManager::getInstance());
}

bool LocaleManager::loadTable(ContentManager& content) {
    std::unique_ptr<ResourceData> record = content.FindResource(kTableName);
    return loadTable(*record);
}

bool LocaleManager::loadTable(ResourceData& record) {
    std::vector<std::map<std::string, std::string>> tables;
    std::vector<std::string> keys;
    std::vector<std::string> closings;
    std::vector<std::string> names;

    const char* bytes = record.data();
    bool good = bytes != nullptr;
    TableReader reader(bytes, bytes ? static_cast<size_t>(record.getSize()) : 0);
    // Each field is kept only once it is read whole: a damaged table keeps every language name,
    // key, text and closing string before the damage, so one bad byte at the end costs one text.
    const auto readText = [&reader](std::vector<std::string>& into) {
        std::string text;
        if (!reader.text(text)) {
            return false;
        }
        into.push_back(std::move(text));
        return true;
    };
    uint32_t languageCount = 0;
    uint32_t keyCount = 0;
    good = good && reader.count(languageCount, kStringMinSize);
    for (uint32_t i = 0; good && i < languageCount; ++i) {
        good = readText(names);
    }
    good = good && reader.count(keyCount, kStringMinSize);
    for (uint32_t i = 0; good && i < keyCount; ++i) {
        good = readText(keys);
    }
    for (uint32_t language = 0; good && language < languageCount; ++language) {
        std::string header;
        uint32_t entryCount = 0;
        good = reader.text(header) && reader.count(entryCount, kEntryMinSize);
        if (!good) {
            break;
        }
        // Added only after the header and count were read, so a map's position equals its
        // language's index. The header text is read just to step over it. If the damage comes
        // later in this block, the map stays with the entries read so far.
        auto& table = tables.emplace_back();
        for (uint32_t i = 0; good && i < entryCount; ++i) {
            uint32_t keyIndex = 0;
            std::string text;
            good = reader.u32(keyIndex) && reader.text(text);
            // An entry with an index outside the key list is dropped without counting as damage:
            // its bytes were read, so the next entry still lines up.
            if (good && keyIndex < keys.size()) {
                // The bar stands for a line break in stored texts: "a|b" becomes two lines. When a
                // key occurs twice, the later entry wins.
                std::replace(text.begin(), text.end(), '|', '\n');
                table[keys[keyIndex]] = std::move(text);
            }
        }
        good = good && readText(closings);
    }

    // Taken only after the parsing, so other threads' lookups do not wait for it.
    std::lock_guard<std::mutex> guard(mutex_);
    // Any earlier selection is dropped. Until setLanguage succeeds, getString answers from the
    // first language while getLanguage gives an empty name.
    languageIndex_ = 0;
    languageName_.clear();
    // A table that is not there was named by its lookup.
    if (!good) {
        if (bytes) {
            Log::error("LocaleManager::loadTable() String table '%s' is damaged at byte %d\n",
                       record.getName(), int(reader.offset()));
        } else if (record.isOpen()) {
            Log::error("LocaleManager::loadTable() Can't read string table '%s'\n", record.getName());
        }
    }
    tables_ = std::move(tables);
    keys_ = std::move(keys);
    closingStrings_ = std::move(closings);
    languageNames_ = std::move(names);
    tableWhole_ = good;
    return good;
}

bool LocaleManager::isTableWhole() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return tableWhole_;
}

bool LocaleManager::setLanguage(const std::string& name) {
    const std::string wanted = lowerCase(name);
    std::lock_guard<std::mutex> guard(mutex_);
    // The second bound leaves out languages whose block was not reached. When nothing matches, the
    // earlier selection stays.
    for (size_t i = 0; i < languageNames_.size() && i < tables_.size(); ++i) {
        if (lowerCase(languageNames_[i]) == wanted) {
            languageIndex_ = static_cast<int>(i);
            languageName_ = wanted;
            return true;
        }
    }
    return false;
}

std::string LocaleManager::getLanguage() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return languageName_;
}

void LocaleManager::setKeySuffix(const std::string& suffix) {
    std::lock_guard<std::mutex> guard(mutex_);
    keySuffix_ = suffix;
}

std::string LocaleManager::getKeySuffix() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return keySuffix_;
}

std::string LocaleManager::getString(const std::string& key) const {
    std::lock_guard<std::mutex> guard(mutex_);
    if (languageIndex_ >= 0 && static_cast<size_t>(languageIndex_) < tables_.size()) {
        const auto& table = tables_[static_cast<size_t>(languageIndex_)];
        if (!keySuffix_.empty()) {
            // With the suffix "female", the key "hello" is looked up as "hello_female" first and
            // then as plain "hello", so only texts that differ need a variant.
            const auto found = table.find(key + "_" + keySuffix_);
            if (found != table.end()) {
                return found->second;
            }
        }
        const auto found = table.find(key);
        if (found != table.end()) {
            return found->second;
        }
    }
    return "Not_Found:" + key;
}

WString LocaleManager::getText(const std::string& key) const {
    // getString takes the lock itself; holding the mutex here as well would deadlock, since it is
    // not recursive.
    return utf8ToWideString(getString(key));
}

}  // namespace tesk
