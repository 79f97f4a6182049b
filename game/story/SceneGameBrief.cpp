/*
 * Stages one of four places according to the scene's kind, either as a hub where characters offer
 * levels or as the set of a cut scene. load() fills fixed slots with the place model, cast, props,
 * camera presets and menu, and later code skips the slots that stayed empty. render() measures the
 * frame's step and keeps it in step_, which update() uses on its next run to move the hub's
 * walkers. Picking turns the pointer into a hovered id, and a left release turns that id into a
 * level question or a farm sub-screen. A confirmed level goes to the message receiver, after which
 * the scene marks its own status as exit.
 */
#include "story/SceneGameBrief.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/DeviceManager.h"
#include "core/FeatureConfig.h"
#include "core/Log.h"
#include "core/Quaternionf.h"
#include "core/Random.h"
#include "core/Timer.h"
#include "core/Utf.h"
#include "core/Variable.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/VertexBatch.h"
#include "level/GameStatus.h"
#include "level/ISceneMessage.h"
#include "model/EntityMath.h"
#include "model/GameTrigger.h"
#include "model/LevelInfo.h"
#include "model/ProfileManager.h"
#include "model/Shooting.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOEmitter.h"
#include "resource/MOMaterial.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"
#include "resource/WrappedMesh.h"
#include "screens/AchievementsMenu.h"
#include "sound/Sound.h"
#include "sound/SoundBank.h"
#include "sound/SoundManager.h"
#include "story/BriefMenu.h"
#include "story/CutScenePlayer.h"

namespace vek {

namespace {

constexpr const char* kGroup = "SceneGameBrief";
constexpr const char* kModels = "store/models/";
constexpr const char* kAnimations = "store/models/animation/";
// Compared with the upper 16 bits of the key word, so a handler shifts the word right by 16 before
// the test.
constexpr uint16_t kKeyEscape = 27;
constexpr int32_t kButtonLeft = 1;
constexpr int32_t kButtonRight = 3;
// Measured on the foot tag's own z, in the model's space: above it the foot counts as lifted,
// below it as down.
constexpr float kPrintHeight = 1.5f;
// Measured on the finished print's z in world space, unlike kPrintHeight, so a character in the
// air leaves nothing.
constexpr float kPrintCeiling = 20.0f;
constexpr float kPrintBehind = 9.0f;
constexpr float kPrintHalfSize = 16.0f;
constexpr int32_t kRsBlend = 10;
constexpr int32_t kRsDepthTest = 11;
constexpr int32_t kRsDepthWrite = 12;
constexpr int32_t kRsMaterialColours = 20;
constexpr int32_t kRsAlphaTest = 21;
constexpr int32_t kTriggerTimer = 0;
// Carries a hotspot's eventValue when its building is clicked, and 0 once when the help triggers
// have been added. The timer event above goes out on each update of a hub instead.
constexpr int32_t kTriggerBrief = 10;
// Written to a material's highlight; 0 there switches the glow off again.
constexpr float kGlow = 1.5f;

// A building of the player's farm: its tag, the mesh of the place that glows under the pointer,
// hint text, its number in the farm menu (which names it in the hover hint), the sub-screen a
// click opens and the value of its trigger event.
struct Hotspot {
    const char* tag;
    const char* mesh;
    const char* hint;
    int32_t menuBuilding;
    int32_t subScreen;
    int32_t eventValue;
};
// A row's index is its identity: the hovered id is kHoveredHotspot plus the index, and
// hotspotTags_ keeps the same order. Row 1, the shop, is hovered id kHoveredHotspot + 1, is
// building 2 for the menu and fires value 5, the value that the shop's help note waits for. The
// number of rows has to equal kHotspots, since a missing row would be filled with null strings
// that the loader then reads.
constexpr Hotspot kHotspotTable[SceneGameBrief::kHotspots] = {
    {"tag_farm_gallery", "qs_player_farm_gallery", "$player_farm_hints_achievements", 1,
     AchievementsMenu::kAchieveBook, 1},
    {"tag_farm_shop", "qs_player_farm_shop", "$player_farm_hints_shop", 2, AchievementsMenu::kCollectionExchange, 5},
    {"tag_farm_home", "qs_player_farm_pf_house", "$player_farm_hints_house", 3, AchievementsMenu::kCustomization, 4},
    {"tag_farm_paddock", "qs_player_farm_gate", "$player_farm_hints_yard", 5, AchievementsMenu::kAnimalBook, 3},
    {"tag_farm_barn", "qs_player_farm_barn", "$player_farm_hints_barn", 4, AchievementsMenu::kCollectionList, 2},
};

// Ties a trigger to the text it shows. The hint number is what the profile remembers once the note
// has appeared; event, op and value go to addTrigger() unchanged. For the kTriggerBrief rows,
// value must equal the eventValue of the building whose click raises the note, as with 1 for the
// gallery and 3 for the paddock.
struct HelpNote {
    const char* trigger;
    const char* text;
    int32_t hint;
    int32_t event;
    int32_t op;
    int32_t value;
};
// In the order the loader adds them.
constexpr HelpNote kHelpNotes[] = {
    {"help_notification_farm_main", "$description_21", 35, kTriggerTimer, 5, 2000},
    {"help_notification_farm_achievements", "$description_22", 36, kTriggerBrief, 0, 1},
    {"help_notification_farm_animals", "$description_25", 39, kTriggerBrief, 0, 3},
    {"help_notification_farm_collections", "$description_28", 38, kTriggerBrief, 0, 2},
    {"help_notification_farm_customization", "$description_23", 37, kTriggerBrief, 0, 4},
    {"help_notification_farm_shop", "$description_24", 40, kTriggerBrief, 0, 5},
};

// A clip name is also part of a file name: "walk" for the stem "npc_male" is read from
// store/models/animation/npc_male_walk.mobsa. One list serves the three outfits of a sex or, here,
// all six adult ones, so a name added to it needs a file for each of those stems.
const std::vector<std::string> kAdultClips = {"walk", "turn", "tilt", "talk_3", "talk_2", "talk_1",
                                              "sit",  "run",  "round", "relief", "idle", "hand"};
const std::vector<std::string> kBoyClips = {"walk", "wait", "talk_4", "talk_3", "talk_2", "talk_1",
                                            "stone", "still", "run", "round", "idle", "hug"};
const std::vector<std::string> kGirlClips = {"walk", "wait", "talk_4", "talk_3", "talk_2", "talk_1",
                                             "still", "run", "round", "idle", "hug", "hair"};

// These lists and the three above all hold "idle", which placeCast() starts, and "walk", which
// updateCameraWalk() looks for to move a character along its path. A list without "walk" would
// leave its character standing.
const std::vector<std::string> kCook = {"idle", "scarf", "stomp", "talk_1", "talk_2", "talk_3", "walk"};
const std::vector<std::string> kMayor = {"idle", "look", "talk_1", "talk_2", "walk"};
const std::vector<std::string> kTrader = {"idle", "gape", "talk_1", "talk_2", "talk_3", "walk", "round", "swoon"};
const std::vector<std::string> kGrandpa = {"idle", "back", "scratch", "talk_1", "talk_2", "talk_3", "walk", "round"};
const std::vector<std::string> kGrandma = {"idle",  "basket", "glasses", "talk_1", "talk_2", "talk_3",
                                           "walk",  "round",  "grief_start", "grief_circle", "grief_finish"};
const std::vector<std::string> kAlien = {"idle", "fly", "talk_1", "talk_2", "talk_3", "tilt", "walk"};
const std::vector<std::string> kConfect = {"idle", "stomp", "talk_1", "talk_2", "walk", "grief_start", "grief_finish",
                                           "grief_circle"};
const std::vector<std::string> kElder = {"idle", "pipe", "smoke", "stick", "talk_1", "talk_2", "talk_3", "walk"};

void playLooped(tesk::MOModel& model, const std::string& name) {
    model.play(name);
    model.setLoop(true);
}

// Replaces the whole transform with the tag's matrix. With a null tag the model stays where it
// was, so a walker whose path lacks the wanted tag keeps its earlier place.
void placeAt(tesk::MOModel& model, tesk::MOTag* tag) {
    if (tag != nullptr) {
        tag->getMatrix(model.transform);
    }
}

tesk::ContentManager& content() { return *tesk::ContentManager::getInstance(); }

}  // namespace

// The content group is pushed before load() runs, so that what load() takes from the content
// manager falls into it; the destructor's PopGroup() is the other half of the pair. A null sound
// manager is replaced by the device manager's.
SceneGameBrief::SceneGameBrief(ISceneMessage* message, int32_t kind, tesk::SoundManager* sound)
    : SceneGame(message),
      kind_(kind),
      soundManager_(sound != nullptr ? sound : tesk::DeviceManager::getInstance()->getSoundManager()) {
    content().PushGroup(kGroup);
    setFirstFrame(true);
}

SceneGameBrief::~SceneGameBrief() {
    // Every sound stops, the ones a cut scene's menu or a sub-screen started as well, and the
    // menus (whose books hold live models) go before their group releases what they use.
    if (soundManager_ != nullptr) {
        soundManager_->stopAll();
    }
    sounds().stopAll();
    farmMenu_.reset();
    menu_.reset();
    content().PopGroup();
}

// Decides which place loader runs. A kind that is not listed gives Place::None, and load() then
// makes a menu but no place or cast, so a new kind has to be entered here before it can show
// anything of a place.
SceneGameBrief::Place SceneGameBrief::placeOf(int32_t kind) {
    switch (kind) {
        case 4: case 14: case 15: case 16: case 24: case 27: case 30:
            return Place::Town;
        case 6: case 12: case 23: case 26:
            return Place::PlayerFarm;
        case 5: case 8: case 9: case 10: case 11: case 13: case 20: case 21: case 22: case 25:
            return Place::GrandFarm;
        case 7: case 17: case 18:
            return Place::Village;
        default:
            return Place::None;
    }
}

// Outfits 0 to 2 are male and 3 to 5 female. Adults have a file for each outfit, children one for
// each sex: outfit 4 gives "npc_female_hawaii" for an adult and "npc_girl" for a child. A number
// outside 0 to 5 gives an empty stem, which loadNpc() takes as a failure.
std::string SceneGameBrief::npcFileOf(int outfit, bool adult) {
    static const char* const kAdults[] = {"npc_male", "npc_male_hawaii", "npc_male_cowboy",
                                          "npc_female", "npc_female_hawaii", "npc_female_cowgirl"};
    if (outfit < 0 || outfit > 5) {
        return "";
    }
    if (adult) {
        return kAdults[outfit];
    }
    return outfit <= 2 ? "npc_boy" : "npc_girl";
}

// Loads the player's own character. forceAdult decides by itself; otherwise the adult shows once
// the profile has the stage kStageLid7, unless ignoreProgress holds it back. An invalid outfit
// returns early and keeps whatever model the slot had.
void SceneGameBrief::loadNpc(tesk::MOModel*& slot, bool ignoreProgress, bool forceAdult) {
    ProfileManager* profile = ProfileManager::getInstance();
    const int outfit = profile->getCharacter();
    const bool adult = forceAdult || (!ignoreProgress && profile->hasStage(ProfileManager::kStageLid7));
    const std::string stem = npcFileOf(outfit, adult);
    if (stem.empty()) {
        tesk::Log::warning("SceneGameBrief::loadNpc() Outfit %d is not one of 0 to 5\n", outfit);
        return;
    }
    tesk::MOModel* model = content().LoadModel(kModels + stem + ".mob");
    if (model != nullptr) {
        const std::vector<std::string>& clips = adult ? kAdultClips : outfit <= 2 ? kBoyClips : kGirlClips;
        for (const std::string& clip : clips) {
            model->AddAnimation(content().LoadAnimation(kAnimations + stem + "_" + clip + ".mobsa"));
        }
    }
    // Reached after a failed load too, and then the slot becomes null; the loops over the cast
    // test for that.
    slot = model;
}

// Works out which tree model and season a place tag asks for. With the prefix "tag_env_tree", the
// name "tag_env_tree_winter_3" leaves "_winter_3", reads as the word "winter" and the number 3,
// and gives tree 3 in winter. The number counts from 1, while envTrees_ counts from 0.
SceneGameBrief::TreeTag SceneGameBrief::readTreeTag(const std::string& name, const std::string& prefix,
                                                    bool clampHigh) {
    // The tag's words are separated by "_": the prefix, then a word and a number, or one part.
    TreeTag result;
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a plain test for the prefix.
    if (name.rfind(prefix, 0) != 0) {
        return result;
    }
    std::string rest = name.substr(prefix.size());
    std::replace(rest.begin(), rest.end(), '_', ' ');
    char word[64] = {};
    int number = 0;
    // The word is read just to step over it, and the width 63 leaves room for the terminator in
    // word. With a single part, as in "tag_env_tree_2", the 2 is taken as the word, no number
    // follows, and the result is tree 1.
    const int read = std::sscanf(rest.c_str(), " %63s %d", word, &number);
    if (read < 2) {
        number = 0;
    }
    // The season is searched for in the whole name, not in the word just read, so it may stand
    // anywhere in the tag.
    if (name.find("winter") != std::string::npos) {
        result.season = Season::Winter;
    } else if (name.find("autumn") != std::string::npos) {
        result.season = Season::Autumn;
    }
    // There are four numbers to choose from. For a 7 the caller gets tree 4 with clampHigh and 0
    // without it; drawTrees() passes false and skips a tag whose tree is 0.
    if (number > 4) {
        result.tree = clampHigh ? 4 : 0;
        return result;
    }
    result.tree = std::max(number, 1);
    return result;
}

SceneGameBrief::Presets SceneGameBrief::presetsOf(Place place, int32_t width, int32_t height) {
    switch (place) {
        case Place::Town:
            return {{-7.645f, -1276.997f, 1276.155f}, {22.306f, 202.518f, -370.389f},
                    {-33.167f, -1675.25f, 406.317f}, {51.618f, 520.044f, 83.554f}};
        case Place::PlayerFarm: {
            // Two exact window sizes, not a ratio: 800 by 600 gets no shift. The 200 is taken from
            // the y of both eyes and both targets, so the far eye goes from -1027.122 to -1227.122
            // and the direction of view stays the same.
            const bool classic = (width == 1024 && height == 768) || (width == 1280 && height == 1024);
            const float shift = classic ? -200.0f : 0.0f;
            return {{250.56f, -1027.122f + shift, 1443.032f}, {235.079f, 95.18f + shift, 214.626f},
                    {286.741f, -1656.607f + shift, 390.612f}, {260.443f, 380.548f + shift, -7.904f}};
        }
        case Place::GrandFarm:
            return {{-49.446f, -982.82f, 777.789f}, {-55.563f, 594.168f, -347.161f},
                    {7.248f, -1098.754f, 297.617f}, {-29.035f, 522.792f, 55.198f}};
        case Place::Village:
            return {{123.047f, -1797.324f, 1293.441f}, {-55.519f, 45.94f, -408.618f},
                    {-35.276f, -1721.583f, 369.681f}, {-48.678f, 51.021f, -209.223f}};
        case Place::None:
            break;
    }
    return {};
}

std::unique_ptr<BriefMenu> SceneGameBrief::createMenu() {
    auto menu = std::make_unique<BriefMenu>(this);
    menu->load();
    return menu;
}

// The world clock's raw delta. render() divides it by 1000 and limits it before anything moves by
// it.
float SceneGameBrief::clockDelta() const {
    return static_cast<float>(tesk::Timer::getInstance()->clock(tesk::Timer::kWorldClock).delta);
}

// Without a message receiver the loading steps are simply dropped. The loaders pass rising values,
// so a step added between two others needs a number between theirs.
void SceneGameBrief::progress(int32_t percent) {
    if (message_ != nullptr) {
        message_->setLoadingProgress(percent);
    }
}

// Overwrites the top of the status stack instead of pushing, so the stack must not be empty and
// the states below the top stay as they are.
void SceneGameBrief::endScene() { statusStack().back() = GAME_STATUS_EXIT; }

// ---- Loading ----

void SceneGameBrief::load() {
    SceneGame::load();
    helpOpen_ = false;
    progress(2);
    loadCommon();
    progress(10);
    // Stays 0 for a profile without an unlocked level, which fails the lid thresholds in the place
    // loaders. The town hub then has no characters, while the grand farm still has the
    // grandmother, who has no threshold.
    int lid = 0;
    if (const LevelInfo* last = ProfileManager::getInstance()->getLastUnlockedLevel(); last != nullptr) {
        lid = last->lid;
    }
    switch (placeOf(kind_)) {
        case Place::Town: loadTown(lid); break;
        case Place::PlayerFarm: loadPlayerFarm(lid); break;
        case Place::GrandFarm: loadGrandFarm(lid); break;
        case Place::Village: loadVillage(lid); break;
        case Place::None:
            // No caller makes these cut-scene kinds; they get a menu so that Esc can ask to skip.
            menu_ = createMenu();
            break;
    }
    if ((kind_ == kTown || kind_ == kGrandFarm || kind_ == kVillage) && menu_) {
        menu_->showBrief();
    }
    // Comes after the place loader, because onTrigger() shows a note through the farm menu that
    // loadPlayerFarm() makes.
    if (kind_ == kPlayerFarm) {
        addHelpTriggers();
    }
    outroStage_ = 0;
    if (kind_ == kCredits) {
        loadCredits();
    }
    loadCutScene();
    // This kind rolls the credits over its cut scene. The roll starts at 1.1 window heights, which
    // is 1188 for a window 1080 high.
    if (kind_ == 27) {
        creditsTop_ = 1.1f * static_cast<float>(windowHeight());
    }
    // Has to follow the place loader: it reads the tags of the place model, the camera presets and
    // the sound "theme1", which are all set there.
    loadTail();
}

void SceneGameBrief::loadCommon() {
    shadowTexture_ = content().LoadTexture2D("store/textures/shadow.png", true);
    footprintTexture_ = content().LoadTexture2D("store/textures/footprint/npc_trail.png", true);
    chickenFootprintTexture_ = content().LoadTexture2D("store/textures/footprint/chicken_trail.png", true);
    loadSkyModels();
    sounds().LoadSound("store/sounds/sfx_menu_click", "menu_click");
    // Each effect is registered under its file name without folder and extension, and is looked up
    // by that name later, as loadTail() does with "sfx_fountain".
    for (const char* name : {"sfx_alien_plate_fly", "sfx_animal_steal", "sfx_bear_fall", "sfx_car_door", "sfx_fountain",
                             "sfx_grond_rub", "sfx_kolesic", "sfx_plate_broken", "sfx_plate_desant", "sfx_plate_down",
                             "sfx_plate_land", "sfx_plate_light", "sfx_plate_slow", "sfx_plate_sparks", "sfx_plate_stall",
                             "sfx_run_earth", "sfx_stone_run", "sfx_stone_run2", "sfx_stone_walk", "sfx_trader_fallout",
                             "sfx_cow_2", "sfx_walk_earth"}) {
        sounds().LoadSound(std::string("store/sounds/") + name + ".wav", name);
    }
    // One file under several names gives the walkers separate sounds. playSoundOnce() does nothing
    // while its sound still plays, so with a single name the steps of one walker would suppress
    // those of the next.
    for (const char* name : {"sfx_walk_earth_q_1", "sfx_walk_earth_q_2", "sfx_walk_earth_q_3"}) {
        sounds().LoadSound("store/sounds/sfx_walk_earth.wav", name);
    }
    for (const char* name : {"sfx_stone_walk_q_1", "sfx_stone_walk_q_2"}) {
        sounds().LoadSound("store/sounds/sfx_stone_walk.wav", name);
    }
}

// A missing model is passed on after the warning, and the scene continues without a place. That is
// why the code that reads tags or meshes first tests getLocationModel() for null.
void SceneGameBrief::loadPlaceModel(const std::string& name) {
    std::unique_ptr<tesk::MOModel> model = content().CreateModel(name);
    if (model == nullptr) {
        tesk::Log::warning("SceneGameBrief::loadPlaceModel() No place model '%s'\n", name.c_str());
    }
    setLocationModel(std::move(model));
}

// Builds the file names from the stem, so "npc_cook" with "scarf" reads npc_cook_scarf.mobsa. The
// result is a plain pointer that this class does not delete, unlike the instances from
// CreateModel(), which it holds in unique_ptrs.
tesk::MOModel* SceneGameBrief::loadCharacter(const std::string& stem, const std::vector<std::string>& animations) {
    tesk::MOModel* model = content().LoadModel(kModels + stem + ".mob");
    if (model != nullptr) {
        for (const std::string& name : animations) {
            model->AddAnimation(content().LoadAnimation(kAnimations + stem + "_" + name + ".mobsa"));
        }
    }
    return model;
}

// Needs the slot filled first; a null slot is passed over without a warning. Most callers start
// "idle" without a loop, because updateCameraWalk() picks the next clip once a character has
// stopped playing. If the place has no such tag, the clip still runs and the model keeps its own
// transform.
void SceneGameBrief::placeCast(int slot, const std::string& tag, const std::string& animation, bool looped) {
    tesk::MOModel* model = cast_[static_cast<size_t>(slot)];
    if (model == nullptr) {
        return;
    }
    model->play(animation);
    model->setLoop(looped);
    if (tesk::MOModel* place = getLocationModel(); place != nullptr) {
        tesk::MOTag* found = place->getTag(tag);
        if (found == nullptr) {
            tesk::Log::warning("SceneGameBrief::placeCast() The place has no tag '%s'\n", tag.c_str());
        }
        placeAt(*model, found);
    }
}

// Gives the slot a path of its own, even where several slots use the same stem: each instance
// advances separately, and thus one character can stand while another walks. updateCameraWalk()
// reads from it the tag that belongs to the slot's number.
void SceneGameBrief::addWalkerPath(int slot, const std::string& stem) {
    std::unique_ptr<tesk::MOModel> path = content().CreateModel(kModels + stem + ".mob");
    if (path != nullptr) {
        path->AddAnimation(content().LoadAnimation(kAnimations + stem + ".mobva"));
    }
    walkers_[static_cast<size_t>(slot)] = std::move(path);
}

// Starts the clip named "process" if the loaded animation provides it, and otherwise returns the
// model at rest. The result is null when the model cannot be made, so callers have to test it
// before use.
std::unique_ptr<tesk::MOModel> SceneGameBrief::animatedInstance(const std::string& model, const std::string& animation) {
    std::unique_ptr<tesk::MOModel> made = content().CreateModel(model);
    if (made != nullptr) {
        made->AddAnimation(content().LoadAnimation(animation));
        if (made->getAnimation("process") != nullptr) {
            playLooped(*made, "process");
        }
    }
    return made;
}

void SceneGameBrief::loadSky(const std::string& name) {
    setSkyTexture(content().LoadTextureCubemap(name));
}

// The fixed key "theme1" lets loadTail() start the music without knowing which place chose it.
void SceneGameBrief::loadMusic(const std::string& name) {
    musicName_ = name;
    sounds().LoadSound(name, "theme1");
}

void SceneGameBrief::loadTown(int lid) {
    loadPlaceModel("store/models/qs_town.mob");
    idleKinds_ = {6, 5, 9};
    // Slots are fixed, not filled in order: the cook is slot 0 and the mayor slot 1 even if the
    // other is absent. The slot selects the path tag and, in levelsOffered(), the giver whose
    // levels are offered. With lid 30 the cook is there and the mayor is not.
    if (kind_ == kTown) {
        if (lid >= 21) {
            cast_[0] = loadCharacter("npc_cook", kCook);
            placeCast(0, "tag_npc_1", "idle", false);
            addWalkerPath(0, "qs_town_anim_npc");
        }
        progress(15);
        if (lid >= 36) {
            cast_[1] = loadCharacter("npc_mayor", kMayor);
            placeCast(1, "tag_npc_2", "idle", false);
            addWalkerPath(1, "qs_town_anim_npc");
        }
    }
    progress(20);
    loadPortraits(Place::Town);
    loadSky("store/textures/skybox/skybox_city.dds");
    presets_ = presetsOf(Place::Town, windowWidth(), windowHeight());
    loadMusic(kind_ == 27 ? "store/sounds/ogg_vek_irishdance" : "store/music/music_town");
    menu_ = createMenu();
    wind_ = animatedInstance("store/models/qs_town_blizzard.mob", "store/models/animation/qs_town_blizzard.mobva");
    progress(25);
    // Each fountain with the step the loading bar shows after it (0: none).
    struct Fountain {
        const char* stem;
        int32_t progress;
    };
    static constexpr Fountain kFountains[] = {{"town_fontaine_water_2", 0},
                                              {"town_fontaine_water_3", 30},
                                              {"town_fontaine_water_1", 40},
                                              {"town_small_fontaine_water_1", 50},
                                              {"town_small_fontaine_water_2", 0}};
    for (const Fountain& entry : kFountains) {
        std::unique_ptr<tesk::MOModel> fountain = animatedInstance(std::string(kModels) + entry.stem + ".mob",
                                                                   std::string(kAnimations) + entry.stem + ".mobva");
        // Failed fountains are left out of the list, which lets render() update and draw its
        // entries without a null test. The loading bar advances either way.
        if (fountain != nullptr) {
            fountains_.push_back(std::move(fountain));
        }
        if (entry.progress != 0) {
            progress(entry.progress);
        }
    }
    if (tesk::MOModel* place = getLocationModel(); place != nullptr) {
        snowmanTags_ = place->getTagsByPrefix("tag_town_snowman_");
        if (snowmanTags_.empty()) {
            tesk::Log::warning("SceneGameBrief::loadTown() The place has no 'tag_town_snowman_' tag; no snowman stands\n");
        }
    }
    snowman_ = animatedInstance("store/models/town_snowman.mob", "store/models/animation/town_snowman.mobva");
    lampGlow_ = animatedInstance("store/models/town_lamp_glow.mob", "store/models/animation/town_lamp_glow.mobva");
    progress(70);
    grass_ = animatedInstance("store/models/anim_grass_qs_town.mob", "store/models/animation/anim_grass_qs_town.mobva");
}

void SceneGameBrief::loadPlayerFarm(int lid) {
    loadPlaceModel("store/models/qs_player_farm.mob");
    idleKinds_ = {7, 9, 9};
    // This cut scene puts the player's character, as an adult, in slot 0 and adds the photo. In
    // the other kinds slot 0 is the trader's and the player is in slot 1.
    if (kind_ == 26) {
        loadNpc(cast_[0], false, true);
        placeCast(0, "tag_npc_2", "idle", false);
        photo_ = content().LoadModel("store/models/photo.mob");
    } else {
        // In the hub the trader is present from lid 20 to 89; from 90 on loadGrandFarm() puts him
        // there, digging. The two cut-scene kinds need him whatever the progress is.
        if ((lid >= 20 && lid < 90) || kind_ == 12 || kind_ == 23) {
            cast_[0] = loadCharacter("npc_trader", kTrader);
            placeCast(0, "tag_npc_2", "idle", false);
            addWalkerPath(0, "qs_player_farm_anim_npc");
        }
        loadNpc(cast_[1], false, false);
        placeCast(1, "tag_npc_2", "idle", false);
        addWalkerPath(1, "qs_player_farm_anim_npc");
    }
    progress(20);
    loadFarmProps();
    progress(40);
    loadPortraits(Place::PlayerFarm);
    wind_ = modelWithAnimation("leaf_fall_player_farm", "leaf_fall_player_farm.mobva");
    progress(50);
    loadSky("store/textures/skybox/skybox_player_farm.dds");
    presets_ = presetsOf(Place::PlayerFarm, windowWidth(), windowHeight());
    loadMusic("store/music/music_home");
    progress(60);
    for (std::unique_ptr<Shooting>& target : targets_) {
        target = std::make_unique<Shooting>(4);
    }
    // Cleared first, so that loading again does not double the list. A tag the place lacks is
    // still added after its warning, because pickUnderPointer() uses the position in this list as
    // the row in kHotspotTable.
    hotspotTags_.clear();
    for (const Hotspot& spot : kHotspotTable) {
        hotspotTags_.emplace_back(spot.tag);
        if (getLocationModel() != nullptr && getLocationModel()->getTag(spot.tag) == nullptr) {
            tesk::Log::warning("SceneGameBrief::loadPlayerFarm() The place has no tag '%s'; that building takes no click\n",
                               spot.tag);
        }
        if (getLocationModel() != nullptr && getLocationModel()->getWrappedMesh(spot.mesh) == nullptr) {
            tesk::Log::warning("SceneGameBrief::loadPlayerFarm() The place has no mesh '%s'; that building does not glow\n",
                               spot.mesh);
        }
    }
    progress(70);
    grass_ = animatedInstance("store/models/anim_grass_qs_player_farm.mob",
                              "store/models/animation/anim_grass_qs_player_farm.mobva");
    // The scene has either the farm menu or the brief menu, not both. dialogueMenu() and
    // levelQuestion() rely on this when they choose where to send a note or a question.
    if (kind_ == kPlayerFarm) {
        farmMenu_ = std::make_unique<AchievementsMenu>(this);
        farmMenu_->load();
    } else {
        menu_ = createMenu();
    }
}

void SceneGameBrief::loadGrandFarm(int lid) {
    loadPlaceModel("store/models/qs_grand_farm.mob");
    idleKinds_ = {0, 1, 8};
    // A cut scene gets the grandfather regardless of progress; the hub waits for lid 8.
    if (lid >= 8 || isCutScene()) {
        cast_[0] = loadCharacter("npc_grandpa", kGrandpa);
        placeCast(0, "tag_npc_1", "idle", false);
        addWalkerPath(0, "qs_grand_farm_anim_npc");
    }
    progress(16);
    cast_[1] = loadCharacter("npc_grandma", kGrandma);
    placeCast(1, "tag_npc_2", "idle", false);
    addWalkerPath(1, "qs_grand_farm_anim_npc");
    progress(20);
    // The alien and the digging trader belong to the hub alone. With lid 85 the alien is there and
    // the trader is not yet.
    if (kind_ == kGrandFarm && lid >= 81) {
        cast_[2] = loadCharacter("npc_alien", kAlien);
        placeCast(2, "tag_npc_3", "idle", false);
        addWalkerPath(2, "qs_grand_farm_anim_npc");
    }
    if (kind_ == kGrandFarm && lid >= 90) {
        // He has his own clip list here because of "dig". That clip is looped, which keeps him at
        // work instead of having updateCameraWalk() choose between walking and idling when a clip
        // ends.
        cast_[3] = loadCharacter("npc_trader", {"idle", "gape", "talk_1", "talk_2", "talk_3", "walk", "round", "dig"});
        placeCast(3, "tag_npc_2", "dig", true);
        addWalkerPath(3, "qs_grand_farm_anim_npc");
        if (cast_[3] != nullptr && cast_[3]->getTag("tag_shovel") == nullptr) {
            tesk::Log::warning("SceneGameBrief::loadGrandFarm() The trader has no tag 'tag_shovel'; the shovel stays away\n");
        } else {
            shovel_ = content().LoadModel("store/models/shovel.mob");
        }
    }
    // The grand farm's loading steps are noted in the log as they pass.
    tesk::Log::warning("SceneGameBrief::loadGrandFarm() %d %% loaded\n", 25);
    progress(25);
    loadPortraits(Place::GrandFarm);
    loadSky("store/textures/skybox/skybox_grand_farm.dds");
    presets_ = presetsOf(Place::GrandFarm, windowWidth(), windowHeight());
    loadMusic("store/music/music_gramps");
    tesk::Log::warning("SceneGameBrief::loadGrandFarm() %d %% loaded\n", 40);
    progress(40);
    grass_ = animatedInstance("store/models/anim_grass_qs_grand_farm.mob",
                              "store/models/animation/anim_grass_qs_grand_farm.mobva");
    menu_ = createMenu();
    for (std::unique_ptr<Shooting>& target : targets_) {
        target = std::make_unique<Shooting>(4);
    }
    tesk::Log::warning("SceneGameBrief::loadGrandFarm() %d %% loaded\n", 70);
    progress(70);
}

void SceneGameBrief::loadVillage(int lid) {
    loadPlaceModel("store/models/qs_village.mob");
    idleKinds_ = {4, 3, 9};
    // The same pattern as in the town: the confectioner's slot 0 opens at lid 51 and the elder's
    // slot 1 at 66, and cut scenes here start with both slots empty.
    if (kind_ == kVillage) {
        if (lid >= 51) {
            cast_[0] = loadCharacter("npc_confect", kConfect);
            placeCast(0, "tag_npc_1", "idle", false);
            addWalkerPath(0, "qs_village_anim_npc");
        }
        progress(30);
        if (lid >= 66) {
            cast_[1] = loadCharacter("npc_elder", kElder);
            placeCast(1, "tag_npc_2", "idle", false);
            addWalkerPath(1, "qs_village_anim_npc");
        }
    }
    progress(40);
    loadPortraits(Place::Village);
    loadVillageProps();
    grass_ = animatedInstance("store/models/anim_grass_qs_village.mob",
                              "store/models/animation/anim_grass_qs_village.mobva");
    progress(50);
    loadSky("store/textures/skybox/skybox_village.dds");
    presets_ = presetsOf(Place::Village, windowWidth(), windowHeight());
    progress(60);
    loadMusic("store/music/music_village");
    menu_ = createMenu();
    progress(70);
}

// A note whose hint the profile already has gets no trigger, so it does not come back in a later
// visit. The others report to onTrigger() of this scene.
void SceneGameBrief::addHelpTriggers() {
    ProfileManager* profile = ProfileManager::getInstance();
    for (const HelpNote& note : kHelpNotes) {
        if (profile->isHintShown(note.hint)) {
            continue;
        }
        addTrigger(note.trigger, note.event, note.op, note.value, tesk::Variable());
        setHandler(note.trigger, this);
    }
    // The value 0 matches no row of kHelpNotes and no building's event, so it stands apart from
    // the clicks, which send 1 to 5.
    fireEvent(kTriggerBrief, 0, tesk::Variable());
}

void SceneGameBrief::loadTail() {
    sounds().LoadSound("store/sounds/sfx_chicken_2", "chicken");
    sounds().LoadSound("store/sounds/sfx_bear_1", "sfx_bear_1");
    attachPlaceEffect();
    progress(80);
    loadPlanetTrees();
    if (tesk::MOModel* place = getLocationModel(); place != nullptr) {
        envTreeTags_ = place->getTagsByPrefix("tag_env_tree_");
        // Files are numbered from 1 and the array from 0: env_tree_1 goes to index 0. drawTrees()
        // makes the same shift when it turns a tag's number into an index.
        for (size_t i = 0; i < envTrees_.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            envTrees_[i] = animatedInstance(kModels + ("env_tree_" + n + ".mob"),
                                            kAnimations + ("env_tree_" + n + ".mobva"));
            if (envTrees_[i] && kindSeason() != nullptr) {
                dressTree(*envTrees_[i], seasonMaterial("env_tree", *kindSeason()));
            }
        }
        if (place->getTag("tag_car_2") == nullptr && placeOf(kind_) == Place::GrandFarm) {
            tesk::Log::warning("SceneGameBrief::loadTail() The grand farm has no tag 'tag_car_2'; the car stays away\n");
        }
        // The tag alone decides whether a car appears, and it is the same tag for both models;
        // kind 20 merely puts car_3 on it. The scale is a separate field, so it is set apart from
        // the matrix that the tag supplies.
        if (tesk::MOTag* carTag = place->getTag("tag_car_2"); carTag != nullptr) {
            const std::string stem = kind_ == 20 ? "car_3" : "car_2";
            car_ = content().CreateModel(kModels + stem + ".mob");
            if (car_ != nullptr) {
                car_->AddAnimation(content().LoadAnimation(kAnimations + stem + ".mobva"));
                placeAt(*car_, carTag);
                car_->scale = {2.5f, 2.5f, 2.5f};
            }
        }
    }
    progress(90);
    // The zoom gets both ends of its range, and the camera then starts at the far one.
    setZoomPresets(presets_.farEye, presets_.farTarget, presets_.nearEye, presets_.nearTarget);
    setCamera(presets_.farEye.x, presets_.farEye.y, presets_.farEye.z, presets_.farTarget.x, presets_.farTarget.y,
              presets_.farTarget.z, 45.0f);
    if (tesk::Sound* music = sounds().getSound("theme1"); music != nullptr) {
        music->setVolume(0.6f);
        music->playLooped();
    }
    if (kind_ == kTown || kind_ == 14 || kind_ == 15 || kind_ == 16 || kind_ == 24 || kind_ == 27) {
        if (tesk::Sound* fountain = sounds().getSound("sfx_fountain"); fountain != nullptr) {
            fountain->playLooped();
        }
    }
}

// The place's own particles ride a tag "root" at its origin: snow over the town's quick scene,
// the magic light everywhere else.
void SceneGameBrief::attachPlaceEffect() {
    tesk::MOModel* place = getLocationModel();
    // The switch that hides the trees in drawTrees() also drops this effect.
    if (place == nullptr || !tesk::FeatureConfig::getInstance()->isEnabled("SCENE_BRIEF_TREE")) {
        return;
    }
    tesk::MOTag* root = place->addTag("root");
    if (root == nullptr) {
        return;
    }
    // The tag has to exist before the emitter is made, because the emitter finds its place on the
    // model by the name "root".
    root->position = {0.0f, 0.0f, 0.0f};
    root->scale = {1.0f, 1.0f, 1.0f};
    auto emitter = std::make_unique<tesk::MOEmitter>(place, "root");
    emitter->setParticlesEffectName(placeEffectOf(kind_));
    emitter->setMode(0);
    emitter->setActive(true);
    emitters().set("root", std::move(emitter));
}

const char* SceneGameBrief::placeEffectOf(int32_t kind) { return kind == kTown ? "snow" : "magic_light"; }

// ---- Frame ----

void SceneGameBrief::closeHelpNote() {
    if (CutsceneMenu* dialogue = dialogueMenu()) {
        dialogue->showDialog(false);
    }
    helpOpen_ = false;
    if (farmMenu_) {
        farmMenu_->setHelpDialogShown(false);
    }
}

void SceneGameBrief::update() {
    // consumeNextClick() reports a click once, so it is asked last, and just while a note is open.
    // Asked earlier, it would use up a click that a cut scene is waiting for.
    if (CutsceneMenu* dialogue = dialogueMenu(); helpOpen_ && dialogue != nullptr && dialogue->consumeNextClick()) {
        closeHelpNote();
    }
    // A note about a place's screen says no more once the player has closed that screen.
    if (helpOpen_ && farmMenu_ && noteSubScreen_ != AchievementsMenu::kNone &&
        farmMenu_->getOpenSubScreen() != noteSubScreen_) {
        closeHelpNote();
    }
    // The range test needs the four hub kinds to remain consecutive numbers. The timer event is
    // sent on each update, whatever the status is, and the farm's main note waits for it.
    if (kind_ >= kTown && kind_ <= kVillage) {
        setCutSceneRunning(false);
        fireEvent(kTriggerTimer, 0, tesk::Variable());
    }
    setFirstFrame(false);
    switch (getStatus()) {
        case GAME_STATUS_TO_OPEN:
            setStatus(GAME_STATUS_PLAY);
            break;
        case GAME_STATUS_TO_EXIT:
            statusStack().back() = GAME_STATUS_EXIT;
            break;
        case GAME_STATUS_PLAY:
            // For the credits render() calls updateCameraWalk() itself; doing it here as well
            // would move the walkers twice in a frame.
            if (!isCutScene() && kind_ != kCredits) {
                updateCameraWalk();
            }
            if (isCutScene()) {
                updateCutScene();
            }
            break;
        default:
            break;
    }
}

// Meant to be called on each frame for as long as an action lasts: while the sound plays the call
// changes nothing, not even the volume. An unknown name is ignored.
void SceneGameBrief::playSoundOnce(const std::string& name, float volume) {
    tesk::Sound* sound = sounds().getSound(name);
    if (sound != nullptr && !sound->queryPlaying()) {
        sound->setVolume(volume);
        sound->play();
    }
}

void SceneGameBrief::updateCameraWalk() {
    static const char* const kEarthSteps[] = {"sfx_walk_earth_q_1", "sfx_walk_earth_q_2", "sfx_walk_earth_q_3"};
    static const char* const kStoneSteps[] = {"sfx_stone_walk_q_1", "sfx_stone_walk_q_2"};
    static const char* const kTags[] = {"tag_npc_1", "tag_npc_2", "tag_npc_3", "tag_npc_4"};
    if (kind_ == kCredits) {
        aimCreditsCamera();
    }
    // A character needs both a model and a path to be moved here. Those without a path still take
    // part in the choice of clips at the end.
    for (size_t i = 0; i < kWalkers; ++i) {
        tesk::MOModel* npc = cast_[i];
        tesk::MOModel* path = walkers_[i].get();
        if (npc == nullptr || path == nullptr) {
            continue;
        }
        if (!path->isPlaying() && path->getAnimation("process") != nullptr) {
            path->play("process");
        }
        const tesk::MOAnimation* current = npc->getCurrentAnimation();
        // The path advances only during the "walk" clip. During "idle" it stands still, and the
        // character waits at the point it has reached and goes on from there.
        if (current != nullptr && current == npc->getAnimation("walk")) {
            path->update(1.2f * step_);
            // The fourth walker reuses the first step sound: the lists are shorter than the cast.
            const std::string step = kind_ == kTown ? kStoneSteps[i % 2] : kEarthSteps[i % 3];
            playSoundOnce(step, 0.1f);
        }
        placeAt(*npc, path->getTag(kTags[i]));
        // render() also advances each shown character by the full step. For the grand farm's third
        // one this takes 0.3 of a step back: with 0.02 it is -0.006 here and +0.02 there, together
        // 0.014, so its clips run at 0.7 of the normal speed. The others advance by zero here.
        const float factor = kind_ == kGrandFarm && i == 2 ? -0.3f : 0.0f;
        npc->update(step_ * factor);
        if (kind_ == kGrandFarm && i == 3 && shovel_ != nullptr) {
            if (tesk::MOTag* hand = npc->getTag("tag_shovel"); hand != nullptr) {
                tesk::Matrix4f local;
                hand->getMatrix(local);
                // The hand's matrix is relative to the character, so it is multiplied by the
                // character's transform, with the local matrix on the left. This must come after
                // placeAt(), or the shovel would trail behind by one update.
                shovel_->transform = local * npc->transform;
            }
        }
    }
    for (tesk::MOModel* npc : cast_) {
        if (npc != nullptr && !npc->isPlaying()) {
            // A draw of 1 means standing and a higher one walking, so walking is the more frequent
            // choice. If the model lacks the chosen clip nothing starts, and the next update draws
            // again.
            const bool walk = tesk::randomInt(1, 5) >= 2;
            if (npc->getAnimation(walk ? "walk" : "idle") != nullptr) {
                npc->play(walk ? "walk" : "idle");
            }
        }
    }
}

void SceneGameBrief::render(bool drawWorld, bool /*drawGroundEffects*/) {
    // Runs before the new step is measured, so the credits walk uses the step of the frame before,
    // as update() does for the hubs.
    if (kind_ == kCredits) {
        updateCameraWalk();
    }
    tesk::Renderer* r = renderer();
    const float delta = clockDelta() / 1000.0f;
    // Seconds, held between 0 and kMaxStep: after a long pause the models do not jump ahead, and a
    // clock that goes back does not run them in reverse. It is set before the renderer is tested,
    // so update() gets a fresh value even when nothing can be drawn.
    step_ = delta > kMaxStep ? kMaxStep : delta < 0.0f ? 0.0f : delta;
    if (r == nullptr) {
        return;
    }
    r->setRenderState(kStateCullNone, 1);
    drawSkyModels();
    if (cutScene_) {
        cutScene_->advanceStages(step_);
    }
    for (size_t i = 0; i < cast_.size(); ++i) {
        // Hovered ids of the cast count from 1, since 0 means that nothing is hovered.
        hovered_[i] = cast_[i] != nullptr && getHoveredId() == static_cast<int32_t>(i) + 1 ? 1 : 0;
    }
    for (std::unique_ptr<Shooting>& target : targets_) {
        if (target && step_ > 0.0f) {
            target->update();
        }
        if (target) {
            target->draw(true);
        }
    }
    r->setRenderState(kStateCullClockwise, 1);
    if (drawWorld && getLocationModel() != nullptr) {
        // Hiding the place leaves out its model alone; the emitters still advance, so their
        // effects do not freeze while a cut scene hides the scenery.
        if (isLocationVisible()) {
            getLocationModel()->draw();
        }
        emitters().updateAll();
    }
    r->setRenderState(kStateCullClockwise, 0);
    const float frame = frameTime();
    // Stops at the first empty slot, so trails 0 to 3 have to be filled without a gap: with 0 and
    // 2 set, just 0 would be drawn. Slot 4 is independent and has its own test.
    for (size_t i = 0; i < 4 && trails_[i]; ++i) {
        trails_[i]->draw(*r, frame);
    }
    if (trails_[4]) {
        trails_[4]->draw(*r, frame);
    }
    drawFootprints();
    r->setRenderState(kStateCullClockwise, 1);
    if (drawWorld) {
        for (size_t i = 0; i < cast_.size(); ++i) {
            tesk::MOModel* npc = cast_[i];
            // A character scaled below 0.2 counts as gone: it gets no shadow and is not drawn, and
            // its clip stands still until it grows again.
            if (npc == nullptr || npc->scale.x < 0.2f) {
                continue;
            }
            npc->update(step_);
            // The shadow goes first, so that the character is drawn over it.
            drawBlobShadow(npc->transform, 128.0f);
            // The characters share one material: the hovered one glows only while it is drawn.
            tesk::MOMaterial* material =
                npc->getWrappedMeshAt(0) != nullptr ? npc->getWrappedMeshAt(0)->getMaterial() : nullptr;
            if (material != nullptr) {
                material->highlight = hovered_[i] != 0 ? kGlow : 0.0f;
            }
            npc->draw();
            if (material != nullptr) {
                material->highlight = 0.0f;
            }
        }
        if (shovel_ != nullptr) {
            shovel_->draw();
        }
    }
    // Updated once for the frame and apart from the drawing, because drawTrees() may draw the same
    // model at many tags and its sway would otherwise speed up with their number.
    for (std::unique_ptr<tesk::MOModel>& tree : envTrees_) {
        if (tree) {
            tree->update(step_ / 1.5f);
        }
    }
    r->setRenderState(kStateCullClockwise, 0);
    drawTrees();
    drawPlanetTrees();
    r->setRenderState(kStateCullClockwise, 1);
    for (std::unique_ptr<tesk::MOModel>& fountain : fountains_) {
        fountain->update(step_ / 1.5f);
        fountain->draw();
    }
    if (snowman_) {
        // One model stands for all the snowmen: it is advanced once, then placed and drawn again
        // at each tag.
        snowman_->update(step_);
        for (tesk::MOTag* tag : snowmanTags_) {
            placeAt(*snowman_, tag);
            snowman_->scale = {0.3f, 0.3f, 0.3f};
            snowman_->draw();
        }
        if (lampGlow_) {
            lampGlow_->update(2.0f * step_);
            lampGlow_->draw();
        }
    }
    drawPhoto();
    r->setRenderState(kStateCullClockwise, 0);
    if (car_) {
        car_->update(step_);
        car_->draw();
    }
    r->setRenderState(kStateCullClockwise, 1);
    // Grass and wind that are switched off are neither drawn nor advanced, so they resume where
    // they stopped when the switch is turned on.
    tesk::FeatureConfig* features = tesk::FeatureConfig::getInstance();
    if (grass_ && features->isEnabled("SCENE_BRIEF_GRASS")) {
        grass_->update(step_ / 2.0f);
        grass_->draw();
    }
    if (wind_ && features->isEnabled("SCENE_BRIEF_WIND")) {
        wind_->update(step_ / 2.0f);
        wind_->draw();
    }
    if (features->isEnabled("SCENE_BRIEF_WIND")) {
        drawTornado();
    }
    drawExtras();
    drawBugs();
    if (cutScene_) {
        cutScene_->drawProps();
    }
    // The particles go on the device at once; the credits, the bars, the fade and the menus come
    // over them.
    r->renderParticles();
    if (kind_ == 27 || kind_ == kCredits) {
        drawCredits();
    }
    if (menu_) {
        menu_->draw();
    }
    if (farmMenu_) {
        farmMenu_->draw();
    }
}

void SceneGameBrief::drawTrees() {
    if (!tesk::FeatureConfig::getInstance()->isEnabled("SCENE_BRIEF_TREE")) {
        return;
    }
    for (tesk::MOTag* tag : envTreeTags_) {
        // Read again from the tag's name in each frame. Tree 0 means that the number was too high
        // or the name did not fit, and such a tag stays bare, as does one whose model failed to
        // load.
        const TreeTag read = readTreeTag(tag->name, "tag_env_tree", false);
        if (read.tree == 0 || !envTrees_[static_cast<size_t>(read.tree - 1)]) {
            continue;
        }
        tesk::MOModel& tree = *envTrees_[static_cast<size_t>(read.tree - 1)];
        placeAt(tree, tag);
        // Dressed again for each tag just before the draw: two tags can share a model and differ
        // in season, and the material set for the last one would otherwise carry over.
        dressTree(tree, seasonMaterial("planet_tree", read.season));
        tree.draw();
    }
}

void SceneGameBrief::drawBlobShadow(const tesk::Matrix4f& matrix, float size) {
    tesk::Renderer* r = renderer();
    if (r == nullptr || shadowTexture_ == nullptr || size <= 0.0f) {
        return;
    }
    // The shadow shrinks as the model rises, with matrix[14] as its height. For size 128 it is 64
    // on the ground, 44 at a height of 20, and 0 from 64 upwards; below the ground it stays at 64.
    // The test for a positive size above keeps the clamp's limits in order.
    const float half = std::clamp(size / 2.0f - matrix[14], 0.0f, size / 2.0f);
    struct Corner {
        float x, y, z, u, v;
    };
    const Corner quad[6] = {{-half, -half, 5, 0, 1}, {-half, half, 5, 0, 0}, {half, half, 5, 1, 0},
                            {-half, -half, 5, 0, 1}, {half, half, 5, 1, 0},  {half, -half, 5, 1, 1}};
    r->pushMatrix();
    r->setMatrix(tesk::Renderer::kWorld, matrix);
    r->setRenderState(kStateCullNone, 1);
    r->setRenderState(kRsBlend, 1);
    // With depth writing off the flat patch blends over the ground but does not hide what is drawn
    // at the same spot afterwards. It is switched back on below for the solid models that follow.
    r->setRenderState(kRsDepthWrite, 0);
    shadowTexture_->bind(0);
    r->drawTrianglesUP(0x102, quad, 2, sizeof(Corner));
    r->setRenderState(kRsDepthWrite, 1);
    r->setRenderState(kRsBlend, 0);
    r->popMatrix();
}

// ---- Footprints ----

void SceneGameBrief::trackFootprints(tesk::MOModel& model, tesk::Texture* texture, int32_t& flags) {
    addFootprint(flags, model, "tag_foot_l", 1, texture);
    addFootprint(flags, model, "tag_foot_r", 2, texture);
}

// Leaves one print for each lift of a foot. Heights of 0.5, 2.0, 3.0, 1.0 and 2.0 in turn clear
// the bit, print, do nothing, clear it and print again. At exactly 1.5 nothing changes, and a
// model without the foot tag leaves no prints.
void SceneGameBrief::addFootprint(int32_t& flags, tesk::MOModel& model, const std::string& footTag, int32_t bit,
                                  tesk::Texture* texture) {
    tesk::MOTag* tag = model.getTag(footTag);
    if (tag == nullptr) {
        return;
    }
    const float h = tag->position.z;
    if (h < kPrintHeight) {
        flags &= ~bit;
    }
    if (h <= kPrintHeight || (flags & bit) != 0) {
        return;
    }
    // Set before the ceiling test, so a foot lifted in the air uses up its lift: no late print
    // appears when the model comes down with the foot still raised.
    flags |= bit;
    const tesk::Matrix4f& m = model.transform;
    const tesk::Vector3f& p = tag->position;
    // Takes the tag from the model's space to the world by hand: m[0], m[4] and m[8] begin the
    // three axes, and m[12] to m[14] are the translation.
    tesk::Vector3f at{p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
                      p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
    // Moves the print back along the model's second axis, 9 units if the matrix is not scaled.
    at -= tesk::Vector3f{m[4], m[5], m[6]} * kPrintBehind;
    if (at.z >= kPrintCeiling) {
        return;
    }
    auto print = std::make_unique<Footprint>();
    print->texture = texture;
    print->matrix = m;
    // Half a turn about the vertical: the print's heel points back along the walk.
    const tesk::Quaternionf turn = tesk::Quaternionf::fromEuler(0.0f, -static_cast<float>(M_PI), 0.0f);
    const tesk::Quaternionf rotation = tesk::Quaternionf::multiply(tesk::Quaternionf::fromMatrix(m), turn);
    rotation.toMatrix(print->matrix);
    // Set last, since the copied matrix still holds the model's own position and the print belongs
    // at the foot.
    print->matrix.setTranslation(at);
    footprints_.push_back(std::move(print));
}

void SceneGameBrief::drawFootprints() {
    tesk::Renderer* r = renderer();
    if (footprints_.empty() || r == nullptr) {
        return;
    }
    std::unique_ptr<tesk::VertexBatch> batch(r->createVertexBatch());
    r->pushMatrix();
    r->setRenderState(kRsMaterialColours, 1);
    r->setRenderState(kRsBlend, 1);
    r->setRenderState(kRsDepthTest, 1);
    r->setRenderState(kRsDepthWrite, 0);
    r->setRenderState(kRsAlphaTest, 0);
    // Age runs at a third of the frame time, so the limit of 3 is reached after 9 units of
    // frameTime().
    const float age = frameTime() / 3.0f;
    std::vector<TrailVertex> quad;
    for (size_t i = 0; i < footprints_.size();) {
        Footprint& print = *footprints_[i];
        print.age += age;
        if (print.age > 3.0f) {
            // The next print moves into index i, so the loop continues without counting up;
            // otherwise one would be skipped.
            footprints_.erase(footprints_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (batch != nullptr) {
            quad.clear();
            // The quad is laid around the origin, and the print's own matrix puts it into the
            // world at drawing time.
            appendTrailQuad({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, kPrintHalfSize, quad);
            if (batch->capacity < batch->count + quad.size()) {
                const uint32_t capacity = batch->count + static_cast<uint32_t>(quad.size()) + 134;
                // The vertex block is resized with realloc, so it has to come from the C
                // allocator. The result is kept in a separate pointer, because on failure the old
                // block stays valid and still belongs to the batch. The break then ends the
                // drawing for this frame but still reaches the code that restores the states and
                // the matrix.
                auto* grown = static_cast<tesk::VertexBatch::Vertex*>(
                    std::realloc(batch->vertices, capacity * sizeof(tesk::VertexBatch::Vertex)));
                if (grown == nullptr) {
                    break;
                }
                batch->vertices = grown;
                batch->capacity = capacity;
            }
            for (const TrailVertex& v : quad) {
                batch->vertices[batch->count++] = {v.position.x, v.position.y, v.position.z, v.u, v.v};
            }
            // Each print is drawn by itself, as its matrix, alpha and texture can differ from
            // those of the next.
            r->setMatrix(tesk::Renderer::kWorld, print.matrix);
            // Stays at 150 up to age 2 and then falls to 0 at age 3; at 2.5 it is 150 - 0.5 * 150
            // = 75. The clamp keeps the value from going below zero before the cast to unsigned.
            const auto alpha = static_cast<uint32_t>(150.0f - (std::clamp(print.age, 2.0f, 3.0f) - 2.0f) * 150.0f);
            r->setMaterialColour(0x00ffffffu | alpha << 24);
            if (print.texture != nullptr) {
                print.texture->bind(0);
            }
            batch->draw();
            if (print.texture != nullptr) {
                unbindTexture(*r);
            }
        }
        ++i;
    }
    r->setRenderState(kRsMaterialColours, 0);
    r->setRenderState(kRsDepthWrite, 1);
    r->setRenderState(kRsDepthTest, 1);
    r->setRenderState(kRsBlend, 0);
    r->popMatrix();
}

// ---- Picking and input ----

std::vector<LevelInfo*> SceneGameBrief::levelsOffered(int slot) const {
    ProfileManager* profile = ProfileManager::getInstance();
    std::vector<LevelInfo*> levels;
    const auto append = [&](int giver) {
        std::vector<LevelInfo*> more = profile->getAvailableLevelsByGiver(giver);
        levels.insert(levels.end(), more.begin(), more.end());
    };
    // onPointerUp() offers the last level of the list, so the order of the appends matters: on the
    // grand farm a level of giver 7 goes before one of giver 0. A slot without a line here, such
    // as the digging trader's slot 3, offers nothing.
    switch (kind_) {
        case kTown:
            if (slot == 0) append(6);
            if (slot == 1) append(5);
            break;
        case kGrandFarm:
            if (slot == 0 || slot == 1) {
                append(0);
                append(7);
            }
            if (slot == 2) append(8);
            break;
        case kPlayerFarm:
            if (slot == 0) append(7);
            if (slot == 1) levels = profile->getOpenLevels();
            break;
        case kVillage:
            if (slot == 0) append(4);
            if (slot == 1) append(3);
            break;
        default:
            break;
    }
    return levels;
}

void SceneGameBrief::pickUnderPointer() {
    tesk::Renderer* r = renderer();
    if (r == nullptr || kind_ < kTown || kind_ > kVillage) {
        return;
    }
    tesk::Vector3f nearPoint;
    tesk::Vector3f farPoint;
    // The pointer is projected back at depth 0 and at depth 1, and the line through the two points
    // is the ray that is tested against the spheres. Outside the hubs the method has already
    // returned and left the hovered id as it was.
    r->unproject({static_cast<float>(lastPointerX_), static_cast<float>(lastPointerY_), 0.0f}, nearPoint);
    r->unproject({static_cast<float>(lastPointerX_), static_cast<float>(lastPointerY_), 1.0f}, farPoint);
    const tesk::Vector3f direction = (farPoint - nearPoint).normalized();
    // The first sphere in list order wins, not the nearest: cast before hotspots.
    for (size_t i = 0; i < cast_.size(); ++i) {
        if (cast_[i] != nullptr &&
            raySphereDistance(direction, nearPoint, cast_[i]->transform.getTranslation(), kCastRadius) > 0.0f) {
            setHoveredId(static_cast<int32_t>(i) + 1);
            return;
        }
    }
    // Building ids start at kHoveredHotspot, which keeps them apart from those of the cast. A
    // building without its tag is skipped, and the indexes of the others do not shift.
    if (kind_ == kPlayerFarm && getLocationModel() != nullptr) {
        for (size_t i = 0; i < hotspotTags_.size(); ++i) {
            tesk::MOTag* tag = getLocationModel()->getTag(hotspotTags_[i]);
            if (tag != nullptr && raySphereDistance(direction, nearPoint, tag->position, kHotspotRadius) > 0.0f) {
                setHoveredId(kHoveredHotspot + static_cast<int32_t>(i));
                return;
            }
        }
    }
    setHoveredId(0);
}

void SceneGameBrief::pick() {
    pickUnderPointer();
    // A pointer that came to rest sends no further move: what the frame found under it glows and
    // is named now.
    if (kind_ == kPlayerFarm) {
        showHoveredBuilding(lastPointerX_, lastPointerY_);
    }
}

void SceneGameBrief::onPointerMove(int32_t x, int32_t y) {
    if ((menu_ && menu_->onPointerMove(x, y)) || (farmMenu_ && farmMenu_->onPointerMove(x, y))) {
        // A menu under the pointer hides the scene from it. The stored position moves to the
        // window's corner, so that the next pick does not find what lies behind the menu.
        setHoveredId(0);
        lastPointerX_ = 0;
        lastPointerY_ = 0;
        return;
    }
    SceneGame::onPointerMove(x, y);
    lastPointerX_ = x;
    lastPointerY_ = y;
    // A move along a row or a column of pixels leaves the farm's glow and hint as they are.
    if (kind_ != kPlayerFarm || x == hoverX_ || y == hoverY_) {
        return;
    }
    hoverX_ = x;
    hoverY_ = y;
    // Forgets the building shown last, so the call below does not stop early and the hint follows
    // the pointer while it moves over the same building.
    shownBuilding_ = kNoBuildingShown;
    showHoveredBuilding(x, y);
}

// Turns the hovered id into a row of kHotspotTable, or -1 for a character or nothing. Row 3, the
// paddock, is building 5 for the menu, and 0 tells the menu that there is none. An unchanged
// building returns at once, which makes the call from pick() cheap.
void SceneGameBrief::showHoveredBuilding(int32_t x, int32_t y) {
    const int32_t spot = getHoveredId() - kHoveredHotspot;
    const int32_t building = spot >= 0 && spot < kHotspots ? spot : -1;
    if (building == shownBuilding_) {
        return;
    }
    shownBuilding_ = building;
    glowBuilding(building);
    if (farmMenu_) {
        farmMenu_->showHotspotHint(building >= 0 ? kHotspotTable[building].menuBuilding : 0, x, y);
    }
}

tesk::MOMaterial* SceneGameBrief::buildingMaterial(int index) const {
    tesk::MOModel* place = getLocationModel();
    if (place == nullptr || index < 0 || index >= kHotspots) {
        return nullptr;
    }
    tesk::WrappedMesh* mesh = place->getWrappedMesh(kHotspotTable[index].mesh);
    return mesh != nullptr ? mesh->getMaterial() : nullptr;
}

// Writes to all the buildings, not just the new one, so the one that glowed before goes dark. An
// index of -1 darkens them all.
void SceneGameBrief::glowBuilding(int index) {
    for (int i = 0; i < kHotspots; ++i) {
        if (tesk::MOMaterial* material = buildingMaterial(i)) {
            material->highlight = i == index ? kGlow : 0.0f;
        }
    }
}

void SceneGameBrief::onPointerDown(int32_t x, int32_t y, int32_t button) {
    if ((menu_ && menu_->onPointerDown(x, y, button)) || (farmMenu_ && farmMenu_->onPointerDown(x, y, button))) {
        return;
    }
    SceneGame::onPointerDown(x, y, button);
}

void SceneGameBrief::onPointerUp(int32_t x, int32_t y, int32_t button) {
    if (kind_ == kCredits && (button == kButtonLeft || button == kButtonRight)) {
        endScene();
        return;
    }
    // The menus get the release first, and one they take goes no further; a click on a button does
    // not also reach the character behind it.
    if ((menu_ && menu_->onPointerUp(x, y, button)) || (farmMenu_ && farmMenu_->onPointerUp(x, y, button))) {
        // This happens on each release a menu takes on the farm, whether or not the outfit
        // changed. The character is not placed here; the walk in updateCameraWalk() does that from
        // the slot's path.
        if (kind_ == kPlayerFarm) {
            // A changed outfit shows at once.
            loadNpc(cast_[1], false, false);
        }
        // The question is answered by a click in the menu, so this is the moment to ask whether it
        // was confirmed.
        if (IBriefScene* question = levelQuestion();
            kind_ >= kTown && kind_ <= kVillage && question != nullptr && question->isConfirmed()) {
            startConfirmedLevel();
        }
        return;
    }
    // A right release that no menu took ends here and does not reach the base class, unlike one of
    // another button.
    if (button == kButtonRight) {
        return;
    }
    if (button != kButtonLeft) {
        SceneGame::onPointerUp(x, y, button);
        return;
    }
    if (kind_ >= kTown && kind_ <= kVillage) {
        const int32_t hovered = getHoveredId();
        std::vector<LevelInfo*> levels;
        if (hovered >= 1 && hovered <= kCastSlots) {
            levels = levelsOffered(hovered - 1);
        }
        if (kind_ == kPlayerFarm && hovered >= kHoveredHotspot && hovered < kHoveredHotspot + kHotspots) {
            const Hotspot& spot = kHotspotTable[hovered - kHoveredHotspot];
            // Every click answers, a quick second one too: not the play-once of steps and cut scenes.
            if (tesk::Sound* click = sounds().getSound("menu_click"); click != nullptr) {
                click->setVolume(1.0f);
                click->play();
            }
            // The screen opens before the event is sent: a note raised by the event stores the
            // open screen as its own, and with the old one stored update() would close the note at
            // once.
            openSubScreen(spot.subScreen);
            fireEvent(kTriggerBrief, spot.eventValue, tesk::Variable());
        }
        if (!levels.empty()) {
            // The level becomes current before the player has answered, because
            // startConfirmedLevel() reads it from the profile and not from the question.
            ProfileManager::getInstance()->setCurrentLevel(levels.back()->name);
            if (IBriefScene* question = levelQuestion()) {
                question->showLevelConfirmation(levels.back()->localizedName);
            }
        }
    }
    SceneGame::onPointerUp(x, y, button);
}

// The casts are needed because the two arms are pointers to different classes. The result is null
// when neither menu exists, so callers test it.
CutsceneMenu* SceneGameBrief::dialogueMenu() const {
    return farmMenu_ ? static_cast<CutsceneMenu*>(farmMenu_.get()) : static_cast<CutsceneMenu*>(menu_.get());
}

IBriefScene* SceneGameBrief::levelQuestion() const {
    return farmMenu_ ? static_cast<IBriefScene*>(farmMenu_.get()) : static_cast<IBriefScene*>(menu_.get());
}

void SceneGameBrief::openSubScreen(int32_t subScreen) {
    if (!farmMenu_) {
        return;
    }
    switch (subScreen) {
        case AchievementsMenu::kAchieveBook: farmMenu_->showAchieveBook(true); break;
        case AchievementsMenu::kCollectionList: farmMenu_->showCollectionList(true); break;
        case AchievementsMenu::kCollectionExchange: farmMenu_->showCollectionExchange(true); break;
        case AchievementsMenu::kAnimalBook: farmMenu_->showAnimalBook(true); break;
        case AchievementsMenu::kCustomization: farmMenu_->showCustomization(true); break;
        default: break;
    }
}

void SceneGameBrief::startConfirmedLevel() {
    // The confirmed level starts at its own place, as the hub and the map start it; the place
    // codes are the screen manager's play actions.
    ProfileManager* profile = ProfileManager::getInstance();
    int32_t action = profile->getLocationByIndex(profile->getCurrentLevelIndex());
    if (action == LevelsDatabase::kLocationNone) {
        tesk::Log::warning("SceneGameBrief::startConfirmedLevel() The current level has no place; the grand farm plays it\n");
        action = LevelsDatabase::kLocationGrandFarm;
    }
    // The action goes out first, then the scene marks itself as finished. Without a receiver the
    // scene still ends, but no level is started.
    if (message_ != nullptr) {
        message_->menuAction(action, 0);
    }
    endScene();
}

void SceneGameBrief::onKeyUp(uint32_t keyWord, uint32_t modifiers, uint32_t character) {
    if ((keyWord >> 16) == kKeyEscape) {
        // Each Esc takes the box on top, as its own cancel or close would; only with none open
        // does it skip the cut scene's rest or leave the place.
        if (isCutScene()) {
            // Esc works as a toggle: an open skip question is cancelled, and only if there was
            // none to cancel is it asked.
            if (menu_ && !menu_->cancelSkipConfirmation()) {
                menu_->askSkip();
            }
        } else if (helpOpen_) {
            closeHelpNote();
        } else {
            IBriefScene* question = levelQuestion();
            const bool answered = question != nullptr && question->cancelLevelConfirmation();
            // The order of the tests keeps one key press to one box: closeSubScreen() is not
            // called when the question has taken the key. Without a farm menu the place is left at
            // once; with one, just when closeSubScreen() returns true.
            if (!answered && (!farmMenu_ || farmMenu_->closeSubScreen())) {
                endScene();
            }
        }
    }
    SceneGame::onKeyUp(keyWord, modifiers, character);
}

// The credits end as the key goes down, while the other kinds act on its release in onKeyUp().
void SceneGameBrief::onKeyDown(uint32_t keyWord, uint32_t /*modifiers*/, uint32_t /*character*/) {
    if (kind_ == kCredits && (keyWord >> 16) == kKeyEscape) {
        endScene();
    }
}

// The menus alone follow the new size. The camera presets were chosen in load() from the size at
// that time and are not worked out again here.
void SceneGameBrief::onResize(int32_t width, int32_t height) {
    if (menu_) {
        menu_->onResize(width, height);
    }
    if (farmMenu_) {
        farmMenu_->onResize(width, height);
    }
}

// Finds the note by the trigger's name and ignores a name that is not in the table.
void SceneGameBrief::onTrigger(GameTrigger& trigger) {
    for (const HelpNote& note : kHelpNotes) {
        if (trigger.name != note.trigger) {
            continue;
        }
        // Recorded when the note appears and not when it is closed, so a note the player leaves
        // early still counts as shown.
        ProfileManager::getInstance()->setHintShown(note.hint);
        helpOpen_ = true;
        // Remembers which screen the note speaks about. update() closes the note when that screen
        // is no longer the open one; with kNone it waits for a click or Esc instead.
        noteSubScreen_ = farmMenu_ ? farmMenu_->getOpenSubScreen() : AchievementsMenu::kNone;
        if (CutsceneMenu* dialogue = dialogueMenu()) {
            dialogue->showDialog(true);
            // The dialogue localises the note's "$" key itself.
            dialogue->setDialogText(tesk::utf8ToWideString(note.text), true);
            dialogue->enableDialogWindow(true);
        }
        if (farmMenu_) {
            farmMenu_->setHelpDialogShown(true);
        }
        return;
    }
}

}  // namespace vek
