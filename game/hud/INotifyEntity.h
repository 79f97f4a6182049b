#pragma once
// What an arrow that follows an entity reads of it: its position, its model's extents, whether
// it is a building (and on which farm slot, or an unbuilt site), and the registration of
// related objects that it tells of its destruction. The entity is owned by the scene.
#include "core/Vector3f.h"

namespace vek {

class IEntityRelatedObjects;

class INotifyEntity {
public:
    virtual ~INotifyEntity() = default;

    virtual tesk::Vector3f getPosition() const = 0;
    // The model's largest extent over all axes, over x and y, and along y (0 without a model).
    virtual float getMaxSize() const = 0;
    virtual float getMaxSizeXY() const = 0;
    virtual float getMaxSizeY() const = 0;
    virtual bool isBuilding() const = 0;
    // A building whose slot holds no building yet.
    virtual bool isSite() const = 0;
    // The farm slot of a building (1 to 11), else 0.
    virtual int getFarmSlot() const = 0;
    virtual void addRelatedObject(IEntityRelatedObjects* object) = 0;
    virtual void removeRelatedObject(IEntityRelatedObjects* object) = 0;
};

}  // namespace vek
