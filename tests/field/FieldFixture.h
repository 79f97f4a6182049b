#pragma once
// The field the creature tests play on: the entity tests' recording renderer held by the device
// manager and a fake clock, plus the shipped models loaded through the game's content manager
// in a content group of the test's own (released after it, with the renderer).
#include <gtest/gtest.h>

#include "core/Random.h"
#include "entities/EntityFixture.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "model/Entity.h"
#include "resource/ContentManager.h"
#include "resource/ModelLoader.h"

namespace vek::test {

class FieldTest : public RecordingEntityTest {
protected:
    void SetUp() override {
        RecordingEntityTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        content->PushGroup("field_test");
        // Loaders of an earlier test would build on its renderer, which is gone.
        tesk::ModelLoader::registerAll(*content, renderer_);
        tesk::TextureLoader::registerWith(*content, renderer_, [] { return -1; });
        tesk::Random::getInstance()->seed(12345);
    }
    void TearDown() override {
        tesk::ContentManager::getInstance()->PopGroup();
        RecordingEntityTest::TearDown();
    }

    // One frame of the scene: the clocks move on by ms, then the entity updates and draws.
    void frame(Entity& entity, uint32_t ms = 33) {
        clock.advance(ms);
        entity.update();
        entity.draw(false);
    }
    // Frames until the condition holds or the time runs out (false then).
    template <typename Condition>
    bool runUntil(Entity& entity, Condition condition, uint32_t limitMs = 20000, uint32_t ms = 33) {
        for (uint32_t spent = 0; spent <= limitMs; spent += ms) {
            if (condition()) {
                return true;
            }
            frame(entity, ms);
        }
        return condition();
    }
};

}  // namespace vek::test
