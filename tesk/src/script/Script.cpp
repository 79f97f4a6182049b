/*
 * Gives each script a Lua state of its own, binds the engine's globals into it and runs source
 * text taken from a content record. createFromResource makes the state, then the Script that takes
 * it over, and last sets the source that Execute compiles and runs. Modules asked for by require
 * come through scriptLoader, which uses the content manager createLuaState stored for the state.
 * createFromResource and Execute log exceptions instead of passing them on.
 */
#include "script/Script.h"

#include <exception>

#include "core/Format.h"
#include "core/Log.h"
#include "resource/ContentManager.h"
#include "resource/ResourceData.h"
#include "script/LuaError.h"
#include "script/ScriptGlobals.h"

namespace tesk {

// The base class only borrows the state, and false keeps it from opening the libraries again,
// which createLuaState has done. If the body throws, ~Script does not run, so the state stays open
// for the caller to close.
Script::Script(const std::string& name, lua_State* state) : Diluculum::LuaState(state, false) {
    setManaged(true);
    setName(name);
    registerScriptGlobals(*this);
}

Script::~Script() {
    // The base destructor leaves a borrowed state open, so it is closed here and only once.
    lua_close(getState());
}

std::unique_ptr<Script> Script::createFromResource(ResourceData& record, ContentManager* content) {
    lua_State* state = nullptr;
    std::unique_ptr<Script> script;
    try {
        state = createLuaState(content);
        script = std::make_unique<Script>(record.getName(), state);
    } catch (const std::exception& error) {
        // A null state means createLuaState threw; otherwise the Script constructor failed and the
        // state still has to be closed here.
        if (state) {
            lua_close(state);
        }
        Log::error("Script::createFromResource() Script '%s' not made: %s\n", record.getName(), error.what());
        return nullptr;
    }
    const char* text = record.data();
    // Without content hasSource_ stays false and Execute reports it; an empty text still counts as
    // a source.
    if (text) {
        script->setSource(std::string(text, static_cast<size_t>(record.getSize())));
    }
    return script;
}

void Script::setSource(const std::string& source) {
    try {
        source_ = source;
        hasSource_ = true;
    } catch (const std::exception& error) {
        Log::error("Script::Execute() Script throw exception: %s\n", error.what());
    }
}

bool Script::Execute() {
    try {
        if (!hasSource_) {
            throw Diluculum::LuaFileError("Script '" + getName() + "' has no source.");
        }
        // Lua's messages then say which file the fault is in.
        runString(source_, "@" + getName());
        executed_ = true;
    } catch (const std::exception& error) {
        Log::error("Script::Execute() Script throw exception: %s\n", error.what());
    }
    return executed_;
}

lua_State* createLuaState(ContentManager* content) {
    lua_State* state = luaL_newstate();
    if (state == nullptr) {
        throw Diluculum::LuaError("Error opening Lua state.");
    }
    luaL_openlibs(state);
    luaJIT_setmode(state, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_ON);

    lua_getfield(state, LUA_GLOBALSINDEX, "package");
    lua_getfield(state, -1, "loaders");
    lua_remove(state, -2);
    int count = 0;
    lua_pushnil(state);
    while (lua_next(state, -2) != 0) {
        ++count;
        lua_pop(state, 1);
    }
    // The standard list has four loaders, so this one lands at position 5 and is asked only when
    // the others have found nothing.
    lua_pushinteger(state, count + 1);
    lua_pushcfunction(state, scriptLoader);
    lua_rawset(state, -3);
    lua_pop(state, 1);

    setScriptContentManager(state, content);
    return state;
}

int scriptLoader(lua_State* state) {
    size_t length = 0;
    const char* name = lua_tolstring(state, 1, &length);
    if (name == nullptr) {
        lua_pushstring(state, "Can't load required script");
        return 1;
    }
    const std::string module(name, length);
    std::unique_ptr<ResourceData> record;
    // A failed lookup is caught here, so the exception does not unwind through Lua's frames, and
    // is treated like a missing file.
    try {
        // The name is used as it stands: "a.b" gives store/script/a.b.lua, with the dot not turned
        // into a directory separator.
        record = scriptContentManager(state).FindResource(format("store/script/%s.lua", module));
    } catch (const std::exception&) {
        record.reset();
    }
    const char* text = record && record->isOpen() ? record->data() : nullptr;
    if (text == nullptr) {
        lua_pushstring(state, "Can't load required script");
        return 1;
    }
    // The compiled chunk, or the compiler's message: require reports either.
    luaL_loadbufferx(state, text, static_cast<size_t>(record->getSize()), module.c_str(), "t");
    return 1;
}

}  // namespace tesk
