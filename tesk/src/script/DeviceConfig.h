#pragma once
// The script class "DeviceConfig": five device queries bound for scripts that answer nothing
// (no caller uses them). Objects made by "new" are owned by their userdata. A state sees the
// class only after registerDeviceConfigClass for that state.
#include "script/ScriptClassTable.h"
#include "script/ScriptValue.h"
#include "script/ScriptVariable.h"

namespace tesk {

class DeviceConfig {
public:
    static constexpr const char* kClassName = "DeviceConfig";

    static Diluculum::ScriptClassTable& table();

    // Arguments are ignored; no values are returned.
    Diluculum::ScriptValueList luaGetScreenSize(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaGetDeviceType(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaGetTextureProperty(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaGetVideoMemoryProperty(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaGetSampleGraphicProperty(const Diluculum::ScriptValueList& arguments);
};

// Registers the class in target's state (as a rule the global "DeviceConfig").
void registerDeviceConfigClass(const Diluculum::ScriptVariable& target);

}  // namespace tesk
