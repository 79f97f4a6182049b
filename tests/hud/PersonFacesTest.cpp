// The mapping from people to faces: who gives a level, the player's face by look and stage, and
// where each face is drawn from. The shipped places that show the faces are in tests/ingame.
#include <gtest/gtest.h>

#include <string>

#include "gui/Button.h"
#include "gui/Image.h"
#include "hud/Faces.h"
#include "hud/HudFixture.h"
#include "hud/IconTables.h"
#include "model/ProfileManager.h"
#include "resource/ResourceData.h"

namespace vek::test {
namespace {

// Rows sit on both sides of each change of giver, so a range shifted by one level fails here. The
// spot alone can't decide: spot 0 gives Player at level 12 but Grandpa at 13. Level 0 gives Nobody
// even at spot 2, where levels 1 and 95 give Helper.
TEST(PersonFacesTable, WhoGivesEachLevel) {
    const struct {
        int32_t number;
        int32_t spot;
        Person giver;
    } cases[] = {{1, 2, Person::Helper},
                 {7, 1, Person::Helper},
                 {8, 0, Person::Player},
                 {12, 0, Person::Player},
                 {13, 0, Person::Grandpa},
                 {19, 0, Person::Grandpa},
                 {20, 7, Person::Trader},
                 {21, 6, Person::Chef},
                 {35, 6, Person::Chef},
                 {36, 5, Person::Mayor},
                 {51, 4, Person::Confectioner},
                 {66, 3, Person::Elder},
                 {80, 3, Person::Elder},
                 {81, 8, Person::Alien},
                 {90, 8, Person::Alien},
                 // Past the campaign's first ninety, whoever stands at the level's spot.
                 {91, 7, Person::Trader},
                 {93, 1, Person::Grandma},
                 {94, 0, Person::Grandpa},
                 {95, 2, Person::Helper},
                 {96, -1, Person::Nobody},
                 {97, 9, Person::Nobody},
                 {0, 2, Person::Nobody}};
    for (const auto& c : cases) {
        EXPECT_EQ(Faces::levelGiver(c.number, c.spot), c.giver)
            << "level " << c.number << " at spot " << c.spot;
    }
}

// Gives each test a profile that knows nine levels, L1 to L9, enough to stand before, at and after
// the seventh.
class PersonFacesTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it has to be
        // checked here before going on.
        if (HasFatalFailure()) {
            return;
        }
        std::string xml = "<levels>";
        for (int n = 1; n <= 9; ++n) {
            xml +=
                "<level lid=\"" + std::to_string(n) + "\" name=\"L" + std::to_string(n) + "\" time=\"3\"/>";
        }
        tesk::ResourceData levels("levels.xml", xml + "</levels>");
        ASSERT_TRUE(profile.updateData(levels));
    }
    // The grown-up stage comes with finishing the seventh level.
    void growUp() {
        // levelCompleted takes no level, so L7 has to be made current first. The profile is not
        // moved on from L7 here, so a test picks its next level itself. A failed assertion leaves
        // only this helper, not the calling test.
        profile.setCurrentLevel("L7");
        profile.levelCompleted(60000, 0);
        ASSERT_TRUE(profile.hasStage(ProfileManager::kStageLid7));
    }

    ProfileManager profile;
};

TEST_F(PersonFacesTest, ThePlayerIsTheChildUntilGrownUpAndInTheFirstLevel) {
    // Built once, before the level, look and stage change: the expectations below hold only if
    // Faces reads the profile anew at each call.
    const Faces faces(profile);
    // Looks 0 to 2 share child 11 and looks 3 to 5 share child 12, while each grown-up look has
    // its own speaker. Looks outside 0 to 5, here 6 and -1, fall back to 11 in both stages.
    const struct {
        int look;
        int32_t child;
        int32_t grownUp;
    } looks[] = {{0, 11, 15}, {1, 11, 13}, {2, 11, 14}, {3, 12, 18},
                 {4, 12, 16}, {5, 12, 17}, {6, 11, 11}, {-1, 11, 11}};
    // Speaker numbers and atlas codes run in different orders: grown-up look 3 speaks as 18 but is
    // drawn from code 513. Look 6 has no cell even when grown up, so it gets code -1 and the
    // portrait of speaker 11.
    const auto expectLooks = [&](bool grownUp, const char* when) {
        for (const auto& l : looks) {
            profile.setCharacter(l.look);
            const int32_t speaker = grownUp ? l.grownUp : l.child;
            EXPECT_EQ(faces.speakerOf(Person::Player), speaker) << when << ", look " << l.look;
            const Faces::Picture picture = faces.pictureOf(Person::Player);
            if (grownUp && l.look >= 0 && l.look <= 5) {
                // The atlas holds each grown-up look at its own code; the child only as a portrait.
                EXPECT_EQ(picture.atlasCode, 510 + l.look) << when << ", look " << l.look;
            } else {
                EXPECT_EQ(picture.atlasCode, -1) << when << ", look " << l.look;
                EXPECT_EQ(picture.portrait, npcPortraitPath(speaker)) << when << ", look " << l.look;
            }
        }
    };
    // A level other than the first, so the child's face here comes from the missing stage alone.
    profile.setCurrentLevel("L3");
    expectLooks(false, "before the grown-up stage");
    growUp();
    profile.setCurrentLevel("L8");
    EXPECT_TRUE(faces.isPlayerGrownUp());
    expectLooks(true, "grown up");
    // The stage is still held from growUp, so this shows that being in the first level overrides
    // it.
    profile.setCurrentLevel("L1");
    EXPECT_FALSE(faces.isPlayerGrownUp());
    expectLooks(false, "the first level replayed");
}

TEST_F(PersonFacesTest, EveryoneElseHasAnAtlasCellAndAPortrait) {
    const Faces faces(profile);
    // These people are found by atlas code with an empty portrait path, the reverse of the child.
    // Nobody has neither: speaker 0, code -1. Helper's 516 comes right after the grown-up looks'
    // 510 to 515.
    const struct {
        Person person;
        int32_t speaker;
        int32_t atlasCode;
    } people[] = {
        {Person::Helper, 10, 516}, {Person::Grandpa, 1, 501},      {Person::Grandma, 2, kGrandmaAtlasCode},
        {Person::Elder, 4, 504},   {Person::Confectioner, 5, 505}, {Person::Mayor, 6, 506},
        {Person::Chef, 7, 507},    {Person::Trader, 8, 508},       {Person::Alien, 9, 509},
        {Person::Nobody, 0, -1}};
    for (const auto& p : people) {
        EXPECT_EQ(faces.speakerOf(p.person), p.speaker) << static_cast<int>(p.person);
        EXPECT_EQ(faces.pictureOf(p.person).atlasCode, p.atlasCode) << static_cast<int>(p.person);
        EXPECT_EQ(faces.pictureOf(p.person).portrait, "") << static_cast<int>(p.person);
    }
}

// A face replaces what a control showed, and nobody takes it away.
TEST_F(PersonFacesTest, ShowingAFaceReplacesThePictureAndNobodyClearsIt) {
    const Faces faces(profile);
    tesk::GUI::Image image("face", nullptr);
    tesk::GUI::Button button("face", nullptr);
    // Without growUp the player is still a child, so look 3 resolves to speaker 12 and a portrait
    // file, not an atlas cell.
    profile.setCurrentLevel("L3");
    profile.setCharacter(3);
    faces.show(Person::Player, &image);
    faces.show(Person::Player, &button);
    // Fatal checks, because the lines below dereference both textures.
    ASSERT_TRUE(image.has_texture());
    ASSERT_NE(button.get_glyph(), nullptr);
    EXPECT_EQ(image.get_texture()->getName(), npcPortraitPath(12));
    EXPECT_EQ(button.get_glyph()->getName(), npcPortraitPath(12));
    // Chef comes from the atlas, so the same controls go from a whole portrait file to one cell of
    // a shared picture.
    faces.show(Person::Chef, &image);
    faces.show(Person::Chef, &button);
    ASSERT_TRUE(image.has_texture());
    EXPECT_EQ(image.get_texture()->getName(), kNpcAtlas);
    EXPECT_EQ(button.get_glyph()->getName(), kNpcAtlas);
    // The atlas is four cells wide and Chef's cell is in its first column: on a texture 1024 wide
    // the region would run from 0 to 256.
    const float cell = float(button.get_glyph()->getWidth()) / 4.0f;
    const tesk::Rect region = button.get_glyphRegion();
    EXPECT_FLOAT_EQ(region.left, 0.0f);
    EXPECT_FLOAT_EQ(region.right, cell);
    // Both controls still hold the atlas at this point, so an empty result proves that showing
    // Nobody removes a picture.
    faces.show(Person::Nobody, &image);
    faces.show(Person::Nobody, &button);
    EXPECT_FALSE(image.has_texture());
    EXPECT_EQ(button.get_glyph(), nullptr);
}

}  // namespace
}  // namespace vek::test
