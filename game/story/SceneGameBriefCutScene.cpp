// The story scene's cut-scene side: the player is made at load and runs each frame in play; the
// outro's dancers are loaded here.
#include <string>

#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOModel.h"
#include "story/CutScenePlayer.h"
#include "story/SceneGameBrief.h"

namespace vek {

namespace {

// One row of the dance table. All three strings are name parts that loadOutro() joins into paths:
// prefix takes a move and ".mobsa", so "npc_confect_" with "jump_1" gives
// store/models/dance/npc_confect_jump_1.mobsa, while stem is looked up in store/models/animation/.
struct Dancer {
    const char* model;
    const char* prefix;  // of its dance files
    const char* stem;    // of its walk and idle
};

// Row order is slot order: loadOutro() puts row n into cast_[n], so moving a row moves that dancer
// to another slot.
constexpr Dancer kDancers[SceneGameBrief::kCastSlots] = {
    {"npc_alien_dance.mob", "npc_alien_dance_", "npc_alien"},
    {"npc_confect_dance.mob", "npc_confect_", "npc_confect"},
    {"npc_cook_dance.mob", "npc_cook_", "npc_cook"},
    {"npc_elder_dance.mob", "npc_elder_", "npc_elder"},
    {"npc_female_cowgirl_dance.mob", "npc_female_cowgirl_dance_", "npc_female_cowgirl"},
    {"npc_grandma_dance.mob", "npc_grandma_", "npc_grandma"},
    {"npc_grandpa_dance.mob", "npc_grandpa_", "npc_grandpa"},
    {"npc_male_cowboy_dance.mob", "npc_male_cowboy_dance_", "npc_male_cowboy"},
    {"npc_mayor.mob", "npc_mayor_", "npc_mayor"},
};

// loadOutro() asks for each of these for every dancer, so a new entry needs a file under each
// prefix in kDancers.
constexpr const char* kMoves[] = {"end",        "jump_1",        "jump_2",        "jump_high",   "jump_round",
                                  "jump_small", "step_1_l",      "step_1_l_hand", "step_1_r",    "step_1_r_hand",
                                  "step_2_l",   "step_2_l_hand", "step_2_r",      "step_2_r_hand", "step_3_l",
                                  "step_3_r",   "step_4_l",      "step_4_r",      "step_side_l", "step_side_r",
                                  "turn"};

}  // namespace

// Outside a cut-scene no player is made; updateCutScene() and loadOutro() test cutScene_ for that
// reason.
void SceneGameBrief::loadCutScene() {
    if (!isCutScene()) {
        return;
    }
    cutScene_ = std::make_unique<CutScenePlayer>(*this);
    cutScene_->load();
}

void SceneGameBrief::updateCutScene() {
    if (cutScene_) {
        cutScene_->update();
    }
}

// The stages load only if loadCutScene() has already made the player; the dancers load either way.
void SceneGameBrief::loadOutro() {
    if (cutScene_) {
        cutScene_->loadStages("outro", 5);
    }
    tesk::ContentManager& content = *tesk::ContentManager::getInstance();
    const std::string folder = "store/models/dance/";
    for (size_t slot = 0; slot < cast_.size(); ++slot) {
        const Dancer& dancer = kDancers[slot];
        tesk::MOModel* model = content.LoadModel(folder + dancer.model);
        // Stored before the null test, so a failed load empties the slot instead of leaving an
        // earlier character in it.
        cast_[slot] = model;
        if (model == nullptr) {
            continue;
        }
        for (const char* move : kMoves) {
            model->AddAnimation(content.LoadAnimation(folder + dancer.prefix + move + ".mobsa"));
        }
        for (const char* own : {"_walk.mobsa", "_idle.mobsa"}) {
            model->AddAnimation(content.LoadAnimation(std::string("store/models/animation/") + dancer.stem + own));
        }
    }
}

}  // namespace vek
