#pragma once
// The content manager's loader of models (".mob", ".mox"): builds a model even from a missing
// or faulty file (it stays empty, as the cache expects), and on unload releases what the model
// loaded through the manager. Holds the services models load with; owns nothing it builds.
#include "resource/IContentLoader.h"
#include "resource/ModelServices.h"

namespace tesk {

class ModelLoader : public IContentLoader {
public:
    explicit ModelLoader(ModelServices services) : services_(services) {}

    IContent* load(ResourceData& record, const LoadOptions& options) override;
    // Model instances are never released by the cache.
    void release(IContent* object) override;
    void unloadDependencies(IContent& object, ContentManager& manager) override;

    // Registers the model, animation and material loaders with the manager.
    static void registerAll(ContentManager& manager, Renderer* renderer);

private:
    ModelServices services_;
};

}  // namespace tesk
