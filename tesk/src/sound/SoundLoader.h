#pragma once
// Builds sounds for the content manager's two sound maps (by requested name and by resolved
// path) through the sound manager, and gives them back to it when the content manager lets go.
// Register it once the sound manager exists; the sound manager must outlive the cache.
#include <memory>

#include "resource/IContentLoader.h"

namespace tesk {

class SoundManager;

class SoundLoader : public IContentLoader {
public:
    explicit SoundLoader(SoundManager& manager);

    // One loader for both sound maps of the content manager.
    static void registerWith(ContentManager& content, SoundManager& manager);

    // Null for a record that is not open, an MP3, or bytes that hold no sound format.
    IContent* load(ResourceData& record, const LoadOptions& options) override;
    void release(IContent* object) override;

private:
    SoundManager& manager_;
};

}  // namespace tesk
