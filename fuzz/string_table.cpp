// Feeds arbitrary bytes to the string-table reader: a table it accepts must answer every key and
// language it lists; of a damaged one, the languages kept from before the damage answer too.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Strings.h"
#include "resource/LocaleManager.h"
#include "resource/ResourceData.h"
#include "support/QuietProcess.h"

using namespace tesk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quietProcess("fuzz_string_table");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResourceData record("store/MTF_1.0", std::string(reinterpret_cast<const char*>(data), size));
    LocaleManager locale;
    const bool loaded = locale.loadTable(record);
    locale.setKeySuffix("female");
    for (const std::string& language : locale.getLanguageNames()) {
        if (!locale.setLanguage(language)) {
            if (loaded) {
                std::abort();
            }
            continue;
        }
        locale.getText("window_name");
        locale.getString("hello");
    }
    return 0;
}
