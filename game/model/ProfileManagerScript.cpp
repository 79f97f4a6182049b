#include "model/ProfileManagerScript.h"

#include "model/ProfileManager.h"
#include "script/ScriptBinding.h"
#include "script/ScriptUserData.h"

namespace vek {
namespace {

template <auto Method>
constexpr lua_CFunction wrap =
    &Diluculum::methodWrapper<ProfileManager, &ProfileManagerScript::table, Method>;

const Diluculum::ScriptMethodFiller fillSetMoneyCount{ProfileManagerScript::table(), "setMoneyCount",
                                                      wrap<&ProfileManager::luaSetMoneyCount>};
const Diluculum::ScriptMethodFiller fillSetItemCount{ProfileManagerScript::table(), "setItemCount",
                                                     wrap<&ProfileManager::luaSetItemCount>};
const Diluculum::ScriptMethodFiller fillAddGoal{ProfileManagerScript::table(), "addGoal",
                                                wrap<&ProfileManager::luaAddGoal>};
const Diluculum::ScriptMethodFiller fillSetTransportLevel{ProfileManagerScript::table(), "setTransportLevel",
                                                          wrap<&ProfileManager::luaSetTransportLevel>};
const Diluculum::ScriptMethodFiller fillUnlockEntity{ProfileManagerScript::table(), "unlockEntity",
                                                     wrap<&ProfileManager::luaUnlockBuy>};

int refuseNew(lua_State* state) {
    return Diluculum::raiseWrapperError(
        state, "ProfileManager can't be created by a script; use the global 'Profile'.");
}

}  // namespace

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
