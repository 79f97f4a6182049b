// The real game on a private X server along the player's road, a stretch a test so that each
// stays short on a small machine:
// - a returning player continues into the planet hub, turns the planet with a drag, flies
//   through the clouds to the level map and back and visits the own farm from the map (its
//   trophies and notes, Esc box by box to the hub); finishes the quest giver's level with gold and
//   starts the next level from its giver's panel on the map, wins it and closes the game over its
//   results, and finds it won at the next start; watches the credits from the main
//   menu's options and ends the game, then starts it again and continues to the hub;
// - a new player makes a profile and clicks through the first cut scene into the first level;
//   coming back, skips the cut scene, follows the level's tutorial and plays on until the truck
//   takes a load, then arrives at the hub;
// - a player past the first level is guided through the hub's books to the giver, and follows
//   the second level's tutorial (a building, the storage, the truck, a mole);
// - a player past the last level flies the hub to the own farm;
// - a player comes home from the third level's owl to a hub that looks as at its first visit,
//   on a machine without the device's shader programs and on one with them.
// Winning a level by play is left to the in-process plays of the level and the campaign, whose
// clocks need not run at the window's pace.
// Input goes in through the window as a player's would; the tests wait on the screens the game
// reports in its log and, inside a level, which logs nothing, on what its pictures show (the
// dialogue's panel and button, the lesson's text, the tutorial's red arrows, the eggs' rings, the
// grass, the well's water).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "GameProcess.h"
#include "FieldPlayer.h"
#include "PictureDriver.h"
#include "ProgramFolder.h"
#include "SideArrow.h"
#include "model/ProfileManager.h"
#include "story/CutsceneMenu.h"
#include "screens/PlanetMenuScreen.h"
#include "support/PrivateXServer.h"
#include "support/TempDir.h"

namespace quorlund::test {
namespace {

// The first start runs the hardware test, which takes long under a software renderer.
constexpr int kMainMenuMs = 120000;
// Generous: a busy two-core machine renders a frame in software in tens of milliseconds.
constexpr int kStepMs = 60000;

std::string screen(int state) { return "Screen state " + std::to_string(state) + "\n"; }

// Warning and error lines of the log page from the main menu on, except those by design.
std::string complaints(const std::string& log) {
    const size_t menu = log.find(screen(8));
    const std::string fromMenu = menu == std::string::npos ? log : log.substr(menu);
    return logEntries(fromMenu, "warning") + logEntries(fromMenu, "error");
}

void settle(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// What the results of the last level won showed, as the game logs it at the win: the trophies
// and the collection pieces ("...; trophies 1 28; pieces none").
struct WinShown {
    bool found = false;
    std::vector<int> trophies;
    std::vector<int> pieces;
};
WinShown lastWinShown(const std::string& log) {
    WinShown shown;
    const size_t line = log.rfind("SceneGamePlay::finishLevel() Level ");
    if (line == std::string::npos) {
        return shown;
    }
    const std::string text = log.substr(line, log.find('\n', line) - line);
    const auto idsAfter = [&text](const std::string& word) {
        std::vector<int> ids;
        const size_t at = text.find("; " + word + " ");
        if (at == std::string::npos) {
            return ids;
        }
        std::istringstream list(text.substr(at + word.size() + 3, text.find(';', at + 2) - at - word.size() - 3));
        for (int id = 0; list >> id;) {
            ids.push_back(id);
        }
        return ids;
    };
    shown.found = true;
    shown.trophies = idsAfter("trophies");
    shown.pieces = idsAfter("pieces");
    return shown;
}

// A point of the window (fractions) and the kind of colour it shows: the dialogue's cream
// panel, a pop-up's warmer page or a green button, told apart by their hues so that a darkened
// screen still shows them.
struct Spot {
    enum Kind { kCream, kPage, kGreen };
    float x;
    float y;
    Kind kind;
};
bool shows(const PictureDriver& driver, std::initializer_list<Spot> spots) {
    const std::vector<uint8_t> pixels = driver.rgba();
    if (pixels.empty()) {
        return false;
    }
    for (const Spot& spot : spots) {
        const int x = static_cast<int>(spot.x * static_cast<float>(driver.width()));
        const int y = static_cast<int>(spot.y * static_cast<float>(driver.height()));
        const size_t at = pixelOffset(driver.width(), x, y);
        const int r = pixels[at], g = pixels[at + 1], b = pixels[at + 2];
        const bool cream = r > 100 && std::abs(r - g) <= 8 && b < r && r - b < 60;
        const bool page = r > 200 && r >= g && g >= b && r - b >= 20 && r - b <= 90;
        const bool green = g > r + 25 && g > b + 40;
        if (!(spot.kind == Spot::kCream ? cream : spot.kind == Spot::kPage ? page : green)) {
            return false;
        }
    }
    return true;
}
// Polls until the condition holds, every intervalMs; false after the timeout.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs, int intervalMs = 250) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) {
            return true;
        }
        settle(intervalMs);
    }
    return false;
}
// The confirmation's "OK" (the main menu's "leave the game?", the cut scene's "skip?").
constexpr float kConfirmationOk[2] = {0.3f + 0.4f * 0.275f, 0.3f + 0.4f * 0.79f};
// A level's goals pop-up: its page at both sides and its green "OK".
const std::initializer_list<Spot> kGoalsPopup = {{0.25f, 0.6f, Spot::kPage},
                                                 {0.75f, 0.6f, Spot::kPage},
                                                 {0.5f, 0.79f, Spot::kGreen}};
// The results pop-up: its page and its two green buttons.
const std::initializer_list<Spot> kResultsPopup = {{160.0f / 1024.0f, 560.0f / 768.0f, Spot::kPage},
                                                   {880.0f / 1024.0f, 300.0f / 768.0f, Spot::kPage},
                                                   {250.0f / 1024.0f, 610.0f / 768.0f, Spot::kGreen},
                                                   {770.0f / 1024.0f, 610.0f / 768.0f, Spot::kGreen}};
// The level's developer panel (F1) and its "skip level": every goal is reached, fireworks, then
// the results, saved as the picture once they show; the open panel is saved too when it is named.
void skipLevel(PictureDriver& driver, const std::string& results, const std::string& panel = "") {
    driver.key("F1");
    settle(1000);
    if (!panel.empty()) {
        EXPECT_TRUE(driver.savePng(panel));
    }
    driver.click(0.8f + 0.18f * 0.5f, 0.12f + 0.6f * 0.08f);  // "cheats-skip-level"
    driver.key("F1");
    EXPECT_TRUE(waitUntil([&] { return shows(driver, kResultsPopup); }, kStepMs)) << "no results after skip level";
    settle(1000);
    EXPECT_TRUE(driver.savePng(results));
}
// Where a lesson's panel may stand, as offsets (fractions) from its own place at the bottom
// middle: raised to the top, or for a text without a next button also to a height between, each
// in the middle or pushed to the window's right edge (8 pixels inside it); its own place first.
struct PanelPlace {
    float dx;
    float dy;
};
std::vector<PanelPlace> panelPlaces(const PictureDriver& driver) {
    using vek::CutsceneMenu;
    std::vector<float> tops = {CutsceneMenu::kPanelLowTop, CutsceneMenu::kPanelHighTop};
    tops.insert(tops.end(), std::begin(CutsceneMenu::kPanelOtherTops), std::end(CutsceneMenu::kPanelOtherTops));
    const float right =
        1.0f - 8.0f / static_cast<float>(driver.width()) - CutsceneMenu::kPanelWidth - CutsceneMenu::kPanelLeft;
    std::vector<PanelPlace> places;
    for (const float dx : {0.0f, right}) {
        for (const float top : tops) {
            places.push_back({dx, top - CutsceneMenu::kPanelLowTop});
        }
    }
    return places;
}
// Whether every spot shows with the panel at the place.
bool showsAt(const PictureDriver& driver, std::initializer_list<Spot> spots, const PanelPlace& place) {
    for (Spot spot : spots) {
        spot.x += place.dx;
        spot.y += place.dy;
        if (!shows(driver, {spot})) {
            return false;
        }
    }
    return true;
}
// The place where the dialogue's spots show, its own when they show nowhere; whether they do.
bool dialoguePlace(const PictureDriver& driver, std::initializer_list<Spot> spots, PanelPlace& found) {
    for (const PanelPlace& place : panelPlaces(driver)) {
        if (showsAt(driver, spots, place)) {
            found = place;
            return true;
        }
    }
    found = PanelPlace{0.0f, 0.0f};
    return false;
}
// Whether the dialogue's spots show in any of its places.
bool dialogueShows(const PictureDriver& driver, std::initializer_list<Spot> spots) {
    PanelPlace place{};
    return dialoguePlace(driver, spots, place);
}
// Polls the window until the dialogue shows the spots in either of its places (or, with shown
// false, until it shows them in neither).
bool waitForPicture(const PictureDriver& driver, std::initializer_list<Spot> spots, int timeoutMs, bool shown = true) {
    return waitUntil([&] { return dialogueShows(driver, spots) == shown; }, timeoutMs);
}
// Clicks the dialogue's "cutscene-next" where its panel stands.
void clickNext(PictureDriver& driver, std::initializer_list<Spot> next) {
    PanelPlace place{};
    dialoguePlace(driver, next, place);
    driver.click(0.735f + place.dx, 0.8125f + place.dy);
}
// Clicks the "Next" of each note of a run, at most the given number, until none shows.
void clickThroughNotes(PictureDriver& driver, std::initializer_list<Spot> next, int most) {
    for (int note = 0; note < most && waitForPicture(driver, next, 3000); ++note) {
        clickNext(driver, next);
        settle(1500);
    }
}
// The dark (ink) pixels of the window within a rectangle (fractions: left, top, right,
// bottom), one flag a pixel, row by row: what a text shows over a panel the field shines
// through.
struct Area {
    float left;
    float top;
    float right;
    float bottom;
};
std::vector<uint8_t> inkWithin(const PictureDriver& driver, const Area& area) {
    const std::vector<uint8_t> pixels = driver.rgba();
    std::vector<uint8_t> ink;
    if (pixels.empty()) {
        return ink;
    }
    const int w = driver.width();
    const int h = driver.height();
    for (int y = static_cast<int>(area.top * h); y < static_cast<int>(area.bottom * h); ++y) {
        for (int x = static_cast<int>(area.left * w); x < static_cast<int>(area.right * w); ++x) {
            const size_t at = pixelOffset(w, x, y);
            ink.push_back(pixels[at] + pixels[at + 1] + pixels[at + 2] < 350 ? 1 : 0);
        }
    }
    return ink;
}
// Polls until the area shows something other than before and holds still (a text typed out).
bool waitForChange(const PictureDriver& driver, const Area& area, const std::vector<uint8_t>& before, int timeoutMs) {
    std::vector<uint8_t> last;
    return waitUntil(
        [&] {
            std::vector<uint8_t> now = inkWithin(driver, area);
            const bool still = !now.empty() && now != before && now == last;
            last = std::move(now);
            return still;
        },
        timeoutMs, 500);
}
// The tip of the tutorial's red arrow over the field, pointing down (fractions); false when
// none shows there.
bool arrowTip(const PictureDriver& driver, float& x, float& y, float left = 0.2f, float top = 0.3f,
              float right = 0.8f, float bottom = 0.59f) {
    const std::vector<uint8_t> pixels = driver.rgba();
    if (pixels.empty()) {
        return false;
    }
    const int w = driver.width();
    const int h = driver.height();
    // The arrow's red pixels; the tip is where its shape ends going down its middle column, so
    // that a hen's red comb just below it or beside it does not count.
    const int x0 = static_cast<int>(left * w);
    const int y0 = static_cast<int>(top * h);
    const int cols = static_cast<int>(right * w) - x0;
    const int rows = static_cast<int>(bottom * h) - y0;
    std::vector<uint8_t> isRed(static_cast<size_t>(cols) * rows, 0);
    std::vector<int> columns;
    std::vector<int> lines;
    for (int py = 0; py < rows; ++py) {
        for (int px = 0; px < cols; ++px) {
            const size_t at = pixelOffset(w, x0 + px, y0 + py);
            if (isStrongRed(pixels[at], pixels[at + 1], pixels[at + 2])) {
                isRed[static_cast<size_t>(py) * cols + px] = 1;
                columns.push_back(px);
                lines.push_back(py);
            }
        }
    }
    if (columns.size() < 200) {
        return false;
    }
    std::nth_element(columns.begin(), columns.begin() + static_cast<long>(columns.size() / 2), columns.end());
    std::nth_element(lines.begin(), lines.begin() + static_cast<long>(lines.size() / 2), lines.end());
    const int middle = columns[columns.size() / 2];
    // Down from the arrow's middle row, a row belongs to the arrow while red stays near its
    // middle column; two rows without it end the shape.
    int lowest = -1;
    long sumX = 0;
    int atLowest = 0;
    int missing = 0;
    for (int py = lines[lines.size() / 2]; py < rows && missing <= 2; ++py) {
        long rowSum = 0;
        int rowCount = 0;
        for (int px = std::max(0, middle - 6); px <= std::min(cols - 1, middle + 6); ++px) {
            if (isRed[static_cast<size_t>(py) * cols + px] != 0) {
                rowSum += px;
                ++rowCount;
            }
        }
        if (rowCount == 0) {
            ++missing;
            continue;
        }
        missing = 0;
        lowest = py;
        sumX = rowSum;
        atLowest = rowCount;
    }
    if (atLowest == 0) {
        return false;
    }
    x = static_cast<float>(x0 + sumX / atLowest) / static_cast<float>(w);
    y = static_cast<float>(y0 + lowest) / static_cast<float>(h);
    return true;
}
// Polls until the arrow shows (or, with shown false, until it has gone); its tip when shown.
bool waitForArrow(const PictureDriver& driver, bool shown, float& x, float& y, int timeoutMs, float left = 0.2f,
                  float top = 0.3f, float right = 0.8f, float bottom = 0.59f) {
    return waitUntil([&] { return arrowTip(driver, x, y, left, top, right, bottom) == shown; }, timeoutMs);
}
// The planet's lake in the hub: how many pixels show its blue and where their middle lies.
Patch lakeOnPlanet(const PictureDriver& driver) {
    const int w = driver.width();
    const int h = driver.height();
    return patchOf(driver.rgba(), w, h, static_cast<int>(0.22f * w), static_cast<int>(0.13f * h),
                   static_cast<int>(0.78f * w), static_cast<int>(0.88f * h), [](int r, int g, int b) {
                       return r >= 60 && r <= 100 && g >= 150 && g <= 176 && b >= 205 && b <= 230;
                   });
}
// The lesson's text line in the dialogue's panel at its own place at the bottom.
constexpr Area kLessonText{0.24f, 0.73f, 0.68f, 0.79f};
// The lesson's text once it stands still in any place, as ink in each place's text line.
struct LessonInk {
    std::vector<std::vector<uint8_t>> places;
};
LessonInk lessonInk(const PictureDriver& driver) {
    LessonInk ink;
    for (const PanelPlace& place : panelPlaces(driver)) {
        ink.places.push_back(inkWithin(driver, Area{kLessonText.left + place.dx, kLessonText.top + place.dy,
                                                    kLessonText.right + place.dx, kLessonText.bottom + place.dy}));
    }
    return ink;
}
// Polls until a place shows a text other than before that holds still.
bool waitForNextLesson(const PictureDriver& driver, const LessonInk& before, int timeoutMs) {
    LessonInk last;
    return waitUntil(
        [&] {
            LessonInk now = lessonInk(driver);
            bool changed = false;
            for (size_t i = 0; i < now.places.size() && !last.places.empty(); ++i) {
                changed = changed || (!now.places[i].empty() && now.places[i] != before.places[i] &&
                                      now.places[i] == last.places[i]);
            }
            last = std::move(now);
            return changed;
        },
        timeoutMs, 500);
}
// The dialogue's cream panel alone, as while a lesson waits for the player to act.
const std::initializer_list<Spot> kDialoguePanel = {{0.39f, 0.82f, Spot::kCream},
                                                    {0.586f, 0.833f, Spot::kCream}};
// The dialogue's cream panel with its green "Next" button, where the level's texts wait for it.
const std::initializer_list<Spot> kDialogueNext = {{0.39f, 0.82f, Spot::kCream},
                                                   {0.586f, 0.833f, Spot::kCream},
                                                   {0.752f, 0.80f, Spot::kGreen},
                                                   {0.703f, 0.833f, Spot::kGreen}};

// Each road runs the game on a private X server, with a profile folder of its own.
class RoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.running()) {
            GTEST_SKIP() << "no Xvfb to run an X server";
        }
        std::filesystem::create_directories("screenshots");
    }
    // A saved player who has finished the given levels (gold each) and stands at the current one;
    // one who has seen the hub's guide meets it no more.
    bool savePlayer(const std::u16string& name, std::initializer_list<const char*> finished, const char* current,
                    bool tutorialOff, bool guideSeen = false) {
        vek::ProfileManager profile;
        profile.initialize(game.profileFolder());
        if (!profile.createProfile(name)) {
            return false;
        }
        for (const char* level : finished) {
            profile.setCurrentLevel(level);
            profile.levelCompleted(60000, 2);
        }
        if (current != nullptr) {
            profile.setCurrentLevel(current);
        }
        if (tutorialOff) {
            profile.setTutorialOff(1);
        }
        if (guideSeen) {
            profile.setHintShown(vek::PlanetMenuScreen::kFlagGuideDone);
        }
        return profile.save();
    }

    // Starts the game (with the environment's additions) and continues the saved player until
    // the log shows the line: the window's driver, or none (with the failure recorded) when a
    // step did not come.
    std::unique_ptr<PictureDriver> continueGame(const std::string& reached,
                                                const std::map<std::string, std::string>& env = {}) {
        std::map<std::string, std::string> variables = onX11;
        variables.insert(env.begin(), env.end());
        if (!game.start({}, variables) || !game.waitForLog(screen(8), kMainMenuMs)) {
            ADD_FAILURE() << "no main menu\n" << game.logTail();
            return nullptr;
        }
        settle(1500);
        auto driver = std::make_unique<PictureDriver>(server, server.findWindow("TeskWnd"));
        // The menu's buttons slide in: on a loaded machine a click may come before "continue_game"
        // stands under it, and is clicked again until the screen moves on.
        const int states = game.countInLog("Screen state ");
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStepMs);
        do {
            driver->click(0.40625f + 0.09f, 0.6875f + 0.066f);  // "continue_game"
        } while (!game.waitForLogCount("Screen state ", states + 1, 5000) && std::chrono::steady_clock::now() < giveUp);
        if (!game.waitForLog(reached, kStepMs)) {
            ADD_FAILURE() << "continue did not reach " << reached << game.logTail();
            return nullptr;
        }
        settle(1500);
        return driver;
    }
    std::unique_ptr<PictureDriver> continueIntoHub() { return continueGame(screen(9)); }

    // A level started by a click: waits for its screen (the count-th screen 13 of the run) and its
    // goals pop-up, saves them as the picture, then closes them with their "OK".
    bool passGoals(PictureDriver& driver, int count, const std::string& picture) {
        if (!game.waitForLogCount(screen(13), count, kStepMs) ||
            !waitUntil([&] { return shows(driver, kGoalsPopup); }, kStepMs)) {
            return false;
        }
        // A moment for the pop-up to stand still before the picture and the click.
        settle(1000);
        EXPECT_TRUE(driver.savePng(picture));
        driver.click(0.5f, 0.79f);  // the goals' "OK"
        return true;
    }

    // Leaves a level's results through their "OK" for the hub, its count-th screen 9 of the run;
    // new achievements, when the level earned any, come first and are saved as the picture.
    bool leaveResults(PictureDriver& driver, int count, const std::string& achievements) {
        driver.click(0.18f + 0.64f * 0.7f, 0.12f + 0.76f * 0.905f);  // "results-button-ok"
        if (!game.waitForLogCount(screen(9), count, 5000)) {
            EXPECT_TRUE(driver.savePng(achievements));
            driver.click(0.5f, 0.773f);  // the achievements' "Continue"
        }
        return game.waitForLogCount(screen(9), count, kStepMs);
    }

    // Ends the game as closing its window does, and checks that it went quietly.
    void endGame() {
        ASSERT_TRUE(game.signal(SIGTERM));
        EXPECT_EQ(0, game.waitExit(kStepMs)) << game.logTail();
        EXPECT_EQ("", complaints(game.log()));
    }

    tesk::test::PrivateXServer server;
    const std::map<std::string, std::string> onX11{{"SDL_VIDEODRIVER", "x11"}};
    tesk::test::TempDir runtime{"runtime"};
    GameProcess game{runtime.path()};
};

// A returning player who has switched the tutorial off and stands at the third level.
constexpr const char16_t* kReturning = u"bea";

TEST_F(RoadTest, AReturningPlayerTurnsThePlanetAndVisitsTheMapAndTheirFarm) {
    ASSERT_TRUE(savePlayer(kReturning, {"1_warm_welcome", "2_fresh_eggs"}, "3_milk_for_the_village", true));
    const std::unique_ptr<PictureDriver> window = continueIntoHub();
    ASSERT_NE(nullptr, window);
    PictureDriver& driver = *window;
    EXPECT_TRUE(driver.savePng("screenshots/road_hub.png"));

    // A drag down the planet turns it: its lake, near the top, goes with the drag.
    const Patch before = lakeOnPlanet(driver);
    ASSERT_GT(before.pixels, 500) << "the planet shows its lake";
    driver.drag(0.5f, 0.3f, 0.5f, 0.55f);
    const Patch after = lakeOnPlanet(driver);
    EXPECT_TRUE(after.pixels < before.pixels / 2 || after.y > before.y + 30.0f / 768.0f)
        << "the lake stayed at " << before.y << " with " << before.pixels << " pixels, now " << after.y << " with "
        << after.pixels;
    settle(1500);
    EXPECT_TRUE(driver.savePng("screenshots/road_hub_turned.png"));

    driver.click(0.03f + 0.075f, 0.8f + 0.05f);  // "map"
    ASSERT_TRUE(game.waitForLog(screen(14), kStepMs)) << "the clouds did not close\n" << game.logTail();
    ASSERT_TRUE(game.waitForLog(screen(13), kStepMs)) << "the map did not open\n" << game.logTail();
    settle(1500);
    EXPECT_TRUE(driver.savePng("screenshots/road_map.png"));

    driver.key("Escape");
    ASSERT_TRUE(game.waitForLogCount(screen(9), 2, kStepMs)) << "Esc on the map did not reach the hub\n"
                                                              << game.logTail();
    settle(1000);
    driver.click(0.03f + 0.075f, 0.8f + 0.05f);  // "map"
    ASSERT_TRUE(game.waitForLogCount(screen(13), 2, kStepMs)) << "the map did not open again\n" << game.logTail();
    settle(1500);

    // The player's own farm from the map: its first note, then the gallery's trophies with their
    // own note; Esc closes the note, a second the book, a third leaves the farm for the hub.
    driver.click(0.02f + 0.08f, 0.87f + 0.05f);  // "farm"
    ASSERT_TRUE(game.waitForLog(screen(5), kStepMs)) << "the farm did not load\n" << game.logTail();
    driver.key("space");
    ASSERT_TRUE(game.waitForLogCount(screen(13), 3, kStepMs)) << "the farm did not show\n" << game.logTail();
    // The first note comes after two seconds of the farm's clock, which a slow machine runs slow.
    ASSERT_TRUE(waitForPicture(driver, kDialogueNext, kStepMs)) << "the farm's first note did not come\n"
                                                                << game.logTail();
    settle(1000);
    clickNext(driver, kDialogueNext);  // the first note's "cutscene-next"
    settle(1000);
    const float gallery[2] = {320.0f / 1024.0f, 290.0f / 768.0f};  // the purple-roofed building
    driver.hover(gallery[0], gallery[1]);
    settle(300);
    driver.hover(gallery[0] + 0.003f, gallery[1] + 0.003f);
    settle(1500);
    EXPECT_TRUE(driver.savePng("screenshots/road_farm.png"));
    driver.click(gallery[0] + 0.003f, gallery[1] + 0.003f);
    settle(2000);
    EXPECT_TRUE(driver.savePng("screenshots/road_farm_trophies.png"));
    for (int box = 0; box < 2; ++box) {
        driver.key("Escape");
        settle(1000);
    }
    driver.key("Escape");
    ASSERT_TRUE(game.waitForLogCount(screen(9), 3, kStepMs))
        << "Esc thrice on the farm did not reach the hub\n"
        << game.logTail();
    endGame();
}

TEST_F(RoadTest, AReturningPlayerFinishesTheGiversLevelAndStartsTheNextFromTheMap) {
    ASSERT_TRUE(savePlayer(kReturning, {"1_warm_welcome", "2_fresh_eggs"}, "3_milk_for_the_village", true));
    ProgramFolder program;
    game.setProgram(program.program());
    const std::unique_ptr<PictureDriver> window = continueIntoHub();
    ASSERT_NE(nullptr, window);

    // The quest giver starts the current level: its goals first, then play.
    window->click(0.03f + 0.047f, 0.36f + 0.083f);  // "quest_1"
    ASSERT_TRUE(passGoals(*window, 1, "screenshots/road_goals.png")) << "the quest giver's level did not start\n"
                                                                      << game.logTail();
    // This player meets cows for the first time: their help note comes first; its next closes it.
    ASSERT_TRUE(waitForPicture(*window, kDialogueNext, kStepMs)) << "the cows' note did not come\n" << game.logTail();
    EXPECT_TRUE(window->savePng("screenshots/road_note.png"));
    clickNext(*window, kDialogueNext);  // the note's "cutscene-next"
    ASSERT_TRUE(waitForPicture(*window, kDialogueNext, kStepMs, false)) << "the cows' note stayed\n" << game.logTail();
    settle(2000);
    EXPECT_TRUE(window->savePng("screenshots/road_level.png"));
    // The developer panel's "skip level" reaches every goal: fireworks, then the results. The
    // marker comes only now, so the level's menus show no developer overlay in the pictures.
    program.allowDeveloperPanel();
    skipLevel(*window, "screenshots/road_results.png", "screenshots/road_cheats.png");

    // The player closes the game while the results still show: it ends at once, with no word to
    // save anything in, and the level just won is kept all the same, with the trophies and
    // collection pieces its results showed.
    ASSERT_TRUE(game.signal(SIGTERM));
    EXPECT_EQ(0, game.waitExit(kStepMs)) << game.logTail();
    const WinShown shown = lastWinShown(game.log());
    ASSERT_TRUE(shown.found) << "the win is not in the log\n" << game.logTail();
    EXPECT_FALSE(shown.trophies.empty()) << "the skipped level earns this player its first trophies";
    {
        vek::ProfileManager kept;
        kept.initialize(game.profileFolder());
        ASSERT_NE(nullptr, kept.getCurrentProfile()) << "the profile loads again";
        const vek::LevelInfo* level = kept.getLevelByLid(3);
        ASSERT_NE(nullptr, level);
        EXPECT_TRUE(level->isCompleted()) << "the level won before the window closed";
        for (const int trophy : shown.trophies) {
            EXPECT_TRUE(kept.isAchievementUnlocked(trophy)) << "trophy " << trophy << " shown on the results";
        }
        for (const int piece : shown.pieces) {
            EXPECT_GT(kept.getCollectionPieceCount(piece), 0) << "collection piece " << piece << " shown on the results";
        }
    }

    // The next start continues from the level won: the map starts the next level from its
    // giver's panel, newly open.
    std::filesystem::remove(std::filesystem::path(game.profileFolder()) / "game.html");
    const std::unique_ptr<PictureDriver> nextWindow = continueIntoHub();
    ASSERT_NE(nullptr, nextWindow) << "at the next start";
    PictureDriver& driver = *nextWindow;
    driver.click(0.03f + 0.075f, 0.8f + 0.05f);  // "map"
    ASSERT_TRUE(game.waitForLogCount(screen(13), 1, kStepMs)) << "the map did not open after the level\n"
                                                               << game.logTail();
    settle(1500);
    EXPECT_TRUE(driver.savePng("screenshots/road_map_next.png"));
    driver.click(916.0f / 1024.0f, 113.0f / 768.0f);  // the market day's button, the helper's fourth
    ASSERT_TRUE(passGoals(driver, 2, "screenshots/road_map_goals.png")) << "the map's level did not start\n"
                                                                         << game.logTail();
    // The town's buildings are new to this player: their notes come first, one "next" each.
    ASSERT_TRUE(waitForPicture(driver, kDialogueNext, kStepMs)) << "the market's first note did not come\n"
                                                                << game.logTail();
    clickThroughNotes(driver, kDialogueNext, 5);
    ASSERT_TRUE(waitForPicture(driver, kDialogueNext, kStepMs, false)) << "the market's notes stayed\n" << game.logTail();
    settle(1000);
    EXPECT_TRUE(driver.savePng("screenshots/road_map_level.png"));
    skipLevel(driver, "screenshots/road_map_results.png");
    ASSERT_TRUE(leaveResults(driver, 2, "screenshots/road_achievements.png"))
        << "the finished level did not return to the hub\n" << game.logTail();
    endGame();

    vek::ProfileManager again;
    again.initialize(game.profileFolder());
    ASSERT_NE(nullptr, again.getCurrentProfile()) << "the profile loads again";
    for (const int lid : {3, 4}) {
        const vek::LevelInfo* level = again.getLevelByLid(lid);
        ASSERT_NE(nullptr, level);
        EXPECT_TRUE(level->isCompleted()) << "level " << lid << " finished on the road";
        EXPECT_TRUE(level->hasGold()) << "level " << lid << " finished well inside the gold time";
    }
}

TEST_F(RoadTest, AReturningPlayerWatchesTheCreditsEndsTheGameAndContinuesAtTheNextStart) {
    ASSERT_TRUE(savePlayer(kReturning, {"1_warm_welcome", "2_fresh_eggs"}, "3_milk_for_the_village", true));
    const std::unique_ptr<PictureDriver> window = continueIntoHub();
    ASSERT_NE(nullptr, window);
    PictureDriver& driver = *window;
    driver.click(0.02f + 0.065f, 0.03f + 0.0375f);  // "menu"
    ASSERT_TRUE(game.waitForLogCount(screen(8), 2, kStepMs)) << "the hub's menu button\n" << game.logTail();
    settle(1000);

    // The credits from the main menu's options roll to their end by themselves and come back.
    driver.click(0.85f + 0.065f, 0.03f + 0.0375f);  // "options"
    ASSERT_TRUE(game.waitForLog(screen(10), kStepMs)) << "the options did not open\n" << game.logTail();
    settle(1000);
    EXPECT_TRUE(driver.savePng("screenshots/road_options.png"));
    driver.click(0.3f + 0.4f * 0.26f, 0.14f + 0.72f * 0.86f);  // "options-button-credits"
    ASSERT_TRUE(game.waitForLogCount(screen(13), 1, kStepMs)) << "the credits did not start\n" << game.logTail();
    settle(6000);
    EXPECT_TRUE(driver.savePng("screenshots/road_credits.png"));
    ASSERT_TRUE(game.waitForLogCount(screen(8), 3, kMainMenuMs)) << "the credits did not end by themselves\n"
                                                                  << game.logTail();
    settle(1500);
    EXPECT_TRUE(driver.savePng("screenshots/road_after_credits.png"));
    driver.click(0.3f + 0.4f * 0.74f, 0.14f + 0.72f * 0.86f);  // the options' "OK"
    settle(1000);
    driver.key("Escape");
    driver.click(kConfirmationOk[0], kConfirmationOk[1]);  // "button-ok-confirmation"
    EXPECT_EQ(0, game.waitExit(kStepMs)) << game.logTail();
    EXPECT_EQ("", complaints(game.log()));

    vek::ProfileManager again;
    again.initialize(game.profileFolder());
    ASSERT_NE(nullptr, again.getCurrentProfile()) << "the profile loads again";
    EXPECT_EQ(std::u16string(kReturning), again.getCurrentProfile()->name);

    // The next start offers to continue: the same player reaches the hub again.
    std::filesystem::remove(std::filesystem::path(game.profileFolder()) / "game.html");
    const std::unique_ptr<PictureDriver> nextWindow = continueIntoHub();
    ASSERT_NE(nullptr, nextWindow) << "at the next start";
    PictureDriver& nextStart = *nextWindow;
    nextStart.click(0.02f + 0.065f, 0.03f + 0.0375f);  // "menu"
    ASSERT_TRUE(game.waitForLogCount(screen(8), 2, kStepMs)) << "the hub's menu button\n" << game.logTail();
    settle(1000);
    nextStart.key("Escape");
    nextStart.click(kConfirmationOk[0], kConfirmationOk[1]);  // "button-ok-confirmation"
    EXPECT_EQ(0, game.waitExit(kStepMs)) << game.logTail();
    EXPECT_EQ("", complaints(game.log()));
}

// A new player's first start: the hardware test, a profile made in the main menu, and the first
// cut scene clicked through line by line until the first level opens with its goals.
TEST_F(RoadTest, ANewPlayerMakesAProfileAndWatchesTheFirstCutSceneIntoTheFirstLevel) {
    ASSERT_TRUE(game.start({}, onX11));
    ASSERT_TRUE(game.waitForLog(screen(8), kMainMenuMs)) << "no main menu\n" << game.logTail();
    settle(1500);
    PictureDriver driver(server, server.findWindow("TeskWnd"));

    driver.click(0.3203125f + 0.082f, 0.7013889f + 0.052f);  // "new_game"
    for (int i = 0; i < 8; ++i) {
        driver.key("BackSpace");
    }
    for (const char* letter : {"C", "a", "t"}) {
        driver.key(letter);
    }
    driver.click(0.3f + 0.4f * 0.5f, 0.34f + 0.32f * 0.8f);      // "button-player-small-create"
    driver.click(0.3f + 0.4f * 0.72f, 0.34f + 0.52f * 0.47f);   // "button-player-female"
    driver.click(0.3f + 0.4f * 0.5f, 0.34f + 0.52f * 0.885f);   // "button-player-gender-ok"
    driver.click(0.22f + 0.56f * 0.5f, 0.34f + 0.52f * 0.47f);  // "button-custom-2"
    driver.click(0.22f + 0.56f * 0.5f, 0.34f + 0.52f * 0.885f); // "button-player-custom-ok"
    ASSERT_TRUE(game.waitForLog(screen(5), kStepMs)) << "the first cut scene did not load\n" << game.logTail();
    driver.key("space");
    ASSERT_TRUE(game.waitForLog(screen(13), kStepMs)) << "the first cut scene did not show\n" << game.logTail();

    // Every line waits for "next"; a click between lines changes nothing.
    bool levelShown = false;
    for (int click = 0; click < 480 && !levelShown; ++click) {
        settle(500);
        if (click == 12) {
            EXPECT_TRUE(driver.savePng("screenshots/road_cut_scene.png"));
        }
        driver.click(0.735f, 0.8125f);  // "cutscene-next"
        levelShown = game.countInLog(screen(13)) >= 2;
    }
    ASSERT_TRUE(levelShown || game.waitForLogCount(screen(13), 2, kStepMs))
        << "the cut scene did not hand over to the first level\n" << game.logTail();
    const bool goals = waitUntil([&] { return shows(driver, kGoalsPopup); }, kStepMs);
    settle(1000);
    EXPECT_TRUE(driver.savePng("screenshots/road_first_level.png"));
    EXPECT_TRUE(goals) << "the first level opened without its goals";
    endGame();

    vek::ProfileManager again;
    again.initialize(game.profileFolder());
    ASSERT_NE(nullptr, again.getCurrentProfile());
    EXPECT_EQ(u"cat", again.getCurrentProfile()->name) << "the keys were typed without shift";
    EXPECT_EQ(4, again.getCharacter()) << "a girl in the second outfit";
}

// A new player who left the first level comes back to it: continue replays the first cut scene,
// which Esc and its "OK" skip, and the level opens with its goals. Its tutorial is followed
// lesson by lesson at the window: next under the hen's text, grass on the field, the dry well,
// the egg the arrow points at, a second hen from the HUD, next under the last two texts. Then the
// level is played on from what the window shows until the truck has taken a load; the developer
// panel's "skip level" ends it, and the player arrives at the hub.
TEST_F(RoadTest, ANewPlayerComesBackToTheFirstLevelAndFollowsItsTutorial) {
    ASSERT_TRUE(savePlayer(u"cat", {}, "1_warm_welcome", false));
    ProgramFolder program;
    game.setProgram(program.program());
    const std::unique_ptr<PictureDriver> window = continueGame(screen(5));
    ASSERT_NE(nullptr, window);
    PictureDriver& driver = *window;
    driver.key("space");
    ASSERT_TRUE(game.waitForLog(screen(13), kStepMs)) << "the first cut scene did not show\n" << game.logTail();
    settle(2000);
    driver.key("Escape");
    settle(1000);
    EXPECT_TRUE(driver.savePng("screenshots/road_cut_scene_skip.png"));
    driver.click(kConfirmationOk[0], kConfirmationOk[1]);  // "button-ok-confirmation"
    ASSERT_TRUE(game.waitForLogCount(screen(13), 2, kStepMs)) << "the skipped cut scene did not hand over\n"
                                                              << game.logTail();
    ASSERT_TRUE(waitUntil([&] { return shows(driver, kGoalsPopup); }, kStepMs)) << "no goals\n" << game.logTail();
    settle(1000);

    // The tutorial's first lessons, followed at the window: the hen's text waits for its next.
    driver.click(0.5f, 0.79f);  // the goals' "OK"
    ASSERT_TRUE(waitForPicture(driver, kDialogueNext, kStepMs)) << "the first lesson did not come\n" << game.logTail();
    EXPECT_TRUE(driver.savePng("screenshots/road_lesson_hen.png"));
    clickNext(driver, kDialogueNext);  // "cutscene-next"
    // Grass: the text stays without its button until the player has planted.
    ASSERT_TRUE(waitForPicture(driver, kDialogueNext, kStepMs, false)) << "the first lesson stayed\n" << game.logTail();
    ASSERT_TRUE(waitForPicture(driver, kDialoguePanel, kStepMs)) << "the grass lesson did not come\n" << game.logTail();
    settle(1000);
    const LessonInk grassText = lessonInk(driver);
    EXPECT_TRUE(driver.savePng("screenshots/road_lesson_grass.png"));
    driver.clickAfterRest(0.5f, 0.467f);  // the field's middle, where the arrow points
    const bool wellLesson = waitForNextLesson(driver, grassText, kStepMs);
    EXPECT_TRUE(driver.savePng("screenshots/road_lesson_well.png"));
    ASSERT_TRUE(wellLesson) << "the well lesson did not come\n" << game.logTail();
    // The well would lie under the lesson's panel at the bottom: the panel rises and leaves the
    // well and its arrow in sight.
    EXPECT_FALSE(shows(driver, kDialoguePanel)) << "the panel stayed over the well";
    const LessonInk wellText = lessonInk(driver);
    driver.clickAfterRest(0.289f, 0.718f);  // the well
    ASSERT_TRUE(waitForNextLesson(driver, wellText, kStepMs)) << "the egg lesson did not come\n" << game.logTail();
    EXPECT_TRUE(driver.savePng("screenshots/road_lesson_egg.png"));
    // The egg lies where the red arrow points, just below its tip; the arrow goes with the egg.
    const LessonInk eggText = lessonInk(driver);
    float tipX = 0.0f, tipY = 0.0f;
    ASSERT_TRUE(waitForArrow(driver, true, tipX, tipY, kStepMs)) << "no arrow points at the egg\n" << game.logTail();
    for (const float pixelsBelow : {38.0f, 30.0f, 46.0f, 22.0f, 54.0f, 14.0f}) {
        driver.clickAfterRest(tipX, tipY + pixelsBelow / 768.0f);
        if (waitForArrow(driver, false, tipX, tipY, 5000) || !waitForArrow(driver, true, tipX, tipY, 5000)) {
            break;
        }
    }
    ASSERT_TRUE(waitForNextLesson(driver, eggText, kStepMs)) << "the hen lesson did not come\n" << game.logTail();
    EXPECT_TRUE(driver.savePng("screenshots/road_lesson_chicken.png"));
    driver.click(0.0975f, 0.1567f);  // "buy-chicken" in the 4:3 window's HUD
    // Two texts that wait for their next: well done, and the goals.
    const bool praised = waitForPicture(driver, kDialogueNext, kStepMs);
    EXPECT_TRUE(driver.savePng("screenshots/road_lesson_praise.png"));
    ASSERT_TRUE(praised) << "the praise did not come\n" << game.logTail();
    const std::vector<uint8_t> praise = inkWithin(driver, kLessonText);
    clickNext(driver, kDialogueNext);  // "cutscene-next"
    ASSERT_TRUE(waitForChange(driver, kLessonText, praise, kStepMs)) << "the last lesson did not come\n" << game.logTail();
    ASSERT_TRUE(waitForPicture(driver, kDialogueNext, kStepMs)) << "the last lesson's next\n" << game.logTail();
    EXPECT_TRUE(driver.savePng("screenshots/road_lesson_last.png"));
    clickNext(driver, kDialogueNext);  // "cutscene-next"
    ASSERT_TRUE(waitForPicture(driver, kDialoguePanel, kStepMs, false)) << "the tutorial did not end\n" << game.logTail();
    settle(1000);
    EXPECT_TRUE(driver.savePng("screenshots/road_tutorial_done.png"));
    // Play from what the window shows: two more hens, grass where it runs out, the well filled
    // when dry, every egg collected, until the truck leaves with what the storage holds.
    FieldPlayer player(driver);
    ASSERT_TRUE(player.playToFirstSale(2, 2 * kStepMs)) << "the truck never left after " << player.collected()
                                                        << " eggs clicked\n"
                                                        << game.logTail();
    program.allowDeveloperPanel();
    skipLevel(driver, "screenshots/road_first_results.png");
    ASSERT_TRUE(leaveResults(driver, 1, "screenshots/road_first_achievements.png"))
        << "the first level did not return to the hub\n" << game.logTail();
    settle(1500);
    EXPECT_TRUE(driver.savePng("screenshots/road_first_hub.png"));
    endGame();

    vek::ProfileManager again;
    again.initialize(game.profileFolder());
    ASSERT_NE(nullptr, again.getCurrentProfile());
    const vek::LevelInfo* first = again.getLevelByLid(1);
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(first->isCompleted()) << "the first level finished on the road";
}


// The middle of the player's farm's red roof on the planet (fractions); false when it does not
// show there.
bool farmRoof(const PictureDriver& driver, float& x, float& y) {
    const int w = driver.width();
    const int h = driver.height();
    // The planet's disc; nothing else on it is as red.
    const Patch roof = patchOf(driver.rgba(), w, h, static_cast<int>(0.23f * w), static_cast<int>(0.14f * h),
                               static_cast<int>(0.77f * w), static_cast<int>(0.86f * h),
                               isStrongRed);
    x = roof.x;
    y = roof.y;
    return roof.pixels >= 400;
}

// A player who has finished every level finds their own farm on the planet; a click on it flies
// the hub there and opens the farm.
TEST_F(RoadTest, APlayerPastTheLastLevelFliesFromTheHubToTheirFarm) {
    ASSERT_TRUE(savePlayer(u"cal",
                           {"1_warm_welcome", "2_fresh_eggs", "3_milk_for_the_village", "4_market_day",
                            "5_wool_and_wings", "6_bakers_morning", "7_sugar_by_air"},
                           nullptr, true));
    const std::unique_ptr<PictureDriver> window = continueIntoHub();
    ASSERT_NE(nullptr, window);
    PictureDriver& driver = *window;
    EXPECT_TRUE(driver.savePng("screenshots/road_last_hub.png"));
    float roofX = 0.0f, roofY = 0.0f;
    ASSERT_TRUE(farmRoof(driver, roofX, roofY)) << "the farm is not on the planet";
    // The planet turns by itself: where frames come slowly, the roof has moved on from where the
    // picture showed it by the time the click comes, and is looked for and clicked again.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStepMs);
    bool flown = false;
    for (int attempt = 0; !flown && std::chrono::steady_clock::now() < giveUp; ++attempt) {
        if (attempt > 0 && !farmRoof(driver, roofX, roofY)) {
            break;
        }
        driver.clickAfterRest(roofX, roofY);
        settle(500);
        if (attempt == 0) {
            EXPECT_TRUE(driver.savePng("screenshots/road_last_flight.png"));
        }
        flown = game.waitForLog(screen(3), 10000);
    }
    ASSERT_TRUE(flown || game.waitForLog(screen(3), kStepMs)) << "the flight did not end at the farm\n"
                                                              << game.logTail();
    // The loaded farm waits for a key, as after every story's loading.
    ASSERT_TRUE(game.waitForLog(screen(5), kStepMs)) << "the farm did not load\n" << game.logTail();
    driver.key("space");
    ASSERT_TRUE(game.waitForLogCount(screen(13), 1, kStepMs)) << "the farm did not show\n" << game.logTail();
    settle(4000);
    EXPECT_TRUE(driver.savePng("screenshots/road_last_farm.png"));
    driver.key("Escape");
    if (!game.waitForLogCount(screen(9), 2, 5000)) {
        driver.key("Escape");  // the first took the farm's note
    }
    ASSERT_TRUE(game.waitForLogCount(screen(9), 2, kStepMs)) << "Esc on the farm did not reach the hub\n" << game.logTail();
    endGame();
}

// The guide's note over a book stands where it leaves the book's buttons and texts in sight: at
// the bottom, the top or between, in the middle or at either edge of the window. Finds its
// panel (warmer than the level's) with its green "Next": the offset (fractions) from the
// note's own place at the bottom middle.
bool findBookNext(const PictureDriver& driver, float& dx, float& dy) {
    const std::vector<uint8_t> pixels = driver.rgba();
    const int w = driver.width();
    const int h = driver.height();
    if (pixels.empty()) {
        return false;
    }
    auto colour = [&](float fx, float fy, bool wantGreen) {
        const int x = static_cast<int>(fx * static_cast<float>(w));
        const int y = static_cast<int>(fy * static_cast<float>(h));
        if (x < 0 || y < 0 || x >= w || y >= h) {
            return false;
        }
        const size_t at = pixelOffset(w, x, y);
        const int r = pixels[at], g = pixels[at + 1], b = pixels[at + 2];
        if (wantGreen) {
            return g > r + 25 && g > b + 40;
        }
        return r > 200 && r >= g && g >= b && r - b >= 10 && r - b <= 90;
    };
    const float edge = 8.0f / static_cast<float>(w);
    const float columns[] = {0.0f, 1.0f - edge - 0.6078125f - 0.203125f, edge - 0.203125f};
    for (const float left : columns) {
        for (int py = -(h * 3) / 4; py <= h / 20; ++py) {
            const float top = static_cast<float>(py) / static_cast<float>(h);
            if (colour(0.752f + left, 0.80f + top, true) && colour(0.703f + left, 0.833f + top, true) &&
                colour(0.39f + left, 0.82f + top, false) && colour(0.586f + left, 0.833f + top, false)) {
                dx = left;
                dy = top;
                return true;
            }
        }
    }
    return false;
}
// Clicks the "Next" of each of the guide's notes over a book, at most the given number.
void clickThroughBookNotes(PictureDriver& driver, int most) {
    float dx = 0.0f, dy = 0.0f;
    for (int note = 0; note < most && waitUntil([&] { return findBookNext(driver, dx, dy); }, 3000); ++note) {
        driver.click(0.735f + dx, 0.8125f + dy);
        settle(1500);
    }
}

// The middle of the yellow ring of an item lying under the arrow's tip (fractions); false when
// none shows there.
bool ringBelow(const PictureDriver& driver, float tipX, float tipY, float& x, float& y) {
    const int w = driver.width();
    const int h = driver.height();
    const int cx = static_cast<int>(tipX * static_cast<float>(w));
    const int top = static_cast<int>(tipY * static_cast<float>(h)) + 8;
    const Patch ring = patchOf(driver.rgba(), w, h, cx - 20, top, cx + 20, top + 90, [](int r, int g, int b) {
        return r > 170 && g > 150 && std::abs(r - g) < 40 && b < 70;
    });
    if (ring.pixels < 12) {
        return false;
    }
    x = ring.x;
    y = ring.y;
    return true;
}

// The middle of the cell of the truck's goods that shows the bowl of beaten eggs (fractions);
// false when none does.
bool beatenEggsCell(const PictureDriver& driver, float& x, float& y) {
    const std::vector<uint8_t> pixels = driver.rgba();
    const int w = driver.width();
    const int h = driver.height();
    int best = 0;
    for (const int row : {232, 329, 426}) {
        for (const int column : {400, 528, 656, 784}) {
            const int cx = column * w / 1024;
            const int cy = row * h / 768;
            // The bowl's terracotta and its rim: redder than the shop's wood, darker than its coins.
            const Patch bowl = patchOf(pixels, w, h, cx - 45, cy - 35, cx + 45, cy + 35, [](int r, int g, int b) {
                return r >= 180 && r < 232 && g >= 85 && g < 150 && b >= 40 && b < 105 && r - g >= 60;
            });
            if (bowl.pixels > best) {
                best = bowl.pixels;
                x = static_cast<float>(column) / 1024.0f;
                y = static_cast<float>(row) / 768.0f;
            }
        }
    }
    return best >= 150;
}

// A player past the first level meets the hub's guide: the animal book, then the trophies, then
// the giver, whose level opens with its goals and its first lesson.
TEST_F(RoadTest, APlayerPastTheFirstLevelIsGuidedThroughTheHubsBooksToTheGiver) {
    ASSERT_TRUE(savePlayer(u"dan", {"1_warm_welcome"}, "2_fresh_eggs", false));
    const std::unique_ptr<PictureDriver> window = continueIntoHub();
    ASSERT_NE(nullptr, window);
    PictureDriver& driver = *window;
    driver.click(0.83f + 0.075f, 0.3f + 0.045f);  // "help-animals"
    float dx = 0.0f, dy = 0.0f;
    const bool animalsNote = waitUntil([&] { return findBookNext(driver, dx, dy); }, kStepMs);
    driver.savePng("screenshots/road_second_animals.png");
    ASSERT_TRUE(animalsNote) << "the animal book's note did not come\n" << game.logTail();
    clickThroughBookNotes(driver, 6);
    driver.click(0.5f, 0.874f);  // the animal book's "OK"
    ASSERT_TRUE(game.waitForLogCount(screen(9), 2, kStepMs)) << "the animal book did not close\n" << game.logTail();
    settle(1500);
    driver.click(0.83f + 0.075f, 0.42f + 0.045f);  // "help-achieve"
    const bool trophiesNote = waitUntil([&] { return findBookNext(driver, dx, dy); }, kStepMs);
    driver.savePng("screenshots/road_second_achieve.png");
    ASSERT_TRUE(trophiesNote) << "the trophies' note did not come\n" << game.logTail();
    clickThroughBookNotes(driver, 6);
    driver.click(799.0f / 1024.0f, 635.0f / 768.0f);  // the trophies' "OK"
    ASSERT_TRUE(game.waitForLogCount(screen(9), 3, kStepMs)) << "the trophies did not close\n" << game.logTail();
    settle(1500);
    driver.click(0.03f + 0.047f, 0.36f + 0.083f);  // "quest_1"
    ASSERT_TRUE(passGoals(driver, 1, "screenshots/road_second_goals.png")) << "the level did not start\n"
                                                                            << game.logTail();
    ASSERT_TRUE(waitForPicture(driver, kDialoguePanel, kStepMs)) << "the mixer lesson did not come\n" << game.logTail();
    endGame();
}

// A player past the first level who has seen the hub's guide takes the second level from its
// giver and follows its tutorial at the window: a building (its board read at leisure before
// each click), the storage, the truck, a mole.
TEST_F(RoadTest, APlayerPastTheFirstLevelTakesTheSecondFromItsGiverAndFollowsItsTutorial) {
    ASSERT_TRUE(savePlayer(u"dan", {"1_warm_welcome"}, "2_fresh_eggs", false, true));
    const std::unique_ptr<PictureDriver> window = continueIntoHub();
    ASSERT_NE(nullptr, window);
    PictureDriver& driver = *window;
    driver.click(0.03f + 0.047f, 0.36f + 0.083f);  // "quest_1"
    ASSERT_TRUE(passGoals(driver, 1, "screenshots/road_second_goals.png")) << "the level did not start\n"
                                                                            << game.logTail();
    ASSERT_TRUE(waitForPicture(driver, kDialoguePanel, kStepMs)) << "the mixer lesson did not come\n" << game.logTail();
    settle(1500);
    // The mixer's board stands over its plot behind the field; no arrow shows there. The player
    // opens it and reads it with the hand resting on it, clicks it once more, and reads its OK
    // before answering: longer, each time, than an untouched board stays open.
    const Spot boardOk = {528.0f / 1024.0f, 362.0f / 768.0f, Spot::kGreen};
    driver.clickAfterRest(592.0f / 1024.0f, 272.0f / 768.0f);  // the plot's board
    // Its green "OK" (beside the word) and "X" show while the board is open.
    ASSERT_TRUE(waitForPicture(driver, {boardOk}, kStepMs)) << "the plot's board did not open\n" << game.logTail();
    settle(15000);
    driver.clickAfterRest(592.0f / 1024.0f, 272.0f / 768.0f);  // the board once more
    ASSERT_TRUE(waitForPicture(driver, {boardOk}, kStepMs)) << "the plot's board did not show its OK\n"
                                                            << game.logTail();
    driver.hover(555.0f / 1024.0f, 362.0f / 768.0f);  // the board's "OK", read
    settle(7000);
    driver.savePng("screenshots/road_second_board.png");
    EXPECT_TRUE(shows(driver, {boardOk})) << "the board turned back to its price under the resting hand";
    driver.clickAfterRest(555.0f / 1024.0f, 362.0f / 768.0f);  // the board's "OK"
    ASSERT_TRUE(waitForPicture(driver, kDialogueNext, kStepMs)) << "the mixer's text did not come\n" << game.logTail();
    clickNext(driver, kDialogueNext);  // "cutscene-next"
    // The rest of the lessons point with the red arrow; a click just below its tip follows it.
    auto follow = [&](const std::string& what) {
        float tipX = 0.0f, tipY = 0.0f;
        if (!waitForArrow(driver, true, tipX, tipY, kStepMs)) {
            return false;
        }
        settle(500);
        driver.savePng("screenshots/road_second_" + what + ".png");
        // A loaded machine draws slowly: the clicks go on for a while rather than a number of
        // times, a little lower or higher each time.
        static constexpr float kBelow[] = {38.0f, 30.0f, 46.0f, 22.0f, 54.0f, 14.0f};
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStepMs);
        for (int attempt = 0; std::chrono::steady_clock::now() < giveUp; ++attempt) {
            const float pixelsBelow = kBelow[attempt % 6];
            if (!waitForArrow(driver, true, tipX, tipY, 1000)) {
                return true;  // the lesson went on while the last click's frame was drawn
            }
            // An item lying there is clicked on its ring; anything else just below the tip.
            float atX = tipX, atY = tipY + pixelsBelow / 768.0f;
            // (its lower half: a building behind the item takes clicks on the upper half).
            if (ringBelow(driver, tipX, tipY, atX, atY)) {
                atY += (pixelsBelow - 30.0f) / 768.0f;
            }
            driver.clickAfterRest(atX, atY);
            // The lesson went on when its arrow goes, or when it points at once at the next thing
            // (the truck after the beaten eggs), which a slow frame shows without a gap between.
            const bool wentOn = waitUntil(
                [&] {
                    float x = 0.0f, y = 0.0f;
                    if (!arrowTip(driver, x, y)) {
                        return true;
                    }
                    return std::abs(x - tipX) * 1024.0f > 60.0f || std::abs(y - tipY) * 768.0f > 60.0f;
                },
                4000);
            if (wentOn) {
                return true;
            }
        }
        // What the field showed when the clicks gave up, beside the picture from their start.
        driver.savePng("screenshots/road_second_" + what + "_stuck.png");
        return false;
    };
    ASSERT_TRUE(follow("egg")) << game.logTail();
    // The arrow at the storage comes from the right.
    float tipX = 0.0f, tipY = 0.0f;
    EXPECT_TRUE(waitForArrow(driver, true, tipX, tipY, kStepMs, 0.75f, 0.6f, 0.95f, 0.75f)) << "no arrow at the storage";
    settle(500);
    driver.savePng("screenshots/road_second_storage.png");
    driver.clickAfterRest(735.0f / 1024.0f, 525.0f / 768.0f);  // the storage
    FieldPlayer player(driver);
    ASSERT_TRUE(waitUntil([&] { return player.showsShop(); }, kStepMs)) << "the storage did not open\n"
                                                                        << game.logTail();
    settle(1000);
    driver.savePng("screenshots/road_second_storage_open.png");
    driver.click(917.0f / 1024.0f, 84.0f / 768.0f);  // the storage's close button, where the arrow points
    ASSERT_TRUE(waitUntil([&] { return !player.showsShop(); }, kStepMs)) << "the storage did not close\n"
                                                                         << game.logTail();
    settle(1000);
    driver.savePng("screenshots/road_second_mixer.png");
    driver.clickAfterRest(600.0f / 1024.0f, 280.0f / 768.0f);  // the mixer
    settle(1500);
    ASSERT_TRUE(follow("beaten_eggs")) << game.logTail();
    settle(2000);
    driver.savePng("screenshots/road_second_truck.png");
    driver.clickAfterRest(824.0f / 1024.0f, 432.0f / 768.0f);  // the truck
    // The beaten eggs, where the arrow points: first in the goods unless an egg is still in the
    // storage. Their lesson speaks over the shop without a next button and takes their click at once.
    float beatenX = 0.0f, beatenY = 0.0f;
    const bool beatenShown = waitUntil([&] { return beatenEggsCell(driver, beatenX, beatenY); }, kStepMs);
    driver.savePng("screenshots/road_second_shop.png");
    ASSERT_TRUE(beatenShown) << "no beaten eggs in the truck's shop\n" << game.logTail();
    settle(1000);
    driver.savePng("screenshots/road_second_load.png");
    driver.click(beatenX, beatenY);
    // "button_shop_buy" takes its click once the lesson has come to it, which a busy machine may
    // take longer than a second to draw: clicked again until the truck leaves and the shop closes.
    const bool sent = waitUntil(
        [&] {
            if (!player.showsShop()) {
                return true;
            }
            driver.clickAfterRest(773.0f / 1024.0f, 637.0f / 768.0f);
            return waitUntil([&] { return !player.showsShop(); }, 5000);
        },
        kStepMs);
    ASSERT_TRUE(sent) << "the truck was not sent\n" << game.logTail();
    // A mole thief comes for an egg: its text, then the arrow at it until it runs.
    const bool moleText = waitForPicture(driver, kDialogueNext, kStepMs);
    driver.savePng("screenshots/road_second_mole.png");
    ASSERT_TRUE(moleText) << "the mole's text did not come\n" << game.logTail();
    clickNext(driver, kDialogueNext);  // "cutscene-next"
    // The arrow points at the mole from one side; the mole runs about, the arrow with it.
    auto hitMole = [&](int attempt) {
        SideArrow arrow;
        if (findSideArrow(driver.rgba(), driver.width(), driver.height(), arrow)) {
            // Past the tip, on the side it points to, a little further at each attempt (the
            // arrow bobs).
            const float past = static_cast<float>(4 + 8 * (attempt % 5));
            const float moleX = arrow.x + static_cast<float>(arrow.direction) * past / 1024.0f;
            driver.clickAfterRest(moleX, arrow.y);
        }
    };
    for (int text = 0; text < 2; ++text) {
        // A loaded machine draws slowly: the hits go on for a while rather than a number of
        // times. After each, the lesson's text gets time to come: where a frame takes seconds, a
        // quick second hit knocks the mole out before the next lesson starts watching for that.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(2 * kStepMs);
        for (int hit = 0; !dialogueShows(driver, kDialogueNext) && std::chrono::steady_clock::now() < giveUp; ++hit) {
            hitMole(hit);
            if (hit == 0) {
                driver.savePng("screenshots/road_second_mole_hit" + std::to_string(text) + ".png");
            }
            waitForPicture(driver, kDialogueNext, 4000);
        }
        const bool lesson = waitForPicture(driver, kDialogueNext, 5000);
        if (!lesson) {
            driver.savePng("screenshots/road_second_mole_missed" + std::to_string(text) + ".png");
        }
        ASSERT_TRUE(lesson) << "the mole's lesson " << text << "\n" << game.logTail();
        driver.savePng("screenshots/road_second_mole_text" + std::to_string(text) + ".png");
        clickNext(driver, kDialogueNext);  // "cutscene-next"
        settle(1500);
    }
    ASSERT_TRUE(waitForPicture(driver, kDialoguePanel, kStepMs, false)) << "the tutorial did not end\n" << game.logTail();
    settle(1000);
    EXPECT_TRUE(driver.savePng("screenshots/road_second_tutorial_done.png"));
    endGame();
}

// The hub a player comes home to after a level, read back and held against its first visit. The
// road is the shortest on which players met black clouds over the planet: the third level's
// lessons up to its owl (a shooting target, which glows), then the pause menu's "Leave level".
// Both kinds of machine: a slow one, whose hardware test switched the shader feature off and
// whose device then draws without programs, and one whose device runs them.
class HubAfterLevelTest : public RoadTest {
protected:
    // Pixels of a near-black grey: what black clouds show, where at the first visit only the
    // saucer and the satellite's panels do.
    static int darkGreyPixels(const PictureDriver& driver) {
        const std::vector<uint8_t> pixels = driver.rgba();
        int count = 0;
        for (size_t at = 0; at + 3 < pixels.size(); at += 4) {
            const int r = pixels[at], g = pixels[at + 1], b = pixels[at + 2];
            const int high = std::max({r, g, b});
            count += high < 100 && high - std::min({r, g, b}) < 30 ? 1 : 0;
        }
        return count;
    }

    void comeHomeFromTheOwl(bool shaders) {
        const std::string name = shaders ? "shaders" : "no_shaders";
        ASSERT_TRUE(savePlayer(u"finn", {"1_warm_welcome", "2_fresh_eggs"}, "3_milk_for_the_village", false, true));
        {
            // The feature states as the machine's hardware test left them (the shader feature
            // first), restored at the start instead of a new test.
            vek::ProfileManager profile;
            profile.initialize(game.profileFolder());
            uint8_t states[vek::ProfileManager::kFeatureStateBytes];
            profile.getFeatureStates(states);
            states[0] = shaders ? 0xFF : 0;
            profile.setFeatureStates(states);
            ASSERT_TRUE(profile.save());
        }
        const std::unique_ptr<PictureDriver> window =
            continueGame(screen(9), {{"QUORLUND_SHADER_MODEL", shaders ? "2" : "1"}});
        ASSERT_NE(nullptr, window);
        PictureDriver& driver = *window;
        // The device's shader model, which decides with the feature whether programs run.
        ASSERT_EQ(1, game.countInLog(shaders ? "PixelShaderVersion = 2.0" : "PixelShaderVersion = 1.1"));
        settle(1500);
        const int first = darkGreyPixels(driver);
        EXPECT_TRUE(driver.savePng("screenshots/hub_first_" + name + ".png"));

        driver.click(0.03f + 0.047f, 0.36f + 0.083f);  // "quest_1"
        ASSERT_TRUE(passGoals(driver, 1, "screenshots/hub_level_goals_" + name + ".png"))
            << "the level did not start\n" << game.logTail();
        // The cows' note and the combo meter's two lessons, then the arrow at the field.
        clickThroughNotes(driver, kDialogueNext, 4);
        // Grass anywhere on the field will do: below the arrow's tip, or beside it where the cow
        // stands there (pixels of a 1024 x 768 window).
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStepMs);
        static constexpr float kOffsets[][2] = {{0, 38}, {-90, 60}, {90, 60}, {0, 22}, {-90, 110}, {90, 110}};
        for (int attempt = 0; !dialogueShows(driver, kDialogueNext) && std::chrono::steady_clock::now() < giveUp;
             ++attempt) {
            float tipX = 0.0f, tipY = 0.0f;
            if (arrowTip(driver, tipX, tipY)) {
                const float* offset = kOffsets[attempt % 6];
                driver.clickAfterRest(tipX + offset[0] / 1024.0f, tipY + offset[1] / 768.0f);
            }
            waitForPicture(driver, kDialogueNext, 4000);
        }
        // A grass patch brings the owl, and its lesson says so.
        ASSERT_TRUE(waitForPicture(driver, kDialogueNext, kStepMs)) << "the owl's lesson did not come\n"
                                                                    << game.logTail();
        settle(1000);
        EXPECT_TRUE(driver.savePng("screenshots/hub_level_owl_" + name + ".png"));

        driver.key("Escape");
        // The pause menu's "Continue" and "Leave level", beside their words.
        const std::initializer_list<Spot> pause = {{0.36f, 0.236f, Spot::kGreen}, {0.36f, 0.806f, Spot::kGreen}};
        const bool paused = waitUntil([&] { return shows(driver, pause); }, kStepMs);
        EXPECT_TRUE(driver.savePng("screenshots/hub_level_pause_" + name + ".png"));
        ASSERT_TRUE(paused) << "no pause menu\n" << game.logTail();
        settle(500);
        driver.click(0.5f, 0.806f);  // "button-menu-exit"
        // The question's "OK", beside its word.
        ASSERT_TRUE(waitUntil([&] { return shows(driver, {{0.31f, kConfirmationOk[1], Spot::kGreen}}); }, kStepMs))
            << "no question before leaving\n" << game.logTail();
        settle(500);
        driver.click(kConfirmationOk[0], kConfirmationOk[1]);
        ASSERT_TRUE(game.waitForLogCount(screen(9), 2, kStepMs)) << "the level did not return to the hub\n"
                                                                  << game.logTail();
        settle(2000);
        const int after = darkGreyPixels(driver);
        EXPECT_TRUE(driver.savePng("screenshots/hub_after_level_" + name + ".png"));
        // Black clouds cover several times this; the saucer and the satellite move in and out.
        const int allowance = driver.width() * driver.height() / 150;
        EXPECT_LE(after, first + allowance) << "dark grey pixels at the first visit: " << first
                                            << ", after the level: " << after;
        endGame();
    }
};

TEST_F(HubAfterLevelTest, LooksAsAtTheFirstVisitWithoutShaderPrograms) { comeHomeFromTheOwl(false); }

TEST_F(HubAfterLevelTest, LooksAsAtTheFirstVisitWithShaderPrograms) { comeHomeFromTheOwl(true); }

}  // namespace
}  // namespace quorlund::test
