#pragma once
// An object that follows an entity (a HUD notice pointing at it) and must forget it when the
// entity goes away. The entity does not own it.

namespace vek {

class Entity;

class IEntityRelatedObjects {
public:
    virtual ~IEntityRelatedObjects() = default;
    // Called once while the entity is being destroyed; the entity must not be used afterwards.
    virtual void onEntityDestroyed(Entity* entity) = 0;
};

}  // namespace vek
