// Every board of every shipped level at every window size the options offer, on the real play
// scene with the game's HUD, layouts, level scripts and content, one frame at a time on the
// test's clock: a board shows what it sells, its picture and price at rest and its name above
// them while it asks for the OK (inside it), in the window and off the combo meter; at rest and
// asking it leaves the building, truck or plane it upgrades in sight and in reach; the OK,
// pressed and released at its drawn centre through the scene's pointer road, buys exactly what
// the board offers; a board that can't be paid takes its click as well; nothing of the field
// behind a board, nor the card that describes it, takes the pointer or hides the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/DeviceManager.h"
#include "core/Timer.h"
#include "core/Utf.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/Window.h"
#include "hud/Combometer.h"
#include "hud/GameMenu.h"
#include "hud/GoalsPanel.h"
#include "hud/Hint.h"
#include "hud/LayoutFit.h"
#include "level/PlaySceneFixture.h"
#include "model/Building.h"
#include "model/Item.h"
#include "model/LevelInfo.h"
#include "platform/gfx/RecordingDevice.h"
#include "resource/LocaleManager.h"
#include "resource/MOMesh.h"
#include "resource/MOModel.h"
#include "resource/ContentManager.h"

namespace vek::test {
namespace {

constexpr uint32_t kSweepFrameMs = 33;

// The scene as the game makes it for a level, at the window the test sets.
class SweepScene : public SceneGamePlay {
public:
    explicit SweepScene(int32_t location) : SceneGamePlay(nullptr, location) {}

protected:
    tesk::Renderer* renderer() const override { return PlayEnvironment::get().renderer.get(); }
    int32_t windowWidth() const override { return PlayEnvironment::get().host.getWindowWidth(); }
    int32_t windowHeight() const override { return PlayEnvironment::get().host.getWindowHeight(); }
    float frameTime() const override { return kSweepFrameMs / 1000.0f; }
    tesk::SoundManager* soundManager() const override { return PlayEnvironment::get().sound.get(); }
    std::unique_ptr<platform::Cursor> loadCursor(const std::string&) override { return nullptr; }
    int musicRoll() override { return 80; }
};

// A board told apart from the others of its level.
using BoardKey = std::tuple<int32_t, int32_t, int32_t>;  // type, slot or transport kind, uid

// What a board's click may change, and what it must not.
struct FarmState {
    int32_t money = 0;
    std::array<int32_t, 12> slots{};
    int32_t truck = 0, plane = 0;
    bool truckHome = false, planeHome = false;
    std::map<int32_t, int32_t> goods;
    size_t grass = 0;
    int32_t status = 0;
};

class BoardSweepTest : public PlaySceneFixture, public ::testing::WithParamInterface<OfferedSize> {
protected:
    void SetUp() override {
        PlaySceneFixture::SetUp();
        ASSERT_TRUE(tesk::LocaleManager::getInstance()->loadTable());
        // The first-time help notes would stop the farm between a board's clicks.
        profile->setTutorialOff(1);
        profile->setHintsOff(1);
        tesk::Timer* timer = tesk::Timer::getInstance();
        timer->setTickSource([this] { return now_; });
        for (int clock : {tesk::Timer::kWorldClock, tesk::Timer::kRealClock, tesk::Timer::kLevelClock}) {
            timer->start(clock);
        }
        device()->setKeepRecords(false);
        ASSERT_TRUE(PlayEnvironment::get().shareRendererWithDeviceManager());
        resize(GetParam().width, GetParam().height);
    }
    void TearDown() override {
        scene.reset();
        // The programs' window and the skin's fonts as the environment made them.
        resize(1280, 720);
        resize(1280, 800, false);
        device()->setKeepRecords(true);
        profile->setTutorialOff(0);
        profile->setHintsOff(0);
        tesk::Timer::getInstance()->reset();
    }
    // The window at a size, with the skin's fonts made for its shape as the game loads them.
    static void resize(int width, int height, bool skin = true) {
        PlayEnvironment& environment = PlayEnvironment::get();
        environment.host.setSize(width, height);
        tesk::DeviceManager::getInstance()->setWindowSize(width, height);
        environment.renderer->resetDevice();
        if (skin) {
            tesk::ContentManager* content = tesk::ContentManager::getInstance();
            content->removeObject(tesk::ContentType::Skin, content->LoadSkin("store/gui/vek.moss"));
            content->LoadSkin("store/gui/vek.moss");
        }
    }
    static tesk::gfx::RecordingDevice* device() {
        return static_cast<tesk::gfx::RecordingDevice*>(PlayEnvironment::get().renderer->getDevice());
    }
    void frame(uint32_t ms = kSweepFrameMs) {
        now_ += ms;
        tesk::Timer::getInstance()->update();
        scene->frame();
    }
    // The level in play as a player reaches it: its goals read and their OK clicked.
    void play(const LevelInfo& level) {
        scene.reset();
        profile->setCurrentLevel(level.name);
        scene = std::make_unique<SweepScene>(locationOfScene(level.scene));
        scene->load();
        for (int i = 0; i < 300 && scene->getStatus() != GAME_STATUS_PLAY; ++i) {
            if (scene->getStatus() == GAME_STATUS_GOALS_SCREEN) {
                tesk::GUI::Control* ok = scene->getMenu()->hud("goals-button-ok");
                ASSERT_NE(ok, nullptr);
                int32_t x = 0, y = 0;
                centre(ok->GetAbsoluteRect(), x, y);
                scene->onPointerMove(x, y);
                frame();
                scene->onPointerDown(x, y, 1);
                scene->onPointerUp(x, y, 1);
            }
            frame();
        }
        ASSERT_EQ(scene->getStatus(), GAME_STATUS_PLAY) << level.name;
        // The pointer leaves the goals' OK for the middle of the field.
        rest(GetParam().width / 2, GetParam().height / 2, 2);
    }
    static void centre(const tesk::Rect& r, int32_t& x, int32_t& y) {
        x = static_cast<int32_t>((r.left + r.right) / 2.0f);
        y = static_cast<int32_t>((r.top + r.bottom) / 2.0f);
    }
    void rest(int32_t x, int32_t y, int frames) {
        scene->onPointerMove(x, y);
        for (int i = 0; i < frames; ++i) {
            frame();
        }
    }
    // A click as a player makes it: the pointer comes to the point and rests there a frame, the
    // button goes down, a frame, and up.
    void click(int32_t x, int32_t y) {
        rest(x, y, 1);
        scene->onPointerDown(x, y, 1);
        frame();
        scene->onPointerUp(x, y, 1);
        frame();
    }
    const GameMenu::WorldItem* find(const BoardKey& key) const {
        for (const GameMenu::WorldItem& item : scene->getMenu()->worldItems()) {
            if (std::make_tuple(item.type, item.slot, item.uid) == key) {
                return &item;
            }
        }
        return nullptr;
    }
    std::vector<BoardKey> boards() const {
        std::vector<BoardKey> found;
        for (const GameMenu::WorldItem& item : scene->getMenu()->worldItems()) {
            if (item.type <= GameMenu::kBoardTransport && item.control != nullptr && item.control->isVisible()) {
                found.emplace_back(item.type, item.slot, item.uid);
            }
        }
        return found;
    }
    static tesk::GUI::Control* part(const GameMenu::WorldItem& item, const char* name) {
        return item.control->GetContainer()->findControl(name);
    }
    static tesk::GUI::Control* button(const GameMenu::WorldItem& item, const char* suffix) {
        const std::string name = std::string(item.type == GameMenu::kBoardTransport ? "transport_set_" : "building_set_") +
                                 std::to_string(item.slot) + "_" + std::to_string(item.uid) + "_" + suffix;
        return part(item, name.c_str());
    }
    FarmState farm() const {
        FarmState state;
        state.money = profile->getMoney();
        for (int32_t slot = 1; slot <= 11; ++slot) {
            state.slots[size_t(slot)] = profile->getSlotBuilding(slot);
        }
        state.truck = profile->getTransportLevel(ProfileManager::kTruck);
        state.plane = profile->getTransportLevel(ProfileManager::kPlane);
        state.truckHome = profile->isTransportReady(ProfileManager::kTruck);
        state.planeHome = profile->isTransportReady(ProfileManager::kPlane);
        for (int32_t uid = 301; uid <= 328; ++uid) {
            state.goods[uid] = profile->getItemCount(uid);
        }
        state.goods[402] = profile->getItemCount(402);
        for (const std::unique_ptr<Item>& item : scene->getItems()) {
            state.grass += item->getType() == 401 ? 1 : 0;
        }
        state.status = scene->getStatus();
        return state;
    }
    // The board says what it sells: its picture and its price, and while it asks its name, stand
    // inside it.
    void expectTells(const GameMenu::WorldItem& item, const std::string& where) {
        const tesk::Rect board = item.control->GetAbsoluteRect();
        const tesk::Rect window(0.0f, 0.0f, float(GetParam().width), float(GetParam().height));
        EXPECT_TRUE(inside(board, window)) << where << ": the board at " << rectText(board);
        auto* icon = dynamic_cast<tesk::GUI::Image*>(part(item, "icon"));
        EXPECT_TRUE(icon != nullptr && icon->isVisible() && icon->has_texture() &&
                    inside(icon->get_drawRect(), board))
            << where << ": no picture of what it sells";
        for (const char* name : {"name", "price"}) {
            auto* label = dynamic_cast<tesk::GUI::Label*>(part(item, name));
            if (!item.asking && std::string(name) == "name") {
                EXPECT_TRUE(label == nullptr || !label->isVisible()) << where << ": a name at rest";
                continue;
            }
            tesk::Rect text;
            const bool shown = label != nullptr && label->isVisible() && labelText(*label, text);
            EXPECT_TRUE(shown && inside(text, board))
                << where << ": its " << name << (shown ? " at " + rectText(text) + " leaves it" : " is missing");
        }
        if (auto* price = dynamic_cast<tesk::GUI::Label*>(part(item, "price")); price != nullptr) {
            EXPECT_EQ(tesk::WString(price->get_text()), tesk::utf8ToWideString(std::to_string(item.price))) << where;
        }
        // A board over a HUD button would hide it and take its clicks.
        for (const char* name : {"buy-chicken", "buy-cow", "buy-pig", "buy-sheep", "buy-dog", "buy-cat", "button-pause"}) {
            tesk::GUI::Control* hudButton = scene->getMenu()->hud(name);
            if (hudButton != nullptr && hudButton->isVisible()) {
                EXPECT_FALSE(overlapping(board, hudButton->GetAbsoluteRect()))
                    << where << ": the board at " << rectText(board) << " covers " << name << " at "
                    << rectText(hudButton->GetAbsoluteRect());
            }
        }
        if (auto* meter = dynamic_cast<Combometer*>(scene->getMenu()->hud("combometer"));
            meter != nullptr && meter->isVisible()) {
            EXPECT_FALSE(overlapping(board, meter->GetDrawnRect()))
                << where << ": the board at " << rectText(board) << " covers the combo meter at "
                << rectText(meter->GetDrawnRect());
        }
    }
    // A board, at rest or asking, that upgrades or replaces a building leaves it in sight and in
    // reach: the point a click on the building is picked at lies off the board, and the board
    // covers at most a fifth of the box the building is drawn in.
    void expectBesideItsBuilding(const GameMenu::WorldItem& item, const std::string& where) {
        for (const std::unique_ptr<Building>& building : scene->getBuildings()) {
            if (building->getFarmSlot() != item.slot || building->getModel() == nullptr) {
                continue;
            }
            tesk::DirectX9SceneManager& renderer = *PlayEnvironment::get().renderer;
            renderer.applyCamera();
            const auto toScreen = [&](const tesk::Vector3f& point) {
                tesk::Vector3f screen;
                renderer.project(point, screen, nullptr, nullptr, nullptr);
                return screen;
            };
            tesk::Rect drawn(1e9f, 1e9f, -1e9f, -1e9f);
            const tesk::MOModel& model = *building->getModel();
            for (int i = 0; i < model.getMeshCount(); ++i) {
                const tesk::MOMesh* mesh = model.getWrappedMeshAt(i)->getMesh();
                for (int corner = 0; mesh != nullptr && corner < 8; ++corner) {
                    const tesk::Vector3f p = toScreen(
                        building->getPosition() + tesk::Vector3f(corner & 1 ? mesh->boxMax.x : mesh->boxMin.x,
                                                                 corner & 2 ? mesh->boxMax.y : mesh->boxMin.y,
                                                                 corner & 4 ? mesh->boxMax.z : mesh->boxMin.z));
                    drawn = tesk::Rect(std::min(drawn.left, p.x), std::min(drawn.top, p.y), std::max(drawn.right, p.x),
                                       std::max(drawn.bottom, p.y));
                }
            }
            const tesk::Rect board = item.control->GetAbsoluteRect();
            const float across = std::max(0.0f, std::min(drawn.right, board.right) - std::max(drawn.left, board.left));
            const float down = std::max(0.0f, std::min(drawn.bottom, board.bottom) - std::max(drawn.top, board.top));
            const float share = across * down / ((drawn.right - drawn.left) * (drawn.bottom - drawn.top));
            EXPECT_LE(share, 0.2f) << where << ": the board " << rectText(board) << " hides the building drawn in "
                                   << rectText(drawn);
            std::vector<PickCircle> circles;
            building->collectPickCircles(circles);
            for (const PickCircle& circle : circles) {
                if (circle.pickId != building->getPickId()) {
                    continue;
                }
                const tesk::Vector3f centre = toScreen({circle.x, circle.y, circle.z});
                EXPECT_FALSE(centre.x >= board.left && centre.x <= board.right && centre.y >= board.top &&
                             centre.y <= board.bottom)
                    << where << ": the board " << rectText(board) << " lies over the building's middle (" << centre.x
                    << ", " << centre.y << ")";
            }
        }
    }
    // A transport's board, at rest or asking, leaves the truck or the plane it upgrades in sight
    // and in reach: the point a click on the transport is picked at lies off the board.
    void expectOffItsTransport(const GameMenu::WorldItem& item, const std::string& where) {
        std::vector<PickCircle> circles;
        scene->collectPickCircles(circles);
        PlayEnvironment::get().renderer->applyCamera();
        const tesk::Rect board = item.control->GetAbsoluteRect();
        for (const PickCircle& circle : circles) {
            if (static_cast<int32_t>(circle.pickId) != item.slot) {
                continue;
            }
            tesk::Vector3f at;
            PlayEnvironment::get().renderer->project({circle.x, circle.y, circle.z}, at, nullptr, nullptr, nullptr);
            EXPECT_FALSE(at.x >= board.left && at.x <= board.right && at.y >= board.top && at.y <= board.bottom)
                << where << ": the board " << rectText(board) << " lies over its transport at (" << at.x << ", "
                << at.y << ")";
        }
    }
    // A help note that a purchase or the level brings is read and its next clicked, as a
    // player does, until the level is in play again.
    void answerNotes() {
        for (int i = 0; i < 400 && scene->getStatus() != GAME_STATUS_PLAY; ++i) {
            tesk::GUI::Window* dialogue = scene->getMenu()->menus().findMenu("cutscene");
            tesk::GUI::Control* next = dialogue != nullptr ? dialogue->findBelow("cutscene-next") : nullptr;
            if (scene->getStatus() == GAME_STATUS_TUTORIAL_DIALOG && next != nullptr && next->isVisible() &&
                i % 10 == 9) {
                int32_t x = 0, y = 0;
                centre(next->GetAbsoluteRect(), x, y);
                click(x, y);
            }
            frame();
        }
    }
    // Nothing of the field answers a pointer that rests on a board.
    void expectFieldUntouched(const std::string& where) {
        EXPECT_EQ(scene->getHoveredId(), -1) << where << ": the field under the board is picked";
    }
    // One board clicked as a player does, first without the money, then read, opened and its OK
    // clicked with it. False when the level left play, so that the rest needs it loaded again.
    bool checkBoard(const BoardKey& key, const std::string& where) {
        const auto [type, slot, uid] = key;
        answerNotes();
        const GameMenu::WorldItem* item = find(key);
        if (item == nullptr || scene->getStatus() != GAME_STATUS_PLAY) {
            ADD_FAILURE() << where << ": the level is not in play";
            return false;
        }
        // Unaffordable, it still takes its click and leaves everything as it was.
        profile->setItemCount(400, item->price - 1);
        frame();
        int32_t x = 0, y = 0;
        centre(item->control->GetAbsoluteRect(), x, y);
        const FarmState poor = farm();
        click(x, y);
        expectFieldUntouched(where + " (unaffordable)");
        const FarmState refused = farm();
        EXPECT_EQ(refused.status, GAME_STATUS_PLAY) << where << " (unaffordable)";
        EXPECT_EQ(refused.money, poor.money) << where << " (unaffordable)";
        EXPECT_EQ(refused.slots, poor.slots) << where << " (unaffordable)";
        EXPECT_EQ(refused.goods, poor.goods) << where << " (unaffordable)";
        if (scene->getStatus() != GAME_STATUS_PLAY) {
            return false;
        }
        profile->setItemCount(400, 100000);
        // Read, with its card beside it, then clicked: it asks for the OK and still says what it sells.
        item = find(key);
        if (item == nullptr) {
            ADD_FAILURE() << where << ": gone after a refused click";
            return false;
        }
        expectTells(*item, where);
        if (type == GameMenu::kBoardUpgrade || type == GameMenu::kBoardReplace2) {
            expectBesideItsBuilding(*item, where);
        } else if (type == GameMenu::kBoardTransport) {
            expectOffItsTransport(*item, where);
        }
        centre(item->control->GetAbsoluteRect(), x, y);
        rest(x, y, 2);
        frame(GameMenu::kBoardHintDelayMs);
        expectFieldUntouched(where);
        click(x, y);
        item = find(key);
        tesk::GUI::Control* ok = item != nullptr ? button(*item, "accept") : nullptr;
        if (ok == nullptr || !ok->isVisible()) {
            ADD_FAILURE() << where << ": no OK after a click at (" << x << ", " << y << ") on the board at "
                          << rectText(item != nullptr ? item->control->GetAbsoluteRect() : tesk::Rect());
            return scene->getStatus() == GAME_STATUS_PLAY;
        }
        expectTells(*item, where + " asking");
        if (type == GameMenu::kBoardUpgrade || type == GameMenu::kBoardReplace2) {
            expectBesideItsBuilding(*item, where + " asking");
        } else if (type == GameMenu::kBoardTransport) {
            expectOffItsTransport(*item, where + " asking");
        }
        const tesk::Rect okRect = ok->GetAbsoluteRect();
        EXPECT_TRUE(inside(okRect, item->control->GetAbsoluteRect())) << where << ": the OK leaves its board";
        if (Hint* card = scene->getMenu()->getBoardHint(); card != nullptr && card->isVisible()) {
            EXPECT_FALSE(overlapping(card->GetAbsoluteRect(), item->control->GetAbsoluteRect()))
                << where << ": its card " << rectText(card->GetAbsoluteRect()) << " covers the board "
                << rectText(item->control->GetAbsoluteRect()) << " with its OK and X";
            // Nor the middle of what it upgrades, which the player compares with it.
            if (item->hasSubject) {
                const tesk::Rect subject = GameMenu::subjectRect(*PlayEnvironment::get().renderer, *item);
                const tesk::Rect shown = card->GetAbsoluteRect();
                const float mx = (subject.left + subject.right) / 2.0f;
                const float my = (subject.top + subject.bottom) / 2.0f;
                EXPECT_FALSE(mx >= shown.left && mx <= shown.right && my >= shown.top && my <= shown.bottom)
                    << where << ": its card " << rectText(shown) << " hides what it upgrades at " << rectText(subject);
            }
        }
        if (const Hint* card = scene->getMenu()->getHoverHint(); card != nullptr && card->isVisible()) {
            const tesk::Rect shown = const_cast<Hint*>(card)->GetAbsoluteRect();
            EXPECT_FALSE(overlapping(shown, okRect))
                << where << ": the card of what the pointer rested on " << rectText(shown) << " covers the OK "
                << rectText(okRect);
        }
        // The OK: exactly what the board offers changes.
        FarmState expected = farm();
        expected.money -= profile->getPrice(uid);
        if (type == GameMenu::kBoardTransport) {
            (slot == ProfileManager::kTruck ? expected.truck : expected.plane) =
                uid - (slot == ProfileManager::kTruck ? 200 : 205);
        } else {
            // A site's code buys its first level.
            expected.slots[size_t(slot)] = uid % 5 == 0 ? uid + 1 : uid;
        }
        centre(okRect, x, y);
        click(x, y);
        answerNotes();
        const FarmState bought = farm();
        EXPECT_EQ(bought.status, GAME_STATUS_PLAY) << where;
        EXPECT_EQ(bought.money, expected.money) << where;
        EXPECT_EQ(bought.slots, expected.slots) << where;
        EXPECT_EQ(bought.truck, expected.truck) << where;
        EXPECT_EQ(bought.plane, expected.plane) << where;
        EXPECT_EQ(bought.truckHome, expected.truckHome) << where;
        EXPECT_EQ(bought.planeHome, expected.planeHome) << where;
        EXPECT_EQ(bought.goods, expected.goods) << where;
        EXPECT_LE(bought.grass, expected.grass) << where << ": the click planted";
        EXPECT_EQ(scene->getMenu()->getConfirmingBoard(), 0u) << where;
        return scene->getStatus() == GAME_STATUS_PLAY;
    }

    // The card that describes what the pointer rests on (a building, the truck, the plane)
    // leaves the goals' cards at the bottom of the window in sight.
    void checkHoverCards(const std::string& where) {
        std::set<int32_t> described = {1, 2};
        for (const std::unique_ptr<Building>& building : scene->getBuildings()) {
            if (!building->getSiteFlag()) {
                described.insert(static_cast<int32_t>(building->getPickId()));
            }
        }
        std::vector<PickCircle> circles;
        scene->collectPickCircles(circles);
        std::set<int32_t> seen;
        for (const PickCircle& circle : circles) {
            const auto id = static_cast<int32_t>(circle.pickId);
            if (described.count(id) == 0 || !seen.insert(id).second) {
                continue;
            }
            answerNotes();
            PlayEnvironment::get().renderer->applyCamera();
            tesk::Vector3f screen;
            PlayEnvironment::get().renderer->project({circle.x, circle.y, circle.z}, screen, nullptr, nullptr,
                                                     nullptr);
            const auto x = static_cast<int32_t>(screen.x);
            const auto y = static_cast<int32_t>(screen.y);
            if (x < 0 || y < 0 || x >= GetParam().width || y >= GetParam().height) {
                continue;
            }
            rest(x, y, 2);
            frame(GameMenu::kHoverRestMs + 100);
            frame();
            const Hint* card = scene->getMenu()->getHoverHint();
            if (scene->getHoveredId() != id || card == nullptr || !card->isVisible()) {
                continue;
            }
            const tesk::Rect shown = const_cast<Hint*>(card)->GetAbsoluteRect();
            const auto* goals = dynamic_cast<const GoalsPanel*>(scene->getMenu()->hud("panel-goals"));
            for (int i = 0; goals != nullptr && i < GoalsPanel::kSlots; ++i) {
                const tesk::Rect& goal = goals->getLastCardRect(i);
                EXPECT_FALSE(goal.right > goal.left && overlapping(shown, goal))
                    << where << ": the card of " << id << " at " << rectText(shown) << " covers the goal card "
                    << rectText(goal);
            }
        }
        rest(GetParam().width / 2, GetParam().height / 2, 2);
    }

    std::unique_ptr<SweepScene> scene;
    uint32_t now_ = 1000;
};

TEST_P(BoardSweepTest, EveryBoardSaysWhatItSellsAndTakesItsOwnClicks) {
    const std::vector<LevelInfo*> levels = profile->getAllLevels();
    ASSERT_FALSE(levels.empty());
    int checked = 0;
    for (const LevelInfo* level : levels) {
        std::set<BoardKey> done;
        // What the level offers at its start; a purchase takes the other offers of its slot away, and
        // the level starts again for them. Boards that a purchase brings are checked as they come.
        std::set<BoardKey> offered;
        for (bool again = true; again;) {
            ASSERT_NO_FATAL_FAILURE(play(*level));
            if (offered.empty()) {
                checkHoverCards(level->name + " at " + sizeText(GetParam()));
            }
            profile->setItemCount(400, 100000);
            const std::vector<BoardKey> shown = boards();
            offered.insert(shown.begin(), shown.end());
            bool playing = true;
            while (playing) {
                const std::vector<BoardKey> now = boards();
                const auto next = std::find_if(now.begin(), now.end(), [&](const BoardKey& key) {
                    return done.count(key) == 0;
                });
                if (next == now.end()) {
                    break;
                }
                const BoardKey key = *next;
                done.insert(key);
                ++checked;
                playing = checkBoard(key, level->name + " at " + sizeText(GetParam()) + ", the board for " +
                                              std::to_string(std::get<2>(key)) + " on " +
                                              std::to_string(std::get<1>(key)));
            }
            again = std::any_of(offered.begin(), offered.end(), [&](const BoardKey& key) {
                return done.count(key) == 0;
            });
        }
    }
    EXPECT_GT(checked, 0);
}

// A player reads a board before answering: the pointer rests on its OK for ten seconds while
// the view would drift, and the OK stays under it, clear of the board's card, and buys what the
// board offers: the truck's next level, and the grill on its site.
TEST_P(BoardSweepTest, TheOKStaysUnderAPointerThatRestsOnIt) {
    const struct {
        const char* level;
        BoardKey board;
    } cases[] = {
        {"20_the_traders_first_order", {GameMenu::kBoardTransport, ProfileManager::kTruck, 202}},
        {"26_fire_up_the_grill", {GameMenu::kBoardReplace, 7, 181}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const LevelInfo* level = profile->getLevelByName(c.level);
        ASSERT_NE(level, nullptr);
        ASSERT_NO_FATAL_FAILURE(play(*level));
        const GameMenu::WorldItem* item = find(c.board);
        ASSERT_NE(item, nullptr);
        int32_t x = 0, y = 0;
        centre(item->control->GetAbsoluteRect(), x, y);
        click(x, y);
        tesk::GUI::Control* ok = button(*item, "accept");
        ASSERT_TRUE(ok != nullptr && ok->isVisible());
        const tesk::Rect first = ok->GetAbsoluteRect();
        centre(first, x, y);
        rest(x, y, 300);
        const tesk::Rect rested = ok->GetAbsoluteRect();
        EXPECT_NEAR(rested.left, first.left, 0.5f) << rectText(first) << " moved to " << rectText(rested);
        EXPECT_NEAR(rested.top, first.top, 0.5f) << rectText(first) << " moved to " << rectText(rested);
        if (Hint* card = scene->getMenu()->getBoardHint(); card != nullptr && card->isVisible()) {
            EXPECT_FALSE(overlapping(card->GetAbsoluteRect(), rested))
                << "its card " << rectText(card->GetAbsoluteRect()) << " covers the OK " << rectText(rested);
        }
        const int32_t money = profile->getMoney();
        scene->onPointerDown(x, y, 1);
        frame();
        scene->onPointerUp(x, y, 1);
        frame();
        EXPECT_EQ(profile->getMoney(), money - profile->getPrice(std::get<2>(c.board)));
        EXPECT_EQ(scene->getStatus(), GAME_STATUS_PLAY);
    }
    EXPECT_EQ(profile->getSlotBuilding(7), 181);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoardSweepTest, ::testing::ValuesIn(kOfferedSizes),
                         [](const ::testing::TestParamInfo<OfferedSize>& info) { return "At" + sizeText(info.param); });

}  // namespace
}  // namespace vek::test
