/*
 * Runs short Lua chunks against the globals that registerScriptGlobals installs and judges them by
 * what the chunk returns, the error text it raises, and what lands in the captured log or on
 * stdout. Each test gets a new Lua state, content manager and temporary folder from the fixture,
 * so globals and files never pass from one test to the next. SetUp registers the globals first and
 * then ties the content manager to the same lua_State. Files written below root are the ones
 * teskReqire runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "resource/ContentManager.h"
#include "resource/LocaleManager.h"
#include "script/LuaError.h"
#include "script/LuaState.h"
#include "script/ScriptGlobals.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"
#include "support/LuaErrorOf.h"

using namespace Diluculum;

namespace {

// An ofstream does not create folders, so the parents are made first. The stream is a temporary
// that closes at the end of its statement, so a script run afterwards finds the whole text on
// disk.
void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class ScriptGlobalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tesk::registerScriptGlobals(lua);
        tesk::setScriptContentManager(lua.getState(), &content);
    }

    std::string errorOf(const std::string& chunk) { return tesk::test::luaErrorOf(lua, chunk); }

    // Declaration order matters here: content takes root.path() while it is built, and lua holds
    // the address of content. Members are destroyed in reverse, so lua goes before the manager it
    // was given, and the manager before its folder.
    tesk::test::TempDir root{"scriptglobals"};
    tesk::ContentManager content{tesk::ContentManager::Settings{root.path(), nullptr, false}};
    tesk::test::CapturedLog log;
    LuaState lua;
};

TEST_F(ScriptGlobalsTest, LogFunctionsWriteTheTextUnchanged) {
    // The warning holds conversion marks on purpose: passed on as a format, '100%s sure %d' would
    // not reach the log as written.
    lua.runString("LOGINFO('info line') LOGWARN('100%s sure %d') LOGERROR('bad <thing>')");
    const std::string entries = log.entries();
    EXPECT_NE(entries.find("info line"), std::string::npos) << entries;
    EXPECT_NE(entries.find("100%s sure %d"), std::string::npos) << entries;
    EXPECT_NE(entries.find("class=\"error\""), std::string::npos) << entries;
}

TEST_F(ScriptGlobalsTest, BadParametersOfEachGlobal) {
    // The messages are compared whole, not searched for, so a changed word or quote in one of them
    // fails its case.
    const std::pair<const char*, const char*> cases[] = {
        {"LOGINFO(1)",
         "LOGINFO: Bad parameters! Only string can be passed. Example: LOGINFO(\"Hello Kestrin!\")"},
        {"LOGWARN()",
         "LOGWARN: Bad parameters! Only string can be passed. Example: LOGWARN(\"Hello Kestrin!\")"},
        {"LOGERROR('a', 'b')",
         "LOGERROR: Bad parameters! Only string can be passed. Example: LOGERROR(\"Hello Kestrin!\")"},
        {"printf()", "LOGERROR: Bad parameters printf_lua(a, b, ...)"},
        {"print(5)", "Type mismatch: 'string' was expected but 'number' was found."},
        {"printf('%d', {})", "Type mismatch: 'number' was expected but 'table' was found."},
        {"getLocaleString()", "LOGERROR: Bad parameters getLocaleString(a, b, ...)"},
        {"getLocaleString('a', 3)", "Type mismatch: 'string' was expected but 'number' was found."},
        {"teskReqire()", "teskReqire: Exactly one parameter was expected."},
        {"teskReqire(4)", "Type mismatch: 'string' was expected but 'number' was found."},
    };
    for (const auto& [chunk, message] : cases) {
        // The called name is cut from the chunk at the first bracket: "printf('%d', {})" gives
        // "printf", which then belongs in the "Error found when calling" prefix.
        const std::string name = std::string(chunk).substr(0, std::string(chunk).find('('));
        EXPECT_EQ(errorOf(chunk), "Error found when calling '" + name + "': " + message) << chunk;
    }
}

TEST_F(ScriptGlobalsTest, PrintFormatsWithCheckedConversions) {
    testing::internal::CaptureStdout();
    // %d cuts 2.7 to 2, and %5.1f pads -3 to the five characters " -3.0", which explains the two
    // blanks after "pears,". Neither text holds a line end, yet both come out with one.
    lua.runString("printf('%d apples, %s, %5.1f', 2.7, 'pears', -3) print('plain')");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "2 apples, pears,  -3.0\nplain\n");
    EXPECT_NE(log.entries().find("2 apples, pears"), std::string::npos);

    // A format from a script can neither write memory nor read a value as the wrong type.
    for (const char* chunk :
         {"printf('%n', 1)", "printf('%s', 5)", "printf('%d %d', 1)", "printf('%p', 'x')"}) {
        // Three rules show here: %n and %p are refused even with a value supplied, %s does not
        // turn the number 5 into text, and a second %d without a value is an error.
        const std::string error = errorOf(chunk);
        EXPECT_NE(error.find("Error found when calling 'printf': printf: bad format"), std::string::npos)
            << chunk << " -> " << error;
    }
    testing::internal::CaptureStdout();
    lua.runString("printf(string.rep('x', 5000))");
    // The output is cut, not refused: 5000 characters leave 1024 bytes. The size counts everything
    // captured, so a line end would have to fit within that limit too.
    EXPECT_EQ(testing::internal::GetCapturedStdout().size(), 1024u);
}

TEST_F(ScriptGlobalsTest, LocaleStringsOnePerKey) {
    // An unknown key is no error; it comes back behind "Not_Found:", with one result for each
    // argument in the same order.
    EXPECT_EQ(lua.runString("return getLocaleString('no_such_key', 'other')"),
              (ScriptValueList{"Not_Found:no_such_key", "Not_Found:other"}));
}

TEST_F(ScriptGlobalsTest, TeskReqireRunsTheFileInTheCallingState) {
    writeFile(root / "store/scripts/helper.lua", "helperLoaded = 1 function helped() return 'yes' end");
    writeFile(root / "store/scripts/broken.lua", "this is not lua");
    // The global and the function defined by the helper are used by the chunk that required it,
    // which works only if both run in one state.
    EXPECT_EQ(lua.runString("teskReqire('helper.lua') return helperLoaded, helped()"),
              (ScriptValueList{1, "yes"}));
    // A file that exists but does not compile raises a Lua error, unlike a missing file, which is
    // only logged.
    EXPECT_NE(errorOf("teskReqire('broken.lua')").find("broken.lua"), std::string::npos);
}

TEST_F(ScriptGlobalsTest, TeskReqireOfAMissingFileGivesNothingLogsAndGoesOn) {
    // The 'after' result proves that the chunk went on past the call. The nils are turned into
    // booleans first, so the expected list states them plainly.
    EXPECT_EQ(lua.runString("local a, b = teskReqire('missing.lua') return a == nil, b == nil, 'after'"),
              (ScriptValueList{true, true, "after"}));
    EXPECT_NE(log.entries().find("Can't load required script 'store/scripts/missing.lua'"), std::string::npos)
        << log.entries();
}

TEST_F(ScriptGlobalsTest, ScriptsRequiringEachOtherInACircleStopAtABoundAndGoOn) {
    writeFile(root / "store/scripts/self.lua", "selfDepth = (selfDepth or 0) + 1 teskReqire('self.lua')");
    writeFile(root / "store/scripts/ping.lua", "pings = (pings or 0) + 1 teskReqire('pong.lua')");
    writeFile(root / "store/scripts/pong.lua", "teskReqire('ping.lua')");
    // The counter goes up before the nested call, so it equals the number of runs that started: 32
    // are let in, and the next request is logged and skipped without an error.
    EXPECT_EQ(lua.runString("teskReqire('self.lua') return selfDepth"), (ScriptValueList{32}));
    EXPECT_NE(log.entries().find("more than 32 deep at 'store/scripts/self.lua'"), std::string::npos)
        << log.entries();
    // Both files draw on one depth count. Ping runs at depths 1, 3, 5 and so on up to 31, which
    // makes 16; pong takes the even depths, and its request at 32 is turned down.
    EXPECT_EQ(lua.runString("teskReqire('ping.lua') return pings"), (ScriptValueList{16}));
    // The depth was given back on the way out: a plain require still works afterwards.
    writeFile(root / "store/scripts/plain.lua", "plainLoaded = true");
    EXPECT_EQ(lua.runString("teskReqire('plain.lua') return plainLoaded"), (ScriptValueList{true}));
}

TEST_F(ScriptGlobalsTest, Vector3fIsRegistered) {
    EXPECT_EQ(lua.runString("return Vector3f.classname, Vector3f.new():getX()"),
              (ScriptValueList{"Vector3f", 0}));
}

}  // namespace
