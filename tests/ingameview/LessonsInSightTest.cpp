// The lessons of the first four levels and of the plane's level at the window's size
// (QUORLUND_VIEW_SIZE; the test command runs this program at every size the options offer),
// followed as a new player follows them: at every frame a lesson waits for the player, what its
// arrow points at and the arrow itself lie inside the window and clear of the lesson's box and
// portrait, and no arrow at a control lies on the combo meter's numbers; an arrow at the farm
// hides none of the HUD's buttons; what its text speaks of lies clear of them too and stands
// where the text says; an arrow on screen comes with words; one message speaks at a time; an
// arrow's words hide no button, board, truck or plane, goal card or the combo meter, nor the
// shop's money, and over the shop stand on its panel; the speaker hides none of the HUD's buttons
// nor its money, nor the shop's send button. The frames are saved for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "FarmGlEnvironment.h"
#include "core/Timer.h"
#include "gui/Button.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "hud/Combometer.h"
#include "hud/GameMenu.h"
#include "hud/GoalsPanel.h"
#include "hud/Hint.h"
#include "hud/NotifyControl.h"
#include "hud/Popup.h"
#include "level/GameTutorial.h"
#include "model/Building.h"
#include "model/Creature.h"
#include "model/Entity.h"
#include "model/Item.h"
#include "model/PickCircle.h"
#include "model/Shooting.h"
#include "model/ProfileManager.h"
#include "resource/MOMesh.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"
#include "support/CapturedLog.h"
#include "support/LessonFollower.h"

namespace vek::test {
namespace {

constexpr uint32_t kFrameMs = 50;
constexpr uint32_t kWaitingFrameMs = 250;
constexpr int kQuietFrames = 80;
// The dim layer's state once it stands around its control.
constexpr int32_t kEffectSettled = 5;
// How far an arrow at rest may stand from what it points at, in pixels.
constexpr float kArrowTouch = 10.0f;
constexpr float kPi = 3.14159265f;

class LessonScene : public FarmScene {
public:
    using FarmScene::FarmScene;
    void showArrow(const std::string& name, const std::string& text, int32_t target, int32_t amplitude,
                   int32_t period) override {
        FarmScene::showArrow(name, text, target, amplitude, period);
        targets[name] = target;
        if (follower != nullptr) {
            follower->onArrow(name, target);
        }
    }
    void showTutorialText(const std::string& key, bool freeze) override {
        FarmScene::showTutorialText(key, freeze);
        lessonKey = key;
    }
    LessonFollower* follower = nullptr;
    std::string lessonKey;
    // The target id each arrow was asked for, by its name.
    std::map<std::string, int32_t> targets;
};

// What a lesson's text speaks of, as a player reads it, which its box must leave in sight.
struct Subject {
    const char* key;
    enum Kind { kCreature, kBuilding, kItem, kTarget, kControl, kWellGauge } kind;
    int32_t code;  // animal type, building block, product, shooting target sub-kind
    const char* window = nullptr;
    const char* name = nullptr;
};
const Subject kSubjects[] = {
    {"$tutorial_1_1", Subject::kCreature, 1},
    {"$tutorial_1_2", Subject::kBuilding, 100},
    {"$tutorial_1_2", Subject::kWellGauge, 0},
    {"$tutorial_1_3", Subject::kBuilding, 100},
    {"$tutorial_1_4", Subject::kItem, 301},
    {"$tutorial_2_2", Subject::kBuilding, 110},
    {"$tutorial_2_8", Subject::kControl, 0, "shop", "transport_list"},
    {"$tutorial_3_1", Subject::kControl, 0, "gameplay", "combometer"},
    {"$tutorial_3_4", Subject::kTarget, Shooting::kOwl},
    {"$tutorial_3_7", Subject::kCreature, 5},
    {"$tutorial_3_9", Subject::kCreature, 5},
    {"$tutorial_3_10", Subject::kControl, 0, "gameplay", "combometer"},
    {"$tutorial_3_14", Subject::kBuilding, 110},
    {"$tutorial_4_3", Subject::kControl, 0, "gameplay", "buy-pig"},
    {"$tutorial_4_5", Subject::kItem, 326},
};

bool overlaps(const tesk::Rect& a, const tesk::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
bool inside(const tesk::Rect& r) {
    return r.left >= 0.0f && r.top >= 0.0f && r.right <= float(kWidth) && r.bottom <= float(kHeight);
}
// The distance between two rectangles (0 when they touch or overlap).
float gap(const tesk::Rect& a, const tesk::Rect& b) {
    const float dx = std::max({0.0f, a.left - b.right, b.left - a.right});
    const float dy = std::max({0.0f, a.top - b.bottom, b.top - a.bottom});
    return std::sqrt(dx * dx + dy * dy);
}
bool covers(const tesk::Rect& r, float x, float y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }
std::string text(const tesk::Rect& r) {
    return "(" + std::to_string(int(r.left)) + ", " + std::to_string(int(r.top)) + ", " + std::to_string(int(r.right)) +
           ", " + std::to_string(int(r.bottom)) + ")";
}

class LessonsInSightTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlEnvironment& env = GlEnvironment::get();
        ASSERT_NE(env.window->getNativeWindow(), nullptr) << env.window->error();
        profile = ProfileManager::getInstance();
        profile->resetProgress();
        profile->setTutorialOff(0);
        tesk::Timer* timer = tesk::Timer::getInstance();
        timer->setTickSource([this] { return now_; });
        timer->start(tesk::Timer::kRealClock);
    }
    void TearDown() override {
        GlEnvironment::get().host->onDraw = nullptr;
        scene.reset();
        tesk::Timer::getInstance()->reset();
    }
    void open(const char* level, int32_t location) {
        profile->setCurrentLevel(level);
        scene = std::make_unique<LessonScene>(location);
        scene->load();
        GlEnvironment::get().host->onDraw = [this] { scene->frame(); };
    }
    void frame(uint32_t ms = kFrameMs) {
        now_ += ms;
        tesk::Timer::getInstance()->update();
        ASSERT_EQ(GlEnvironment::get().renderer->renderFrame(), 0);
    }
    tesk::GUI::Control* dialog(const char* name) {
        return findBelow(scene->getMenu()->menus().getWindow("cutscene"), name);
    }
    // What covers the farm and the HUD while a lesson talks: its box and its speaker.
    std::vector<tesk::Rect> lessonBoxes() {
        std::vector<tesk::Rect> boxes;
        if (!scene->getMenu()->isTutorialDialogShown()) {
            return boxes;
        }
        for (const char* name : {"cutscene-windows", "cutscene-icon"}) {
            if (tesk::GUI::Control* control = dialog(name); control != nullptr && control->isVisible()) {
                boxes.push_back(control->GetAbsoluteRect());
            }
        }
        return boxes;
    }
    // Every tutorial arrow on screen now: the arrow inside the window and clear of the lesson's
    // box, and what it points at (an entity's middle) inside and clear too.
    void checkArrows(const char* level) {
        const std::vector<tesk::Rect> boxes = lessonBoxes();
        const int32_t step = scene->getTutorial()->getStep();
        for (const NotifyControl* note : scene->getMenu()->notifications()) {
            if (note->getName().rfind("tut", 0) != 0 || note->getArrow() == nullptr || !note->getArrow()->isVisible()) {
                continue;
            }
            const std::string where = std::string(level) + " step " + std::to_string(step) + " " + note->getName();
            if (!seen.insert(where).second) {
                continue;
            }
            const tesk::Rect arrow = note->getArrow()->GetAbsoluteRect();
            EXPECT_TRUE(inside(arrow)) << where << ": arrow at " << text(arrow);
            // An arrow that comes with no lesson text on screen carries the words of what to do,
            // in its own bubble or in its companion "_text" note.
            if (introduced.insert(note->getName()).second) {
                const NotifyControl* words = scene->getMenu()->findNotification(note->getName() + "_text");
                EXPECT_TRUE(!boxes.empty() || note->getHint() != nullptr || (words != nullptr && words->getHint() != nullptr))
                    << where << ": an arrow without words";
            }
            for (const tesk::Rect& box : boxes) {
                EXPECT_FALSE(overlaps(arrow, box)) << where << ": arrow " << text(arrow) << " under " << text(box);
            }
            // An arrow at a control lies off the combo meter's numbers, which the lessons speak of
            // (the fruit that fills the meter may fly in over them, and its arrow with it).
            if (auto* meter = dynamic_cast<Combometer*>(scene->getMenu()->hud("combometer"));
                meter != nullptr && meter->isVisible() && !scene->getMenu()->isShopShown() &&
                note->getKind() == kNotifyControlArrow) {
                EXPECT_FALSE(overlaps(arrow, meter->GetDrawnRect()))
                    << where << ": arrow " << text(arrow) << " over the combo meter " << text(meter->GetDrawnRect());
            }
            // The farm's things are looked for while the farm is in front (no shop window over it).
            const int32_t status = scene->getStatus();
            const bool farmInFront = status == GAME_STATUS_PLAY || status == GAME_STATUS_TUTORIAL_DIALOG ||
                                     status == GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ;
            // An arrow at the truck or the plane touches it as drawn, bar the bob that carries it
            // away and back.
            const auto asked = scene->targets.find(note->getName());
            const int32_t vehicle = asked != scene->targets.end() && (asked->second == 200 || asked->second == 205)
                                        ? (asked->second == 200 ? ProfileManager::kTruck : ProfileManager::kPlane)
                                        : 0;
            tesk::Rect drawn;
            if (farmInFront && vehicle != 0 && vehicleArea(vehicle, drawn)) {
                const float bob = (std::cos((2.0f * note->getProgress() - 1.0f) * kPi) + 1.0f) * 0.5f * 50.0f;
                EXPECT_LE(gap(arrow, drawn), kArrowTouch + bob)
                    << where << ": arrow " << text(arrow) << " away from what it points at " << text(drawn);
            }
            // An arrow at a thing of the farm hides none of the HUD's buttons anywhere along its bob.
            tesk::Rect pointed;
            if (farmInFront &&
                (note->getKind() == kNotifyWorldArrow || note->getKind() == kNotifyEntityArrow) &&
                note->getTargetArea(pointed)) {
                const bool across = std::fabs((pointed.left + pointed.right) - (arrow.left + arrow.right)) >
                                    std::fabs((pointed.top + pointed.bottom) - (arrow.top + arrow.bottom));
                const tesk::Rect sweep =
                    across ? tesk::Rect(arrow.left - 50.0f, arrow.top, arrow.right + 50.0f, arrow.bottom)
                           : tesk::Rect(arrow.left, arrow.top - 50.0f, arrow.right, arrow.bottom + 50.0f);
                for (const auto& [name, button] : clickables(false)) {
                    EXPECT_FALSE(overlaps(sweep, button))
                        << where << ": arrow " << text(arrow) << " over " << name << " " << text(button);
                }
            }
            if (const Entity* entity = farmInFront ? note->getEntity() : nullptr) {
                tesk::Vector3f at;
                GlEnvironment::get().renderer->project(entity->getPosition(), at, nullptr, nullptr, nullptr);
                EXPECT_TRUE(at.x >= 0 && at.y >= 0 && at.x <= kWidth && at.y <= kHeight)
                    << where << ": target at " << at.x << ", " << at.y;
                for (const tesk::Rect& box : boxes) {
                    EXPECT_FALSE(covers(box, at.x, at.y)) << where << ": target " << at.x << ", " << at.y << " under "
                                                          << text(box);
                }
            }
            savePicture(std::string("lesson_") + level + "_" + std::to_string(step) + ".ppm");
        }
    }
    // A thing of the farm where the scene's pick sees it, in window pixels.
    bool pickArea(uint32_t id, tesk::Rect& area) {
        std::vector<PickCircle> circles;
        scene->collectPickCircles(circles);
        tesk::Renderer& r = *GlEnvironment::get().renderer;
        r.applyCamera();
        const tesk::Matrix4f world;
        for (const PickCircle& circle : circles) {
            if (circle.pickId != id) {
                continue;
            }
            tesk::Vector3f centre;
            tesk::Vector3f top;
            r.project({circle.x, circle.y, circle.z}, centre, &world, nullptr, nullptr);
            r.project({circle.x, circle.y, circle.z + circle.radius}, top, &world, nullptr, nullptr);
            const float radius = std::max(24.0f, std::fabs(centre.y - top.y));
            area = {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius};
            return true;
        }
        return false;
    }
    // The truck or the plane where it stands drawn, in window pixels: the box of its model.
    bool vehicleArea(int32_t transport, tesk::Rect& area) {
        const tesk::MOModel* model = transport == ProfileManager::kTruck ? scene->getCar() : scene->getPlane();
        const tesk::MOTag* tag = scene->getFarmTag(transport);
        if (model == nullptr || tag == nullptr) {
            return false;
        }
        tesk::Renderer& r = *GlEnvironment::get().renderer;
        r.applyCamera();
        const tesk::Matrix4f world;
        area = {1e9f, 1e9f, -1e9f, -1e9f};
        for (int i = 0; i < model->getMeshCount(); ++i) {
            const tesk::MOMesh* mesh = model->getWrappedMeshAt(i)->getMesh();
            for (int corner = 0; mesh != nullptr && corner < 8; ++corner) {
                const tesk::Vector3f point = tag->position + tesk::Vector3f(corner & 1 ? mesh->boxMax.x : mesh->boxMin.x,
                                                                            corner & 2 ? mesh->boxMax.y : mesh->boxMin.y,
                                                                            corner & 4 ? mesh->boxMax.z : mesh->boxMin.z);
                tesk::Vector3f at;
                r.project(point, at, &world, nullptr, nullptr);
                area = {std::min(area.left, at.x), std::min(area.top, at.y), std::max(area.right, at.x),
                        std::max(area.bottom, at.y)};
            }
        }
        return area.right >= area.left;
    }
    const Entity* subjectEntity(const Subject& subject) {
        switch (subject.kind) {
            case Subject::kCreature:
                for (const Creature* creature : scene->getCreatures()) {
                    if (creature->getType() == subject.code && !creature->isDead()) {
                        return creature;
                    }
                }
                return nullptr;
            case Subject::kBuilding:
                for (const auto& building : scene->getBuildings()) {
                    if (building->getType() - building->getType() % 5 == subject.code) {
                        return building.get();
                    }
                }
                return nullptr;
            case Subject::kItem:
                for (const auto& item : scene->getItems()) {
                    if (item->getType() == subject.code && !item->isDead()) {
                        return item.get();
                    }
                }
                return nullptr;
            case Subject::kTarget:
                for (const auto& entity : scene->getMolesAndTargets()) {
                    const auto* target = dynamic_cast<const Shooting*>(entity.get());
                    if (target != nullptr && !target->isDead() && target->getSubKind() == subject.code) {
                        return target;
                    }
                }
                return nullptr;
            default:
                return nullptr;
        }
    }
    // Where a subject shows on screen; false while the screen has none.
    bool subjectArea(const Subject& subject, tesk::Rect& area) {
        GameMenu& menu = *scene->getMenu();
        if (subject.kind == Subject::kControl) {
            tesk::GUI::Control* control = menu.find(subject.window, subject.name);
            const bool shown = std::string(subject.window) == "shop" ? scene->getStatus() != GAME_STATUS_PLAY
                                                                     : menu.find("gameplay", "hud")->isVisible();
            if (control == nullptr || !control->isVisible() || !shown) {
                return false;
            }
            area = control->GetAbsoluteRect();
            return true;
        }
        if (subject.kind == Subject::kWellGauge) {
            for (const GameMenu::WorldItem& item : menu.worldItems()) {
                if (item.type == GameMenu::kBarWell && item.control != nullptr && item.control->isVisible()) {
                    area = item.control->GetAbsoluteRect();
                    return true;
                }
            }
            return false;
        }
        const Entity* entity = subjectEntity(subject);
        if (entity == nullptr) {
            return false;
        }
        if (pickArea(entity->getPickId(), area)) {
            return true;
        }
        // A product on its way to the ground has no pick sphere yet: its spot.
        tesk::Renderer& r = *GlEnvironment::get().renderer;
        r.applyCamera();
        const tesk::Matrix4f world;
        tesk::Vector3f at;
        r.project(entity->getPosition(), at, &world, nullptr, nullptr);
        area = {at.x - 24.0f, at.y - 24.0f, at.x + 24.0f, at.y + 24.0f};
        return true;
    }
    // While a lesson's text stands in its box, what it speaks of is on the screen where the text
    // says it is (an animal it names stands on the field) and clear of the box and the portrait.
    void checkSubjects(const char* level) {
        if (scene->getMenu()->isAnimating()) {
            return;
        }
        const std::vector<tesk::Rect> boxes = lessonBoxes();
        if (boxes.empty()) {
            return;
        }
        for (const Subject& subject : kSubjects) {
            if (scene->lessonKey != subject.key) {
                continue;
            }
            const std::string where = std::string(level) + " " + subject.key + " subject " +
                                      std::to_string(subject.kind) + "/" + std::to_string(subject.code);
            if (!subjectsChecked.insert(where).second) {
                continue;
            }
            if (subject.kind == Subject::kCreature) {
                const Entity* animal = subjectEntity(subject);
                ASSERT_NE(animal, nullptr) << where << ": the text speaks of an animal the field does not hold";
                EXPECT_LE(animal->getPosition().z, 1.0f) << where << ": the animal is not on the field yet";
            }
            tesk::Rect area;
            if (!subjectArea(subject, area)) {
                ADD_FAILURE() << where << ": not on the screen";
                continue;
            }
            // A bird the text says is flying in may still be on its way into the window.
            const float x = (area.left + area.right) / 2.0f;
            const float y = (area.top + area.bottom) / 2.0f;
            EXPECT_TRUE(subject.kind == Subject::kTarget || (x >= 0 && y >= 0 && x <= kWidth && y <= kHeight))
                << where << ": at " << x << ", " << y;
            for (const tesk::Rect& box : boxes) {
                EXPECT_FALSE(overlaps(area, box)) << where << " " << text(area) << " under " << text(box);
            }
            savePicture(std::string("lesson_subject_") + level + "_" + (subject.key + 1) + ".ppm");
        }
    }
    // The lesson arrows' words on screen: each visible bubble or note with its text.
    std::vector<const NotifyControl*> shownWords() {
        std::vector<const NotifyControl*> words;
        for (const NotifyControl* note : scene->getMenu()->notifications()) {
            const Hint* hint = note->getHint();
            if (note->getName().rfind("tut", 0) == 0 && hint != nullptr && hint->isVisible() &&
                hint->getTitle() != nullptr && hint->getTitle()->get_text() != nullptr &&
                hint->getTitle()->get_text()[0] != u'\0') {
                words.push_back(note);
            }
        }
        return words;
    }
    // Every step says in words what to do while its arrow stands on screen (a few frames' grace
    // for a box that slides away before the arrow's own words come); one message speaks at a time:
    // an arrow's words never stand beside a lesson's open box.
    void checkWords(const char* level) {
        GameMenu& menu = *scene->getMenu();
        const int32_t step = scene->getTutorial()->getStep();
        const std::string where = std::string(level) + " step " + std::to_string(step);
        bool arrow = false;
        for (const NotifyControl* note : menu.notifications()) {
            arrow = arrow || (note->getName().rfind("tut", 0) == 0 && note->getArrow() != nullptr &&
                              note->getArrow()->isVisible());
        }
        const bool boxSpeaks = menu.isTutorialDialogShown() && menu.isDialogShown();
        const std::vector<const NotifyControl*> words = shownWords();
        if (arrow && !boxSpeaks && words.empty()) {
            if (++speechless >= 10 && wordless.insert(where).second) {
                savePicture(std::string("lesson_wordless_") + level + "_" + std::to_string(step) + ".ppm");
                ADD_FAILURE() << where << ": an arrow with no words on the screen";
            }
        } else {
            speechless = 0;
        }
        if (boxSpeaks && !menu.isAnimating() && !words.empty() && twoMessages.insert(where).second) {
            savePicture(std::string("lesson_two_messages_") + level + "_" + std::to_string(step) + ".ppm");
            ADD_FAILURE() << where << ": the lesson's box and the words of " << words.front()->getName()
                          << " speak at once";
        }
    }
    // The things a player clicks or reads on the screen shown now: the truck and the plane, the
    // boards, the HUD's buttons, and in the shop its buttons and texts. With farm false, over the
    // farm only the HUD's.
    std::vector<std::pair<std::string, tesk::Rect>> clickables(bool farm = true) {
        std::vector<std::pair<std::string, tesk::Rect>> found;
        GameMenu& menu = *scene->getMenu();
        const bool shop = scene->getStatus() != GAME_STATUS_PLAY && scene->getStatus() != GAME_STATUS_TUTORIAL_DIALOG &&
                          scene->getStatus() != GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ;
        std::function<void(tesk::GUI::Container*)> walk = [&](tesk::GUI::Container* container) {
            for (tesk::GUI::Control* child : container != nullptr ? container->children()
                                                                   : std::vector<tesk::GUI::Control*>{}) {
                if (child == nullptr || !child->isVisible() || dynamic_cast<Hint*>(child) != nullptr) {
                    continue;
                }
                const auto* label = dynamic_cast<const tesk::GUI::Label*>(child);
                const bool words = label != nullptr && label->get_text() != nullptr && label->get_text()[0] != u'\0';
                if (dynamic_cast<tesk::GUI::Button*>(child) != nullptr || (shop && words)) {
                    found.emplace_back(child->get_name() != nullptr ? child->get_name() : "", child->GetAbsoluteRect());
                }
                walk(child->GetContainer());
            }
        };
        if (shop) {
            if (tesk::GUI::Control* window = menu.find("shop", "shop_window")) {
                walk(window->GetContainer());
                // The money line stands in the pop-up's body, over its header.
                if (auto* popup = dynamic_cast<Popup*>(window)) {
                    walk(&popup->getBody());
                }
            }
            return found;
        }
        if (tesk::GUI::Control* hud = menu.find("gameplay", "hud")) {
            walk(hud->GetContainer());
            if (tesk::GUI::Control* money = menu.find("gameplay", "money"); money != nullptr && money->isVisible()) {
                found.emplace_back("money", money->GetAbsoluteRect());
            }
        }
        if (!farm) {
            return found;
        }
        for (const GameMenu::WorldItem& item : menu.worldItems()) {
            if (item.control != nullptr && item.control->isVisible() && item.type <= GameMenu::kBoardTransport) {
                found.emplace_back(item.control->get_name() != nullptr ? item.control->get_name() : "board",
                                   item.control->GetAbsoluteRect());
            }
        }
        for (const uint32_t vehicle : {1u, 2u}) {
            tesk::Rect area;
            if (pickArea(vehicle, area)) {
                found.emplace_back(vehicle == 1 ? "the truck" : "the plane", area);
            }
        }
        return found;
    }
    // A lesson arrow's words hide no button, board, truck or plane, goal card, the combo meter or a
    // building they do not point at.
    void checkBubbles(const char* level) {
        const std::vector<const NotifyControl*> words = shownWords();
        if (words.empty()) {
            return;
        }
        std::vector<std::pair<std::string, tesk::Rect>> things;
        for (const NotifyControl* note : words) {
            Hint* hint = note->getHint();
            const tesk::Rect bubble = hint->getKind() == kHintBubble ? hint->getContentRect() : hint->GetAbsoluteRect();
            const std::string where = std::string(level) + " " + note->getName();
            if (!bubblesChecked.insert(where).second) {
                continue;
            }
            if (things.empty()) {
                things = clickables();
                // The goals' cards and the combo meter with its marks, which the lessons speak of.
                GameMenu& menu = *scene->getMenu();
                if (const auto* goals = dynamic_cast<const GoalsPanel*>(menu.find("gameplay", "panel-goals"));
                    goals != nullptr && goals->isVisible() && !menu.isShopShown()) {
                    for (int i = 0; i < GoalsPanel::kSlots; ++i) {
                        if (goals->getLastCardRect(i).right > goals->getLastCardRect(i).left) {
                            things.emplace_back("goal-card-" + std::to_string(i), goals->getLastCardRect(i));
                        }
                    }
                }
                if (auto* meter = dynamic_cast<Combometer*>(menu.hud("combometer"));
                    meter != nullptr && meter->isVisible() && !menu.isShopShown()) {
                    things.emplace_back("the combo meter", meter->GetDrawnRect());
                }
            }
            // Inside the window, with a margin: words on its edge read as cut.
            constexpr float kMargin = 4.0f;
            EXPECT_TRUE(inside({bubble.left - kMargin, bubble.top - kMargin, bubble.right + kMargin,
                                bubble.bottom + kMargin}))
                << where << ": words at " << text(bubble);
            // Over the shop, on the shop's panel: words beside it read as the farm's.
            if (tesk::GUI::Control* shop = scene->getMenu()->isShopShown()
                                               ? scene->getMenu()->find("shop", "shop_window")
                                               : nullptr;
                shop != nullptr) {
                const tesk::Rect panel = shop->GetAbsoluteRect();
                EXPECT_TRUE(bubble.left >= panel.left && bubble.top >= panel.top && bubble.right <= panel.right &&
                            bubble.bottom <= panel.bottom)
                    << where << ": words " << text(bubble) << " leave the shop's panel " << text(panel);
            }
            for (const auto& [name, thing] : things) {
                EXPECT_FALSE(overlaps(bubble, thing))
                    << where << ": words " << text(bubble) << " over " << name << " " << text(thing);
            }
            // Nor the middle of a building they do not point at (a note standing apart speaks for
            // its companion arrow).
            const std::string& name = note->getName();
            const NotifyControl* speaksFor =
                name.size() > 5 && name.compare(name.size() - 5, 5, "_text") == 0
                    ? scene->getMenu()->findNotification(name.substr(0, name.size() - 5))
                    : note;
            tesk::Rect pointed;
            const bool points = speaksFor != nullptr && speaksFor->getTargetArea(pointed);
            for (const auto& building : scene->getBuildings()) {
                tesk::Rect area;
                if (scene->getMenu()->isShopShown() || !pickArea(building->getPickId(), area)) {
                    continue;
                }
                const float mx = (area.left + area.right) / 2.0f;
                const float my = (area.top + area.bottom) / 2.0f;
                if (points && covers(pointed, mx, my)) {
                    continue;
                }
                EXPECT_FALSE(covers(bubble, mx, my)) << where << ": words " << text(bubble) << " over the building "
                                                     << building->getType() << " at " << text(area);
            }
            savePicture(std::string("lesson_words_") + level + "_" + note->getName() + ".ppm");
        }
    }
    // While the dim layer darkens the farm and the HUD around a control, the lesson's panel keeps
    // its colours: a spot of its parchment right of the speaker's name stays light.
    void checkPanelUndimmed(const char* level) {
        tesk::GUI::Control* panel = dialog("cutscene-windows");
        if (scene->getScreenEffectState() != kEffectSettled || panel == nullptr || !panel->isVisible() ||
            scene->getMenu()->isAnimating() || scene->getMenu()->getState() != CutsceneMenu::kIdle) {
            return;
        }
        const tesk::Rect r = panel->GetAbsoluteRect();
        const Rgb spot = pixel(static_cast<int>(r.left + 0.8f * (r.right - r.left)),
                               static_cast<int>(r.top + 0.3f * (r.bottom - r.top)));
        const std::string where = std::string(level) + " step " + std::to_string(scene->getTutorial()->getStep());
        if (dimChecked.insert(where).second) {
            savePicture(std::string("lesson_dim_") + level + ".ppm");
            EXPECT_GT(std::min({spot[0], spot[1], spot[2]}), 200) << where << ": the lesson's panel is dimmed";
        }
    }
    // The lesson's speaker is a bust cut flat at the chest: the cut rests on the window's bottom
    // edge or on the box's top edge, over the box; never level with nothing beside a raised box.
    void checkSpeaker(const char* level) {
        GameMenu& menu = *scene->getMenu();
        tesk::GUI::Control* speaker = dialog("cutscene-icon");
        tesk::GUI::Control* box = dialog("cutscene-windows");
        if (speaker == nullptr || box == nullptr || !menu.isTutorialDialogShown() || menu.isAnimating() ||
            menu.getState() != CutsceneMenu::kIdle) {
            return;
        }
        const tesk::Rect bust = speaker->GetAbsoluteRect();
        const tesk::Rect under = box->GetAbsoluteRect();
        const float h = static_cast<float>(kHeight);
        const bool onWindow = std::fabs(bust.bottom - h) <= 1.0f;
        const bool onBox = std::fabs(bust.bottom - under.top) <= 1.0f && bust.left >= under.left - 1.0f &&
                           bust.right <= under.right + 1.0f;
        const std::string where = std::string(level) + " step " + std::to_string(scene->getTutorial()->getStep());
        if (!onWindow && !onBox && speakerChecked.insert(where).second) {
            savePicture(std::string("lesson_speaker_floats_") + level + ".ppm");
            ADD_FAILURE() << where << ": the speaker " << text(bust) << " stands on neither the window's bottom "
                          << h << " nor the box " << text(under);
        }
    }
    // The lesson's speaker, wherever it stands, hides none of the HUD's buttons, the money counter
    // nor the goals' cards; over the shop, not its send button.
    void checkSpeakerClear(const char* level) {
        GameMenu& menu = *scene->getMenu();
        tesk::GUI::Control* speaker = dialog("cutscene-icon");
        if (speaker == nullptr || !speaker->isVisible() || !menu.isTutorialDialogShown() || menu.isAnimating() ||
            menu.getState() != CutsceneMenu::kIdle) {
            return;
        }
        const std::string where = std::string(level) + " step " + std::to_string(scene->getTutorial()->getStep());
        if (!speakerClearChecked.insert(where).second) {
            return;
        }
        const tesk::Rect portrait = speaker->GetAbsoluteRect();
        if (menu.isShopShown()) {
            tesk::GUI::Control* send = menu.find("shop", "button_shop_buy");
            if (send != nullptr && send->isVisible() && overlaps(portrait, send->GetAbsoluteRect())) {
                savePicture(std::string("lesson_speaker_over_") + level + "_send.ppm");
                ADD_FAILURE() << where << ": the speaker " << text(portrait) << " over the shop's send button "
                              << text(send->GetAbsoluteRect());
            }
            return;
        }
        std::vector<std::pair<std::string, tesk::Rect>> things = clickables();
        if (const auto* goals = dynamic_cast<const GoalsPanel*>(menu.find("gameplay", "panel-goals"));
            goals != nullptr && goals->isVisible()) {
            for (int i = 0; i < GoalsPanel::kSlots; ++i) {
                if (goals->getLastCardRect(i).right > goals->getLastCardRect(i).left) {
                    things.emplace_back("goal-card-" + std::to_string(i), goals->getLastCardRect(i));
                }
            }
        }
        for (const auto& [name, thing] : things) {
            if (overlaps(portrait, thing) && (name.rfind("buy-", 0) == 0 || name.rfind("button", 0) == 0 ||
                                            name.rfind("goal-card-", 0) == 0 || name == "money")) {
                savePicture(std::string("lesson_speaker_over_") + level + "_" + name + ".ppm");
                ADD_FAILURE() << where << ": the speaker " << text(portrait) << " over " << name << " " << text(thing);
            }
        }
    }
    // The lesson's box shows its words with itself: once it stands near its full size with the
    // speaker's name and its button, its text is there, and no text shows in a box still small.
    void checkTextWithBox(const char* level) {
        tesk::GUI::Control* panel = dialog("cutscene-windows");
        auto* words = dynamic_cast<tesk::GUI::Label*>(dialog("cutscene-text"));
        if (panel == nullptr || words == nullptr || !panel->isVisible() || panel->get_opacity() <= 0.0f ||
            !scene->getMenu()->isTutorialDialogShown()) {
            return;
        }
        const tesk::Rect box = panel->GetAbsoluteRect();
        const float full = CutsceneMenu::kPanelWidth * float(kWidth);
        const bool textShown = words->isVisible() && !scene->getMenu()->shownText().empty() && words->get_count() != 0;
        const std::string where = std::string(level) + " step " + std::to_string(scene->getTutorial()->getStep()) +
                                  " state " + std::to_string(scene->getMenu()->getState());
        if (box.right - box.left >= 0.91f * full && panel->get_opacity() >= 0.25f && !textShown &&
            textlessChecked.insert(where).second) {
            savePicture(std::string("lesson_textless_") + level + ".ppm");
            ADD_FAILURE() << where << ": the box " << text(box) << " at opacity " << panel->get_opacity()
                          << " shows no text";
        }
        if (textShown && box.right - box.left < 0.8f * full && textlessChecked.insert(where + " early").second) {
            ADD_FAILURE() << where << ": the text shows in a box still growing, " << text(box);
        }
    }
    // The level's lessons, followed at the pace of a player who acts every `pace` frames.
    void follow(const char* level, int pace) {
        LessonFollower player(*scene, *GlEnvironment::get().renderer, [this] { frame(); });
        scene->follower = &player;
        GameTutorial& tutorial = *scene->getTutorial();
        int idle = 0;
        bool waiting = false;
        int quiet = 0;
        for (int i = 0; i < 6000 && tutorial.isActive(); ++i) {
            // While the lessons wait long for the farm (a hen or a pig to lay), with no box or
            // arrow to look at, the clock runs in longer steps; short waits (a bird flying in
            // while a timer runs) keep the frames' pace.
            const bool nothingShown =
                waiting && !scene->getMenu()->isTutorialDialogShown() && scene->getMenu()->notifications().empty();
            quiet = nothingShown ? quiet + 1 : 0;
            frame(quiet > kQuietFrames ? kWaitingFrameMs : kFrameMs);
            checkArrows(level);
            checkPanelUndimmed(level);
            checkSubjects(level);
            checkWords(level);
            checkBubbles(level);
            checkSpeaker(level);
            checkSpeakerClear(level);
            checkTextWithBox(level);
            // The player waits while the dim layer closes in on what it shows, and while the
            // lesson's box slides in with its words.
            const int32_t effect = scene->getScreenEffectState();
            if (++idle >= pace && (effect == 0 || effect >= kEffectSettled) && !scene->getMenu()->isAnimating()) {
                waiting = !player.act();
                if (!waiting) {
                    idle = 0;
                }
            }
        }
        scene->follower = nullptr;
        EXPECT_FALSE(tutorial.isActive()) << level << " stopped at step " << tutorial.getStep() << " after "
                                          << player.lastAction();
    }

    ProfileManager* profile = nullptr;
    std::unique_ptr<LessonScene> scene;
    std::set<std::string> seen;
    std::set<std::string> introduced;
    std::set<std::string> dimChecked;
    std::set<std::string> speakerChecked;
    std::set<std::string> speakerClearChecked;
    std::set<std::string> textlessChecked;
    std::set<std::string> subjectsChecked;
    std::set<std::string> wordless;
    std::set<std::string> twoMessages;
    std::set<std::string> bubblesChecked;
    int speechless = 0;
    uint32_t now_ = 1000;
};

TEST_F(LessonsInSightTest, TheFirstLevelsLessonsLeaveTheirTargetsInSight) {
    tesk::test::CapturedLog log;
    open("1_warm_welcome", kLocationGrandFarm);
    follow("1", 6);
    EXPECT_FALSE(seen.empty());
    EXPECT_FALSE(dimChecked.empty()) << "the chicken's lesson dims the farm around its button";
}

TEST_F(LessonsInSightTest, TheSecondLevelsLessonsLeaveTheirTargetsInSight) {
    tesk::test::CapturedLog log;
    open("2_fresh_eggs", kLocationPlayerFarm);
    follow("2", 6);
    EXPECT_FALSE(seen.empty());
}

TEST_F(LessonsInSightTest, TheThirdLevelsLessonsLeaveTheirTargetsInSight) {
    tesk::test::CapturedLog log;
    open("3_milk_for_the_village", kLocationVillage);
    follow("3", 6);
    EXPECT_FALSE(seen.empty());
    EXPECT_TRUE(subjectsChecked.count("3 $tutorial_3_7 subject 0/5") != 0) << "the bear's lesson was read";
}

TEST_F(LessonsInSightTest, TheFourthLevelsLessonsLeaveTheirTargetsInSight) {
    tesk::test::CapturedLog log;
    open("4_market_day", kLocationTown);
    follow("4", 6);
    EXPECT_FALSE(seen.empty());
}

TEST_F(LessonsInSightTest, TheSeventhLevelsLessonsLeaveTheirTargetsInSight) {
    tesk::test::CapturedLog log;
    open("7_sugar_by_air", kLocationPlayerFarm);
    follow("7", 6);
    EXPECT_TRUE(seen.count("7 step 5 tut7_arrow6") != 0) << "the plane's lesson was followed";
}

// A board's card, which opens a second after the pointer rests on the board, reads beside the
// pointer and hides neither the truck, the plane, the board itself nor the lesson's box.
TEST_F(LessonsInSightTest, ABoardsCardLeavesTheTruckAndTheBoardsInSight) {
    open("2_fresh_eggs", kLocationPlayerFarm);
    LessonFollower player(*scene, *GlEnvironment::get().renderer, [this] { frame(); });
    scene->follower = &player;
    GameTutorial& tutorial = *scene->getTutorial();
    for (int i = 0; i < 400 && tutorial.getStep() < 3; ++i) {
        frame();
        if (i % 6 == 5 && !scene->getMenu()->isAnimating() && tutorial.getStep() < 2) {
            player.act();
        }
    }
    scene->follower = nullptr;
    ASSERT_EQ(tutorial.getStep(), 3) << "the mixer's board lesson";
    GameMenu& menu = *scene->getMenu();
    tesk::GUI::Control* board = menu.findTargetControl(1301);
    ASSERT_NE(board, nullptr);
    int x = 0;
    int y = 0;
    centreOf(board, x, y);
    scene->onPointerMove(x, y);
    for (int i = 0; i < 40; ++i) {
        frame();
    }
    Hint* card = menu.getBoardHint();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->isVisible()) << "the card a second after the pointer came to rest";
    savePicture("lesson_board_card.ppm");
    const tesk::Rect at = card->GetAbsoluteRect();
    EXPECT_TRUE(inside(at)) << "the card at " << text(at);
    std::vector<std::pair<std::string, tesk::Rect>> things = clickables();
    for (const tesk::Rect& box : lessonBoxes()) {
        things.emplace_back("the lesson's box", box);
    }
    for (const auto& [name, thing] : things) {
        EXPECT_FALSE(overlaps(at, thing)) << "the card " << text(at) << " over " << name << " " << text(thing);
    }
}

// The corner hint of a refusal (the dry well's) slides in from the top and rests inside the
// window, clear of the pause button beside it, which still takes the player's click.
TEST_F(LessonsInSightTest, ACornerHintRestsInsideTheWindowAndLeavesThePauseButtonItsClicks) {
    profile->setTutorialOff(1);
    open("1_warm_welcome", kLocationGrandFarm);
    GameMenu& menu = *scene->getMenu();
    menu.showHud(true);
    scene->setStatus(GAME_STATUS_PLAY);
    frame();
    menu.addItemHint("notify_well_empty", u"$empty_well_popup", 101, nullptr);
    for (int i = 0; i < 100; ++i) {
        frame();
    }
    savePicture("lesson_corner_hint.ppm");
    const NotifyControl* note = menu.findHint("notify_well_empty");
    ASSERT_NE(note, nullptr);
    ASSERT_NE(note->getWindow(), nullptr);
    EXPECT_EQ(note->getSlideState(), NotifyControl::kResting);
    const tesk::Rect hint = note->getWindow()->GetAbsoluteRect();
    EXPECT_TRUE(inside(hint)) << "the hint at " << text(hint);
    tesk::GUI::Control* pause = menu.hud("button-pause");
    ASSERT_NE(pause, nullptr);
    const tesk::Rect button = pause->GetAbsoluteRect();
    EXPECT_FALSE(overlaps(hint, button)) << "the hint at " << text(hint) << " over the pause button " << text(button);
    const int x = static_cast<int>((button.left + button.right) / 2.0f);
    const int y = static_cast<int>((button.top + button.bottom) / 2.0f);
    scene->onPointerMove(x, y);
    scene->onPointerDown(x, y, 1);
    scene->onPointerUp(x, y, 1);
    frame();
    EXPECT_TRUE(scene->getStatus() == GAME_STATUS_TO_PAUSE || scene->getStatus() == GAME_STATUS_PAUSE)
        << "status " << scene->getStatus() << " after a click on the pause button";
}

// The lessons' arrows at the hen's and the pig's buttons stand right of them and point left: the
// first button their tips meet on the way is the one they name, and no other button lies under
// them (an arrow over the next column's button points at that one).
TEST_F(LessonsInSightTest, TheArrowsAtTheAnimalButtonsPointAtTheButtonTheyName) {
    open("1_warm_welcome", kLocationGrandFarm);
    scene->getMenu()->showHud(true);
    scene->setStatus(GAME_STATUS_PLAY);
    scene->showArrow("hen_arrow", "", 1010, 330, 150);
    scene->showArrow("pig_arrow", "", 1011, 330, 150);
    frame();
    savePicture("lesson_animal_arrows.ppm");
    const char* kButtons[] = {"buy-chicken", "buy-cow", "buy-pig", "buy-sheep", "buy-dog", "buy-cat"};
    for (const auto& [arrowName, named] : {std::pair{"hen_arrow", "buy-chicken"}, std::pair{"pig_arrow", "buy-pig"}}) {
        const NotifyControl* note = scene->getMenu()->findNotification(arrowName);
        ASSERT_NE(note, nullptr) << arrowName;
        ASSERT_NE(note->getArrow(), nullptr) << arrowName;
        const tesk::Rect arrow = note->getArrow()->GetAbsoluteRect();
        EXPECT_TRUE(inside(arrow)) << arrowName << " at " << text(arrow);
        const float middle = (arrow.top + arrow.bottom) / 2.0f;
        std::string met;
        float nearest = -1.0f;
        for (const char* button : kButtons) {
            tesk::GUI::Control* control = scene->getMenu()->hud(button);
            ASSERT_NE(control, nullptr) << button;
            const tesk::Rect r = control->GetAbsoluteRect();
            if (button != std::string(named)) {
                EXPECT_FALSE(overlaps(arrow, r)) << arrowName << " at " << text(arrow) << " lies on " << button;
            }
            if (control->isVisible() && r.top <= middle && middle <= r.bottom && r.left < arrow.left &&
                r.right > nearest) {
                nearest = r.right;
                met = button;
            }
        }
        EXPECT_EQ(met, named) << arrowName << " at " << text(arrow);
    }
}

}  // namespace
}  // namespace vek::test
