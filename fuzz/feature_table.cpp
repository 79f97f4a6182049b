// Feeds arbitrary bytes to the feature table reader: a refused table leaves every feature
// enabled; an accepted one scores to states that survive the trip through the profile bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/FeatureConfig.h"
#include "core/Log.h"

using namespace tesk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::getInstance()->reopen("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FeatureConfig config;
    const bool loaded = config.loadText(std::string(reinterpret_cast<const char*>(data), size));
    if (!loaded) {
        if (!config.isEnabled("SHADER") || config.getTextureQuality() != -1) {
            std::abort();
        }
        return 0;
    }
    config.score(size % 700, size % 3000, size % 20000, (size & 1) != 0);
    FeatureConfig::States states;
    config.getStates(states);
    const int quality = config.getQualityGraphic();
    FeatureConfig again;
    again.loadText(std::string(reinterpret_cast<const char*>(data), size));
    again.restoreStates(states);
    if (again.getQualityGraphic() != quality || again.getTextureQuality() > 4) {
        std::abort();
    }
    return 0;
}
