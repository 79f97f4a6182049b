/*
 * Turns two hand-written tables of asset names into load requests, and checks or loads those
 * requests one at a time. A small builder splits each string of names, puts the folder in front
 * and tags the result with its kind; the finished steps stay in order in two static vectors. A
 * step's requests go through load() before its progress value applies. load() and missing() both
 * decide through isShipped(), so with the same files on disk missing() lists what load() would
 * skip. The paths are relative, so the answers depend on the working directory.
 */
#include "screens/PreloadList.h"

#include <filesystem>
#include <sstream>

#include "graphics/Texture.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOModel.h"

namespace vek {

namespace {

// The folders end in a slash because names are appended as plain text: "store/models/" and "hare"
// give "store/models/hare".
constexpr const char* kModels = "store/models/";
constexpr const char* kAnimations = "store/models/animation/";
constexpr const char* kFireworkTextures = "store/textures/firework/";

// Appends one request per blank-separated name, each below its folder.
void add(std::vector<PreloadList::Request>& out, PreloadList::Kind kind, const char* folder, const char* names) {
    // Extraction splits at any run of whitespace, so an empty list adds nothing. In the tables,
    // adjacent literals are joined by the compiler, and the blank at the end of each continued
    // line is what keeps two names apart; without it "planet_tree_2" and "planet_tree_3" would
    // become one unknown name.
    std::istringstream words(names);
    std::string name;
    while (words >> name) {
        // Names are kept in list order and not compared with earlier ones, so a name listed twice
        // gives two requests.
        out.push_back({kind, folder + name});
    }
}

// Collects one step through chained calls. Each call appends to the same request list, so kinds
// can alternate and still run in the order written: models("bee").animations("bee") gives the
// model "store/models/bee" first, then the animation "store/models/animation/bee".
struct StepBuilder {
    PreloadList::Step step;
    StepBuilder& models(const char* names) {
        add(step.requests, PreloadList::kModel, kModels, names);
        return *this;
    }
    // Animations have their own folder, which is why a model and its animation can share a name
    // without clashing.
    StepBuilder& animations(const char* names) {
        add(step.requests, PreloadList::kAnimation, kAnimations, names);
        return *this;
    }
    // Copies come from the same folder as models; only the kind differs, and load() uses it to
    // pick CreateModel instead of LoadModel.
    StepBuilder& copies(const char* names) {
        add(step.requests, PreloadList::kModelCopy, kModels, names);
        return *this;
    }
    // Reaches only the firework folder. A texture from elsewhere needs another folder constant and
    // another builder method.
    StepBuilder& textures(const char* names) {
        add(step.requests, PreloadList::kTexture, kFireworkTextures, names);
        return *this;
    }
    // Ends the chain. The step is returned by value because the builder is a temporary that dies
    // with the table row; a reference to its member would dangle. Pass -1 for a step that reports
    // no progress.
    PreloadList::Step then(int32_t progress) {
        step.progress = progress;
        return step;
    }
};

// Gives every row a fresh builder with an empty request list, so nothing carries over from the row
// before.
StepBuilder s() { return StepBuilder(); }

}  // namespace

// The table is built on the first call and then shared by reference until the program ends; the
// language makes that first construction safe across threads. Progress values must not fall from
// row to row, here 10 up to 25, with -1 left out of the count. The last row uses -1 because
// resourceSteps() continues at 25 with its first row.
const std::vector<PreloadList::Step>& PreloadList::modelSteps() {
    static const std::vector<Step> steps = {
        s().models("map_clouds").then(10),
        s().models("hare squirrel stage_1 stage_2 stage_3 ufo ufo_light tag_ufo planet map_mesh").then(15),
        s().models("map_ground map_wave satelite tag_satelite bird planet_birds_path planet_tree_1 planet_tree_2 "
                   "planet_tree_3 planet_tree_4 grass_planet_1 grass_planet_2 grass_planet_3 grass_planet_4")
            .then(20),
        s().models("planet_npc planet_water planet_stones map_env_clouds logo logo_effects")
            .animations("map_clouds_start map_clouds_finish hare_eat hare_idle hare_jump hare_turn hare_walk "
                        "squirrel_eat squirrel_idle squirrel_jump squirrel_turn squirrel_walk stage_1 stage_2 "
                        "stage_3 ufo_idle ufo_light_drop")
            .then(22),
        s().animations("ufo_light_in ufo_light_in_base ufo_light_out ufo_light_out_base ufo_light_steal tag_ufo_1 "
                       "tag_ufo_2 tag_ufo_3 map_mesh satelite tag_satelite bird_fly planet_birds_path "
                       "planet_tree_1 planet_tree_2 planet_tree_3 planet_tree_4 grass_planet_1 grass_planet_2 "
                       "grass_planet_3")
            .then(25),
        s().animations("grass_planet_4 planet_npc map_env_clouds logo_wiggle logo_start logo_finish "
                       "logo_effects_wiggle logo_effects_start logo_effects_finish complete_effect complete_check "
                       "firework_type_4")
            .then(25),
        // Its progress comes after the first model of the resource steps.
        s().animations("firework_type_3 firework_type_2 firework_type_1 rocket_spray firework_9 firework_summer_8 "
                       "firework_summer_6 firework_summer firework_stars_8 firework_stars_6 firework_stars "
                       "firework_rocket_spray firework_rocket firework_plumage_8 firework_plumage_6 "
                       "firework_plumage firework_candy_8 firework_candy_6 firework_candy firework_autumn_8 "
                       "firework_autumn_6 firework_autumn firework_8 firework_7 firework_6 firework_5 firework_4 "
                       "firework_3 firework_2 firework_12 firework_11 firework_10 firework_1")
            .copies("mole_hit_effect.mob bear_box.mob building_buy building_upgrade box_item storage_tag_1 "
                    "storage_tag_2 storage_tag_3 storage_tag_4")
            .then(-1),
    };
    return steps;
}

// Continues the progress of modelSteps(): the first row holds a single model and reports 25, later
// rows climb to 98, and the last reports nothing, so the table itself never yields 100. Keep the
// values rising when rows are added or split. Some names carry an extension and are looked up
// exactly first; the rest depend on the folder search in isShipped().
const std::vector<PreloadList::Step>& PreloadList::resourceSteps() {
    static const std::vector<Step> steps = {
        s().models("firework_type_4.mob").then(25),
        s().models("firework_type_3.mob firework_type_2.mob firework_type_1.mob rocket_spray.mob firework_9.mob "
                   "firework_summer_8.mob firework_summer_6.mob firework_summer.mob firework_stars_8.mob "
                   "firework_stars_6.mob firework_stars.mob firework_rocket_spray.mob firework_rocket.mob "
                   "firework_plumage_8.mob firework_plumage_6.mob")
            .then(30),
        s().models("firework_plumage.mob firework_candy_8.mob firework_candy_6.mob firework_candy.mob "
                   "firework_autumn_8.mob firework_autumn_6.mob firework_autumn.mob firework_8.mob firework_7.mob "
                   "firework_6.mob firework_5.mob firework_4.mob firework_3.mob firework_2.mob firework_12.mob")
            .then(35),
        s().models("firework_11.mob firework_10.mob firework_1.mob").then(40),
        s().models("env_tree_1 env_tree_2 env_tree_3 env_tree_4").then(42),
        s().models("env_vane").then(44),
        s().models("grass_1 grass_2 grass_3 grass_4").then(46),
        s().models("grass_5 grass_6 anim_clouds_1 anim_clouds_2")
            .animations("firework_type_4.mobva firework_type_3.mobva firework_type_2.mobva firework_type_1.mobva")
            .then(51),
        s().animations("rocket_spray.mobva firework_9.mobva firework_summer_8.mobva firework_summer_6.mobva "
                       "firework_summer.mobva firework_stars_8.mobva firework_stars_6.mobva firework_stars.mobva "
                       "firework_rocket_spray.mobva")
            .then(52),
        s().animations("firework_rocket.mobva")
            .models("head_stars.mob")
            .animations("head_stars")
            .models("hit_coin")
            .animations("hit_coin.mobva")
            .then(53),
        s().models("bee").animations("bee").models("bee_path").animations("bee_path").models("owl")
            .animations("owl_fly owl_fly_float")
            .then(54),
        s().animations("owl_idle")
            .models("game_village_owl_path")
            .animations("game_village_owl_path")
            .models("game_grand_farm_owl_path")
            .animations("game_grand_farm_owl_path")
            .models("game_player_farm_owl_path")
            .animations("game_player_farm_owl_path")
            .models("web_path")
            .animations("web_path")
            .then(55),
        s().models("tumbleweed")
            .animations("tumbleweed_twist")
            .models("tumbleweed_path_game_village")
            .animations("tumbleweed_path_game_village")
            .models("mole.mob")
            .animations("mole_grab.mobsa mole_in.mobsa mole_out.mobsa mole_hit.mobsa mole_idle.mobsa")
            .then(56),
        s().models("mole_ground.mob")
            .animations("mole_ground_grab.mobva mole_ground_in.mobva mole_ground_out.mobva mole_ground_hit.mobva "
                        "mole_ground_idle.mobva")
            .models("mole_bucket.mob")
            .animations("mole_bucket.mobva")
            .models("mole_helmet.mob")
            .animations("mole_helmet.mobva")
            .then(57),
        s().models("chicken animal_heart_blow animal_heart_spin chicken_appear cow cow_appear dog dog_appear pig "
                   "pig_appear bear bear_appear cat cat_appear sheep sheep_appear well_1 storage_1 item_sheep "
                   "item_mixer item_separator item_chicken item_spinner item_cow bird")
            .animations("bird_fly")
            .models("bird_path")
            .animations("bird_path")
            .models("bird_small")
            .animations("bird_small_fly")
            .then(58),
        s().models("small_bird_path")
            .animations("small_bird_path")
            .models("butterfly_1")
            .animations("butterfly_fly_1")
            .models("butterfly_2")
            .animations("butterfly_fly_2")
            .models("butterfly_3")
            .animations("butterfly_fly_3")
            .models("butterfly_4")
            .animations("butterfly_fly_4")
            .then(59),
        s().models("butterfly_path")
            .animations("butterfly_path")
            .models("apple")
            .animations("apple_start")
            .models("maple_1")
            .animations("maple_1_start")
            .models("ashberry")
            .animations("ashberry_start ashberry_decay")
            .then(60),
        s().animations("map_wave chicken_run chicken_eat chicken_fall chicken_idle chicken_idle_2 chicken_idle_3")
            .then(61),
        s().animations("chicken_drop chicken_walk chicken_sleep chicken_stand_up chicken_fear chicken_appearance "
                       "animal_heart_blow animal_heart_spin")
            .then(62),
        s().animations("chicken_appear cow_eat cow_fall cow_idle cow_run cow_sleep cow_walk").then(63),
        s().animations("cow_drop cow_stand_up cow_fear cow_appearance cow_turn cow_appear").then(65),
        s().animations("dog_attack dog_happy dog_idle dog_run dog_scratch dog_walk").then(67),
        s().animations("dog_yip dog_appearance dog_appear pig_dig pig_drop pig_eat pig_fall").then(70),
        s().animations("pig_idle pig_run pig_sleep pig_walk pig_wonder pig_stand_up").then(73),
        s().animations("pig_fear pig_appearance pig_appear bear_walk bear_attack_animals").then(75),
        s().animations("bear_attack_products bear_click_swell bear_click_shake bear_fall bear_jump bear_slump "
                       "bear_totter bear_chain bear_appearance bear_fear_1 bear_fear_2 bear_fear_3 box_stage_1")
            .then(80),
        s().animations("box_stage_2 box_stage_3 box_stage_4 box_stage_5 box_stage_6 box_stage_7 box_stage_8 "
                       "box_stage_9 box_stage_10 bear_appear")
            .then(85),
        s().animations("cat_attack cat_attack_2 cat_idle cat_run cat_walk cat_stretch cat_stretch_2 cat_washes "
                       "cat_appearance cat_appear sheep_drop sheep_eat sheep_fall sheep_idle sheep_run sheep_sleep "
                       "sheep_walk sheep_wonder")
            .then(90),
        s().animations("sheep_stand_up sheep_fear sheep_appearance sheep_appear mixer_1 dryer_1 well_1 storage_1 "
                       "env_tree_1 env_tree_2 env_tree_3 env_tree_4 env_vane car_1 transport transport_reverse")
            .then(95),
        s().animations("grass_1_start grass_1_wiggle grass_2_start grass_2_wiggle grass_3_start grass_3_wiggle "
                       "grass_4_start grass_4_wiggle grass_5_start grass_5_wiggle")
            .then(96),
        s().animations("grass_6_start grass_6_wiggle transport_start_car transport_finish_car transport_start_plane "
                       "transport_finish_plane")
            .then(98),
        s().animations("anim_grass_grand_farm anim_clouds_1 anim_clouds_2 godrays leaf_fall leaf_fall_back")
            .textures("buildings_effects_diffuse.png candy_1.png candy_2.png candy_3.png candy_4.png "
                      "firework_blue_diffuse.png firework_green_diffuse.png firework_orange_diffuse.png "
                      "firework_violet_diffuse.png serpentine_1.png serpentine_2.png serpentine_3.png "
                      "serpentine_4.png")
            .then(-1),
    };
    return steps;
}

// Tries three forms in turn: the exact name, the name followed by one extension, and for ".mobva"
// names the ".vobva" file. A name without an exact file costs a scan of its folder, which adds up
// when whole tables are checked.
bool PreloadList::isShipped(const std::string& name) {
    namespace fs = std::filesystem;
    // With an error code, a missing file or folder counts as not found instead of throwing; a
    // folder that can't be opened gives an empty range and the loop is skipped.
    std::error_code error;
    if (fs::is_regular_file(name, error)) {
        return true;
    }
    const fs::path path(name);
    // The added dot ends the name, so "firework_1" matches "firework_1.mob" but not
    // "firework_10.mob". An extension already in the name stays part of it.
    const std::string stem = path.filename().string() + ".";
    // Looks at the direct entries of the folder only, so a model name is never satisfied by a file
    // in the animation folder below it.
    for (const fs::directory_entry& entry : fs::directory_iterator(path.parent_path(), error)) {
        const std::string file = entry.path().filename().string();
        // The second test allows just one extension. For "hare" the prefix "hare." has 5
        // characters; "hare.mob" has no further dot from there and matches, while "hare.mob.bak"
        // has one at index 8 and doesn't.
        if (file.compare(0, stem.size(), stem) == 0 && file.find('.', stem.size()) == std::string::npos) {
            return true;
        }
    }
    // A missing ".mobva" may be shipped in its half-precision form.
    if (path.extension() == ".mobva") {
        // For example "hit_coin.mobva" becomes "hit_coin.vobva" in the same folder. Names listed
        // without an extension don't need this, as the loop above accepts either ending.
        fs::path half = path;
        half.replace_extension(".vobva");
        return fs::is_regular_file(half, error);
    }
    return false;
}

// Checks the disk only and loads nothing. Duplicates are kept: "bird" is requested as a model in
// both tables, so if absent it appears twice.
std::vector<std::string> PreloadList::missing() {
    std::vector<std::string> names;
    // Iterates over pointers because a braced list of the vectors themselves would copy both
    // tables.
    for (const auto* steps : {&modelSteps(), &resourceSteps()}) {
        for (const Step& step : *steps) {
            for (const Request& request : step.requests) {
                if (!isShipped(request.name)) {
                    names.push_back(request.name);
                }
            }
        }
    }
    return names;
}

// True means a file was found, not that the content manager's call succeeded, since its results
// aren't looked at here. The manager gets the name as listed, not the file that isShipped()
// matched, so it has to resolve the extension itself.
bool PreloadList::load(tesk::ContentManager& content, const Request& request) {
    if (!isShipped(request.name)) {
        return false;
    }
    // There is no default branch: a new Kind needs its own case, or load() would return true
    // without loading anything.
    switch (request.kind) {
        case kModel:
            content.LoadModel(request.name);
            break;
        case kAnimation:
            content.LoadAnimation(request.name);
            break;
        case kModelCopy:
            // Leaves the model's data in the cache.
            content.CreateModel(request.name);
            break;
        case kTexture:
            content.LoadTexture2D(request.name, true);
            break;
    }
    return true;
}

}  // namespace vek
