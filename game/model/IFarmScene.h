#pragma once
// What the farm's entities ask of the play scene that owns them: the storage building, new
// items handed over, random field points, whether the game is in a modal status, and the
// no-money notice. The play scene implements it; tests fake it. Main thread only.
#include <memory>

#include "core/Vector3f.h"

namespace vek {

class Building;
class Item;

class IFarmScene {
public:
    virtual ~IFarmScene() = default;

    // The first storage building on the field (type 106), or null when there is none.
    virtual Building* findStorage() = 0;
    // Takes the item into the scene's lists and returns it (the scene owns it from now on).
    virtual Item* registerItem(std::unique_ptr<Item> item) = 0;
    // A uniformly random point of the field rectangle at height 0.
    virtual tesk::Vector3f getRandomPoint() = 0;
    // Whether the game status is modal: production and animals stand still.
    virtual bool isModalStatus() const = 0;
    // A payment was refused for want of money.
    virtual void notifyNoMoney() = 0;
};

}  // namespace vek
