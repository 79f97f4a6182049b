// A prices table may hold far more than the game prices: only the game's codes are read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "model/ProfileManager.h"
#include "resource/ContentManager.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace vek {
namespace {

TEST(PricesLargeTableTest, OnlyTheGamesCodesAreReadFromATableOfAnySize) {
    tesk::test::TempDir root;
    std::filesystem::create_directories(root / "store/scripts");
    // A million extra entries, values no reader could copy (a function, the table itself), and
    // the game's codes among them.
    std::ofstream(root / "store/scripts/prices.lua") << "prices = {}\n"
                                                        "for i = 1, 1000000 do prices[i] = i * 2 end\n"
                                                        "prices[2000000] = print\n"
                                                        "prices.self = prices\n"
                                                        "prices[7] = 'seven'\n";
    tesk::ContentManager content(tesk::ContentManager::Settings{root.path(), nullptr, false});
    ProfileManager profile;
    profile.setContent(&content);
    tesk::test::CapturedLog log;
    ASSERT_TRUE(profile.readPrices()) << log.entries();
    EXPECT_EQ(profile.getPrice(1), 2);
    EXPECT_EQ(profile.getPrice(301), 602);
    EXPECT_EQ(profile.getPrice(7), 0);
    EXPECT_NE(log.entries().find("The price of 7 is string, not a number"), std::string::npos)
        << log.entries();
    EXPECT_EQ(log.entries().find("error"), std::string::npos) << log.entries();
}

}  // namespace
}  // namespace vek
