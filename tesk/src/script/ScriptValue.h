#pragma once
// A value exchanged with Lua, as a self-contained copy that no longer refers to any Lua
// state: nil, boolean, number, string (zero bytes allowed), table (a ScriptValueMap),
// function or userdata. Copies are deep. Values are totally ordered (type name first, then
// payload), which is the key order of every ScriptValueMap. Safe to build during static
// initialisation.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <lua.hpp>

#include "script/ScriptFunction.h"
#include "script/ScriptUserData.h"

namespace Diluculum {

class ScriptValue;
class ScriptValueList;
using ScriptValueMap = std::map<ScriptValue, ScriptValue>;

class ScriptValue {
public:
    // Type codes in Lua's numbering; light userdata (2) and threads (8) never occur.
    enum Type : int {
        Nil = LUA_TNIL,
        Boolean = LUA_TBOOLEAN,
        Number = LUA_TNUMBER,
        String = LUA_TSTRING,
        Table = LUA_TTABLE,
        Function = LUA_TFUNCTION,
        UserData = LUA_TUSERDATA
    };

    ScriptValue() = default;
    ScriptValue(bool value) : type_(Boolean), payload_(value) {}
    template <typename T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
    ScriptValue(T value) : type_(Number), payload_(static_cast<double>(value)) {}
    ScriptValue(const std::string& text) : type_(String), payload_(text) {}
    ScriptValue(std::string&& text) : type_(String), payload_(std::move(text)) {}
    ScriptValue(const char* text) : type_(String), payload_(std::string(text ? text : "")) {}
    // Built in place: a global's name becomes a key without a copy in between.
    explicit ScriptValue(std::string_view text) : type_(String), payload_(std::in_place_type<std::string>, text) {}
    ScriptValue(const ScriptValueMap& table);
    ScriptValue(ScriptValueMap&& table);
    ScriptValue(lua_CFunction function) : type_(Function), payload_(ScriptFunction(function)) {}
    ScriptValue(const ScriptFunction& function) : type_(Function), payload_(function) {}
    ScriptValue(const ScriptUserData& data) : type_(UserData), payload_(data) {}

    ScriptValue(const ScriptValue& other) = default;
    ScriptValue(ScriptValue&& other) noexcept = default;
    ScriptValue& operator=(const ScriptValue& other) = default;
    ScriptValue& operator=(ScriptValue&& other) noexcept = default;

    int type() const { return type_; }
    // "nil", "boolean", "number", "string", "table", "function", "userdata".
    std::string typeName() const;

    // Typed reads; each throws TypeMismatchError naming the needed and the actual type.
    double asNumber() const {
        if (type_ != Number) {
            throwMismatch("number");
        }
        return *std::get_if<double>(&payload_);
    }
    // The number truncated toward zero; out of range saturates, NaN gives 0.
    int32_t asInteger() const;
    const std::string& asString() const {
        if (type_ != String) {
            throwMismatch("string");
        }
        return *std::get_if<std::string>(&payload_);
    }
    bool asBoolean() const {
        if (type_ != Boolean) {
            throwMismatch("boolean");
        }
        return *std::get_if<bool>(&payload_);
    }
    const ScriptValueMap& asTable() const;
    ScriptValueMap& asTable();
    const ScriptFunction& asFunction() const;
    ScriptFunction& asFunction();
    const ScriptUserData& asUserData() const;
    ScriptUserData& asUserData();

    // Table index: the changeable form inserts nil under a missing key; the read-only form
    // returns ScriptNil for it. Both throw TypeMismatchError for a value that is no table.
    ScriptValue& operator[](const ScriptValue& key);
    const ScriptValue& operator[](const ScriptValue& key) const;

    bool operator==(const ScriptValue& other) const;
    bool operator!=(const ScriptValue& other) const { return !(*this == other); }
    bool operator<(const ScriptValue& other) const;
    bool operator>(const ScriptValue& other) const { return other < *this; }

private:
    // Throws TypeMismatchError naming the needed type and this value's type.
    [[noreturn]] void throwMismatch(const char* needed) const;

    // A table owned by pointer (a map cannot hold its own incomplete value type), copied deeply.
    class TableBox {
    public:
        explicit TableBox(ScriptValueMap map);
        TableBox(const TableBox& other);
        TableBox(TableBox&& other) noexcept = default;
        TableBox& operator=(const TableBox& other);
        TableBox& operator=(TableBox&& other) noexcept = default;
        ~TableBox();
        ScriptValueMap& map() { return *map_; }
        const ScriptValueMap& map() const { return *map_; }

    private:
        std::unique_ptr<ScriptValueMap> map_;
    };

    int type_ = Nil;
    std::variant<std::monostate, bool, double, std::string, TableBox, ScriptFunction, ScriptUserData> payload_;
};

// Shared constants: a nil value, an empty map and a table value holding an empty map.
extern const ScriptValue ScriptNil;
extern const ScriptValueMap EmptyScriptValueMap;
extern const ScriptValue EmptyScriptTable;

}  // namespace Diluculum

// The list needs the complete value type.
#include "script/ScriptValueList.h"
