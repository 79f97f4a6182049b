#pragma once
// What the animals ask of the play scene beyond what every farm entity asks: the creatures on
// the field, the field's rectangle, the items they find, eat, collect and lay, the combo
// points a bear's capture earns, the profile, the frame time and the script bindings of their
// behaviour scripts. The play scene implements it; tests fake it. Items are named by ids the
// scene hands out (never 0) so that a script holding one after the item went gets a clear
// error, not a dangling object. Main thread only.
#include <optional>
#include <vector>

#include "core/Rect.h"
#include "core/Vector3f.h"
#include "model/IFarmScene.h"

namespace Diluculum {
class LuaState;
}

namespace vek {

class Creature;
class ProfileManager;

class ICreatureScene : public IFarmScene {
public:
    struct FieldItem {
        uint32_t id = 0;
        tesk::Vector3f position;
    };

    // Every creature on the field, in the scene's order (the dead ones until removed).
    virtual const std::vector<Creature*>& getCreatures() const = 0;
    // The field rectangle (left, top, right, bottom) in world x and y.
    virtual tesk::Rect getFieldRect() const = 0;
    // The next creature serial; each call hands out a new one.
    virtual int takeCreatureId() = 0;

    // The nearest item within radius of from (3-D distance); food only: the free food items
    // (grass) instead of the products.
    virtual std::optional<FieldItem> findNearestItem(const tesk::Vector3f& from, float radius, bool food) = 0;
    // Where the item is while it is on the field.
    virtual std::optional<tesk::Vector3f> getItemPosition(uint32_t id) const = 0;
    // The player's pick-up of the item (a cat gathers it); false when it is not collected: gone,
    // not lying pickable, or refused by a full storage.
    virtual bool pickupItem(uint32_t id) = 0;
    // An animal eats the food item (it leaves the field, collected by nobody); false when gone.
    virtual bool eatFood(uint32_t id) = 0;
    // Creates the product of that type at the point and takes it into the scene's lists.
    virtual void layProduct(int type, const tesk::Vector3f& position) = 0;

    virtual void addComboPoints(float points) = 0;
    // The goals screen is up: creatures are neither updated nor drawn.
    virtual bool isGoalsScreen() const = 0;
    // Whether the tutorial lock of that index is clear (indexes without a lock read clear).
    virtual bool isLockClear(int index) const = 0;
    virtual ProfileManager& getProfile() = 0;
    // Seconds of the last frame, in [0, 1].
    virtual float getFrameTime() const = 0;
    // Binds the game's script classes and the objects "Scene" and "Profile" into a behaviour
    // script's state before its body first runs.
    virtual void registerScriptApi(Diluculum::LuaState& state) = 0;
};

}  // namespace vek
