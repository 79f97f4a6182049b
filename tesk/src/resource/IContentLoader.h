#pragma once
// Builds one kind of content for the content manager. Each subsystem registers its loader
// (textures, models, animations, materials, sounds, skins, fonts, scripts); the manager does the
// lookup, caching, groups and preloading. Loaders may run on the loader thread (models,
// animations and what they load) and are called with the content lock held.
#include <string>

#include "resource/ContentType.h"

namespace tesk {

class ContentManager;
class IContent;
class ResourceData;

class IContentLoader {
public:
    virtual ~IContentLoader() = default;

    // Builds an object from the record. Textures, models, materials and skins are also built from
    // a name-only record (missing file: an empty object); animations, sounds and fonts only from
    // an open one. Null when nothing can be built: nothing is cached then. The manager caches and
    // owns the result, except for CreateModel and LoadScript, whose caller owns it.
    virtual IContent* load(ResourceData& record, const LoadOptions& options) = 0;

    // Right after load gave null for an open record: whether the record's bytes were refused
    // (they fare no better at a later load), not the loader's circumstances (no renderer yet,
    // a device that failed). The refusal has been reported with the record's name.
    virtual bool refusedTheBytes() const { return false; }

    // An empty object made without a file (ContentManager::CreateTexture); null by default.
    virtual IContent* create(const std::string& /*name*/, const LoadOptions& /*options*/) { return nullptr; }

    // Whether a cached object serves this request (fonts: its size is large enough).
    virtual bool serves(IContent& /*cached*/, const LoadOptions& /*options*/) { return true; }
    // Rebuilds a cached object in place for this request; false leaves it as it was.
    virtual bool rebuild(IContent& /*cached*/, ResourceData& /*record*/, const LoadOptions& /*options*/) {
        return false;
    }

    // Releases an object the manager lets go of (its group popped, or unloaded).
    virtual void release(IContent* object);
    // Called by ContentManager::UnloadModel before the model is released: releases what the
    // model loaded through the manager.
    virtual void unloadDependencies(IContent& /*object*/, ContentManager& /*manager*/) {}
};

}  // namespace tesk
