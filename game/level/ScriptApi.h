#pragma once
// The game's script interface: the classes "SceneGamePlay", "ProfileManager", "Creature",
// "Building" and "Transport" under the globals "_Scene", "_Player", "Creature", "Building" and
// "Transport", and the live objects "Scene" and "Profile". Level scripts and the animals'
// behaviour scripts receive it before their chunk runs.
// Scripts never own the scene or the profile: their "new" refuses, "delete" and "__gc" leave
// them alone. Throws the bridge's errors; callers catch them.
#include "script/ScriptClassTable.h"
#include "script/ScriptValue.h"
#include "script/ScriptVariable.h"

namespace Diluculum {
class LuaState;
}

namespace vek {

class ProfileManager;
class SceneGamePlay;

class SceneGamePlayScript {
public:
    static constexpr const char* kClassName = "SceneGamePlay";
    static Diluculum::ScriptClassTable& table();
};

class BuildingScript {
public:
    static constexpr const char* kClassName = "Building";
    static Diluculum::ScriptClassTable& table();
};

class TransportScript {
public:
    static constexpr const char* kClassName = "Transport";
    static Diluculum::ScriptClassTable& table();
};

void registerScriptApi(Diluculum::LuaState& script, SceneGamePlay& scene, ProfileManager& profile);

void registerSceneGamePlayClass(const Diluculum::ScriptVariable& target);
void registerBuildingClass(const Diluculum::ScriptVariable& target);
void registerTransportClass(const Diluculum::ScriptVariable& target);

// The scene as a script value of its class; the scene must outlive the state.
Diluculum::ScriptValue sceneGamePlayValue(SceneGamePlay& scene);

}  // namespace vek
