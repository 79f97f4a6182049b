/*
 * Gives script values their deep table copies, type-checked reads and one ordering across all
 * types. Type code and payload are set together, so a typed read tests the code and then takes the
 * payload, or throws TypeMismatchError. Indexing goes through the table read into a std::map,
 * whose lookups call operator< on the keys; that compares type ranks first and payloads second,
 * and nested tables recurse through the helpers here.
 */
#include "script/ScriptValue.h"

#include <cmath>

#include "script/TypeMismatchError.h"

namespace Diluculum {

const ScriptValue ScriptNil;
const ScriptValueMap EmptyScriptValueMap;
const ScriptValue EmptyScriptTable{ScriptValueMap{}};

namespace {

// Position of a type's name in byte order: boolean, function, nil, number, string, table,
// userdata. Comparing these ranks is comparing the names.
int typeRank(int type) {
    // The ranks must follow the order of the strings typeName() returns and stay distinct, because
    // operator== takes equal ranks as equal types.
    switch (type) {
        case ScriptValue::Boolean:
            return 1;
        case ScriptValue::Function:
            return 2;
        case ScriptValue::Nil:
            return 3;
        case ScriptValue::Number:
            return 4;
        case ScriptValue::String:
            return 5;
        case ScriptValue::Table:
            return 6;
        case ScriptValue::UserData:
            return 7;
        default:
            return 0;  // the empty name
    }
}

// The smaller table comes first whatever it holds; equal sizes are decided by the first differing
// pair in key order, key before value. {1=5, 2=0} comes before {1=5, 2=3}: the first pairs tie and
// 0 < 3 decides.
bool tableLess(const ScriptValueMap& a, const ScriptValueMap& b) {
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia->first < ib->first) {
            return true;
        }
        if (ib->first < ia->first) {
            return false;
        }
        if (ia->second < ib->second) {
            return true;
        }
        if (ib->second < ia->second) {
            return false;
        }
    }
    return false;
}

bool tableEqual(const ScriptValueMap& a, const ScriptValueMap& b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Both maps are sorted by the same order, so equal tables list their pairs in the same
    // sequence and one parallel walk is enough.
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (!(ia->first == ib->first) || !(ia->second == ib->second)) {
            return false;
        }
    }
    return true;
}

}  // namespace

ScriptValue::TableBox::TableBox(ScriptValueMap map) : map_(std::make_unique<ScriptValueMap>(std::move(map))) {}
// A box that has been moved from holds no map, so it may be destroyed or assigned to but not
// copied or read.
ScriptValue::TableBox::TableBox(const TableBox& other) : map_(std::make_unique<ScriptValueMap>(*other.map_)) {}
ScriptValue::TableBox& ScriptValue::TableBox::operator=(const TableBox& other) {
    if (this != &other) {
        // The copy is complete before the old map goes, so a failed allocation leaves the box as
        // it was, and other may even sit inside the old table.
        map_ = std::make_unique<ScriptValueMap>(*other.map_);
    }
    return *this;
}
ScriptValue::TableBox::~TableBox() = default;

ScriptValue::ScriptValue(const ScriptValueMap& table) : type_(Table), payload_(TableBox(table)) {}
ScriptValue::ScriptValue(ScriptValueMap&& table) : type_(Table), payload_(TableBox(std::move(table))) {}

void ScriptValue::throwMismatch(const char* needed) const {
    throw TypeMismatchError(needed, typeName());
}

std::string ScriptValue::typeName() const {
    switch (type_) {
        case Nil:
            return "nil";
        case Boolean:
            return "boolean";
        case Number:
            return "number";
        case String:
            return "string";
        case Table:
            return "table";
        case Function:
            return "function";
        case UserData:
            return "userdata";
        default:
            return "";
    }
}

int32_t ScriptValue::asInteger() const {
    const double value = asNumber();
    // NaN fails both range tests below, and converting it to an integer is undefined, so it must
    // leave first.
    if (std::isnan(value)) {
        return 0;
    }
    // The limits are cut off before the cast, which is undefined outside the int32_t range: 3e9
    // gives 2147483647, while -3.9 passes both tests and gives -3.
    if (value <= static_cast<double>(INT32_MIN)) {
        return INT32_MIN;
    }
    if (value >= static_cast<double>(INT32_MAX)) {
        return INT32_MAX;
    }
    return static_cast<int32_t>(value);
}

const ScriptValueMap& ScriptValue::asTable() const {
    if (type_ != Table) {
        throw TypeMismatchError("table", typeName());
    }
    return std::get<TableBox>(payload_).map();
}

ScriptValueMap& ScriptValue::asTable() {
    if (type_ != Table) {
        throw TypeMismatchError("table", typeName());
    }
    return std::get<TableBox>(payload_).map();
}

const ScriptFunction& ScriptValue::asFunction() const {
    if (type_ != Function) {
        throw TypeMismatchError("function", typeName());
    }
    return std::get<ScriptFunction>(payload_);
}

ScriptFunction& ScriptValue::asFunction() {
    if (type_ != Function) {
        throw TypeMismatchError("function", typeName());
    }
    return std::get<ScriptFunction>(payload_);
}

const ScriptUserData& ScriptValue::asUserData() const {
    if (type_ != UserData) {
        throw TypeMismatchError("userdata", typeName());
    }
    return std::get<ScriptUserData>(payload_);
}

ScriptUserData& ScriptValue::asUserData() {
    if (type_ != UserData) {
        throw TypeMismatchError("userdata", typeName());
    }
    return std::get<ScriptUserData>(payload_);
}

// A nested write needs its outer table in place: v["a"]["b"] with no "a" inserts nil under "a",
// and the second index then throws because nil is no table.
ScriptValue& ScriptValue::operator[](const ScriptValue& key) {
    return asTable()[key];
}

const ScriptValue& ScriptValue::operator[](const ScriptValue& key) const {
    const ScriptValueMap& table = asTable();
    const auto found = table.find(key);
    return found == table.end() ? ScriptNil : found->second;
}

bool ScriptValue::operator==(const ScriptValue& other) const {
    if (typeRank(type_) != typeRank(other.type_)) {
        return false;
    }
    // Equal ranks mean that both payloads hold the same alternative, so reading other with
    // std::get below cannot fail.
    switch (type_) {
        case Boolean:
            return std::get<bool>(payload_) == std::get<bool>(other.payload_);
        // A NaN is unequal even to itself, so a table holding one is unequal to its own copy.
        case Number:
            return std::get<double>(payload_) == std::get<double>(other.payload_);
        case String:
            return std::get<std::string>(payload_) == std::get<std::string>(other.payload_);
        case Table:
            return tableEqual(std::get<TableBox>(payload_).map(), std::get<TableBox>(other.payload_).map());
        case Function:
            return std::get<ScriptFunction>(payload_) == std::get<ScriptFunction>(other.payload_);
        case UserData:
            return std::get<ScriptUserData>(payload_) == std::get<ScriptUserData>(other.payload_);
        default:
            return true;  // nil
    }
}

bool ScriptValue::operator<(const ScriptValue& other) const {
    const int rank = typeRank(type_);
    const int otherRank = typeRank(other.type_);
    // Values of different types never reach the payload comparison: the number 10 (rank 4) sorts
    // before the string "2" (rank 5).
    if (rank != otherRank) {
        return rank < otherRank;
    }
    switch (type_) {
        case Boolean:
            return !std::get<bool>(payload_) && std::get<bool>(other.payload_);
        case Number:
            return std::get<double>(payload_) < std::get<double>(other.payload_);
        case String:
            return std::get<std::string>(payload_) < std::get<std::string>(other.payload_);
        case Table:
            return tableLess(std::get<TableBox>(payload_).map(), std::get<TableBox>(other.payload_).map());
        case Function:
            return std::get<ScriptFunction>(payload_) < std::get<ScriptFunction>(other.payload_);
        case UserData:
            return std::get<ScriptUserData>(payload_) < std::get<ScriptUserData>(other.payload_);
        default:
            // Two nils tie, so a map holds at most one nil key.
            return false;  // nil
    }
}

}  // namespace Diluculum
