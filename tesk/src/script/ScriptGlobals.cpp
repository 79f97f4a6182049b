/*
 * Implements the global functions that scripts call for logging, formatted printing, localised
 * texts and loading other scripts. Each one takes the converted argument list and returns a result
 * list; functionWrapper does the stack work around it and turns a thrown exception into a Lua
 * error. Two values are kept per state in the Lua registry: the content manager and the current
 * nesting depth of teskReqire. requireScript uses both, first to refuse nesting that is too deep
 * and then to find the file.
 */
#include "script/ScriptGlobals.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/Format.h"
#include "core/Log.h"
#include "resource/ContentManager.h"
#include "resource/LocaleManager.h"
#include "resource/ResourceData.h"
#include "script/LuaError.h"
#include "script/ScriptBinding.h"
#include "script/TypeMismatchError.h"
#include "script/Vector3fScript.h"

namespace tesk {

using Diluculum::LuaError;
using Diluculum::ScriptValue;
using Diluculum::ScriptValueList;
using Diluculum::TypeMismatchError;

namespace {

// The registry key of a state's content manager: the address of this object.
const char kContentManagerKey = 0;

// printf writes at most this many bytes of text per call.
constexpr size_t kMaxPrintLength = 1023;

// Shared argument check of the three log functions: exactly one argument, and it must already be a
// string, since a number is refused rather than converted. The result refers into arguments and is
// valid only as long as that list.
const std::string& oneString(const ScriptValueList& arguments, const char* badParameters) {
    if (arguments.size() != 1 || arguments[0].type() != ScriptValue::String) {
        throw LuaError(badParameters);
    }
    return arguments[0].asString();
}

ScriptValueList logInfo(lua_State*, const ScriptValueList& arguments) {
    Log::writeInfo(oneString(
        arguments,
        "LOGINFO: Bad parameters! Only string can be passed. Example: LOGINFO(\"Hello Kestrin!\")"));
    return {};
}

ScriptValueList logWarning(lua_State*, const ScriptValueList& arguments) {
    Log::writeWarning(oneString(
        arguments,
        "LOGWARN: Bad parameters! Only string can be passed. Example: LOGWARN(\"Hello Kestrin!\")"));
    return {};
}

ScriptValueList logError(lua_State*, const ScriptValueList& arguments) {
    Log::writeError(oneString(
        arguments,
        "LOGERROR: Bad parameters! Only string can be passed. Example: LOGERROR(\"Hello Kestrin!\")"));
    return {};
}

// Cuts text to at most limit bytes without splitting a UTF-8 sequence.
void cutUtf8(std::string& text, size_t limit) {
    if (text.size() <= limit) {
        return;
    }
    // text[end] is the first byte to be dropped. If it is a continuation byte (10xxxxxx), the cut
    // would split a character, so it moves back to that character's lead byte. With 1022 ASCII
    // bytes, a two-byte character and limit 1023, end goes from 1023 to 1022 and the whole
    // character is dropped.
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    text.resize(end);
}

ScriptValueList printFormatted(lua_State*, const ScriptValueList& arguments) {
    if (arguments.empty()) {
        throw LuaError("LOGERROR: Bad parameters printf_lua(a, b, ...)");
    }
    std::vector<FormatArg> values;
    // The format itself is not a value; the empty list was refused above, so the subtraction
    // cannot wrap around.
    values.reserve(arguments.size() - 1);
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i].type() == ScriptValue::String) {
            // The view points into the string held by arguments, which outlives values.
            values.emplace_back(std::string_view(arguments[i].asString()));
        } else {
            values.emplace_back(arguments[i].asInteger());
        }
    }
    const std::string& format = arguments[0].asString();
    std::string text;
    std::string fault;
    // The format comes from a script: every conversion is checked against its value.
    if (!formatArgs(text, format, values, &fault)) {
        throw LuaError("printf: bad format '" + format + "': " + fault);
    }
    // Cut only after formatting, so the limit applies to the finished text; the newline written
    // below comes on top of it.
    cutUtf8(text, kMaxPrintLength);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    // The text is passed as a value and not as the format, so percent signs in it are not read as
    // conversions.
    Log::warning("%s\n", text);
    return {};
}

// Gives one text per key in the order of the keys, so a script can write: local a, b =
// getLocaleString("x", "y").
ScriptValueList getLocaleString(lua_State*, const ScriptValueList& arguments) {
    if (arguments.empty()) {
        throw LuaError("LOGERROR: Bad parameters getLocaleString(a, b, ...)");
    }
    ScriptValueList texts;
    texts.reserve(arguments.size());
    for (const ScriptValue& key : arguments) {
        texts.emplace_back(LocaleManager::getInstance()->getString(key.asString()));
    }
    return texts;
}

// How deep scripts may require each other; a script that requires itself stops here instead
// of exhausting the C stack.
constexpr int kMaxRequireDepth = 32;

// The registry key of a state's current require depth: the address of this object.
const char kRequireDepthKey = 0;

int requireDepth(lua_State* state) {
    lua_pushlightuserdata(state, const_cast<char*>(&kRequireDepthKey));
    lua_rawget(state, LUA_REGISTRYINDEX);
    // Before the first teskReqire in a state the entry is nil, which lua_tointeger reads as 0.
    const int depth = static_cast<int>(lua_tointeger(state, -1));
    lua_pop(state, 1);
    return depth;
}

void setRequireDepth(lua_State* state, int depth) {
    lua_pushlightuserdata(state, const_cast<char*>(&kRequireDepthKey));
    lua_pushinteger(state, depth);
    lua_rawset(state, LUA_REGISTRYINDEX);
}

// Counts one level of nesting for as long as it lives, errors included.
class RequireLevel {
public:
    explicit RequireLevel(lua_State* state) : state_(state) {
        // The depth is kept in the registry because a nested teskReqire is a separate C call that
        // shares only the Lua state. A script required from the top level runs at depth 1, one
        // that it requires at depth 2, and each destructor takes its own step back.
        setRequireDepth(state_, requireDepth(state_) + 1);
    }
    ~RequireLevel() { setRequireDepth(state_, requireDepth(state_) - 1); }
    RequireLevel(const RequireLevel&) = delete;
    RequireLevel& operator=(const RequireLevel&) = delete;

private:
    lua_State* state_;
};

// Runs "store/scripts/<name>" in the calling state, so that what it defines is there for
// the caller afterwards. A file that cannot be found is logged and gives nothing.
ScriptValueList requireScript(lua_State* state, const ScriptValueList& arguments) {
    if (arguments.size() != 1) {
        throw LuaError("teskReqire: Exactly one parameter was expected.");
    }
    const std::string& name = arguments[0].asString();
    const std::string path = format("store/scripts/%s", name);
    // The depth read here does not count this call yet: depths 0 to 31 go on to load, so 32
    // scripts can be nested and the next one is refused. The refusal is only logged, so the
    // requiring script carries on.
    if (requireDepth(state) >= kMaxRequireDepth) {
        Log::error("teskReqire() Scripts require each other more than %d deep at '%s'; not loaded\n",
                   kMaxRequireDepth, path);
        return {};
    }
    const std::unique_ptr<ResourceData> record = scriptContentManager(state).FindResource(path);
    if (!record->isOpen() || record->data() == nullptr) {
        Log::warning("teskReqire() Can't load required script '%s'\n", path);
        return {};
    }
    // Must be alive while the chunk runs, so that calls made by the script see the raised depth.
    // An early return above has not raised it and needs no undoing.
    const RequireLevel level(state);
    const int base = lua_gettop(state);
    // Mode "t" accepts source text only; a precompiled chunk is refused with an error. The name as
    // the script gave it, without the directory, becomes the chunk name in Lua's messages. The
    // record stays alive in this frame, so its data remains valid while Lua reads it.
    Diluculum::Impl::ThrowOnLuaError(
        luaL_loadbufferx(state, record->data(), static_cast<size_t>(record->getSize()), name.c_str(), "t"),
        state);
    // Asks for 0 results, so whatever the script returns is dropped; only what it defines in the
    // state remains.
    Diluculum::Impl::ThrowOnLuaError(lua_pcall(state, 0, 0, 0), state);
    lua_settop(state, base);
    return {};
}

}  // namespace

// Assigns each function as its own instance of functionWrapper, replacing whatever the state held
// under that name. print and printf share one function, so the first argument of print is a format
// string too.
void registerScriptGlobals(Diluculum::LuaState& state) {
    state["LOGINFO"] = ScriptValue(&Diluculum::functionWrapper<&logInfo>);
    state["LOGWARN"] = ScriptValue(&Diluculum::functionWrapper<&logWarning>);
    state["LOGERROR"] = ScriptValue(&Diluculum::functionWrapper<&logError>);
    state["teskReqire"] = ScriptValue(&Diluculum::functionWrapper<&requireScript>);
    state["printf"] = ScriptValue(&Diluculum::functionWrapper<&printFormatted>);
    state["print"] = ScriptValue(&Diluculum::functionWrapper<&printFormatted>);
    state["getLocaleString"] = ScriptValue(&Diluculum::functionWrapper<&getLocaleString>);
    registerVector3fClass(state["Vector3f"]);
}

void setScriptContentManager(lua_State* state, ContentManager* content) {
    // Only the address serves as the key, and nothing is written through it; the cast is there
    // because Lua takes a non-const pointer.
    lua_pushlightuserdata(state, const_cast<char*>(&kContentManagerKey));
    if (content) {
        lua_pushlightuserdata(state, content);
    } else {
        // Storing nil removes the entry, and scriptContentManager then falls back to the game's
        // manager.
        lua_pushnil(state);
    }
    lua_rawset(state, LUA_REGISTRYINDEX);
}

ContentManager& scriptContentManager(lua_State* state) {
    lua_pushlightuserdata(state, const_cast<char*>(&kContentManagerKey));
    lua_rawget(state, LUA_REGISTRYINDEX);
    // A missing entry is read as nil, for which lua_touserdata gives null. The lookup is repeated
    // on each call, so a manager set later applies from the next teskReqire on.
    auto* content = static_cast<ContentManager*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    return content ? *content : *ContentManager::getInstance();
}

}  // namespace tesk
