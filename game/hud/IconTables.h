#pragma once
// The pictures of the game's things: fixed tables from a game id (type code, speaker, trophy,
// collection set or piece) to a file below "store/textures/ui/". The path functions give the
// file name ("" when the id has none); the texture functions load it through the content
// manager, which owns and caches it (null when the id has none). Main thread only.
#include <string>

namespace tesk {
class Texture;
namespace GUI {
class Button;
class Image;
}  // namespace GUI
}  // namespace tesk

namespace vek {

// The 4 x 4 atlas of character faces, cell size = its width / 4.
constexpr const char* kNpcAtlas = "store/textures/ui/icons/npcs";
// Grandma's face in the atlas, beside the characters' codes 501 to 516.
constexpr int kGrandmaAtlasCode = 517;

std::string itemIconPath(int uid);
std::string npcPortraitPath(int speaker);
std::string achievementIconPath(int index);
std::string achievementIconDisabledPath(int index);
std::string collectionSetIconPath(int set);
std::string collectionItemIconPath(int piece);
std::string collectionItemIconDisabledPath(int piece);
std::string creatureBigIconPath(int uid);
// The character's atlas cell as column and row counted from 1; false outside 501 to 517.
bool npcAtlasCell(int code, int& column, int& row);

tesk::Texture* getItemIcon(int uid);
// The share of an item picture's side (goods, money, animals) that stays clear round its
// drawing on every side: its rectangle may reach under a neighbouring text by that much. The
// picture tool draws them so.
constexpr float kItemIconClearMargin = 0.18f;
tesk::Texture* getNpcPortrait(int speaker);
tesk::Texture* getAchievementIcon(int index);
tesk::Texture* getAchievementIconDisabled(int index);
tesk::Texture* getCollectionSetIcon(int set);
tesk::Texture* getCollectionItemIcon(int piece);
tesk::Texture* getCollectionItemIconDisabled(int piece);
tesk::Texture* getCreatureBigIcon(int uid);
// Give the control the character's cell of the atlas; a code outside 501 to 517 sets nothing.
void setNpcIcon(int code, tesk::GUI::Image* image);
void setNpcButtonIcon(int code, tesk::GUI::Button* button);

}  // namespace vek
