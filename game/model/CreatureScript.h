#pragma once
// The script class "Creature" through which "store/scripts/ai/animals.lua" drives an animal,
// and the class "Entity" of the items it finds (no methods).
//
// A script names creatures by value, never by a pointer it could keep past the creature's
// end: its own creature (self, and what "new" made) directly, any other creature by the id
// the scene gave it, looked up on every use; an item by the scene's item id. So a global that
// outlives a creature or an item the scene removed gets a Lua error instead of a dangling
// object. A creature made by a script's "new" belongs to its userdata and has no scene.
#include <cstdint>

#include "script/ScriptClassTable.h"
#include "script/ScriptValue.h"
#include "script/ScriptVariable.h"

namespace vek {

class Creature;
class ICreatureScene;

// What a "Creature" userdata holds (copied by value into Lua, except what "new" makes).
struct CreatureRef {
    Creature* creature;     // direct: the script's own creature or one it made; else null
    ICreatureScene* scene;  // by id: the scene whose creatures are searched
    int32_t id;             // by id: the creature's id; -1 for the direct forms
    uint8_t owned;          // made by "new": the userdata owns the creature

    // The creature, or a LuaError when it left the field (or there never was one).
    Creature& resolve() const;
};

// What an "Entity" (item) userdata holds; id 0 is the null item.
struct ItemRef {
    uint32_t id;
};

class CreatureScript {
public:
    static constexpr const char* kClassName = "Creature";
    static constexpr const char* kItemClassName = "Entity";

    static Diluculum::ScriptClassTable& table();
    static Diluculum::ScriptClassTable& itemTable();
};

// Registers "Creature" (the methods, "new", "delete", "__gc") into target, as a rule the global
// "Creature", and the method-less item class "Entity" as the global of that name.
void registerCreatureClass(const Diluculum::ScriptVariable& target);

// The creature as its own script sees it (self).
Diluculum::ScriptValue creatureSelfValue(Creature& creature);
// Another creature as seen from viewer's script (self when it is the viewer); null: the null
// creature, whose methods raise a Lua error.
Diluculum::ScriptValue creatureValue(const Creature& viewer, const Creature* other);
Diluculum::ScriptValue itemValue(uint32_t id);

// The arguments of the script methods; throw the bridge's type errors.
Creature& creatureArgument(const Diluculum::ScriptValue& value);
uint32_t itemArgument(const Diluculum::ScriptValue& value);

}  // namespace vek
