/*
 * Finds a lesson's text key in a constant map and returns its list of subjects, each either a
 * numeric target or a window and control name. The map is built at the first lookup and then only
 * read.
 */
#include "hud/LessonSubjects.h"

#include <map>

namespace vek {

namespace {

using Subject = LessonSubjects::Subject;

// The HUD's money and the truck's cells in the shop.
const Subject kMoney{0, "gameplay", "money"};
const Subject kTruckCells{0, "shop", "transport_list"};

// A row such as {{1000}, {100}} holds two subjects with only their target set; kMoney and
// kTruckCells have target 0, so their names count instead.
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
        {"$tutorial_2_8", {{1041}, kTruckCells}},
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
        {"$tutorial_7_3", {{1042}, kTruckCells}},
    };
    return kTable;
}

}  // namespace

const std::vector<LessonSubjects::Subject>& LessonSubjects::of(const std::string& key) {
    // The result is a reference, so a miss needs an empty list that outlives the call.
    static const std::vector<Subject> kNone;
    const auto found = table().find(key);
    return found != table().end() ? found->second : kNone;
}

}  // namespace vek
