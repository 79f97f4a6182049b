// Every text the tutorial and the help notes show is in the shipped string table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Variable.h"
#include "level/GameStatus.h"
#include "level/GameTutorial.h"
#include "model/GameTrigger.h"
#include "model/ProfileManager.h"
#include "support/ShippedTexts.h"
#include "tutorial/RecordingTutorial.h"

namespace vek {
namespace {

std::set<std::string> shippedKeys() {
    std::set<std::string> keys;
    for (const auto& [key, text] : test::shippedEnglishTexts()) {
        keys.insert("$" + key);
    }
    return keys;
}

// Runs a machine to its end, answering every wait, and returns the keys it showed.
void runToEnd(test::RecordingTutorial& scene, GameTutorial& tutorial, int32_t levelIndex) {
    tutorial.setupHelpNotifications(levelIndex);
    for (int guard = 0; guard < 400 && tutorial.isActive(); ++guard) {
        for (int step = 0; step < 60; ++step) {
            for (const std::string prefix : {"tut1_", "tut2_", "tut3_", "tut4_", "tut7_"}) {
                if (GameTrigger* trigger = scene.triggers.getTrigger(prefix + std::to_string(step))) {
                    trigger->fired = 1;
                }
            }
        }
        if (GameTrigger* trigger = scene.triggers.getTrigger("tut2_28n")) {
            trigger->fired = 1;
        }
        scene.nextClicks = 1;
        tutorial.update(GAME_STATUS_PLAY);
    }
}

TEST(TutorialTexts, EveryShownKeyIsShipped) {
    const std::set<std::string> shipped = shippedKeys();
    ASSERT_FALSE(shipped.empty()) << "store/strings/English.txt not found from "
                                  << "the test's folder";
    ProfileManager profile;
    test::RecordingTutorial scene;
    GameTutorial tutorial(scene, profile);
    for (const int32_t level : {0, 1, 2, 3, 6}) {
        scene.triggers.clear();
        runToEnd(scene, tutorial, level);
        EXPECT_FALSE(tutorial.isActive()) << level;
    }
    // Every help note, in a level that does not teach.
    tutorial.setupHelpNotifications(9);
    for (const char* name : {"help_notification_cow_wait", "help_notification_sheep_wait",
                             "help_notification_cat_wait", "help_notification_dog_wait",
                             "help_notification_mole_mid_wait", "help_notification_mole_hard_wait"}) {
        scene.triggers.callHandler(*scene.triggers.getTrigger(name));
    }
    for (int code = 116; code <= 181; code += 5) {
        scene.triggers.fireEvent(1, code, tesk::Variable(1));
    }
    scene.triggers.fireEvent(11, 0, tesk::Variable(8));
    for (const char* name :
         {"help_notification_cow", "help_notification_sheep", "help_notification_cat",
          "help_notification_dog", "help_notification_mole_mid", "help_notification_mole_hard"}) {
        scene.triggers.callHandler(*scene.triggers.getTrigger(name));
    }
    EXPECT_EQ(tutorial.getNoteQueue().size(), 21u);
    for (int frame = 0; frame < 60; ++frame) {
        scene.nextClicks = frame % 2;
        tutorial.update(GAME_STATUS_PLAY);
    }
    EXPECT_TRUE(tutorial.getNoteQueue().empty());
    EXPECT_GT(scene.keys.size(), 60u);
    for (const std::string& key : scene.keys) {
        EXPECT_EQ(shipped.count(key), 1u) << key;
    }
}

// The texts whose words must match what the screen shows when they show: what stands on the
// screen then, and words that would say otherwise (or words the step needs to say what to do).
TEST(TutorialTexts, LessonsSayWhatTheScreenShowsWhenTheyShow) {
    std::map<std::string, std::string> texts = test::shippedEnglishTexts();
    ASSERT_FALSE(texts.empty());
    struct Case {
        const char* key;
        const char* screen;  // what stands on the screen when the text shows
        const char* never;   // words that would contradict it, or "" for none
        const char* needs;   // words the step needs ("$key": the text of that key), or "" for none
    };
    const Case cases[] = {
        {"tutorial_3_10", "the combo meter stands at 19 of its 100, one click below its first mark", "full",
         "mark"},
        {"tutorial_3_5", "the owl's click gives combo points, and no money", "bonus", "combo"},
        {"tutorial_4_1", "no pig on the field yet: the next text asks to buy one", "Pigs eat", ""},
        {"tutorial_4_5", "the brown egg, with no other words while this text speaks", "", "Click"},
        {"tutorial_3_11", "the ashberry under the arrow, with no other words on the screen", "", "Click"},
        {"tutorial_7_3", "the plane's shop, with no other words until the plane is sent", "", "send"},
        // With the truck at home the storage opens the truck's shop, whose title is the shop's.
        {"tutorial_2_3", "the storage under the arrow; its click opens the shop", "", "$shop"},
        {"tutorial_2_4", "the shop that the storage opened, under its title", "storage", "$shop"},
        {"help_page_3_1", "the animal buttons stand at the HUD's top left", "bottom", "top left"},
        // The plane drops what it brought onto the field, where a click takes each piece to the
        // storage: the level-7 lesson and the help book say so alike.
        {"help_page_8_3", "the plane's goods drop onto the field, to be clicked", "land in the storage", "field"},
        {"tutorial_7_4", "the plane on its trip, before its goods drop onto the field", "storage", "field"},
        {"tutorial_7_5", "the sugar the plane brought lies on the field, to be clicked", "", "Click the sugar"},
        {"help_page_8_1", "the plane's shop offers goods only: animals come from the HUD's buttons", "animal",
         ""},
        {"plane_hint", "the plane's shop offers goods only", "animal", ""},
        {"help_page_11_2", "a level gives a gold or a silver medal, or none", "bronze", "silver medal"},
        {"animal_info_chicken_text", "the second lesson's hen lays her first egg before any grass grows",
         "when she has", "eggs"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(texts.count(c.key), 1u) << c.key;
        const std::string& words = texts[c.key];
        if (*c.never != '\0') {
            EXPECT_EQ(words.find(c.never), std::string::npos)
                << c.key << " says \"" << words << "\" while " << c.screen;
        }
        if (*c.needs != '\0') {
            std::string needs = c.needs;
            if (needs[0] == '$') {
                ASSERT_EQ(texts.count(needs.substr(1)), 1u) << needs;
                needs = texts[needs.substr(1)];
                std::transform(needs.begin(), needs.end(), needs.begin(),
                               [](unsigned char ch) { return char(std::tolower(ch)); });
            }
            EXPECT_NE(words.find(needs), std::string::npos)
                << c.key << " says \"" << words << "\" while " << c.screen;
        }
    }
}

// A button, its hint and the screen it opens call the thing by one name: each row's keys are
// shown for one thing on different screens.
TEST(TutorialTexts, EveryScreenCallsEachThingByOneName) {
    std::map<std::string, std::string> texts = test::shippedEnglishTexts();
    const std::vector<std::vector<std::string>> names = {
        {"hub_map", "map_button"},
        {"hub_animals", "animals_title", "ingame_animal_book", "player_farm_hints_yard"},
        {"hub_achieve", "ingame_achievements", "player_farm_hints_achievements"},
        {"hub_farm", "farm_button", "map_farm"},
        {"collections_title", "player_farm_hints_barn"},
        {"animal_chicken", "animal_info_chicken_head"},
    };
    for (const std::vector<std::string>& thing : names) {
        for (const std::string& key : thing) {
            ASSERT_EQ(texts.count(key), 1u) << key;
            EXPECT_EQ(texts[key], texts[thing.front()])
                << key << " and " << thing.front() << " name one thing";
        }
    }
}

}  // namespace
}  // namespace vek
