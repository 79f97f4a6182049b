// A won level is in the profile's file from the moment it is won, with everything its results
// show: the game ends without a word when its window closes, and the results may stand open
// until then. The file is read back as the next start reads the profile folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlayingScene.h"
#include "core/AppData.h"
#include "support/CapturedLog.h"

namespace vek::test {
namespace {

constexpr int32_t kAllIn = 1;  // "All in": a level finished with no money left

class WinInTheFileTest : public PlayingFixture {
protected:
    void TearDown() override {
        if (ProfileEntry* entry = profile->getCurrentProfile(); entry != nullptr) {
            profile->deleteProfile(entry->id);
        }
        PlayingFixture::TearDown();
    }

    // A new player who has played up to `level`, which is now loaded and running.
    void playFrom(const std::string& level, const std::vector<std::string>& finished) {
        ASSERT_TRUE(profile->createProfile(u"Winner"));
        for (const std::string& name : finished) {
            profile->setCurrentLevel(name);
            profile->levelCompleted(1000, 2);
        }
        profile->setCurrentLevel(level);
        profile->setTutorialOff(1);
        ASSERT_TRUE(profile->save());
        newScene();
        scene->load();
        scene->setStatus(GAME_STATUS_PLAY);
    }

    std::vector<int32_t> rowsShown(const char* call) const {
        std::vector<int32_t> ids;
        const std::string prefix = std::string(call) + ' ';
        for (const std::string& made : scene->menu().calls) {
            if (made.rfind(prefix, 0) == 0) {
                ids.push_back(std::stoi(made.substr(prefix.size())));
            }
        }
        return ids;
    }
};

TEST_F(WinInTheFileTest, TheTrophiesAndPiecesTheResultsShowAreInTheFileSavedAtTheWin) {
    struct Case {
        const char* level;
        std::vector<std::string> finished;
        int32_t trophy;  // one the finish itself earns
        bool pieces;     // the win gives collection pieces
    };
    const Case cases[] = {
        {"1_warm_welcome", {}, kAllIn, false},
        {"8_a_farm_of_my_own",
         {"1_warm_welcome", "2_fresh_eggs", "3_milk_for_the_village", "4_market_day", "5_wool_and_wings",
          "6_bakers_morning", "7_sugar_by_air"},
         kAllIn, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        playFrom(c.level, c.finished);
        if (HasFatalFailure()) {
            return;
        }
        profile->setRandomSource([](int low, int) { return low; });
        profile->setItemCount(400, 0);  // nothing left: the finish earns "All in"
        tesk::test::CapturedLog log;
        scene->finishLevel();

        const std::vector<int32_t> trophies = rowsShown("addAchievementResult");
        const std::vector<int32_t> pieces = rowsShown("addCollectionReward");
        EXPECT_NE(std::find(trophies.begin(), trophies.end(), c.trophy), trophies.end())
            << "the results show the finish's trophy";
        EXPECT_EQ(c.pieces, !pieces.empty()) << "the results show collection pieces";
        EXPECT_NE(log.text().find("SceneGamePlay::finishLevel() Level "), std::string::npos) << log.text();

        ProfileManager nextStart;
        nextStart.initialize(tesk::AppData::profileFolder());
        ASSERT_NE(nullptr, nextStart.getCurrentProfile());
        nextStart.setCurrentLevel(c.level);
        ASSERT_NE(nullptr, nextStart.getCurrentLevel());
        EXPECT_TRUE(nextStart.getCurrentLevel()->isCompleted()) << "the level won";
        for (const int32_t trophy : trophies) {
            EXPECT_TRUE(nextStart.isAchievementUnlocked(trophy)) << "trophy " << trophy << " shown on the results";
        }
        for (int counter = 0; counter < ProfileManager::kAchievementCounters; ++counter) {
            EXPECT_EQ(profile->getAchievementCounter(counter), nextStart.getAchievementCounter(counter))
                << "trophy counter " << counter;
        }
        for (const int32_t piece : pieces) {
            EXPECT_EQ(profile->getCollectionPieceCount(piece), nextStart.getCollectionPieceCount(piece))
                << "collection piece " << piece << " shown on the results";
        }
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace vek::test
