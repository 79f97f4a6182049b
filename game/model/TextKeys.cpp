/*
 * Turns numeric codes into localisation keys by indexing constant tables and joining the word
 * found there to a fixed prefix. Each lookup tests its range before it touches a table, so an
 * unknown number gives an empty key or "error" instead of a read outside the array. Collections
 * and pieces count from 1 while achievements count from 0, which is why only some lookups
 * subtract. A table's order is its numbering: moving an entry renames the codes. The functions
 * keep no state and can be called in any order.
 */
#include "model/TextKeys.h"

#include <string>

namespace vek {
namespace {

// Copies each char into one wide unit without decoding, so it is right for plain ASCII words only;
// a UTF-8 sequence would come out as several wrong characters.
tesk::WString widen(const std::string& ascii) {
    return tesk::WString(ascii.begin(), ascii.end());
}

// Indexed by uid - 1 for codes 1..7. Code 8 lies between this table and the moles and gets no
// name.
constexpr const char* kAnimals[] = {"$animal_chicken", "$animal_cow", "$animal_dog",  "$animal_pig",
                                    "$animal_bear",    "$animal_cat", "$animal_sheep"};
// Codes 9..11 in this order. Like the animals, these entries are complete keys, so entityTextKey()
// adds no prefix.
constexpr const char* kMoles[] = {"$animal_info_mole_easy_head", "$animal_info_mole_mid_head",
                                  "$animal_info_mole_hard_head"};
// One word for each block of five codes from 100: 100..104 are the well, 105..109 the storage, and
// so on up to 180..184, the grill.
constexpr const char* kBuildings[] = {"well",          "storage",  "mixer",     "dryer",       "bakery",
                                      "confectionery", "butchery", "separator", "butterblend", "spinner",
                                      "cheesecatory",  "sausage",  "painter",   "weaver",      "studio",
                                      "smoker",        "grill"};
// 301..325; 306 has no name.
constexpr const char* kProducts[] = {
    "chicken", "mixer",   "cow",     "separator", "sheep",  nullptr,  "bakery",  "sugar",  "pig",
    "butcher", "spinner", "confect", "ferment",   "dryer",  "butter", "sausage", "smoker", "coal",
    "weaver",  "color",   "paint",   "chalk",     "studio", "cheese", "grill"};

// The two words can differ: the first collection has "natural" in its about key and "resource" in
// its name key, so one can't stand in for the other.
struct Collection {
    const char* about;
    const char* name;
    // Whole words after "$collection_", because their beginning need not match the collection's
    // own word: the pest pieces start with "control_".
    const char* pieces[5];
};

// Collection n is entry n - 1 and owns the pieces 5n - 4 to 5n. The 17 rows of five make the 85
// tested in collectionPieceKey(), so a new row needs the limits in the three collection lookups
// raised with it.
constexpr Collection kCollections[17] = {
    {"natural",
     "resource",
     {"resources_coal", "resources_peat", "resources_sand", "resources_silver", "resources_stone"}},
    {"supermarket",
     "supermarket",
     {"supermarket_cheese", "supermarket_cola", "supermarket_hotdog", "supermarket_noodles",
      "supermarket_pork"}},
    {"delivery",
     "delivery",
     {"delivery_dogtag", "delivery_parachute", "delivery_ticket", "delivery_radiophone", "delivery_tire"}},
    {"trade",
     "trade",
     {"trade_flyer", "trade_banknotes", "trade_creditcard", "trade_documents", "trade_vault"}},
    {"studio", "studio", {"studio_pillow", "studio_rug", "studio_hat", "studio_threads", "studio_tie"}},
    {"pest",
     "pest",
     {"control_respirator", "control_spray", "control_net", "control_mousetrap", "control_cage"}},
    {"driver", "driver", {"driver_wheel", "driver_rudder", "driver_keys", "driver_crossing", "driver_baton"}},
    {"cook", "cook", {"cook_pot", "cook_book", "cook_hat", "cook_knife", "cook_mug"}},
    {"maintenance",
     "maintenance",
     {"maintenance_axe", "maintenance_saw", "maintenance_shovel", "maintenance_nail", "maintenance_paint"}},
    {"housekeeper",
     "housekeeper",
     {"housekeeper_duster", "housekeeper_apron", "housekeeper_hoover", "housekeeper_gloves",
      "houskeeper_cleaner"}},
    {"ideal_farm", "ideal", {"farm_certificate", "farm_medal", "farm_statue", "farm_photo", "farm_cover"}},
    {"autumn",
     "autumn",
     {"autumn_book", "autumn_leaf", "autumn_mushroom", "autumn_umbrella", "autumn_basket"}},
    {"winter",
     "winter",
     {"winter_cone", "winter_santahat", "winter_tree", "winter_snowflake", "winter_mitten"}},
    {"spring", "spring", {"spring_snowdrop", "spring_boots", "spring_bunny", "spring_egg", "sprint_maypole"}},
    {"summer",
     "summer",
     {"summer_stuff", "summer_icecream", "summer_camomille", "summer_butterfly", "summer_sunglasses"}},
    {"space", "space", {"space_satelite", "space_headgear", "space_tube", "space_photo", "space_moonstone"}},
    {"fisher", "fisher", {"fisher_rod", "fisher_cork", "fisher_raincoat", "fisher_fish", "fisher_bait"}},
};

// Indexed directly by id 0..33. The same word serves the name key, the description key and
// achievementKeyWord().
constexpr const char* kAchievements[34] = {"airborne",
                                           "allin",
                                           "banker",
                                           "catcher_in_the_sand",
                                           "catmaniac",
                                           "baby_boom",
                                           "entreprneur",
                                           "farming_vacation",
                                           "fast_and_full",
                                           "fields_of_gold",
                                           "golden_child",
                                           "golden_pot",
                                           "hard_choices",
                                           "hectically_busy",
                                           "here_we_go_again",
                                           "hitech",
                                           "humans_best_friends",
                                           "industrious",
                                           "iron_curtain",
                                           "just_for_a_minute",
                                           "light_finish",
                                           "livestock_life",
                                           "master_collector",
                                           "master_farmer",
                                           "no_gas_wasted",
                                           "noahs_ark",
                                           "overproduction",
                                           "serious_business",
                                           "sold_out",
                                           "stop_hammertime",
                                           "super_shooter",
                                           "unstoppable_progress",
                                           "well_well_used",
                                           "zoos_best_friend"};

}  // namespace

// Tests the ranges from low to high; codes in the gaps, such as 8, 12..99 or 185..199, fall
// through to the empty key at the end.
tesk::WString entityTextKey(int uid) {
    if (uid >= 1 && uid <= 7) {
        return widen(kAnimals[uid - 1]);
    }
    if (uid >= 9 && uid <= 11) {
        return widen(kMoles[uid - 9]);
    }
    if (uid >= 100 && uid <= 184) {
        // Integer division drops the place within the block: 106 gives (106 - 100) / 5 = 1,
        // "$build_storage", the same key as its site code 105.
        return widen(std::string("$build_") + kBuildings[(uid - 100) / 5]);
    }
    if (uid >= 200 && uid <= 204) {
        return u"$trans_car";
    }
    if (uid >= 205 && uid <= 209) {
        return u"$trans_plane";
    }
    if (uid >= 301 && uid <= 325) {
        // 301 is entry 0 and 325 is entry 24. Entry 5, code 306, is null and has to be tested
        // before the join, since a std::string can't be extended with a null pointer.
        const char* product = kProducts[uid - 301];
        return product ? widen(std::string("$item_") + product) : tesk::WString();
    }
    if (uid >= 326 && uid <= 328) {
        return u"$item_";
    }
    if (uid == 400) {
        return u"$item_money";
    }
    // Grass and water are shown under one name.
    if (uid == 401 || uid == 402) {
        return u"$item_food";
    }
    return {};
}

// Here the table's word comes before the fixed part, unlike in the name and piece keys: collection
// 1 gives "$natural_collection_about".
tesk::WString collectionAboutKey(int collection) {
    if (collection < 1 || collection > 17) {
        return u"error";
    }
    return widen(std::string("$") + kCollections[collection - 1].about + "_collection_about");
}

// Collection 11 gives "$collection_ideal", although its about key is built from "ideal_farm".
tesk::WString collectionNameKey(int collection) {
    if (collection < 1 || collection > 17) {
        return u"error";
    }
    return widen(std::string("$collection_") + kCollections[collection - 1].name);
}

// Splits the running number into a row and a place in it: piece 7 gives 6 / 5 = 1 and 6 % 5 = 1,
// so "$collection_supermarket_cola". Piece 85 gives 16 and 4, the very last entry.
tesk::WString collectionPieceKey(int piece) {
    if (piece < 1 || piece > 85) {
        return u"error";
    }
    return widen(std::string("$collection_") + kCollections[(piece - 1) / 5].pieces[(piece - 1) % 5]);
}

// The result points to a string literal, so it stays valid for the whole run, must not be freed
// and is never null.
const char* achievementKeyWord(int id) {
    return id >= 0 && id < 34 ? kAchievements[id] : "";
}

tesk::WString achievementNameKey(int id) {
    if (id < 0 || id >= 34) {
        return {};
    }
    return widen(std::string("$ach_") + kAchievements[id]);
}

// The range is tested here too, because achievementNameKey() returns an empty string for a bad id
// and the suffix alone would pass for a key. Id 0 gives "$ach_airborne_descr".
tesk::WString achievementDescriptionKey(int id) {
    if (id < 0 || id >= 34) {
        return {};
    }
    return achievementNameKey(id) + u"_descr";
}

}  // namespace vek
