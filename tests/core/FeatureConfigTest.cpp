/*
 * Checks how measured CPU, RAM and GPU times turn into feature states. The tests feed
 * FeatureConfig either a small table built by table(), where sums can be worked out by hand, or
 * the shipped store/config.csv read through ContentManager. Loading comes first, then score() or
 * restoreStates(), and the results are read back by feature name, as a state array or cell by
 * cell. CapturedLog is used where a message, or the absence of one, is part of the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/FeatureConfig.h"
#include "resource/ContentManager.h"
#include "resource/ResourceData.h"
#include "support/CapturedLog.h"

namespace tesk::test {
namespace {

struct Row {
    std::string name;
    int cpu, ram, gpu;
};

// A 28-row table: the rows given, then zero-cost spares; thresholds (fastest last) 100..500 ms
// with budgets 10..50 for every resource.
std::string table(const std::vector<Row>& rows) {
    std::string text = "Feature type,CPU (200),RAM (300),GPU (500),CPU_TIME,CPU_WEIGHT,RAM_TIME,RAM_WEIGHT,GPU_TIME,GPU_WEIGHT\n";
    for (int i = 0; i < 27; ++i) {
        // Spares are numbered by row position, so after two given rows the first spare is SPARE_2.
        // Rows past the 27th would be dropped without notice.
        const Row row = i < static_cast<int>(rows.size()) ? rows[i] : Row{"SPARE_" + std::to_string(i), 0, 0, 0};
        text += row.name + "," + std::to_string(row.cpu) + "," + std::to_string(row.ram) + "," + std::to_string(row.gpu);
        // Thresholds occupy the first five rows only: row 0 gets 500,10 and row 4 gets 100,50. The
        // other rows end in six empty cells to keep the ten columns of the header.
        if (i < 5) {
            const std::string pair = std::to_string(500 - 100 * i) + "," + std::to_string(10 + 10 * i);
            text += "," + pair + "," + pair + "," + pair;
        } else {
            text += ",,,,,,";
        }
        text += "\n";
    }
    return text;
}

// Costs add up to CPU 50, RAM 30 and GPU 50, so the top budget of 50 just holds them. When a sum
// is over, the heaviest feature goes first: at CPU budget 10 the sum falls from 50 to 30, 15 and 5
// as SHADER, GAME_PLAY_GRASS and GAME_PLAY_TREE go, and PLANET_GRASS_LOWER stays.
TEST(FeatureConfigTest, MeasuredTimesGiveTheEnabledStates) {
    // Budgets by time: below 100 -> 50, below 200 -> 40, ... below 500 -> 10, else 0.
    const std::vector<Row> rows = {{"SHADER", 20, 0, 30}, {"TEXTURE_QUALITY", 0, 30, 0}, {"GAME_PLAY_GRASS", 15, 0, 10},
                                   {"GAME_PLAY_TREE", 10, 0, 10}, {"PLANET_GRASS_LOWER", 5, 0, 0}};
    const struct {
        double cpu, ram, gpu;
        bool shaders;
        std::vector<std::string> off;
        int textureQuality;
    } cases[] = {
        {50, 50, 50, true, {}, 0},                                  // everything fits
        {150, 50, 50, true, {"SHADER"}, 0},                         // CPU 50 > 40: one step
        {450, 50, 50, true, {"SHADER", "GAME_PLAY_GRASS", "GAME_PLAY_TREE"}, 0},  // CPU budget 10
        {50, 450, 50, true, {}, 3},  // RAM 10: texture quality lowered to 1, 2, 3, never switched off
        {50, 50, 50, false, {"SHADER", "GAME_PLAY_GRASS", "GAME_PLAY_TREE"}, 0},  // +3000 ms: GPU budget 0
    };
    for (const auto& c : cases) {
        FeatureConfig config;
        ASSERT_TRUE(config.loadText(table(rows)));
        EXPECT_TRUE(config.isEnabled("SHADER"));  // before scoring
        config.score(c.cpu, c.ram, c.gpu, c.shaders);
        const std::string where = std::to_string(c.cpu) + "/" + std::to_string(c.ram) + "/" + std::to_string(c.shaders);
        for (const Row& row : rows) {
            const bool off = std::find(c.off.begin(), c.off.end(), row.name) != c.off.end();
            if (row.name != "TEXTURE_QUALITY") {
                EXPECT_EQ(config.isEnabled(row.name), !off) << where << " " << row.name;
            }
        }
        EXPECT_EQ(config.getTextureQuality(), c.textureQuality) << where;
        EXPECT_TRUE(config.isEnabled("NOT_IN_THE_TABLE"));
    }
}

// Dropping one 20 brings the CPU sum from 50 to 30, under the budget of 40, so the second feature
// of equal cost must survive and must not appear in the log as a choice.
TEST(FeatureConfigTest, OneCpuStepIsLoggedWhenTheSumIsOneFeatureOver) {
    CapturedLog log;
    FeatureConfig config;
    ASSERT_TRUE(config.loadText(table({{"SHADER", 20, 0, 0}, {"GAME_PLAY_TREE", 20, 0, 0}, {"PLANET_CLOUD", 10, 0, 0}})));
    config.score(150, 50, 50, true);  // CPU budget 40, sum 50
    EXPECT_FALSE(config.isEnabled("SHADER"));  // first of the two heaviest
    EXPECT_TRUE(config.isEnabled("GAME_PLAY_TREE"));
    const std::string entries = log.entries();
    EXPECT_NE(entries.find("Disable feature: CPU (200) witch score: SHADER"), std::string::npos) << entries;
    EXPECT_EQ(entries.find("witch score: GAME_PLAY_TREE"), std::string::npos);
    EXPECT_NE(entries.find("CPU (200): 40  test:150"), std::string::npos) << entries;
    // The budgets, the states and the choice are warnings, as the scorer has always written them;
    // the count of features it keeps is a plain note.
    EXPECT_NE(entries.find("<li class=\"warning\">Disable feature: CPU (200)"), std::string::npos) << entries;
    EXPECT_NE(entries.find("<li class=\"info\">_qualityGraphic: "), std::string::npos) << entries;
}

TEST(FeatureConfigTest, QualityFigureAndStatesRoundTripThroughTheProfileBytes) {
    FeatureConfig config;
    ASSERT_TRUE(config.loadText(table({})));
    FeatureConfig::States states;
    states.fill(-1);
    // 27 rows: 11 enabled -> 44 -> 40; 12 -> 48 -> 50.
    for (int i = 0; i < 16; ++i) {
        // With no rows given to table(), states[i] belongs to SPARE_i; 0 means off and -1 on.
        // Switching off indexes 0 to 15 leaves 27 - 16 = 11 on.
        states[i] = 0;
    }
    config.restoreStates(states);
    EXPECT_EQ(config.getQualityGraphic(), 40);
    states[15] = -1;
    config.restoreStates(states);
    EXPECT_EQ(config.getQualityGraphic(), 50);
    EXPECT_FALSE(config.isEnabled("SPARE_0"));
    EXPECT_TRUE(config.isEnabled("SPARE_15"));
    FeatureConfig::States back;
    config.getStates(back);
    EXPECT_EQ(back, states);
    // Scoring after a restore keeps one state column.
    config.score(50, 50, 50, true);
    // The state column sits in front of the table, which moves the feature names to column 1. A
    // second insertion would push them to column 2.
    EXPECT_EQ(config.findColumn("metha"), 0);
    EXPECT_EQ(config.getCell(0, 1), "Feature type");
}

TEST(FeatureConfigTest, AMalformedTableIsRefusedAndEveryFeatureCountsEnabled) {
    const std::string good = table({{"SHADER", 20, 0, 0}});
    // The search starts before the final newline, so it finds the end of the last row but one;
    // cutting after it removes exactly one row.
    std::string shortTable = good.substr(0, good.rfind('\n', good.size() - 2) + 1);
    std::string word = good;
    word.replace(word.find("SHADER,20"), 9, "SHADER,xx");
    // Apart from the empty text, each entry is the good table with a single defect, so a refusal
    // can be laid to that defect.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"27 rows", shortTable},
        {"29 rows", good + "EXTRA,1,1,1\n"},
        {"no cost column", std::string(good).replace(good.find("CPU (200)"), 9, "CPU")},
        {"word as cost", word},
        {"state column in the file", "metha," + good},
    };
    for (const auto& c : cases) {
        CapturedLog log;
        FeatureConfig config;
        EXPECT_FALSE(config.loadText(c.text)) << c.what;
        EXPECT_NE(log.entries().find("FeatureConfig::loadText()"), std::string::npos) << c.what;
        // Times this slow would strip a loaded table, so a feature still on shows that scoring had
        // nothing to work on.
        config.score(9999, 9999, 9999, false);
        EXPECT_TRUE(config.isEnabled("SHADER")) << c.what;
        EXPECT_EQ(config.getTextureQuality(), -1) << c.what;
        EXPECT_EQ(config.getCell(5, 5), "") << c.what;
    }
}

// Saved on another system, the shipped table has CRLF line ends: it must read cell for cell as
// the same table and score the same states, not be refused (which leaves every feature on).
TEST(FeatureConfigTest, ACrlfTableReadsAsTheSameTable) {
    ContentManager content(ContentManager::Settings{.root = "", .startLoader = false});
    FeatureConfig lf;
    ASSERT_TRUE(lf.load(content));
    std::unique_ptr<ResourceData> record = content.FindResource("store/config.csv");
    ASSERT_NE(record->data(), nullptr);
    std::string crlf(record->data(), size_t(record->getSize()));
    // The loop below puts a CR before every LF, so it gives proper CRLF only if the file has no CR
    // yet.
    ASSERT_EQ(crlf.find('\r'), std::string::npos);
    // Inserting at the LF moves it to at + 1. Resuming at at + 2 steps over it; from at + 1 the
    // same LF would be found forever.
    for (size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2)) {
        crlf.insert(at, "\r");
    }
    CapturedLog log;
    FeatureConfig config;
    ASSERT_TRUE(config.loadText(crlf)) << log.entries();
    EXPECT_EQ(log.entries(), "");
    for (int row = 0; row < 28; ++row) {
        for (int column = 0; column < 12; ++column) {
            EXPECT_EQ(config.getCell(row, column), lf.getCell(row, column)) << row << "," << column;
        }
    }
    // Hopeless times are chosen so that features really go off: two tables left untouched would
    // also agree. The last check confirms it.
    lf.score(5000, 20000, 60000, false);
    config.score(5000, 20000, 60000, false);
    FeatureConfig::States lfStates{}, crlfStates{};
    lf.getStates(lfStates);
    config.getStates(crlfStates);
    EXPECT_EQ(lfStates, crlfStates);
    EXPECT_FALSE(config.isEnabled("SHADER"));
}

TEST(FeatureConfigTest, TheShippedTableKeepsEffectsOnADesktopAndShedsThemOnASlowMachine) {
    const char* const kNames[] = {
        "SHADER", "TEXTURE_QUALITY", "GAME_PLAY_ANIMAL_DROP", "GAME_PLAY_CLOUD", "GAME_PLAY_EFFECT",
        "GAME_PLAY_GRASS", "GAME_PLAY_TREE", "PLANET_ANIMATION_GRASS", "PLANET_ANIMATION_TREE", "PLANET_CLOUD",
        "PLANET_GRASS", "PLANET_GRASS_LOWER", "PLANET_STONE", "PLANET_TREE", "PLANET_TREE_LOWER",
        "SCENE_BRIEF_CLOUD", "SCENE_BRIEF_GRASS", "SCENE_BRIEF_TREE", "SCENE_BRIEF_WIND", "SCENE_MAP_CLOUD"};
    ContentManager content(ContentManager::Settings{.root = "", .startLoader = false});
    {
        FeatureConfig config;
        ASSERT_TRUE(config.load(content));
        for (const char* name : kNames) {
            // Row 0 is the header, so a feature must be found at 1 or later. The counts below rest
            // on this check, since isEnabled() says true for an unknown name and a missing row
            // would pass as enabled.
            EXPECT_GE(config.findRow(config.findColumn("Feature type"), name), 1) << name;
        }
    }
    // Times as the three tests report them (the mean of five runs, in ms). The reference is an
    // eight-core machine drawing through llvmpipe without shader support, measured under load.
    const struct {
        const char* machine;
        double cpu, ram, gpu;
        bool shaders;
        bool keepsEverything;
    } cases[] = {
        {"the reference machine, software drawing", 82, 442, 3053, false, true},
        {"a desktop with a graphics card", 60, 300, 400, true, true},
        {"half as fast as the reference", 160, 900, 6000, false, true},
        {"four times slower than the reference", 330, 1800, 12000, false, false},
        {"far too slow", 5000, 20000, 60000, false, false},
    };
    for (const auto& c : cases) {
        FeatureConfig config;
        ASSERT_TRUE(config.load(content));
        config.score(c.cpu, c.ram, c.gpu, c.shaders);
        int enabled = 0;
        for (const char* name : kNames) {
            enabled += config.isEnabled(name) ? 1 : 0;
        }
        if (c.keepsEverything) {
            EXPECT_EQ(enabled, 20) << c.machine;
            EXPECT_EQ(config.getTextureQuality(), 0) << c.machine;
        } else {
            EXPECT_FALSE(config.isEnabled("GAME_PLAY_EFFECT")) << c.machine;
            EXPECT_FALSE(config.isEnabled("SHADER")) << c.machine;
            // Below 18 of the 20 names means at least three features off, so something besides the
            // two named above must have gone too.
            EXPECT_LT(enabled, 18) << c.machine;
        }
    }
}

}  // namespace
}  // namespace tesk::test
