/*
 * Tells who gives a level or stands at a map spot, and which picture shows a person. levelGiver
 * and spotPerson are lookups on plain numbers. For faces, pictureOf settles on an atlas cell or a
 * portrait path, and the two show methods carry that answer to an image or a button. The player's
 * face is worked out from the profile at each call and nothing is cached, so a changed look
 * appears only when show is called again.
 */
#include "hud/Faces.h"

#include <iterator>

#include "gui/Button.h"
#include "gui/Image.h"
#include "hud/IconTables.h"
#include "model/ProfileManager.h"

namespace vek {

namespace {

constexpr int32_t kBoy = 11;
constexpr int32_t kGirl = 12;

struct Face {
    Person person;
    int32_t speaker;
    int32_t atlasCode;
};
// Everyone but the player, whose face depends on the look and the stage.
constexpr Face kFaces[] = {
    {Person::Helper, 10, 516}, {Person::Grandpa, 1, 501},      {Person::Grandma, 2, kGrandmaAtlasCode},
    {Person::Elder, 4, 504},   {Person::Confectioner, 5, 505}, {Person::Mayor, 6, 506},
    {Person::Chef, 7, 507},    {Person::Trader, 8, 508},       {Person::Alien, 9, 509},
};

// Null for the player and for nobody, who have no row in kFaces; callers must turn that into their
// own "none".
const Face* faceOf(Person person) {
    for (const Face& face : kFaces) {
        if (face.person == person) {
            return &face;
        }
    }
    return nullptr;
}

}  // namespace

Person Faces::levelGiver(int32_t levelNumber, int32_t mapSpot) {
    static constexpr struct {
        int32_t lastLevel;
        Person giver;
    } kGivers[] = {{7, Person::Helper},        {12, Person::Player}, {19, Person::Grandpa},
                   {20, Person::Trader},       {35, Person::Chef},   {50, Person::Mayor},
                   {65, Person::Confectioner}, {80, Person::Elder},  {90, Person::Alien}};
    if (levelNumber < 1) {
        return Person::Nobody;
    }
    // The first row whose last level is not passed wins, so the rows must stay in rising order:
    // level 8 is past 7 and falls to the row ending at 12, the player.
    for (const auto& range : kGivers) {
        if (levelNumber <= range.lastLevel) {
            return range.giver;
        }
    }
    return spotPerson(mapSpot);
}

Person Faces::spotPerson(int32_t mapSpot) {
    static constexpr Person kSpots[] = {Person::Grandpa, Person::Grandma,      Person::Helper,
                                        Person::Elder,   Person::Confectioner, Person::Mayor,
                                        Person::Chef,    Person::Trader,       Person::Alien};
    // The array's order is the numbering of the map's spots; moving an entry changes who stands
    // where.
    return mapSpot >= 0 && mapSpot < int32_t(std::size(kSpots)) ? kSpots[mapSpot] : Person::Nobody;
}

bool Faces::isPlayerGrownUp() const {
    return profile_.hasStage(ProfileManager::kStageLid7) && profile_.getCurrentLevelNumber() != 1;
}

int32_t Faces::speakerOf(Person person) const {
    if (person != Person::Player) {
        const Face* face = faceOf(person);
        return face != nullptr ? face->speaker : 0;
    }
    // Speakers of the grown-up looks in look order: farmer, Hawaiian, cowboy, him then her.
    static constexpr int32_t kGrownUp[6] = {15, 13, 14, 18, 16, 17};
    const int32_t look = profile_.getCharacter();
    // Besides choosing the boy, this check keeps the index into kGrownUp within its six entries.
    if (look < 0 || look > 5) {
        return kBoy;
    }
    if (isPlayerGrownUp()) {
        return kGrownUp[look];
    }
    // Looks 0 to 2 are the boy and 3 to 5 the girl, matching the two halves of kGrownUp.
    return look <= 2 ? kBoy : kGirl;
}

Faces::Picture Faces::pictureOf(Person person) const {
    Picture picture;
    if (person != Person::Player) {
        const Face* face = faceOf(person);
        // With -1 the portrait stays empty too, and the show methods read that pair as nobody.
        picture.atlasCode = face != nullptr ? face->atlasCode : -1;
        return picture;
    }
    const int32_t look = profile_.getCharacter();
    // A look outside 0 to 5 takes the other branch, where speakerOf answers with the boy. Atlas
    // codes and speakers are numbered differently: a grown-up look 3 is cell 513 but speaker 18.
    if (look >= 0 && look <= 5 && isPlayerGrownUp()) {
        // The atlas holds each grown-up look at its own code.
        picture.atlasCode = 510 + look;
    } else {
        picture.portrait = npcPortraitPath(speakerOf(person));
    }
    return picture;
}

void Faces::show(Person person, tesk::GUI::Image* image) const {
    if (image == nullptr) {
        return;
    }
    const Picture picture = pictureOf(person);
    if (picture.atlasCode >= 0) {
        setNpcIcon(picture.atlasCode, image);
    } else if (!picture.portrait.empty()) {
        image->set_image(picture.portrait.c_str());
    } else {
        image->set_texture(nullptr);
    }
}

void Faces::show(Person person, tesk::GUI::Button* button) const {
    if (button == nullptr) {
        return;
    }
    // Set before the picture is known, so the scale applies even when the glyph is then taken
    // away.
    button->set_glyphScale(kRingShare);
    const Picture picture = pictureOf(person);
    if (picture.atlasCode >= 0) {
        setNpcButtonIcon(picture.atlasCode, button);
    } else {
        button->set_glyph(picture.portrait.empty() ? nullptr : picture.portrait.c_str());
    }
}

}  // namespace vek
