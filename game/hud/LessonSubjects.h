#pragma once
// What each lesson text speaks of, which its box must leave in sight: tutorial targets (the ids
// the lessons' arrows use: animals 1 to 7, moles 10 to 12, the owl 13, the ashberry 17,
// buildings 100 to 180, the truck 200, the plane 205, products 301, 302 and 326, the field 1000,
// the HUD and shop controls 1010 to 1302) and controls named by window and name. Texts that
// speak of nothing in particular have no entry. A constant table.
#include <cstdint>
#include <string>
#include <vector>

namespace vek {

class LessonSubjects {
public:
    struct Subject {
        int32_t target = 0;             // 0: the named control instead
        const char* window = nullptr;   // a window of the HUD's menu manager
        const char* control = nullptr;  // a control anywhere below it
    };
    // The subjects of a text key ("$tutorial_1_2"); empty for an unknown key.
    static const std::vector<Subject>& of(const std::string& key);
};

}  // namespace vek
