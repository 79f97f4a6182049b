#include "startup/LanguageFile.h"

#include <memory>

#include "core/Log.h"
#include "resource/ContentManager.h"
#include "resource/LocaleManager.h"
#include "resource/ResourceData.h"

namespace vek {

void LanguageFile::select(tesk::ContentManager& content, tesk::LocaleManager& locale) {
    std::unique_ptr<tesk::ResourceData> record = content.FindResource(kPath);
    const char* text = record->data();
    const std::string name = text != nullptr ? std::string(text, static_cast<size_t>(record->getSize())) : "";
    if (locale.setLanguage(name)) {
        return;
    }
    // A string table that was not read whole has been reported; it, not this file, lacks the name.
    if (record->isOpen() && locale.isTableWhole()) {
        tesk::Log::warning("LanguageFile::select() '%s' names no language of the string table ('%s'%s); %s is used\n",
                           kPath, name.substr(0, kShownBytes), name.size() > kShownBytes ? "..." : "", kFallback);
    }
    locale.setLanguage(kFallback);
}

}  // namespace vek
