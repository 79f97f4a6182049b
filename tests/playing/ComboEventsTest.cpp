// The combo meter's trigger events on a loaded level: a gain is announced with the points it
// reached before the bonus it earns is asked for and paid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayingScene.h"
#include "model/ITriggerHandler.h"

namespace vek::test {
namespace {

// Every combo event in the order it came: the code and its value.
class ComboEvents : public ITriggerHandler {
public:
    void onTrigger(GameTrigger& trigger) override {
        seen.push_back(std::to_string(trigger.resultB.getInt()) + " " +
                       std::to_string(static_cast<int>(trigger.resultA.getFloat())));
        trigger.rearm();
    }
    std::vector<std::string> seen;
};

class ComboEventsTest : public PlayingFixture {
protected:
    void SetUp() override {
        PlayingFixture::SetUp();
        profile->setTutorialOff(1);
        profile->setCurrentLevel("4_market_day");  // the meter runs from the third level on
        newScene();
        scene->load();
        scene->triggers().addTrigger("combo", GameTriggers::kEventComboOrBonus, GameTriggers::kAlways, 0,
                                     tesk::Variable());
        scene->triggers().setHandler("combo", &events);
    }
    ComboEvents events;
};

TEST_F(ComboEventsTest, AGainIsAnnouncedBeforeTheBonusItReaches) {
    const float multiplier = profile->getComboMultiplier();
    ASSERT_GT(multiplier, 0.0f);
    scene->gainCombo(19.0f / multiplier);
    events.seen.clear();
    const int money = profile->getMoney();
    scene->gainCombo(1.0f / multiplier);  // to 20: the first bonus
    EXPECT_EQ(events.seen, (std::vector<std::string>{"0 20", "1 20"}));
    EXPECT_EQ(profile->getMoney(), money + 20);
}

}  // namespace
}  // namespace vek::test
