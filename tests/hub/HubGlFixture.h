#pragma once
// The GL world of the farm tests (Mesa llvmpipe) for the hub's drawings, left behind clean: the
// loaders that hold its renderer go with it, so that later tests in the program start without
// them.
#include <memory>
#include <vector>

#include "entities_gl/GlFarmFixture.h"
#include "resource/MOModel.h"
#include "sound/SoundLoader.h"
#include "sound/al/OpenALSoundManager.h"

namespace vek::test {

class HubGlTest : public GlFarmTest {
protected:
    using GlFarmTest::GlFarmTest;
    void TearDown() override {
        // The instances go before the renderer and the content they were made from.
        models.clear();
        GlFarmTest::TearDown();
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        tesk::TextureLoader::registerWith(*content, nullptr, [] { return -1; });
        for (tesk::ContentType type : {tesk::ContentType::Model, tesk::ContentType::Animation, tesk::ContentType::Material,
                                       tesk::ContentType::Sound}) {
            content->registerLoader(type, nullptr);
        }
        // After the content group: its sounds go first.
        sound.reset();
    }
    // Sounds for a test that plays them, on OpenAL's null device.
    void startSound() {
        sound = std::make_unique<tesk::OpenALSoundManager>();
        tesk::SoundLoader::registerWith(*tesk::ContentManager::getInstance(), *sound);
    }

    std::vector<std::unique_ptr<tesk::MOModel>> models;
    std::unique_ptr<tesk::OpenALSoundManager> sound;
};

}  // namespace vek::test
