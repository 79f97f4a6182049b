#pragma once
// An object that follows an entity and must forget it when the entity is destroyed: the entity
// calls onEntityDestroyed once from its destructor for every object registered with it.
namespace vek {

class IEntityRelatedObjects {
public:
    virtual ~IEntityRelatedObjects() = default;
    virtual void onEntityDestroyed() = 0;
};

}  // namespace vek
