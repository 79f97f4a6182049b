// Feeds arbitrary tag names (they come from model files) to the story scene's tree-tag reader:
// the tree number stays within 0 to 4, a planet tree is never skipped once the prefix matches,
// and a name without the prefix selects nothing.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Log.h"
#include "story/SceneGameBrief.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tesk::Log::getInstance()->reopen("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name(reinterpret_cast<const char*>(data), size);
    for (const bool planet : {false, true}) {
        const std::string prefix = planet ? "tag_planet_tree" : "tag_env_tree";
        const vek::SceneGameBrief::TreeTag read = vek::SceneGameBrief::readTreeTag(name, prefix, planet);
        if (read.tree < 0 || read.tree > 4) {
            std::abort();
        }
        const bool matches = name.rfind(prefix, 0) == 0;
        if (!matches && read.tree != 0) {
            std::abort();
        }
        if (planet && matches && read.tree == 0) {
            std::abort();
        }
    }
    return 0;
}
