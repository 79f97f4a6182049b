#pragma once
// The start-up preloads: models, animations, model copies and textures of the hub, the level
// map and the levels, loaded into the content cache in steps, each followed by a progress
// value. One table serves the loading, the progress and the test that lists what is not
// shipped yet; files that are not shipped are skipped without a word.
#include <cstdint>
#include <string>
#include <vector>

namespace tesk {
class ContentManager;
}

namespace vek {

class PreloadList {
public:
    enum Kind : int32_t { kModel, kAnimation, kModelCopy, kTexture };
    struct Request {
        Kind kind;
        std::string name;  // below "store/"; with an extension where one is given
    };
    struct Step {
        std::vector<Request> requests;
        int32_t progress = -1;  // reported after the step; -1 none
    };

    // The steps of preloadModels, then those of preloadResources.
    static const std::vector<Step>& modelSteps();
    static const std::vector<Step>& resourceSteps();
    // Whether a file for the name is shipped: the name itself, or the name with one extension.
    static bool isShipped(const std::string& name);
    // Every requested name that is not shipped, in table order.
    static std::vector<std::string> missing();
    // Loads one request when shipped; true when it was.
    static bool load(tesk::ContentManager& content, const Request& request);
};

}  // namespace vek
