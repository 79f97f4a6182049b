#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
    for (int uid = 301; uid <= 325; ++uid) {
        EXPECT_EQ(profile.getPrice(uid) > 0, uid != 306) << uid;
    }
    EXPECT_EQ(profile.getPrice(0), 0);
    EXPECT_EQ(profile.getPrice(400), 0);
}

TEST(PricesTest, BadEntriesCostZeroWithAWarning) {
    tesk::test::TempDir root;
    std::filesystem::create_directories(root / "store/scripts");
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

TEST(PricesTest, AMissingOrBrokenScriptLeavesEverythingFree) {
    tesk::test::TempDir root;
    tesk::ContentManager content(tesk::ContentManager::Settings{root.path(), nullptr, false});
    ProfileManager profile;
    profile.setContent(&content);
    profile.setPrice(1, 99);
    tesk::test::CapturedLog log;
    EXPECT_FALSE(profile.readPrices());
    EXPECT_EQ(profile.getPrice(1), 0);
    std::filesystem::create_directories(root / "store/scripts");
    std::ofstream(root / "store/scripts/prices.lua") << "prices = \n";
    EXPECT_FALSE(profile.readPrices());
    EXPECT_NE(log.entries().find("No prices"), std::string::npos);
}

}  // namespace
}  // namespace vek
