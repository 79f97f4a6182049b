#pragma once
// The entity behind the script class "Transport": a bare entity of kind 2 that a level script
// may create. It loads no model and draws nothing; the truck and the plane the player sends
// are the profile's transport loads, drawn by the play scene.
#include "model/Entity.h"

namespace vek {

class Transport : public Entity {
public:
    Transport() : Entity(kTransport) {}

    void draw(bool) override {}
};

}  // namespace vek
