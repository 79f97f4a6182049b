#pragma once
// The profile manager as the script class "ProfileManager" of level scripts: setMoneyCount,
// setItemCount, addGoal, setTransportLevel and unlockEntity. Scripts only ever see the game's
// one profile (a reference, never owned by Lua); "new" refuses, since a second profile
// manager would read and write the player's files beside the real one.
#include "script/ScriptClassTable.h"
#include "script/ScriptValue.h"
#include "script/ScriptVariable.h"

namespace vek {

class ProfileManager;

class ProfileManagerScript {
public:
    static constexpr const char* kClassName = "ProfileManager";
    static Diluculum::ScriptClassTable& table();
};

// Registers the class in target's state (as a rule the global "_Player").
void registerProfileManagerClass(const Diluculum::ScriptVariable& target);
// The profile as a script value of the class; the profile must outlive the state.
Diluculum::ScriptValue profileManagerValue(ProfileManager& profile);

}  // namespace vek
