// The trips' shipped content as the play scene reads it: the travel panels' tags and
// animations, the start and finish effects' tags and the vehicles' sounds of every level.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PlayingScene.h"
#include "resource/ContentManager.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"
#include "resource/ResourceData.h"

namespace vek::test {
namespace {

// Checks the real content by the names the trips use, so a renamed or lost tag, animation or sound
// shows up here and not in the middle of a trip.
class TripContentTest : public PlayingFixture {};

TEST_F(TripContentTest, PanelsEffectsAndSoundsAreShipped) {
    scene->load();
    for (const auto& [type, tag] : {std::pair{1, "tag_car"}, std::pair{2, "tag_plane"}}) {
        SCOPED_TRACE(tag);
        tesk::MOModel* panel = scene->getTripPanel(type);
        // Asserted because the panel is used right below; a missing one ends the whole test, so
        // the later checks do not run.
        ASSERT_NE(panel, nullptr);
        EXPECT_NE(panel->getTag(tag), nullptr);
        EXPECT_NE(panel->getTag("tag_icon_money"), nullptr);
        // The effect tags are numbered from 1, and both panels need all 35.
        for (int i = 1; i <= 35; ++i) {
            EXPECT_NE(panel->getTag("tag_effect_" + std::to_string(i)), nullptr) << i;
        }
        EXPECT_NE(panel->getAnimation("transport"), nullptr);
        EXPECT_NE(panel->getAnimation("transport_reverse"), nullptr);
    }
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    // An effect carries the same vehicle tag as the panel of its transport type.
    for (const auto& [model, tag] :
         {std::pair{"transport_start_car", "tag_car"}, std::pair{"transport_finish_car", "tag_car"},
          std::pair{"transport_start_plane", "tag_plane"}, std::pair{"transport_finish_plane", "tag_plane"}}) {
        SCOPED_TRACE(model);
        tesk::MOModel* effect = content->LoadModel(std::string("store/models/") + model);
        ASSERT_NE(effect, nullptr);
        EXPECT_NE(effect->getTag(tag), nullptr);
    }
    for (const char* vehicle : {"truck", "plane"}) {
        for (int level = 1; level <= 4; ++level) {
            const std::string name = std::string("store/sounds/sfx_") + vehicle + "_" + std::to_string(level) + ".wav";
            const std::unique_ptr<tesk::ResourceData> sound = content->FindResource(name);
            // A null result and a resource that is not open both count as missing. The names run
            // from sfx_truck_1.wav to sfx_plane_4.wav, one for each vehicle and level.
            EXPECT_TRUE(sound && sound->isOpen()) << name;
        }
    }
}

}  // namespace
}  // namespace vek::test
