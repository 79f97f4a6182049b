#include <string>

#include "IconPen.h"
#include "StoryPictures.h"

namespace quorlund::pictures {

// Hint portraits of the story's characters that the character family does not paint: the
// grand farm loads grandma's beside grandpa's and the alien's.
std::vector<PictureRecipe> storyPortraitPictures() {
    std::vector<PictureRecipe> out;
    for (const char* name : {"grandma"}) {
        out.push_back({std::string("store/textures/ui/hint/npc_") + name + ".png", 128, 128,
                       [name = std::string(name)](Canvas& canvas) {
                           IconPen pen(canvas);
                           paintCharacter(pen, name);
                           pen.outline();
                       }});
    }
    return out;
}

}  // namespace quorlund::pictures
