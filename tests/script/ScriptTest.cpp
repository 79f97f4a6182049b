/*
 * Loads Lua files through a content manager, runs them with Execute, and then reads or calls their
 * globals from C++ by indexing the script. SetUp writes the whole tree and registers the script
 * loader before a test asks for a script. A run that fails is seen as a false result from Execute
 * together with a log entry, not as an exception in the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "resource/ContentManager.h"
#include "resource/ResourceData.h"
#include "script/LuaError.h"
#include "script/Script.h"
#include "script/ScriptLoader.h"
#include "script/ScriptVariable.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

using namespace Diluculum;

namespace {

// Makes the folders an ofstream would not make itself. The file is closed on return, so the loader
// can read it at once.
void writeScriptFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A content tree with scripts and modules, and a manager over it with the script loader.
class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeScriptFile(root / "store/scripts/counter.lua", "count = 0 function bump() count = count + 1 return count end");
        writeScriptFile(root / "store/scripts/uses_module.lua",
                  "local m = require('tools') function twice(x) return m.double(x) end");
        // Modules go into store/script, while the scripts loaded by path lie in store/scripts. The
        // names differ by one letter, and require('tools') finds its file only in the first.
        writeScriptFile(root / "store/script/tools.lua", "return {double = function(x) return x * 2 end}");
        // This compiles, but fails when it runs: t.missing is nil, and indexing nil raises the
        // error inside the module.
        writeScriptFile(root / "store/script/faulty.lua", "local t = {} return t.missing.field");
        writeScriptFile(root / "store/scripts/half.lua", "before = 1 error('stop here') after = 2");
        writeScriptFile(root / "store/scripts/needs_missing.lua", "require('nowhere')");
        writeScriptFile(root / "store/scripts/needs_faulty.lua", "require('faulty')");
        tesk::ScriptLoader::registerWith(content);
    }

    // EXPECT_NE records a failure without stopping, so a null pointer is still handed back. A
    // caller's ASSERT_TRUE ends the test before the pointer is used.
    std::unique_ptr<tesk::Script> load(const std::string& name) {
        std::unique_ptr<tesk::Script> script = content.LoadScript(name);
        EXPECT_NE(script, nullptr) << name;
        return script;
    }

    tesk::test::TempDir root{"scripts"};
    tesk::ContentManager content{tesk::ContentManager::Settings{root.path(), nullptr, false}};
    tesk::test::CapturedLog log;
};

TEST_F(ScriptTest, EveryLoadHasItsOwnState) {
    auto first = load("store/scripts/counter.lua");
    auto second = load("store/scripts/counter.lua");
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->Execute());
    EXPECT_TRUE(second->Execute());
    EXPECT_TRUE(first->isExecuted());
    (*first)["bump"]();
    (*first)["bump"]();
    EXPECT_EQ((*first)["count"].value(), ScriptValue(2));
    // Two bumps on the first script leave the second at 0, although both came from one file: the
    // manager may not hand out a shared state.
    EXPECT_EQ((*second)["count"].value(), ScriptValue(0));
    EXPECT_EQ((*first)["Vector3f"]["classname"].value(), ScriptValue("Vector3f"));
    // DeviceConfig reads as Nil, so a script loaded this way is given Vector3f but not that
    // global.
    EXPECT_EQ((*first)["DeviceConfig"].value().type(), ScriptValue::Nil);
}

TEST_F(ScriptTest, RequireFindsModulesInTheScriptFolder) {
    auto script = load("store/scripts/uses_module.lua");
    ASSERT_TRUE(script);
    ASSERT_TRUE(script->Execute()) << log.entries();
    // A call yields a list even for a single result, here 21 * 2 as {42}.
    EXPECT_EQ((*script)["twice"](21), (ScriptValueList{42}));

    // Errors inside a module name the module.
    auto faulty = load("store/scripts/needs_faulty.lua");
    EXPECT_FALSE(faulty->Execute());
    // Lua writes [string "faulty"] for a chunk named after the module, so the log points at the
    // module and not just at the script that required it.
    EXPECT_NE(log.entries().find("[string \"faulty\"]"), std::string::npos) << log.entries();

    auto missing = load("store/scripts/needs_missing.lua");
    EXPECT_FALSE(missing->Execute());
    EXPECT_NE(log.entries().find("Can't load required script"), std::string::npos) << log.entries();
}

TEST_F(ScriptTest, FailedRunLogsOnceAndKeepsWhatWasDefined) {
    auto script = load("store/scripts/half.lua");
    EXPECT_FALSE(script->Execute());
    EXPECT_FALSE(script->isExecuted());
    const std::string entries = log.entries();
    const std::string line = "Script::Execute() Script throw exception: store/scripts/half.lua:1: stop here";
    ASSERT_NE(entries.find(line), std::string::npos) << entries;
    // Searches again from one character past the first hit; finding nothing proves the line was
    // logged once.
    EXPECT_EQ(entries.find(line, entries.find(line) + 1), std::string::npos);
    // A failed run is not rolled back: the global set before error() stays readable, and the
    // assignment after it never happened.
    EXPECT_EQ((*script)["before"].value(), ScriptValue(1));
    EXPECT_EQ((*script)["after"].value().type(), ScriptValue::Nil);
}

TEST_F(ScriptTest, MissingFileGivesAScriptThatFailsToRun) {
    auto script = load("store/scripts/absent.lua");
    // A missing file still gives a script object, and the failure shows only when Execute is
    // called.
    ASSERT_TRUE(script);
    EXPECT_FALSE(script->Execute());
    EXPECT_NE(log.entries().find("Script::Execute() Script throw exception: Script 'store/scripts/absent"),
              std::string::npos)
        << log.entries();
}

TEST_F(ScriptTest, SourceFromMemory) {
    // No file of this name is written, so the value can come only from the text in the record. The
    // record's name becomes the script's name.
    tesk::ResourceData record("store/scripts/inline.lua", std::string("value = 'from memory'"));
    auto script = tesk::Script::createFromResource(record, &content);
    ASSERT_TRUE(script);
    EXPECT_TRUE(script->Execute());
    EXPECT_EQ((*script)["value"].value(), ScriptValue("from memory"));
    EXPECT_EQ(script->getName(), "store/scripts/inline.lua");
}

}  // namespace
