#pragma once
// The content manager's loader of materials (".mom"): builds a material even from a missing
// file (it keeps the defaults). Holds the services textures load with; owns nothing it builds.
#include "resource/IContentLoader.h"
#include "resource/ModelServices.h"

namespace tesk {

class MaterialLoader : public IContentLoader {
public:
    explicit MaterialLoader(ModelServices services) : services_(services) {}

    IContent* load(ResourceData& record, const LoadOptions& options) override;

private:
    ModelServices services_;
};

}  // namespace tesk
