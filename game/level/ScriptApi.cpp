/*
 * Exposes the live scene, the player's profile and the model classes to Lua. While the program's
 * static objects are built, the fill constants put the scene's methods into its class table; later
 * registerScriptApi() registers that table and the other classes under a state's globals, then
 * adds the two live objects. The class tables are shared by the whole process but the globals
 * belong to one state, so registerScriptApi() has to run for each state that is to see the
 * interface.
 */
#include "level/ScriptApi.h"

#include "level/SceneGamePlay.h"
#include "model/Building.h"
#include "model/CreatureScript.h"
#include "model/ProfileManager.h"
#include "model/ProfileManagerScript.h"
#include "model/Transport.h"
#include "script/LuaState.h"
#include "script/ScriptBinding.h"
#include "script/ScriptUserData.h"
#include "script/TypeMismatchError.h"
#include "script/Vector3fScript.h"

namespace vek {
namespace {

// Taking the method as a template argument gives each one its own plain function. Lua's C
// interface needs that, because a lua_CFunction has no room to carry a method pointer.
template <auto Method>
constexpr lua_CFunction wrap = &Diluculum::methodWrapper<SceneGamePlay, &SceneGamePlayScript::table, Method>;

// The one method that pushes its own result: a new vector owned by the script.
int getRandomPoint(lua_State* state) {
    return Diluculum::Impl::runWrapped(state, [](lua_State* L) -> int {
        // Argument 1 is the scene itself, so it is checked before its record is fetched. A script
        // that writes Scene.getRandomPoint() with a dot and no argument gets "no value" as the
        // actual type in the error.
        if (lua_type(L, 1) != LUA_TUSERDATA) {
            throw Diluculum::TypeMismatchError("userdata", luaL_typename(L, 1));
        }
        Diluculum::UserDataRecord& record =
            Diluculum::Impl::instanceRecord(L, SceneGamePlayScript::table(), sizeof(SceneGamePlay));
        // The point is copied out before the stack is cleared, because the scene's userdata sits
        // on that stack. After the clear the new vector is the sole entry, and the return count of
        // 1 hands it to the script.
        const tesk::Vector3f point = static_cast<SceneGamePlay*>(record.object)->getRandomPoint();
        lua_settop(L, 0);
        tesk::pushVector3f(L, point, tesk::Vector3fScript::kClassName);
        return 1;
    });
}

using Diluculum::ScriptMethodFiller;
// Refers to the function, not to a table. Each scene() call goes through table(), whose local
// static is built on first use, so the table exists before the first filler touches it.
auto& scene = SceneGamePlayScript::table;

// In the order of the class's method table.
const ScriptMethodFiller fill01{scene(), "getRandomPoint", &getRandomPoint};
const ScriptMethodFiller fill02{scene(), "getPlayer", wrap<&SceneGamePlay::luaGetPlayer>};
const ScriptMethodFiller fill03{scene(), "getCreature", wrap<&SceneGamePlay::luaGetCreature>};
const ScriptMethodFiller fill04{scene(), "getBuilding", wrap<&SceneGamePlay::luaGetBuilding>};
const ScriptMethodFiller fill05{scene(), "getTransport", wrap<&SceneGamePlay::luaGetTransport>};
const ScriptMethodFiller fill06{scene(), "addCreature", wrap<&SceneGamePlay::luaAddCreature>};
const ScriptMethodFiller fill07{scene(), "addTransport", wrap<&SceneGamePlay::luaAddTransport>};
const ScriptMethodFiller fill08{scene(), "addBuilding", wrap<&SceneGamePlay::luaAddBuilding>};
const ScriptMethodFiller fill09{scene(), "addItem", wrap<&SceneGamePlay::luaAddItem>};
const ScriptMethodFiller fill10{scene(), "addDropTrigger", wrap<&SceneGamePlay::luaAddDropTrigger>};
const ScriptMethodFiller fill11{scene(), "sendGlobalEvent", wrap<&SceneGamePlay::luaSendGlobalEvent>};
const ScriptMethodFiller fill12{scene(), "getGlobalEvent", wrap<&SceneGamePlay::luaGetGlobalEvent>};
const ScriptMethodFiller fill13{scene(), "deleteGlobalEvent", wrap<&SceneGamePlay::luaDeleteGlobalEvent>};
const ScriptMethodFiller fill14{scene(), "setGoldTime", wrap<&SceneGamePlay::luaSetGoldTime>};
const ScriptMethodFiller fill15{scene(), "setSilverTime", wrap<&SceneGamePlay::luaSetSilverTime>};
const ScriptMethodFiller fill16{scene(), "setBearChance", wrap<&SceneGamePlay::luaSetBearChance>};
const ScriptMethodFiller fill17{scene(), "setMoleChance", wrap<&SceneGamePlay::luaSetMoleChance>};
const ScriptMethodFiller fill18{scene(), "setMoleCountVeteran", wrap<&SceneGamePlay::luaSetMoleCountVeteran>};
const ScriptMethodFiller fill19{scene(), "setMoleCountMature", wrap<&SceneGamePlay::luaSetMoleCountMature>};
const ScriptMethodFiller fill20{scene(), "setMoleCountBeginner", wrap<&SceneGamePlay::luaSetMoleCountBeginner>};
const ScriptMethodFiller fill21{scene(), "isCollectionEffectActive",
                                wrap<&SceneGamePlay::luaIsCollectionEffectActive>};

// A second scene from a script would pop the live scene's content and unhook its profile.
int refuseNewScene(lua_State* state) {
    return Diluculum::raiseWrapperError(state, "SceneGamePlay can't be created by a script; use the global 'Scene'.");
}

}  // namespace

Diluculum::ScriptClassTable& SceneGamePlayScript::table() {
    static Diluculum::ScriptClassTable classTable(kClassName);
    return classTable;
}

Diluculum::ScriptClassTable& BuildingScript::table() {
    static Diluculum::ScriptClassTable classTable(kClassName);
    return classTable;
}

Diluculum::ScriptClassTable& TransportScript::table() {
    static Diluculum::ScriptClassTable classTable(kClassName);
    return classTable;
}

// Calls registerInto() directly, where the two classes below use registerScriptClass(), so that
// refuseNewScene can take the constructor's place.
void registerSceneGamePlayClass(const Diluculum::ScriptVariable& target) {
    SceneGamePlayScript::table().registerInto(
        target, &refuseNewScene, &Diluculum::deleteWrapper<SceneGamePlay, &SceneGamePlayScript::table>);
}

void registerBuildingClass(const Diluculum::ScriptVariable& target) {
    Diluculum::registerScriptClass<Building, &BuildingScript::table>(target);
}

void registerTransportClass(const Diluculum::ScriptVariable& target) {
    Diluculum::registerScriptClass<Transport, &TransportScript::table>(target);
}

Diluculum::ScriptValue sceneGamePlayValue(SceneGamePlay& scene) {
    return Diluculum::ScriptValue(Diluculum::ScriptUserData::reference(&scene, SceneGamePlayScript::kClassName));
}

// The classes go in before the objects that name them. Scripts call methods on the object, as in
// Scene:getPlayer(), while _Scene holds the class with its refusing constructor.
void registerScriptApi(Diluculum::LuaState& script, SceneGamePlay& scene, ProfileManager& profile) {
    registerSceneGamePlayClass(script["_Scene"]);
    registerProfileManagerClass(script["_Player"]);
    registerCreatureClass(script["Creature"]);
    registerBuildingClass(script["Building"]);
    registerTransportClass(script["Transport"]);
    script["Scene"] = sceneGamePlayValue(scene);
    script["Profile"] = profileManagerValue(profile);
}

}  // namespace vek
