#pragma once
// One Lua script file of the content tree as its own Lua state: the standard libraries, the
// engine's script globals, the class Vector3f and a module loader that finds required
// modules in "store/script/<name>.lua" through the content manager. Two loads of one file
// share nothing. The owner (the caller of ContentManager::LoadScript) runs it with Execute
// and then calls its functions through ScriptVariables; the script closes its state.
#include <memory>
#include <string>

#include <lua.hpp>

#include "resource/IContent.h"
#include "script/LuaState.h"

namespace tesk {

class ContentManager;
class ResourceData;

class Script : public Diluculum::LuaState, public IContent {
public:
    // Takes over state (made by createLuaState) and binds the script globals into it.
    // Throws the bridge's errors; the caller then still owns the state.
    Script(const std::string& name, lua_State* state);
    ~Script() override;

    // A new script for the record's content; content finds its modules (null: the game's
    // manager). Null, logged, when no state can be made. A record without content gives a
    // script whose Execute fails with a logged error.
    static std::unique_ptr<Script> createFromResource(ResourceData& record, ContentManager* content = nullptr);

    void setSource(const std::string& source);
    // Runs the source once more; false (logged, naming the script's file) when it does not
    // compile or fails. What the script defined before a failure stays defined.
    bool Execute();
    bool isExecuted() const { return executed_; }

private:
    std::string source_;
    bool hasSource_ = false;
    bool executed_ = false;
};

// A state with the standard libraries, the JIT on and the module loader after the standard
// ones; its scripts read files through content (null: the game's manager). Throws LuaError
// when no state can be made.
lua_State* createLuaState(ContentManager* content);

// The module loader: "store/script/<name>.lua" compiled with the module name as its chunk
// name, or the message "Can't load required script" when there is no such file.
int scriptLoader(lua_State* state);

}  // namespace tesk
