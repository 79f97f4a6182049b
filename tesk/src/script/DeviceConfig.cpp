/*
 * Puts five script methods into one shared class table while the program's static objects are
 * initialised; registerDeviceConfigClass then offers that table to a Lua state. Each filler
 * fetches the table through table(), so the table comes into being with the first filler that
 * needs it. The bound methods ignore their arguments and return an empty list, so a script that
 * calls one receives no values.
 */
#include "script/DeviceConfig.h"

#include "script/ScriptBinding.h"

namespace tesk {

using Diluculum::ScriptValueList;

namespace {

// The method is a template argument, so every method gets its own plain lua_CFunction; such a
// pointer has no room to carry the method along at run time.
template <auto Method>
constexpr lua_CFunction wrap = &Diluculum::methodWrapper<DeviceConfig, &DeviceConfig::table, Method>;

const Diluculum::ScriptMethodFiller fillScreenSize{DeviceConfig::table(), "getScreenSize",
                                                   wrap<&DeviceConfig::luaGetScreenSize>};
const Diluculum::ScriptMethodFiller fillDeviceType{DeviceConfig::table(), "getDeviceType",
                                                   wrap<&DeviceConfig::luaGetDeviceType>};
const Diluculum::ScriptMethodFiller fillTexture{DeviceConfig::table(), "getTextureProperty",
                                                wrap<&DeviceConfig::luaGetTextureProperty>};
const Diluculum::ScriptMethodFiller fillVideoMemory{DeviceConfig::table(), "getVideoMemoryProperty",
                                                    wrap<&DeviceConfig::luaGetVideoMemoryProperty>};
const Diluculum::ScriptMethodFiller fillSampleGraphic{DeviceConfig::table(), "getSampleGraphicProperty",
                                                      wrap<&DeviceConfig::luaGetSampleGraphicProperty>};

}  // namespace

// The local static is built at the first call, so static objects may use the table whatever order
// they are initialised in.
Diluculum::ScriptClassTable& DeviceConfig::table() {
    static Diluculum::ScriptClassTable classTable(kClassName);
    return classTable;
}

ScriptValueList DeviceConfig::luaGetScreenSize(const ScriptValueList&) { return {}; }
ScriptValueList DeviceConfig::luaGetDeviceType(const ScriptValueList&) { return {}; }
ScriptValueList DeviceConfig::luaGetTextureProperty(const ScriptValueList&) { return {}; }
ScriptValueList DeviceConfig::luaGetVideoMemoryProperty(const ScriptValueList&) { return {}; }
ScriptValueList DeviceConfig::luaGetSampleGraphicProperty(const ScriptValueList&) { return {}; }

void registerDeviceConfigClass(const Diluculum::ScriptVariable& target) {
    Diluculum::registerScriptClass<DeviceConfig, &DeviceConfig::table>(target);
}

}  // namespace tesk
