/*
 * Drives the real screen manager with commands, menu actions, pointer and key events and loading
 * fades, while scenes, device and clock are fakes. A typical test posts a command and calls
 * update(), which asks FakeFactory for a scene; the factory builds a FakeScene around a record and
 * keeps a share of that record in made. Through the record the test reads what the scene heard and
 * sets the status that the manager acts on next. Fades need the test to raise ticks, update the
 * timer and call updateFades().
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <tinyxml2.h>

#include "core/DeviceManager.h"
#include "core/Timer.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "model/ProfileManager.h"
#include "level/SceneGame.h"
#include "screens/GameScreenScene.h"
#include "screens/ISceneFactory.h"
#include "screens/IScreenDevice.h"
#include "screens/UserMenuManager.h"
#include "support/CapturedLog.h"
#include "support/FrameDevice.h"
#include "support/TempDir.h"

namespace vek {
namespace {

// What a fake scene heard, shared with the test after the screen manager owns the scene.
struct CommandSceneRecord {
    int32_t kind = -1;
    int loads = 0;
    int frames = 0;
    std::vector<int> pointerUps;
    int pointerDowns = 0;
    int keyUps = 0;
    int keyDowns = 0;
    // status and finished go the other way: a test sets them to steer the manager, while the
    // counters above report what the scene heard.
    int32_t status = 0;
    bool finished = false;
};

// Shares its record with the test, so the record can still be read after the manager has deleted
// the scene.
class FakeScene : public IScreenScene {
public:
    FakeScene(std::shared_ptr<CommandSceneRecord> record, UserMenuManager* screens, int32_t postDuringLoad)
        : record_(std::move(record)), screens_(screens), postDuringLoad_(postDuringLoad) {}
    // Reports progress in the middle of the load. With a command to post, it posts between the two
    // reports, so the second one, 50, gives the command a chance to run while the load is still
    // going on; a negative value posts nothing.
    void load() override {
        ++record_->loads;
        if (screens_ != nullptr) {
            screens_->setLoadingProgress(10);
            if (postDuringLoad_ >= 0) {
                screens_->postCommand(postDuringLoad_);
                screens_->setLoadingProgress(50);
            }
        }
    }
    void frame() override { ++record_->frames; }
    int32_t getKind() const override { return record_->kind; }
    int32_t getTopStatus() const override { return record_->status; }
    void setStatus(int32_t status) override { record_->status = status; }
    void onPointerUp(int32_t x, int32_t, int32_t) override { record_->pointerUps.push_back(x); }
    void onPointerDown(int32_t, int32_t, int32_t) override { ++record_->pointerDowns; }
    void onKeyUp(int32_t, int32_t, char16_t) override { ++record_->keyUps; }
    void onKeyDown(int32_t, int32_t, char16_t) override { ++record_->keyDowns; }
    bool isLevelFinished() const override { return record_->finished; }

private:
    std::shared_ptr<CommandSceneRecord> record_;
    UserMenuManager* screens_;
    int32_t postDuringLoad_;
};

// Makes scenes on demand and can be told to have none. Each record goes into made in the order of
// creation, so made[0] is the first scene since the last clear().
struct FakeFactory : ISceneFactory {
    std::unique_ptr<IScreenScene> make(int32_t kind) {
        auto record = std::make_shared<CommandSceneRecord>();
        record->kind = kind;
        made.push_back(record);
        return std::make_unique<FakeScene>(record, screens, postDuringLoad);
    }
    std::unique_ptr<IScreenScene> createPlay(IMainMenu& owner, int32_t location) override {
        if (gameScenes) {
            // The game scene itself is made by this callback, when the wrapper calls it. It holds
            // the owner and the factory by reference, so both must outlive it.
            return std::make_unique<GameScreenScene>(location, [this, &owner, location]() -> std::unique_ptr<SceneGame> {
                return std::make_unique<CountedScene>(owner, location, *this);
            });
        }
        return plays ? make(location) : nullptr;
    }
    std::unique_ptr<IScreenScene> createStory(IMainMenu&, int32_t kind) override {
        return stories ? make(kind) : nullptr;
    }
    // A game scene that counts the living ones, as the game's scenes share one content group.
    class CountedScene : public SceneGame {
    public:
        CountedScene(IMainMenu& owner, int32_t kind, FakeFactory& factory) : SceneGame(&owner), factory_(factory) {
            // The count is noted before this scene adds itself, so 0 means that no other one was
            // alive.
            factory_.livingAtConstruction.push_back(factory_.living);
            ++factory_.living;
            setSceneKind(kind);
        }
        ~CountedScene() override { --factory_.living; }
        void load() override { setStatus(GAME_STATUS_PLAY); }

    private:
        FakeFactory& factory_;
    };

    bool plays = true;
    bool stories = true;
    bool gameScenes = false;
    int living = 0;
    std::vector<int> livingAtConstruction;
    UserMenuManager* screens = nullptr;
    int32_t postDuringLoad = -1;
    std::vector<std::shared_ptr<CommandSceneRecord>> made;
};

class ScreenCommandsTest : public testing::Test {
protected:
    ScreenCommandsTest() {
        tesk::Timer::getInstance()->setTickSource([this] { return ticks; });
        profile.initialize(folder.path());
        auto factoryOwned = std::make_unique<FakeFactory>();
        // Plain pointers are taken before the objects move into the manager, which owns them from
        // then on.
        factory = factoryOwned.get();
        auto deviceOwned = std::make_unique<test::FrameDevice>();
        screenDevice = deviceOwned.get();
        screens = std::make_unique<UserMenuManager>(&device, std::move(factoryOwned), &profile, std::move(deviceOwned));
        // The manager needs factory and device for its construction and they need the manager, so
        // the way back is linked only afterwards.
        factory->screens = screens.get();
        screenDevice->screens = screens.get();
    }
    // The body runs before the members are destroyed, so the timer is reset while ticks still
    // exists.
    ~ScreenCommandsTest() override { tesk::Timer::getInstance()->reset(); }

    tesk::test::CapturedLog log;
    tesk::test::TempDir folder{"screens"};
    tesk::DeviceManager device;
    ProfileManager profile;
    FakeFactory* factory = nullptr;
    test::FrameDevice* screenDevice = nullptr;
    // Declared after device and profile, whose addresses it is given, so it is destroyed before
    // them.
    std::unique_ptr<UserMenuManager> screens;
    uint32_t ticks = 1000;
};

// The exit question and the options opened from the main menu stand over it; opened from another
// screen they stand over that one.
TEST_F(ScreenCommandsTest, BoxesFromTheMainMenuStandOverItAndOthersOverTheirOwnScreen) {
    tesk::GUI::MenuManager& gui = screens->gui();
    for (const char* path : {"store/gui/main_menu.ui", "store/gui/options.ui", "store/gui/confirmation.ui",
                             "store/gui/planet_menu.ui"}) {
        ASSERT_TRUE(gui.loadMenu(path, nullptr)) << path;
    }
    tesk::GUI::Window* mainMenu = gui.findMenu("main_menu");
    screens->postCommand(kCommandMainMenu);
    screens->update();
    gui.switchMenu("confirmation");  // the exit question
    screens->update();
    EXPECT_EQ(gui.getActive(), gui.findMenu("confirmation"));
    EXPECT_EQ(gui.getBackdrop(), mainMenu);
    // Options opened while the question is up still count as opened from the main menu, so the
    // backdrop stays.
    screens->postCommand(kCommandOptions);
    screens->update();
    EXPECT_EQ(kStateOptions, screens->getScreenState());
    EXPECT_EQ(gui.getBackdrop(), mainMenu);
    screens->postCommand(kCommandPlayTown);
    screens->update();
    EXPECT_EQ(kStateGameScene, screens->getScreenState());
    EXPECT_EQ(gui.getBackdrop(), nullptr) << "the main menu goes when the screen changes";
    screens->postCommand(kCommandOptions);
    screens->update();
    EXPECT_EQ(kStateOptions, screens->getScreenState());
    EXPECT_EQ(gui.getBackdrop(), nullptr) << "options opened elsewhere stand over that screen";
}

TEST_F(ScreenCommandsTest, MenuActionsPostTheirCommands) {
    // Pairs of action and expected command. The last three, 4, 50 and -1, share command 14.
    const std::vector<std::pair<int32_t, int32_t>> table = {
        {0, 9}, {1, 11}, {2, 12}, {3, 10}, {10, 5}, {11, 7}, {12, 8}, {13, 6}, {16, 21},
        {30, 13}, {31, 24}, {40, 33}, {48, 41}, {49, 42}, {4, 14}, {50, 14}, {-1, 14}};
    for (const auto& [action, command] : table) {
        // Clears the command of the round before, so a menuAction() that posts nothing cannot pass
        // on a leftover.
        screens->postCommand(kCommandNone);
        screens->menuAction(action, 0);
        EXPECT_EQ(command, screens->getPendingCommand()) << "action " << action;
    }
}

TEST_F(ScreenCommandsTest, PlayCommandsStartTheLocationAndMissingScenesChangeNothing) {
    for (int32_t command : {9, 10, 11, 12}) {
        factory->made.clear();
        screens->postCommand(command);
        screens->update();
        ASSERT_EQ(1u, factory->made.size()) << command;
        // Commands 9 to 12 stand for locations 0 to 3, so 11 has to make kind 2.
        EXPECT_EQ(command - 9, factory->made[0]->kind);
        EXPECT_EQ(1, factory->made[0]->loads);
        EXPECT_EQ(kStateGameScene, screens->getScreenState());
    }
    // From here createPlay() gives null. The state must stay as it was and the log must say why.
    factory->plays = false;
    const int32_t before = screens->getScreenState();
    screens->postCommand(kCommandPlayTown);
    screens->update();
    EXPECT_EQ(before, screens->getScreenState());
    EXPECT_NE(std::string::npos, log.text().find("play scene is not there yet"));
}

// The previous scene pops its content group when deleted: it must be gone before the next is made.
TEST_F(ScreenCommandsTest, AGameSceneIsMadeOnlyOnceThePreviousOneIsGone) {
    factory->gameScenes = true;
    for (int32_t command : {kCommandPlayTown, kCommandPlayVillage}) {
        screens->postCommand(command);
        screens->update();
    }
    // One entry for each scene made. {0, 1} would mean that the second was built while the first
    // was still alive.
    EXPECT_EQ((std::vector<int>{0, 0}), factory->livingAtConstruction);
    EXPECT_EQ(1, factory->living);
    EXPECT_EQ(kStateGameScene, screens->getScreenState());
}

TEST_F(ScreenCommandsTest, StoriesGetTheirKindsAndLoadingPictures) {
    struct Case {
        int32_t command;
        int32_t kind;
        const char* picture;
    };
    const std::vector<Case> cases = {{24, 8, "loading_level_1"},
                                     {26, 13, "loading_level_1"},
                                     {31, 14, "loading_level_5"},
                                     {5, 4, "loading_picture"},
                                     {8, 7, "loading_picture"}};
    for (const Case& c : cases) {
        factory->made.clear();
        screens->postCommand(c.command);
        screens->update();
        ASSERT_EQ(1u, factory->made.size()) << c.command;
        EXPECT_EQ(c.kind, factory->made[0]->kind) << c.command;
        EXPECT_EQ(std::string("store/textures/ui/loadings/") + c.picture, screens->getLoadingPicture()) << c.command;
        // The comma operator runs the fade step first and then reads the state; one step is enough
        // to go from loading to waiting for a key.
        EXPECT_EQ(kStateWaitForKey, (screens->updateFades(), screens->getScreenState())) << c.command;
    }
}

TEST_F(ScreenCommandsTest, ACommandPostedDuringALoadRunsInTheNextProgressFrame) {
    factory->postDuringLoad = kCommandNothing;
    screens->postCommand(kCommandPlayVillage);
    const int framesBefore = screenDevice->frames;
    screens->update();
    // Two frames match the two progress reports of the fake load, 10 and 50.
    EXPECT_EQ(framesBefore + 2, screenDevice->frames);
    // The nested frame ran it; the outer frame left nothing pending and the scene runs.
    EXPECT_EQ(kCommandNone, screens->getPendingCommand());
    EXPECT_EQ(kStateGameScene, screens->getScreenState());
}

TEST_F(ScreenCommandsTest, LeavingAPlaySceneGoesToTheMainMenuBeforeTheFirstLevelIsDone) {
    screens->postCommand(kCommandPlayGrandFarm);
    screens->update();
    ASSERT_EQ(1u, factory->made.size());
    // The fake reports that it wants to leave; the next update() drops the scene and leaves a
    // command pending. In this fresh profile the first level is not done, so that is the main menu
    // and not the hub.
    factory->made[0]->status = IScreenScene::kStatusExit;
    screens->update();
    EXPECT_EQ(nullptr, screens->getGameScene());
    EXPECT_EQ(kCommandMainMenu, screens->getPendingCommand());
}

TEST_F(ScreenCommandsTest, PointerReleasesReachTheSceneOnlyOutsideTheLoadingStates) {
    screens->postCommand(kCommandPlayTown);
    screens->update();
    ASSERT_EQ(kStateGameScene, screens->getScreenState());
    // The release carries x = 7, which must come back from the record; the 9 sent later, during
    // the story's loading, must not.
    screens->onPointerUp(7, 0, 1);
    EXPECT_EQ(std::vector<int>{7}, factory->made[0]->pointerUps);
    EXPECT_TRUE(screens->isKeyPressed());
    // A story behind the loading window hears nothing, but the release still counts as a key.
    screens->postCommand(kCommandFirstStory);
    screens->update();
    ASSERT_EQ(2u, factory->made.size());
    screens->onPointerUp(9, 0, 1);
    EXPECT_TRUE(factory->made[1]->pointerUps.empty());
}

// Which receiver hears which event in which state.
TEST_F(ScreenCommandsTest, EventsReachTheReceiversTheirStateAllows) {
    enum Event { kDown, kUp, kKeyUp, kKeyDown };
    struct Row {
        const char* name;
        int32_t command;  // brings the state; kCommandNone: the start-up logos
        bool waitForKey;  // one fade step more: a story waits for a key
        Event event;
        bool sceneHears;
    };
    // The story that waits has to stay last: the check after the loop goes on from the state it
    // leaves, with the key already pressed.
    const Row rows[] = {
        {"play: press", kCommandPlayTown, false, kDown, true},
        {"play: release", kCommandPlayTown, false, kUp, true},
        {"play: key up", kCommandPlayTown, false, kKeyUp, true},
        {"play: key down", kCommandPlayTown, false, kKeyDown, true},
        {"story loading: press", kCommandFirstStory, false, kDown, false},
        {"story loading: release", kCommandFirstStory, false, kUp, false},
        {"story waits: key up", kCommandFirstStory, true, kKeyUp, false},
    };
    for (const Row& row : rows) {
        factory->made.clear();
        screens->postCommand(row.command);
        screens->update();
        ASSERT_EQ(1u, factory->made.size()) << row.name;
        if (row.waitForKey) {
            screens->updateFades();
            ASSERT_EQ(kStateWaitForKey, screens->getScreenState());
        }
        const CommandSceneRecord& scene = *factory->made[0];
        switch (row.event) {
            case kDown: screens->onPointerDown(5, 5, 1); break;
            case kUp: screens->onPointerUp(5, 5, 1); break;
            case kKeyUp: screens->onKey(tesk::KeyRecord{1, 27, 0, 0}); break;
            case kKeyDown: screens->onKey(tesk::KeyRecord{0, 65, 0, u'a'}); break;
        }
        // Adding up the four counts also catches an event that arrives twice or at two handlers.
        const int heard = scene.pointerDowns + static_cast<int>(scene.pointerUps.size()) + scene.keyUps + scene.keyDowns;
        EXPECT_EQ(row.sceneHears ? 1 : 0, heard) << row.name;
        // A release of pointer or key counts as a key press even where the scene hears nothing,
        // because the wait for a key depends on it.
        if (row.event == kUp || row.event == kKeyUp) {
            EXPECT_TRUE(screens->isKeyPressed()) << row.name;
        }
    }
    // The key that ends a story's wait fades the loading window out.
    screens->updateFades();
    EXPECT_EQ(kStateLoadingFadeOut, screens->getScreenState());
}

TEST_F(ScreenCommandsTest, TheEndOfAStoryDecidesWhatFollows) {
    struct Case {
        const char* name;
        int32_t command;        // starts the story
        int32_t expectedKind;   // of the scene made after the story ends (-1: none)
        int32_t pending;        // command left pending
    };
    const Case cases[] = {
        // The level's load ran the loading window in its own progress frames.
        {"story of a level plays the level", kCommandPlayGrandFarm, 1, kCommandNone},
        {"story from the hub goes back to the hub", kCommandFirstStory, -1, kCommandHub},
        {"even the outro goes back to the hub when the hub started it", kCommandLastStory, -1, kCommandHub},
    };
    for (const Case& c : cases) {
        factory->made.clear();
        // The case before may have left the hub command pending.
        screens->postCommand(kCommandNone);
        if (c.command == kCommandPlayGrandFarm) {
            // An unlocked current level makes the play command start with the level's story, so
            // made[0] is the story and the level itself comes as made[1].
            profile.setCurrentLevel(profile.getNameByIndex(0));
            ASSERT_NE(nullptr, profile.getLevelByIndex(0));
            profile.getLevelByIndex(0)->flags |= LevelInfo::kUnlocked;
        }
        screens->postCommand(c.command);
        screens->update();
        ASSERT_EQ(1u, factory->made.size()) << c.name;
        factory->made[0]->status = IScreenScene::kStatusStartGameAfterCutScene;
        // Gets the loading window out of the way: a fade step, a release that counts as the
        // awaited key, then 2000 more ticks and another step to let the fade-out end. The loop
        // repeats until the scene runs.
        while (screens->getScreenState() != kStateGameScene) {
            screens->updateFades();
            screens->onPointerUp(1, 1, 1);
            ticks += 2000;
            tesk::Timer::getInstance()->update();
            screens->updateFades();
        }
        // Now that the scene runs, this update() sees the story's end and decides what follows.
        screens->update();
        if (c.expectedKind < 0) {
            EXPECT_EQ(1u, factory->made.size()) << c.name;
            EXPECT_EQ(nullptr, screens->getGameScene()) << c.name;
        } else {
            ASSERT_EQ(2u, factory->made.size()) << c.name;
            EXPECT_EQ(c.expectedKind, factory->made[1]->kind) << c.name;
        }
        EXPECT_EQ(c.pending, screens->getPendingCommand()) << c.name;
    }
}

TEST_F(ScreenCommandsTest, FinishingTheLastLevelPlaysTheOutro) {
    // Levels enough for the last one (index 89).
    std::string xml = "<levels>";
    // Ninety extra levels, lid 1000 to 1089, so index 89 exists however many the profile brings
    // along.
    for (int lid = 1000; lid < 1090; ++lid) {
        xml += "<level lid=\"" + std::to_string(lid) + "\" name=\"extra_" + std::to_string(lid) +
               "\" script=\"x\" giver=\"granddad\" scene=\"scene_town\" time=\"3.00\"/>";
    }
    xml += "</levels>";
    tinyxml2::XMLDocument document;
    ASSERT_EQ(tinyxml2::XML_SUCCESS, document.Parse(xml.c_str()));
    ASSERT_TRUE(profile.updateFromElement(document.RootElement(), "test"));
    ASSERT_GE(profile.getLevelCount(), 90u);
    profile.setCurrentLevel(profile.getNameByIndex(89));
    ASSERT_EQ(89, profile.getCurrentLevelIndex());
    struct Case {
        bool finished;
        int32_t made;  // scenes made in all
    };
    // The same exit is played twice: unfinished it makes no second scene, finished it does.
    for (const Case& c : {Case{false, 1}, Case{true, 2}}) {
        factory->made.clear();
        screens->postCommand(kCommandPlayTown);
        screens->update();
        ASSERT_EQ(1u, factory->made.size());
        // Both values must be set before update(), which acts on the exit status and picks what
        // follows by whether the level was finished.
        factory->made[0]->finished = c.finished;
        factory->made[0]->status = IScreenScene::kStatusExit;
        screens->update();
        ASSERT_EQ(static_cast<size_t>(c.made), factory->made.size()) << c.finished;
        if (c.finished) {
            EXPECT_EQ(27, factory->made[1]->kind);
            EXPECT_EQ(4, screens->getFollowUp());
        } else {
            EXPECT_EQ(nullptr, screens->getGameScene());
        }
    }
}

// A new game goes on to its first level within one update(), so a scene exists at once and nothing
// stays pending.
TEST_F(ScreenCommandsTest, ANewGameStartsTheFirstLevelInTheSameFrame) {
    screens->postCommand(kCommandNewGame);
    screens->update();
    ASSERT_EQ(1u, factory->made.size());
    EXPECT_EQ(0, profile.getCurrentLevelIndex());
    // The kinds compared below were seen above: 8 is the story that command 24 starts, and 1 is
    // the scene that the grand farm command makes.
    const LevelInfo* first = profile.getLevelByIndex(0);
    ASSERT_NE(nullptr, first);
    // The first level opens with its story when it is open to play, else it is played at once.
    EXPECT_EQ(first->isUnlocked() ? 8 : 1, factory->made[0]->kind);
    EXPECT_EQ(kCommandNone, screens->getPendingCommand());
}

}  // namespace
}  // namespace vek
