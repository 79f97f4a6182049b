/*
 * Checks how ProfileManager::readPrices fills the prices that getPrice returns, from the shipped
 * prices.lua and from scripts the tests write. Tests with a script of their own put it under
 * store/scripts in a temporary folder and hand the manager a ContentManager over that folder
 * before reading. The CapturedLog is in place before readPrices runs, so its messages can be
 * compared with the resulting prices.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "model/ProfileManager.h"
#include "resource/ContentManager.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace vek {
namespace {

TEST(PricesTest, TheShippedPricesLoadWithoutWarnings) {
    tesk::test::CapturedLog log;
    ProfileManager profile;
    ASSERT_TRUE(profile.readPrices());
    EXPECT_EQ(log.entries().find("warning"), std::string::npos) << log.entries();
    EXPECT_EQ(log.entries().find("error"), std::string::npos) << log.entries();
    for (int uid : {1, 2, 3, 4, 5, 6, 7, 101, 104, 106, 201, 206}) {
        EXPECT_GT(profile.getPrice(uid), 0) << uid;
    }
    // Code 306 is the one hole in this range: it has to cost 0 while the other 24 cost something.
    // The same 24 codes are named by the warning in the cut-off test below.
    for (int uid = 301; uid <= 325; ++uid) {
        EXPECT_EQ(profile.getPrice(uid) > 0, uid != 306) << uid;
    }
    EXPECT_EQ(profile.getPrice(0), 0);
    EXPECT_EQ(profile.getPrice(400), 0);
}

TEST(PricesTest, BadEntriesCostZeroWithAWarning) {
    tesk::test::TempDir root;
    std::filesystem::create_directories(root / "store/scripts");
    // The fractions test the conversion to whole prices: 12.9 gives 12 and -4.7 gives -4, where
    // rounding down would give -5. Code 2 has the wrong type and code 4 has no entry; both are
    // warned about, and readPrices still returns true.
    std::ofstream(root / "store/scripts/prices.lua")
        << "prices = { [1] = 12.9, [2] = 'cheap', [3] = -4.7 }\n";
    tesk::ContentManager content(tesk::ContentManager::Settings{root.path(), nullptr, false});
    ProfileManager profile;
    profile.setContent(&content);
    tesk::test::CapturedLog log;
    EXPECT_TRUE(profile.readPrices());
    EXPECT_EQ(profile.getPrice(1), 12);
    EXPECT_EQ(profile.getPrice(2), 0);
    EXPECT_EQ(profile.getPrice(3), -4) << "truncated toward zero";
    EXPECT_NE(log.entries().find("The price of 2 is string, not a number"), std::string::npos);
    EXPECT_NE(log.entries().find("The price of 4 is nil"), std::string::npos);
}

TEST(PricesTest, AScriptCutShortNamesTheCodesItLeftWithoutAPrice) {
    // The shipped script, cut off before its products.
    std::ifstream shipped("store/scripts/prices.lua");
    const std::string whole((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    const size_t products = whole.find("-- Products");
    // If the shipped script could not be read, whole would be empty and find would return npos;
    // substr would then copy the text uncut.
    ASSERT_NE(products, std::string::npos);
    tesk::test::TempDir root;
    std::filesystem::create_directories(root / "store/scripts");
    std::ofstream(root / "store/scripts/prices.lua") << whole.substr(0, products);
    tesk::ContentManager content(tesk::ContentManager::Settings{root.path(), nullptr, false});
    ProfileManager profile;
    profile.setContent(&content);
    tesk::test::CapturedLog log;
    EXPECT_TRUE(profile.readPrices());
    EXPECT_GT(profile.getPrice(101), 0);
    EXPECT_NE(
        log.entries().find("ProfileManager::readPrices() 'store/scripts/prices.lua' gives no price for 24 "
                           "codes the game uses: 301, 302, 303, 304, 305, 307, 308, 309, 310, 311, 312, "
                           "313, 314, 315, 316, 317, 318, 319, 320, 321, 322, 323, 324, 325; they cost 0"),
        std::string::npos)
        << log.entries();
}

TEST(PricesTest, AMissingOrBrokenScriptLeavesEverythingFree) {
    tesk::test::TempDir root;
    tesk::ContentManager content(tesk::ContentManager::Settings{root.path(), nullptr, false});
    ProfileManager profile;
    profile.setContent(&content);
    // A price set beforehand shows that a failed read drops old prices instead of keeping them.
    profile.setPrice(1, 99);
    tesk::test::CapturedLog log;
    EXPECT_FALSE(profile.readPrices());
    EXPECT_EQ(profile.getPrice(1), 0);
    std::filesystem::create_directories(root / "store/scripts");
    std::ofstream(root / "store/scripts/prices.lua") << "prices = \n";
    EXPECT_FALSE(profile.readPrices());
    // Each named once, by the lookup and by Lua's message.
    EXPECT_EQ(log.count("Can't locate resource 'store/scripts/prices.lua'"), 1u) << log.entries();
    EXPECT_EQ(log.count("Script::Execute() Script throw exception: store/scripts/prices.lua:2:"), 1u)
        << log.entries();
    EXPECT_EQ(log.count("store/scripts/prices.lua"), 2u) << log.entries();
}

}  // namespace
}  // namespace vek
