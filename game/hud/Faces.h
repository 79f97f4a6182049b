#pragma once
// The one mapping from the people of the story to the faces that show them: the dialogue's
// portrait, the goals and results boards, the level map's spots and the hub's quest button all
// take their faces from here, so that a player sees each person with one face everywhere. The
// player shows as the child (the boy or the girl by the look) until the grown-up stage and
// always in the first level, as the chosen grown-up look afterwards. Borrows the profile, which
// must outlive it; main thread only.
#include <cstdint>
#include <string>

namespace tesk::GUI {
class Button;
class Image;
}  // namespace tesk::GUI

namespace vek {

class ProfileManager;

// The people who speak to the player or give levels.
enum class Person : int32_t {
    Nobody,
    Helper,  // the farm's robot, who teaches the first levels
    Player,
    Grandpa,
    Grandma,
    Elder,
    Confectioner,
    Mayor,
    Chef,
    Trader,
    Alien,
};

class Faces {
public:
    explicit Faces(const ProfileManager& profile) : profile_(profile) {}

    // Who gives the level of this number (index + 1): the campaign's givers by level number up
    // to 90, and past them whoever stands at the level map's spot its record names (-1: none).
    static Person levelGiver(int32_t levelNumber, int32_t mapSpot);
    // Who stands at a spot 0 to 8 of the level map (granddad's spot: grandpa).
    static Person spotPerson(int32_t mapSpot);

    // The child until the profile's grown-up stage; never in the first level.
    bool isPlayerGrownUp() const;
    // The dialogue speaker (1 to 18) whose portrait is the person's face; 0 for nobody. A look
    // outside 0 to 5 shows the boy.
    int32_t speakerOf(Person person) const;
    // Where the face is drawn from: the person's cell of the character atlas, or the whole
    // dialogue portrait where the atlas has none (the child).
    struct Picture {
        int32_t atlasCode = -1;  // 501 to 517, -1 for none
        std::string portrait;    // path of the portrait when there is no atlas cell
    };
    Picture pictureOf(Person person) const;
    // A button shows a face in a round frame (the hub's quest button, the level map's spots):
    // drawn at this share of the button's side, the bust, which runs to its picture's foot, ends
    // inside the ring.
    static constexpr float kRingShare = 0.78f;

    // Gives the image, or the button's glyph (at kRingShare), the person's face; nobody takes the
    // picture away.
    void show(Person person, tesk::GUI::Image* image) const;
    void show(Person person, tesk::GUI::Button* button) const;

private:
    const ProfileManager& profile_;
};

}  // namespace vek
