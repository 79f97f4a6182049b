#pragma once
// The farm the building and item tests play on: the game's content manager loading the shipped
// models for a recording renderer (in a content group of the test's own, popped after it),
// sounds that only record what they were told, a bare profile with a storage and money, a fake
// play scene that owns the items it is given, and a fake world clock.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EntityFixture.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "model/Building.h"
#include "model/FakeGameHandler.h"
#include "model/IFarmScene.h"
#include "model/Item.h"
#include "model/ProfileManager.h"
#include "resource/ContentManager.h"
#include "resource/IContentLoader.h"
#include "resource/ModelLoader.h"
#include "sound/Sound.h"

namespace vek::test {

class FakeSound : public tesk::Sound {
public:
    void play() override { started("play"); }
    void playLooped() override { started("loop"); }
    void playFadeOut() override { started("fade"); }
    void stop() override { playing = false; }
    void setVolume(float value) override { volume = value; }
    float getVolume() const override { return volume; }
    bool queryPlaying() const override { return playing; }

    bool playing = false;
    float volume = 1.0f;
    std::vector<std::string> plays;

private:
    void started(const char* how) {
        playing = true;
        plays.emplace_back(how);
    }
};

// Makes a FakeSound for every sound file asked for and keeps it by file name.
class FakeSoundLoader : public tesk::IContentLoader {
public:
    tesk::IContent* load(tesk::ResourceData& record, const tesk::LoadOptions&) override {
        if (!record.isOpen()) {
            return nullptr;
        }
        auto* sound = new FakeSound();
        made[record.getName()] = sound;
        return sound;
    }
    void release(tesk::IContent* object) override {
        for (auto it = made.begin(); it != made.end(); ++it) {
            if (it->second == object) {
                made.erase(it);
                break;
            }
        }
        delete object;
    }
    FakeSound* find(const std::string& part) const {
        for (const auto& [name, sound] : made) {
            if (name.find(part) != std::string::npos) {
                return sound;
            }
        }
        return nullptr;
    }

    std::map<std::string, FakeSound*> made;
};

class FakeFarmScene : public IFarmScene {
public:
    Building* findStorage() override { return storage; }
    Item* registerItem(std::unique_ptr<Item> item) override {
        items.push_back(std::move(item));
        return items.back().get();
    }
    tesk::Vector3f getRandomPoint() override {
        const tesk::Vector3f point(-300.0f + 37.0f * static_cast<float>(points % 17), -500.0f + 41.0f * static_cast<float>(points % 13), 0.0f);
        ++points;
        return point;
    }
    bool isModalStatus() const override { return modal; }
    void notifyNoMoney() override { ++noMoney; }

    Building* storage = nullptr;
    std::vector<std::unique_ptr<Item>> items;
    bool modal = false;
    int noMoney = 0;
    int points = 0;
};

class FarmTest : public RecordingEntityTest {
protected:
    void SetUp() override {
        RecordingEntityTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        content->PushGroup("farm-test");
        tesk::TextureLoader::registerWith(*content, renderer_, [] { return -1; });
        tesk::ModelLoader::registerAll(*content, renderer_);
        content->registerLoader(tesk::ContentType::Sound, sounds);
        content->registerLoader(tesk::ContentType::SoundByPath, sounds);
        profile.setHandler(&handler);
        profile.setStorageLevel(1);
        profile.addMoney(1000, 6, 400);
    }
    void TearDown() override {
        scene.items.clear();
        tesk::ContentManager::getInstance()->PopGroup();
    }

    // Runs frames of ms each: the scene's order for a building and its items.
    void frames(int count, uint32_t ms, Building& building) {
        for (int n = 0; n < count; ++n) {
            clock.advance(ms);
            building.animate();
            building.draw(true);
            for (size_t index = 0; index < scene.items.size(); ++index) {
                scene.items[index]->animate();
                scene.items[index]->draw(false);
            }
        }
    }

    std::shared_ptr<FakeSoundLoader> sounds = std::make_shared<FakeSoundLoader>();
    FakeGameHandler handler;
    ProfileManager profile;
    FakeFarmScene scene;
};

}  // namespace vek::test
