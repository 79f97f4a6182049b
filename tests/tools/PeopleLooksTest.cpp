// A person wears the same clothes in the dialogue as on the farm: every story person's portrait
// and the player's in each of the six looks, grown up and as a child, show the colour their
// model's top is made in over their shoulders and, when the model wears a hat, that hat's colour
// over the head.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Canvas.h"
#include "IconPen.h"
#include "ModelCatalogue.h"
#include "PersonLook.h"

namespace quorlund::models {
namespace {

struct Sitter {
    std::string portrait;  // paintCharacter's name
    std::string model;     // file below store/models/
};

std::vector<Sitter> sitters() {
    std::vector<Sitter> all;
    for (const PersonLook& look : peopleLooks()) {
        all.push_back({look.name, "npc_" + look.name + ".mob"});
    }
    all.push_back({"major", "npc_mayor.mob"});
    const char* const looks[6][2] = {
        {"male_farmer", "npc_male.mob"},           {"male_hawai", "npc_male_hawaii.mob"},
        {"male_cowboy", "npc_male_cowboy.mob"},    {"female_farmer", "npc_female.mob"},
        {"female_hawai", "npc_female_hawaii.mob"}, {"female_cowboy", "npc_female_cowgirl.mob"}};
    for (const auto& look : looks) {
        all.push_back({look[0], look[1]});
    }
    return all;
}

int jointOf(const ModelDescription& model, const std::string& name) {
    for (size_t i = 0; i < model.joints.size(); ++i) {
        if (model.joints[i].name == name) {
            return int(i);
        }
    }
    return -2;
}

float volume(const Part& part) {
    return part.size.x * part.size.y * part.size.z;
}

// The share of a box of the portrait's 100-unit design square painted in the colour.
double shareOf(const pictures::Canvas& canvas, uint32_t argb, float left, float top, float right,
               float bottom) {
    const float k = float(canvas.width()) / 100.0f;
    int all = 0;
    int matching = 0;
    for (int y = int(top * k); y < int(bottom * k); ++y) {
        for (int x = int(left * k); x < int(right * k); ++x) {
            ++all;
            matching += canvas.pixel(x, y) == argb ? 1 : 0;
        }
    }
    return all == 0 ? 0.0 : double(matching) / double(all);
}

TEST(PeopleLooksTest, EveryPortraitWearsItsModelsTopAndHat) {
    const std::vector<ModelDescription> models = ModelCatalogue::models();
    for (const Sitter& sitter : sitters()) {
        SCOPED_TRACE(sitter.portrait);
        const ModelDescription* model = nullptr;
        for (const ModelDescription& candidate : models) {
            if (candidate.file == sitter.model) {
                model = &candidate;
            }
        }
        ASSERT_NE(model, nullptr) << "no model " << sitter.model;
        pictures::Canvas portrait(200, 200);
        pictures::IconPen pen(portrait);
        pictures::paintCharacter(pen, sitter.portrait);
        const int chest = jointOf(*model, "chest");
        const int head = jointOf(*model, "head");
        const Part* top = nullptr;
        float chestWidth = 0.0f;
        for (const Part& part : model->parts) {
            if (part.joint == chest && (top == nullptr || volume(part) > volume(*top))) {
                top = &part;
                chestWidth = part.size.x;
            }
        }
        ASSERT_NE(top, nullptr) << sitter.model << " has nothing on its chest";
        EXPECT_GT(shareOf(portrait, pictures::ink::palette(top->colour), 14, 80, 86, 100), 0.12)
            << "the portrait's top is not the model's, palette cell " << top->colour;
        // A hat is what stands out wider than the body on the head.
        const Part* hat = nullptr;
        for (const Part& part : model->parts) {
            if (part.joint == head && part.size.x > 1.22f * chestWidth &&
                (hat == nullptr || part.size.x > hat->size.x)) {
                hat = &part;
            }
        }
        if (hat != nullptr) {
            EXPECT_GT(shareOf(portrait, pictures::ink::palette(hat->colour), 10, 0, 90, 30), 0.05)
                << "the portrait's hat is not the model's, palette cell " << hat->colour;
        }
    }
}

}  // namespace
}  // namespace quorlund::models
