/*
 * Gives level scripts five calls that set up a level's starting state. Each function checks the
 * number of arguments, then any code or transport type, and only then passes the values to the
 * profile or one of its sections, so a failed check throws LuaError with the profile untouched.
 * The filler constants enter the methods in one shared class table during static initialization,
 * and registerProfileManagerClass, called after that, puts the table into a Lua state.
 */
#include "model/ProfileManagerScript.h"

#include "model/ProfileManager.h"
#include "script/LuaError.h"
#include "script/ScriptBinding.h"
#include "script/ScriptUserData.h"

namespace vek {
namespace {

using Diluculum::ScriptValueList;

// Throws the caller's own message, so the script error names the method that was called.
int uidArgument(const Diluculum::ScriptValue& value, const char* unknown) {
    const int uid = value.asInteger();
    if (!isValidUid(uid)) {
        throw Diluculum::LuaError(unknown);
    }
    return uid;
}

// Demands the exact number, so surplus arguments fail like missing ones. Callers run it first
// because they index the list directly afterwards.
void expectCount(const ScriptValueList& arguments, size_t count, const char* message) {
    if (arguments.size() != count) {
        throw Diluculum::LuaError(message);
    }
}

// The level scripts set the starting state directly: money without a reason or goal check.
ScriptValueList setMoneyCount(ProfileManager& profile, const ScriptValueList& arguments) {
    expectCount(arguments, 1, "ProfileManager::luaSetMoneyCount() One parameteres was expected.");
    profile.accounts().setCount(kUidMoney, arguments[0].asInteger());
    return {};
}

ScriptValueList setItemCount(ProfileManager& profile, const ScriptValueList& arguments) {
    expectCount(arguments, 2, "ProfileManager::luaSetItemCount() Two parameteres was expected.");
    const int uid = uidArgument(arguments[0], "ProfileManager::luaSetItemCount() Unknown uid.");
    const int count = arguments[1].asInteger();
    profile.setItemCount(uid, count);
    return {};
}

ScriptValueList addGoal(ProfileManager& profile, const ScriptValueList& arguments) {
    expectCount(arguments, 2, "ProfileManager::luaAddGoal() Two parameteres was expected.");
    const int uid = uidArgument(arguments[0], "ProfileManager::luaAddGoal() Unknown uid.");
    const int target = arguments[1].asInteger();
    profile.addGoal(uid, target);
    return {};
}

// Writes to the fleet section directly, so the range of type is checked here; kTransportTypes
// itself is already out of range. The level is passed on as given.
ScriptValueList setTransportLevel(ProfileManager& profile, const ScriptValueList& arguments) {
    expectCount(arguments, 2, "ProfileManager::luaSetTransportLevel() Two parameteres was expected.");
    const int type = arguments[0].asInteger();
    if (type < 0 || type >= ProfileManager::kTransportTypes) {
        throw Diluculum::LuaError("ProfileManager::luaSetTransportLevel() Unknown transport type.");
    }
    profile.fleet().setLevelOfType(type, arguments[1].asInteger());
    return {};
}

// The check in uidArgument meets the precondition of unlockPurchase, which expects a valid code.
ScriptValueList unlockEntity(ProfileManager& profile, const ScriptValueList& arguments) {
    expectCount(arguments, 1, "ProfileManager::luaUnlockBuy() One parameteres was expected.");
    profile.unlockPurchase(uidArgument(arguments[0], "ProfileManager::luaUnlockBuy() Unknown uid."));
    return {};
}

// Function is a template argument, so each method gets a plain C function pointer, as Lua needs,
// with no state to carry.
template <auto Function>
constexpr lua_CFunction wrap =
    &Diluculum::methodWrapper<ProfileManager, &ProfileManagerScript::table, Function>;

// Nothing refers to these constants later: constructing them is what counts, and a further script
// method needs one of its own.
const Diluculum::ScriptMethodFiller fillSetMoneyCount{ProfileManagerScript::table(), "setMoneyCount",
                                                      wrap<&setMoneyCount>};
const Diluculum::ScriptMethodFiller fillSetItemCount{ProfileManagerScript::table(), "setItemCount",
                                                     wrap<&setItemCount>};
const Diluculum::ScriptMethodFiller fillAddGoal{ProfileManagerScript::table(), "addGoal", wrap<&addGoal>};
const Diluculum::ScriptMethodFiller fillSetTransportLevel{ProfileManagerScript::table(), "setTransportLevel",
                                                          wrap<&setTransportLevel>};
const Diluculum::ScriptMethodFiller fillUnlockEntity{ProfileManagerScript::table(), "unlockEntity",
                                                     wrap<&unlockEntity>};

int refuseNew(lua_State* state) {
    return Diluculum::raiseWrapperError(
        state, "ProfileManager can't be created by a script; use the global 'Profile'.");
}

}  // namespace

// The local static is built on the first call, so the fillers above find it ready whatever the
// order of static initialization.
Diluculum::ScriptClassTable& ProfileManagerScript::table() {
    static Diluculum::ScriptClassTable classTable(kClassName);
    return classTable;
}

void registerProfileManagerClass(const Diluculum::ScriptVariable& target) {
    ProfileManagerScript::table().registerInto(
        target, &refuseNew, &Diluculum::deleteWrapper<ProfileManager, &ProfileManagerScript::table>);
}

Diluculum::ScriptValue profileManagerValue(ProfileManager& profile) {
    return Diluculum::ScriptValue(
        Diluculum::ScriptUserData::reference(&profile, ProfileManagerScript::kClassName));
}

}  // namespace vek
