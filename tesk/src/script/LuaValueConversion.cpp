/*
 * Copies values between Lua stack slots and ScriptValues, recursing through tables in both
 * directions. Reading runs through readValue, which counts the depth so that a table containing
 * itself ends in an exception; writing runs through pushValue and its helpers, which reserve stack
 * slots at each level. If a conversion throws, the stack is put back to its earlier height.
 * Userdata depends on a shared layout: pushUserData writes a UserDataRecord at the start of the
 * block, and userDataRecord expects to find it there.
 */
#include "script/LuaValueConversion.h"

#include <cmath>
#include <cstring>
#include <string>

#include "script/LuaError.h"
#include "script/TypeMismatchError.h"

namespace Diluculum {

namespace {

// Every conversion step needs a few free slots; a failure here is a bridge error, not a
// Lua error raised outside any protected call.
void reserveStack(lua_State* state, int slots) {
    if (!lua_checkstack(state, slots)) {
        throw LuaError("Lua stack overflow while converting a value.");
    }
}

// lua_dump may deliver the byte code in several pieces, so each is appended; returning 0 tells it
// to go on.
int appendDump(lua_State*, const void* block, size_t size, void* data) {
    static_cast<ScriptFunction*>(data)->appendCode(block, size);
    return 0;
}

// Hands the whole byte code over at the first call and reports the end afterwards.
struct CodeReader {
    // A reference is enough, because the reader lives only during the lua_load in pushFunction,
    // whose argument outlives it.
    const ScriptFunction& function;
    bool readDone = false;
};

const char* readCode(lua_State*, void* data, size_t* size) {
    auto* reader = static_cast<CodeReader*>(data);
    if (reader->readDone) {
        *size = 0;
        return nullptr;
    }
    reader->readDone = true;
    *size = static_cast<size_t>(reader->function.size());
    return reinterpret_cast<const char*>(reader->function.code());
}

std::string unsupported(const char* where, int type, const std::string& name) {
    return std::string("Unsupported type found in call to '") + where + "': " + std::to_string(type) +
           " (typename: '" + name + "')";
}

// Leaves the stack as it found it, which the table walk relies on when it reads keys and values
// recursively.
ScriptValue readValue(lua_State* state, int index, int depth) {
    switch (lua_type(state, index)) {
        case LUA_TNIL:
            return ScriptNil;
        case LUA_TBOOLEAN:
            return ScriptValue(lua_toboolean(state, index) != 0);
        case LUA_TNUMBER:
            return ScriptValue(static_cast<double>(lua_tonumber(state, index)));
        case LUA_TSTRING: {
            size_t length = 0;
            const char* text = lua_tolstring(state, index, &length);
            // The length is passed along so that zero bytes inside a Lua string survive.
            return ScriptValue(std::string(text, length));
        }
        case LUA_TTABLE: {
            // The outermost table has depth 0, so 100 levels (0 to 99) are accepted and a table at
            // depth 100 is refused.
            if (depth >= kMaxTableDepth) {
                throw LuaError("Table nested too deeply (or containing itself) in call to 'ToLuaValue()'.");
            }
            // The walk pushes a key and a value, which would shift a relative index. With a top of
            // 7, -1 becomes 7 - 1 + 1 = 7 and keeps naming the same table.
            if (index < 0) {
                index = lua_gettop(state) + index + 1;
            }
            reserveStack(state, 4);
            ScriptValueMap map;
            const int top = lua_gettop(state);
            lua_pushnil(state);
            try {
                while (lua_next(state, index) != 0) {
                    ScriptValue key = readValue(state, -2, depth + 1);
                    map[std::move(key)] = readValue(state, -1, depth + 1);
                    // Drops the value and keeps the key, from which lua_next continues.
                    lua_pop(state, 1);
                }
            } catch (...) {
                // Drop the key and value the walk left on the stack.
                lua_settop(state, top);
                throw;
            }
            return ScriptValue(std::move(map));
        }
        case LUA_TFUNCTION: {
            if (lua_iscfunction(state, index)) {
                // Only the pointer is taken: a C closure loses its upvalues on the way, and
                // pushFunction makes the new one with none.
                return ScriptValue(lua_tocfunction(state, index));
            }
            reserveStack(state, 1);
            ScriptFunction function;
            // lua_dump works on the top of the stack, hence the copy. Byte code does not hold the
            // values of upvalues, so a Lua closure comes back without the state it had captured.
            lua_pushvalue(state, index);
            lua_dump(state, appendDump, &function);
            lua_pop(state, 1);
            return ScriptValue(function);
        }
        case LUA_TUSERDATA: {
            // The block is passed from its start, record included, since userDataRecord looks for
            // the record there. Light userdata has another type code and ends in the default
            // branch.
            return ScriptValue(ScriptUserData(lua_touserdata(state, index), lua_objlen(state, index)));
        }
        default: {
            const int type = lua_type(state, index);
            throw LuaTypeError(unsupported("ToLuaValue()", type, luaTypeName(type)));
        }
    }
}

// Declared ahead because pushTable and pushValue call each other.
void pushValue(lua_State* state, const ScriptValue& value);

void pushTable(lua_State* state, const ScriptValueMap& map) {
    // Room for the table, one key and one value; nested values reserve their own.
    reserveStack(state, 3);
    lua_createtable(state, 0, 0);
    for (const auto& [key, item] : map) {
        // Lua refuses nil and NaN keys with an error; such pairs cannot exist in a table.
        if (key.type() == ScriptValue::Nil || (key.type() == ScriptValue::Number && std::isnan(key.asNumber()))) {
            continue;
        }
        pushValue(state, key);
        pushValue(state, item);
        // Takes the key and value off again, so the table is back on top for the next pair. The
        // table is new and has no metatable, so no script code runs here.
        lua_settable(state, -3);
    }
}

void pushFunction(lua_State* state, const ScriptFunction& function) {
    if (function.kind() == ScriptFunction::CFunction) {
        const lua_CFunction cFunction = function.cFunction();
        if (cFunction == nullptr) {
            throw LuaError("A C function value holds no function.");
        }
        lua_pushcclosure(state, cFunction, 0);
        return;
    }
    CodeReader reader{function};
    // On success the compiled function is the one value pushed; on failure ThrowOnLuaError pops
    // the message before it throws.
    Impl::ThrowOnLuaError(lua_load(state, readCode, &reader, "Diluculum Lua chunk"), state);
}

void pushValue(lua_State* state, const ScriptValue& value) {
    reserveStack(state, 1);
    switch (value.type()) {
        case ScriptValue::Nil:
            lua_pushnil(state);
            return;
        case ScriptValue::Boolean:
            lua_pushboolean(state, value.asBoolean() ? 1 : 0);
            return;
        case ScriptValue::Number:
            lua_pushnumber(state, value.asNumber());
            return;
        case ScriptValue::String:
            lua_pushlstring(state, value.asString().data(), value.asString().size());
            return;
        case ScriptValue::Table:
            pushTable(state, value.asTable());
            return;
        case ScriptValue::Function:
            pushFunction(state, value.asFunction());
            return;
        case ScriptValue::UserData:
            pushUserData(state, value.asUserData());
            return;
        default:
            throw LuaTypeError(unsupported("PushLuaValue()", value.type(), value.typeName()));
    }
}

}  // namespace

uint32_t classTagOf(std::string_view className) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : className) {
        // The cast keeps bytes above 127 from being sign-extended, so the tag does not depend on
        // whether char is signed. The product wraps at 32 bits by design.
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    // A tag of 0 in a record means "no class", so a hash of 0 becomes 1.
    return hash == 0 ? 1 : hash;
}

ScriptValue ToLuaValue(lua_State* state, int index) {
    return readValue(state, index, 0);
}

void PushLuaValue(lua_State* state, const ScriptValue& value) {
    // Plain values push in one step and leave nothing to undo.
    switch (value.type()) {
        case ScriptValue::Nil:
        case ScriptValue::Boolean:
        case ScriptValue::Number:
        case ScriptValue::String:
            pushValue(state, value);
            return;
        default:
            break;
    }
    const int top = lua_gettop(state);
    try {
        pushValue(state, value);
    } catch (...) {
        // A table pushed halfway is dropped: on failure nothing is left behind.
        lua_settop(state, top);
        throw;
    }
}

// Leaves exactly one value in every branch, a table or nil, so callers can test it and pop one
// slot.
void pushClassMetatable(lua_State* state, std::string_view className) {
    reserveStack(state, 2);
    // Raw reads: a script's metamethods on the global table must not run (or fail) here.
    lua_pushstring(state, kClassMetatables);
    lua_rawget(state, LUA_GLOBALSINDEX);
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        lua_pushnil(state);
        return;
    }
    lua_pushlstring(state, className.data(), className.size());
    lua_rawget(state, -2);
    // Takes the table of classes out from under the result.
    lua_remove(state, -2);
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        lua_pushnil(state);
    }
}

void pushUserData(lua_State* state, const ScriptUserData& data) {
    reserveStack(state, 3);
    const size_t size = static_cast<size_t>(data.size());
    if (data.isReference()) {
        // The block of a reference contains the object's address, so it needs at least the size of
        // a pointer.
        if (size < sizeof(void*)) {
            throw LuaError("A userdata reference holds no object pointer.");
        }
        auto* record = static_cast<UserDataRecord*>(lua_newuserdata(state, sizeof(UserDataRecord)));
        // Lua does not clear new userdata memory; zeroing makes both ownership flags and the class
        // tag start at 0.
        std::memset(record, 0, sizeof *record);
        std::memcpy(&record->object, data.block(), sizeof(void*));
    } else {
        // One allocation holds the record and the copy. With a 16-byte record, as on a 64-bit
        // platform, a 40-byte block takes 56 bytes and the copy starts at offset 16.
        auto* record = static_cast<UserDataRecord*>(lua_newuserdata(state, sizeof(UserDataRecord) + size));
        std::memset(record, 0, sizeof *record);
        unsigned char* copy = reinterpret_cast<unsigned char*>(record + 1);
        if (size > 0) {
            std::memcpy(copy, data.block(), size);
        }
        record->object = copy;
        record->ownsCopy = 1;
    }
    if (!data.className().empty()) {
        pushClassMetatable(state, data.className());
        if (lua_istable(state, -1)) {
            // The tag is set only when the class table was found, so an object whose class is not
            // registered in this state keeps tag 0 and gets no metatable. The userdata lies at -2,
            // below the metatable.
            static_cast<UserDataRecord*>(lua_touserdata(state, -2))->classTag = classTagOf(data.className());
            lua_setmetatable(state, -2);
        } else {
            lua_pop(state, 1);
        }
    }
}

UserDataRecord userDataRecord(const ScriptValue& value) {
    const ScriptUserData& data = value.asUserData();
    if (static_cast<size_t>(data.size()) < sizeof(UserDataRecord)) {
        throw LuaError("The userdata holds no object record.");
    }
    UserDataRecord record;
    // The result is a snapshot: a later change to the record inside Lua does not show in it.
    std::memcpy(&record, data.block(), sizeof record);
    return record;
}

}  // namespace Diluculum
