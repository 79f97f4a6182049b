// Every level with lessons, played at the game's HUD by a patient new player, at 1280 x 720 and
// 1920 x 1080: before each click the pointer rests on what is to be clicked for twelve seconds
// (a board, then its OK), and twenty seconds pass between actions. The clock is the test's, a
// 50 ms frame at a time. At every step the player checks what a person would meet:
// - the step ends on the action it asks for;
// - it says what to do in words;
// - what it points at, and its arrow, lie inside the window and under no lesson box, card or
//   other message, and one message speaks at a time;
// - nothing is dimmed, and the farm does not wait locked, without a step to read;
// - the card of what the pointer rests on leaves the lesson's words whole.
// The player never presses Escape: every lesson must be finished by following it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/Utf.h"
#include "gui/Label.h"
#include "hud/Hint.h"
#include "resource/LocaleManager.h"
#include "tutorial/TutorialRun.h"

namespace vek::test {
namespace {

constexpr int kSecond = 1000 / kFrameMs;
// The pointer rests this long on what is to be clicked; actions lie this far apart.
constexpr int kRestFrames = 12 * kSecond;
constexpr int kPatienceFrames = 20 * kSecond;
// Longer than this, a state that may pass in a moment (a panel sliding out while an arrow's
// words come in, a dim fading out) is what the player sees.
constexpr int kLastingFrames = 2 * kSecond;
// A step that asks nothing of the player ends within this time.
constexpr int kWaitFrames = 15 * kSecond;
// A mole takes several hits before it runs.
constexpr int kMoleClicks = 6;
constexpr int kFrameBudget = 40000;

struct ViewSize {
    int width;
    int height;
};
void PrintTo(const ViewSize& size, std::ostream* out) { *out << size.width << " x " << size.height; }
using PatientRun = std::tuple<TutorialLevel, ViewSize>;

bool overlaps(const tesk::Rect& a, const tesk::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The middle half of a rectangle: what a player needs to see of a control to take it for what it is.
tesk::Rect core(const tesk::Rect& r) {
    const float w = (r.right - r.left) / 4.0f;
    const float h = (r.bottom - r.top) / 4.0f;
    return tesk::Rect(r.left + w, r.top + h, r.right - w, r.bottom - h);
}

std::string text(const tesk::Rect& r) {
    return "(" + std::to_string(int(r.left)) + ", " + std::to_string(int(r.top)) + ", " + std::to_string(int(r.right)) +
           ", " + std::to_string(int(r.bottom)) + ")";
}

// Words a player reads: a text the string table gave (a missing key shows its name instead).
std::u16string readable(const std::u16string& text) {
    return text.rfind(u"Not_Found:", 0) == 0 ? u"" : text;
}

std::u16string wordsOf(const Hint* hint) {
    if (hint == nullptr || !hint->isVisible() || hint->getTitle() == nullptr || hint->getTitle()->get_text() == nullptr) {
        return u"";
    }
    return readable(hint->getTitle()->get_text());
}

// What a hint covers on the screen: the bubble kinds draw only round their words.
tesk::Rect areaOf(Hint& hint) {
    return hint.getKind() == kHintBubble ? hint.getContentRect() : hint.GetAbsoluteRect();
}

class PatientLessonsTest : public TutorialRunTest, public ::testing::WithParamInterface<PatientRun> {
protected:
    void SetUp() override {
        TutorialRunTest::SetUp();
        ASSERT_TRUE(tesk::LocaleManager::getInstance()->loadTable());
        const ViewSize& size = std::get<1>(GetParam());
        resize(size.width, size.height);
    }
    void TearDown() override {
        TutorialRunTest::TearDown();
        resize(1280, 800);
    }

    GameMenu& menu() { return *scene->getMenu(); }
    int32_t step() { return scene->getTutorial()->getStep(); }
    void flag(const std::string& finding) { findings.insert("step " + std::to_string(step()) + ": " + finding); }

    // Every message on the screen now: the lesson's text, an arrow's words, a message window.
    std::vector<std::u16string> messages() {
        std::vector<std::u16string> found;
        if (menu().isTutorialDialogShown() && menu().isDialogShown() && !readable(menu().shownText()).empty()) {
            found.push_back(menu().shownText());
        }
        for (const auto* list : {&menu().notifications(), &menu().hints()}) {
            for (const NotifyControl* note : *list) {
                const std::u16string words = note->isVisible() ? wordsOf(note->getHint()) : u"";
                if (!words.empty()) {
                    found.push_back(words);
                }
            }
        }
        return found;
    }

    struct Cover {
        std::string what;
        tesk::Rect area;
        const NotifyControl* note;
    };
    // What lies over the farm and the HUD: the lesson's box and speaker, the cards, the messages.
    std::vector<Cover> covers() {
        std::vector<Cover> found;
        if (menu().isTutorialDialogShown()) {
            const struct {
                const char* name;
                const char* what;
            } boxes[] = {{"cutscene-windows", "the lesson's box"}, {"cutscene-icon", "the lesson's speaker"}};
            for (const auto& entry : boxes) {
                tesk::GUI::Control* box = findBelow(menu().menus().getWindow("cutscene"), entry.name);
                if (box != nullptr && box->isVisible()) {
                    found.push_back({entry.what, box->GetAbsoluteRect(), nullptr});
                }
            }
        }
        if (Hint* card = menu().getBoardHint(); card != nullptr && card->isVisible()) {
            found.push_back({"the board's recipe card", areaOf(*card), nullptr});
        }
        if (Hint* card = menu().getHoverHint(); card != nullptr && card->isVisible()) {
            found.push_back({"the hover card", areaOf(*card), nullptr});
        }
        for (const auto* list : {&menu().notifications(), &menu().hints()}) {
            for (const NotifyControl* note : *list) {
                const std::u16string words = note->isVisible() ? wordsOf(note->getHint()) : u"";
                if (!words.empty()) {
                    found.push_back({"the message \"" + tesk::toNarrowString(words) + "\"", areaOf(*note->getHint()), note});
                }
            }
        }
        return found;
    }
    bool inWindow(const tesk::Rect& r) const {
        const ViewSize& size = std::get<1>(GetParam());
        return r.left >= 0.0f && r.top >= 0.0f && r.right <= float(size.width) && r.bottom <= float(size.height);
    }

    // Right before a click: the words, the target and its arrow as the player sees them.
    void checkAim(const LessonFollower::Aim& aim) {
        if (!scene->getTutorial()->isActive() || aim.arrow.empty()) {
            return;
        }
        if (messages().empty()) {
            flag("the arrow " + aim.arrow + " asks with no words");
        }
        const tesk::Rect target = aim.target >= 1000 ? core(aim.spot) : aim.spot;
        if (!inWindow(target)) {
            flag("the target of " + aim.arrow + " lies outside the window at " + text(target));
        }
        const NotifyControl* arrow = menu().findNotification(aim.arrow);
        tesk::GUI::Image* image = arrow != nullptr ? arrow->getArrow() : nullptr;
        const bool arrowShown = image != nullptr && image->isVisible();
        if (arrowShown && !inWindow(image->GetAbsoluteRect())) {
            flag("the arrow " + aim.arrow + " lies outside the window at " + text(image->GetAbsoluteRect()));
        }
        for (const Cover& cover : covers()) {
            if (overlaps(target, cover.area)) {
                flag("the target of " + aim.arrow + " lies under " + cover.what);
            }
            if (arrowShown && cover.note != arrow && overlaps(image->GetAbsoluteRect(), cover.area)) {
                flag("the arrow " + aim.arrow + " lies under " + cover.what);
            }
        }
    }

    // Every frame: nothing dimmed without words, one message at a time.
    void checkFrame() {
        if (!scene->getTutorial()->isActive()) {
            return;
        }
        const std::vector<std::u16string> now = messages();
        const bool dimmed = scene->getScreenEffectState() != 0 && scene->getScreenEffectAlpha() > 0.0f;
        dimmedFrames = dimmed && now.empty() ? dimmedFrames + 1 : 0;
        if (dimmedFrames == kLastingFrames) {
            flag("dimmed with nothing to read");
        }
        twoFrames = now.size() >= 2 ? twoFrames + 1 : 0;
        if (twoFrames == kLastingFrames) {
            flag("two messages at once: \"" + tesk::toNarrowString(now[0]) + "\" and \"" + tesk::toNarrowString(now[1]) + "\"");
        }
        // The card of what the pointer rests on, which stays while it rests, leaves the lesson's words whole.
        Hint* card = menu().getHoverHint();
        const std::vector<tesk::Rect> boxes = menu().lessonBoxes();
        const bool cut = card != nullptr && card->isVisible() && !menu().isAnimating() &&
                         std::any_of(boxes.begin(), boxes.end(),
                                     [&](const tesk::Rect& box) { return overlaps(areaOf(*card), box); });
        cutFrames = cut ? cutFrames + 1 : 0;
        if (cutFrames == kLastingFrames) {
            flag("the hover card " + text(areaOf(*card)) + " over the lesson's words \"" +
                 tesk::toNarrowString(menu().shownText()) + "\"");
        }
    }

    // Whether the lesson holds any of the farm's actions closed.
    bool farmLocked() const {
        for (int32_t lock = 0; lock < GameLock::kLockCount; ++lock) {
            if (!scene->isLockClear(lock)) {
                return true;
            }
        }
        return false;
    }

    // The arrows on the screen now, by name.
    std::set<std::string> arrowsShown() {
        std::set<std::string> names;
        for (const NotifyControl* note : menu().notifications()) {
            if (note->getArrow() != nullptr && note->getArrow()->isVisible()) {
                names.insert(note->getName());
            }
        }
        return names;
    }

    // The whole level: the player acts once the patience has passed. An action the lesson asked
    // for (its arrow, its next button) has ended the step by the next action, or the lesson has
    // asked for the next thing with a new arrow; a mole may take a few hits.
    void play() {
        GameTutorial& tutorial = *scene->getTutorial();
        LessonFollower player(*scene, *PlayEnvironment::get().renderer, [this] {
            frame();
            checkFrame();
        });
        player.setRestFrames(kRestFrames);
        player.setBeforeClick([this](const LessonFollower::Aim& aim) { checkAim(aim); });
        scene->follower = &player;
        int idle = kPatienceFrames;
        int32_t actedAt = -1;  // the step of the last action the lesson asked for, until it ends
        int32_t actedTarget = 0;
        int clicksAtStep = 0;
        std::string acted;
        std::set<std::string> arrowsAtAct;
        int32_t stepSeen = step();
        int stepFrames = 0;
        for (int i = 0; i < kFrameBudget && tutorial.isActive(); ++i) {
            if (++idle >= kPatienceFrames) {
                const int32_t before = step();
                const std::set<std::string> arrows = arrowsShown();
                const bool askedMore = std::any_of(arrows.begin(), arrows.end(), [&](const std::string& name) {
                    return arrowsAtAct.count(name) == 0;
                });
                const bool mole = actedTarget >= 10 && actedTarget <= 12 && clicksAtStep < kMoleClicks;
                if (actedAt == before && !askedMore && !mole) {
                    flag("did not end on " + acted + ", and nothing new was asked");
                }
                arrowsAtAct = arrows;
                if (player.act()) {
                    idle = 0;
                    const bool asked = !player.lastArrow().empty() || player.lastAction() == "the dialogue's next";
                    clicksAtStep = asked && before == actedAt ? clicksAtStep + 1 : 1;
                    actedAt = asked && step() == before ? before : -1;
                    actedTarget = player.lastTarget();
                    acted = player.lastAction();
                } else if (stepFrames > kWaitFrames && farmLocked() && waitsFlagged.insert(step()).second) {
                    flag("the farm waits locked " + std::to_string(stepFrames / kSecond) +
                         " s with nothing to do or read");
                }
            }
            frame();
            checkFrame();
            if (step() != stepSeen) {
                stepSeen = step();
                stepFrames = 0;
            } else {
                ++stepFrames;
            }
        }
        scene->follower = nullptr;
    }

    std::set<std::string> findings;
    std::set<int32_t> waitsFlagged;
    int dimmedFrames = 0;
    int twoFrames = 0;
    int cutFrames = 0;
};

TEST_P(PatientLessonsTest, FinishesEveryLessonAtAPlayersPace) {
    const TutorialLevel& level = std::get<0>(GetParam());
    open(level, true);
    ASSERT_TRUE(scene->getTutorial()->isActive());
    play();
    EXPECT_FALSE(scene->getTutorial()->isActive()) << "stuck at step " << step() << " in status " << scene->getStatus();
    EXPECT_FALSE(profile->isTutorialOff()) << "ended by its own last step";
    std::string listed;
    for (const std::string& finding : findings) {
        listed += "\n  " + finding;
    }
    EXPECT_TRUE(findings.empty()) << "level " << level.index + 1 << ":" << listed;
}

INSTANTIATE_TEST_SUITE_P(
    ShippedTutorials, PatientLessonsTest,
    ::testing::Combine(::testing::ValuesIn(shippedTutorials()),
                       ::testing::Values(ViewSize{1280, 720}, ViewSize{1920, 1080})),
    [](const ::testing::TestParamInfo<PatientRun>& info) {
        const ViewSize& size = std::get<1>(info.param);
        return "Level" + std::to_string(std::get<0>(info.param).index + 1) + "At" + std::to_string(size.width) + "x" +
               std::to_string(size.height);
    });

}  // namespace
}  // namespace vek::test
