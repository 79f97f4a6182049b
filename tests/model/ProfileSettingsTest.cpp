/*
 * Tests what a profile derives from finished levels, tutorial and hint switches, collections and
 * the chosen character. The fixture loads a small level list and replaces the random source with a
 * queue, so a test decides which pieces a medal wins. Results are read from the profile and from
 * the fake handler, whose take() hands over the calls made since the previous take(); a test
 * therefore empties it before the step it wants to look at.
 */
#include <gtest/gtest.h>

#include <deque>

#include "model/ProfileArchive.h"
#include "model/ProfileManager.h"
#include "resource/LocaleManager.h"
#include "resource/ResourceData.h"
#include "tests/model/FakeGameHandler.h"

namespace vek {
namespace {

using Calls = std::vector<std::string>;

// Order matters here: l12 stands at index 3 and l2 last, at index 4, although its lid is 2. The
// tests rely on both the lids and the places in the list.
constexpr const char* kSettingsLevels = R"(<levels>
  <level lid="1" name="l1"/><level lid="6" name="l6"/><level lid="7" name="l7"/>
  <level lid="12" name="l12"/><level lid="2" name="l2"><require><level lid="1"/></require></level>
</levels>)";

class ProfileSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        tesk::ResourceData resource("store/levels.xml", std::string(kSettingsLevels));
        ASSERT_TRUE(profile.updateData(resource));
        profile.setHandler(&handler);
        // Draws come from a queue: g first, then the piece.
        profile.setRandomSource([this](int low, int high) {
            // An empty queue gives the lowest allowed value, so tests that don't care about pieces
            // need not fill it.
            int value = draws.empty() ? low : draws.front();
            if (!draws.empty()) {
                draws.pop_front();
            }
            // A queued number outside the requested range fails the test, so the queue also checks
            // the ranges the profile asks for.
            EXPECT_GE(value, low);
            EXPECT_LE(value, high);
            return value;
        });
    }
    void finish(const char* name, uint32_t time, int medal) {
        profile.setCurrentLevel(name);
        profile.levelCompleted(time, medal);
    }

    ProfileManager profile;
    test::FakeGameHandler handler;
    std::deque<int> draws;
};

TEST_F(ProfileSettingsTest, MedalsNeedANewBestTimeAndPiecesFollowTheMedal) {
    finish("l7", 1, 0);  // reach lid 7 first so that pieces are awarded
    handler.take();
    draws = {6, 3};
    finish("l12", 200000, 1);
    const LevelInfo* level = profile.getLevelByName("l12");
    EXPECT_EQ(level->bestTime, 200000u);
    EXPECT_TRUE(level->isCompleted());
    EXPECT_TRUE(level->hasSilverOnly());
    EXPECT_EQ(handler.take(), (Calls{"piece 3"})) << "index 3 draws from 1..5 or 71..75";

    // Gold wins two pieces, so two pairs are drawn: 6 leads to the low range and piece 1, 2 to the
    // high range and piece 75.
    draws = {6, 1, 2, 75};
    finish("l12", 150000, 2);
    EXPECT_TRUE(level->hasGold());
    EXPECT_EQ(handler.take(), (Calls{"piece 1", "piece 75"}));

    // 180000 is slower than 150000, so the best time stays, while the play count rises to 3. Both
    // pairs draw piece 2, hence its count of 2.
    draws = {7, 2, 7, 2};
    finish("l12", 180000, 2);
    EXPECT_EQ(level->bestTime, 150000u);
    EXPECT_EQ(level->playCount, 3u);
    EXPECT_EQ(handler.take().size(), 2u) << "a slower gold still wins two pieces";
    EXPECT_EQ(profile.getCollectionPieceCount(2), 2);
    EXPECT_EQ(profile.getLastMedal(), 2);
}

TEST_F(ProfileSettingsTest, StageFlagsAndPiecesNeedLid7) {
    finish("l6", 1000, 2);
    EXPECT_TRUE(handler.take().empty()) << "no piece before lid 7 was reached";
    EXPECT_FALSE(profile.hasStage(ProfileManager::kStageLid7));
    // Lid 7 itself is never finished in this test: finishing lid 12 sets the flags for 7 and 12
    // together, but not those for 20 and 50.
    finish("l12", 1000, 0);
    EXPECT_TRUE(profile.hasStage(ProfileManager::kStageLid7));
    EXPECT_TRUE(profile.hasStage(ProfileManager::kStageLid12));
    EXPECT_FALSE(profile.hasStage(ProfileManager::kStageLid20));
    EXPECT_FALSE(profile.hasStage(ProfileManager::kStageLid50));
    finish("l1", 1000, 0);
    EXPECT_TRUE(profile.getLevelByLid(2)->isUnlocked()) << "finishing unlocks by requirement";
}

TEST_F(ProfileSettingsTest, TutorialAndHints) {
    profile.setTutorialOff(0);
    profile.completeTutorialStep(0);
    EXPECT_EQ(profile.getTutorialProgress(), 1u);
    profile.setTutorialOff(0);
    EXPECT_EQ(profile.getTutorialProgress(), 1u) << "the same value keeps the progress";
    // A changed value clears the progress, unlike the repeated 0 above.
    profile.setTutorialOff(1);
    EXPECT_EQ(profile.getTutorialProgress(), 0u);
    profile.setTutorialOff(0);
    profile.completeTutorialStep(0);
    profile.completeTutorialStep(1);
    EXPECT_TRUE(profile.isTutorialSwitchSet()) << "the second confirmation switches the tutorial off";

    EXPECT_FALSE(profile.isHintShown(5));
    profile.setHintShown(5);
    EXPECT_TRUE(profile.isHintShown(5));
    profile.setHintsOff(1);
    for (int index = 0; index < ProfileManager::kHints; ++index) {
        EXPECT_TRUE(profile.isHintShown(index)) << index;
    }
    // l12 counts as a tutorial level and l2 does not, which follows their places in the list, 3
    // and 4, and not their lids.
    for (auto [name, tutorial] : {std::pair{"l1", true}, {"l6", true}, {"l12", true}, {"l2", false}}) {
        profile.setCurrentLevel(name);
        EXPECT_EQ(profile.isTutorialLevel(), tutorial) << name << " index " << profile.getCurrentLevelIndex();
    }
}

TEST_F(ProfileSettingsTest, Collections) {
    // Piece counts enter the profile from its file: give pieces 11..15 and 31..35 one each.
    ProfileArchive archive;
    profile.writePayload(archive);
    std::vector<uint8_t> payload(archive.buffer.data(), archive.buffer.data() + archive.buffer.size());
    // Sizes of the fields that precede the piece counts, 85 bytes in all. Each count is one byte
    // indexed by piece number, so piece 11 lies at 85 + 11 = 96. A change to the payload's layout
    // before that point must be repeated here.
    const size_t pieces = 2 + 4 + 4 + 1 + 1 + 4 + 28 + 24 + 4 + 4 + 4 + 1 + 4;
    for (int piece : {11, 12, 13, 14, 15, 31, 32, 33, 34, 35}) {
        payload[pieces + piece] = 1;
    }
    archive.buffer.assign(payload.data(), payload.size());
    ASSERT_TRUE(profile.readPayload(archive));
    // Five pieces make a collection: 11 to 15 are collection 3, 31 to 35 are collection 7.
    EXPECT_TRUE(profile.isCollectionComplete(3));
    EXPECT_TRUE(profile.isCollectionComplete(7));
    EXPECT_FALSE(profile.isCollectionComplete(4));

    profile.setTransportLevel(ProfileManager::kTruck, 1);
    profile.setTransportLevel(ProfileManager::kPlane, 1);
    profile.setPendingCollection(0, 3);
    profile.setPendingCollection(2, 7);
    // Activation empties the pending slots and spends one of each piece, so collection 3 is active
    // afterwards but no longer complete. Slot 1 was not filled, and its 0 must not make a
    // collection 0 active.
    profile.activatePendingCollections();
    EXPECT_TRUE(profile.isCollectionActive(3));
    EXPECT_TRUE(profile.isCollectionActive(7));
    EXPECT_FALSE(profile.isCollectionActive(0));
    EXPECT_EQ(profile.getPendingCollection(0), 0);
    for (int piece : {11, 15, 31, 35}) {
        EXPECT_EQ(profile.getCollectionPieceCount(piece), 0) << piece;
    }
    EXPECT_FALSE(profile.isCollectionComplete(3));
    EXPECT_EQ(profile.getTransportTripTime(ProfileManager::kTruck), 19000.0f);
    EXPECT_EQ(profile.getTransportTripTime(ProfileManager::kPlane), 18000.0f);

    profile.setPendingCollection(1, 11);
    profile.activatePendingCollections();
    EXPECT_TRUE(profile.isCollectionActive(11));
    profile.consumeIdealFarmCollection();
    EXPECT_FALSE(profile.isCollectionActive(11));
}

TEST_F(ProfileSettingsTest, CharacterAndGender) {
    tesk::LocaleManager locale;
    profile.setLocale(&locale);
    // The border lies between 2 and 3: characters 0 to 2 leave the locale's key suffix empty, 3 to
    // 5 set it to female.
    for (int character = 0; character <= 5; ++character) {
        profile.setCharacter(character);
        EXPECT_EQ(profile.isFemaleCharacter(), character >= 3) << character;
        EXPECT_EQ(locale.getKeySuffix(), character >= 3 ? "female" : "") << character;
    }
}

}  // namespace
}  // namespace vek
