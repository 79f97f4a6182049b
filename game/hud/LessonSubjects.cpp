#include "hud/LessonSubjects.h"

#include <map>

namespace vek {

namespace {

using Subject = LessonSubjects::Subject;

// The HUD's money and the truck's cells in the shop.
const Subject kMoney{0, "gameplay", "money"};
const Subject kTruckCells{0, "shop", "transport_list"};
const Subject kSend{0, "shop", "button_shop_buy"};

// A control of the screen a note speaks over.
Subject onScreen(const char* control) { return {0, nullptr, control}; }

const std::map<std::string, std::vector<Subject>>& table() {
    static const std::map<std::string, std::vector<Subject>> kTable = {
        {"$tutorial_1_1", {{1}}},
        {"$tutorial_1_2", {{1000}, {100}}},
        {"$tutorial_1_3", {{100}}},
        {"$tutorial_1_4", {{301}}},
        {"$tutorial_1_5", {{1010}}},
        {"$tutorial_1_6", {{1}}},
        {"$tutorial_1_9", {{1021}}},
        {"$tutorial_2_1", {{1301}}},
        {"$tutorial_2_2", {{110}}},
        {"$tutorial_2_8", {{1041}, kTruckCells, kSend}},
        {"$tutorial_2_11", {{10}, {11}, {12}}},
        {"$tutorial_2_13", {{10}, {11}, {12}}},
        {"$tutorial_2_14", {kMoney}},
        {"$tutorial_3_1", {{1020}}},
        {"$tutorial_3_2", {{1020}}},
        {"$tutorial_3_4", {{13}}},
        {"$tutorial_3_7", {{5}}},
        {"$tutorial_3_9", {{5}}},
        {"$tutorial_3_10", {{1020}}},
        {"$tutorial_3_12", {{1300}, kMoney}},
        {"$tutorial_3_14", {{110}}},
        {"$tutorial_4_3", {{1011}}},
        {"$tutorial_4_5", {{326}}},
        {"$tutorial_7_1", {{205}}},
        {"$tutorial_7_3", {{1042}, kTruckCells, kSend}},
        // The first-time notes of the farm's animals, moles, buildings and boards.
        {"$description_1", {{2}}},
        {"$description_2", {{7}}},
        {"$description_3", {{6}}},
        {"$description_4", {{3}}},
        {"$description_5", {{10}}},
        {"$description_6", {{11}}},
        // The dryer takes its beaten eggs from the mixer.
        {"$description_7", {{115}, {110}}},
        {"$description_8", {{120}}},
        {"$description_9", {{125}}},
        {"$description_10", {{135}}},
        {"$description_11", {{140}}},
        {"$description_12", {{150}}},
        {"$description_13", {{130}}},
        {"$description_14", {{155}}},
        {"$description_15", {{175}}},
        {"$description_16", {{180}}},
        {"$description_17", {{145}}},
        {"$description_18", {{165}}},
        {"$description_19", {{160}}},
        {"$description_20", {{170}}},
        {"$description_43", {{1302}}},
        // The notes over the books and the farm's sub-screens: the screen's title and what the
        // note asks the player to click or read.
        {"$description_22",
         {onScreen("achieve_title"), onScreen("achieve_item_0"), onScreen("achieve_item_1"),
          onScreen("achieve_item_2"), onScreen("achieve_item_3"), onScreen("achieve_item_4"),
          onScreen("achieve_description_header"), onScreen("achieve_description")}},
        {"$description_23",
         {onScreen("popup-player-customization-title"), onScreen("button-custom-1"), onScreen("button-custom-2"),
          onScreen("button-custom-3")}},
        {"$description_24",
         {onScreen("text"), onScreen("collections-exchange-slot1"), onScreen("collections-exchange-slot2"),
          onScreen("collections-exchange-slot3"), onScreen("collections-exchange-slot4"),
          onScreen("collections-exchange-slot5")}},
        {"$description_25",
         {onScreen("animals-title"), onScreen("animals-button-item1"), onScreen("animals-button-item2"),
          onScreen("animals-button-item3"), onScreen("animals-button-item4"), onScreen("animals-button-item5"),
          onScreen("animals-label-item1"), onScreen("animals-label-item2"), onScreen("animals-label-item3"),
          onScreen("animals-label-item4"), onScreen("animals-label-item5"), onScreen("animals-label-head"),
          onScreen("animals-label-text")}},
        {"$description_28",
         {onScreen("collections-list-title"), onScreen("collection_slot_0_1"), onScreen("collection_slot_0_2"),
          onScreen("collection_slot_0_3"), onScreen("collection_slot_0_4"), onScreen("collection_slot_0_5")}},
    };
    return kTable;
}

}  // namespace

const std::vector<LessonSubjects::Subject>& LessonSubjects::of(const std::string& key) {
    static const std::vector<Subject> kNone;
    const auto found = table().find(key);
    return found != table().end() ? found->second : kNone;
}

}  // namespace vek
