/*
 * Registers the DeviceConfig class in a bare Lua state and calls it from script text, then loads a
 * script through the content manager to show that the class is absent there. The first test works
 * on the binding alone; the second needs a script file on disk and the script loader registered
 * before the load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "resource/ContentManager.h"
#include "script/DeviceConfig.h"
#include "script/LuaError.h"
#include "script/LuaState.h"
#include "script/Script.h"
#include "script/ScriptLoader.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace {

using Diluculum::ScriptValueList;

TEST(DeviceConfigTest, EveryQueryAnswersNothingAndNeedsItsObject) {
    Diluculum::LuaState lua;
    tesk::registerDeviceConfigClass(lua["DeviceConfig"]);
    // select('#') counts results, so 0 means that nothing came back; a returned nil would count as
    // 1.
    EXPECT_EQ(lua.runString("local d = DeviceConfig.new(1, 'x') return select('#', d:getScreenSize(1)), "
                            "select('#', d:getDeviceType()), select('#', d:getTextureProperty({})), "
                            "select('#', d:getVideoMemoryProperty()), select('#', d:getSampleGraphicProperty(2, 3))"),
              (ScriptValueList{0, 0, 0, 0, 0}));
    EXPECT_EQ(lua.runString("return DeviceConfig.classname"), (ScriptValueList{"DeviceConfig"}));
    EXPECT_EQ(lua.runString("local d = DeviceConfig.new() d:delete() return 1"), (ScriptValueList{1}));
    for (const char* method : {"getScreenSize", "getDeviceType", "getTextureProperty", "getVideoMemoryProperty",
                               "getSampleGraphicProperty"}) {
        try {
            // The dot call passes no self, so argument 1 is the missing object.
            lua.runString(std::string("DeviceConfig.") + method + "()");
            ADD_FAILURE() << method << " ran without its object";
        } catch (const Diluculum::LuaRunTimeError& error) {
            EXPECT_NE(std::string(error.what()).find("bad argument #1"), std::string::npos) << error.what();
        }
    }
}

TEST(DeviceConfigTest, AScriptStateDoesNotSeeTheClass) {
    tesk::test::CapturedLog log;
    tesk::test::TempDir root{"device_config"};
    std::filesystem::create_directories(std::filesystem::path(root.path()) / "store/scripts");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // script is loaded.
    std::ofstream(std::filesystem::path(root.path()) / "store/scripts/probe.lua") << "seen = DeviceConfig";
    tesk::ContentManager content{tesk::ContentManager::Settings{root.path(), nullptr, false}};
    tesk::ScriptLoader::registerWith(content);
    std::unique_ptr<tesk::Script> script = content.LoadScript("store/scripts/probe.lua");
    ASSERT_NE(script, nullptr) << log.entries();
    // Vector3f is there, which shows that the state did get its classes and that the nil is
    // particular to DeviceConfig.
    EXPECT_EQ(script->runString("return type(DeviceConfig), Vector3f ~= nil"), (ScriptValueList{"nil", true}));
}

}  // namespace
