#pragma once
// A small tagged value that carries one number, flag, text, rectangle, vector or quaternion
// between parts that share no type (trigger arguments and results, tutorial checks). A text
// payload belongs to the Variable and is copied deeply with it. The typed getters convert
// where that is safe and otherwise log one line and give an empty value.
#include <cstdint>
#include <string>
#include <variant>

#include "core/Quaternionf.h"
#include "core/Rect.h"
#include "core/Vector2f.h"
#include "core/Vector3f.h"
#include "core/WString.h"

namespace tesk {

// The type numbers are compared as numbers by callers and written into log lines: do not
// reorder.
enum class VariableType : int32_t {
    None = 0,
    Float = 1,
    Int = 2,
    UInt = 3,
    Bool = 4,
    String = 5,
    WideString = 6,
    Rect = 7,
    Vector2f = 8,
    Vector3f = 9,
    Quaternion = 10,
};

class Variable {
public:
    Variable() = default;
    explicit Variable(float value);
    explicit Variable(int32_t value);
    explicit Variable(uint32_t value);
    explicit Variable(bool value);
    // The text is copied; null gives an empty text.
    explicit Variable(const char* text);
    explicit Variable(const WChar* text);
    explicit Variable(const Rect& value);
    explicit Variable(const Vector2f& value);
    explicit Variable(const Vector3f& value);
    explicit Variable(const Quaternionf& value);

    VariableType getType() const;

    // Clears target, then copies this value into it.
    void copyTo(Variable& target) const;
    // Drops the payload; the type becomes None.
    void clear();

    // Float as is, Int converted; 0 for a text without a message.
    float getFloat() const;
    // Int and UInt as is, Float truncated toward zero (saturated at the int range, NaN gives
    // 0); 0 for a text without a message.
    int32_t getInt() const;
    uint32_t getUInt() const;
    // Bool as is, Float and Int true unless zero; false for a String without a message.
    bool getBool() const;
    std::string getString() const;
    WString getWString() const;
    Rect getRect() const;
    // Vector2f as is; a Vector3f gives its x and y without a message.
    Vector2f getVector2f() const;
    Vector3f getVector3f() const;
    // The empty value is the zero quaternion, not the identity.
    Quaternionf getQuaternion() const;

private:
    // The alternatives stand in the order of VariableType, so the index is the type number.
    using Payload = std::variant<std::monostate, float, int32_t, uint32_t, bool, std::string, WString, Rect,
                                 Vector2f, Vector3f, Quaternionf>;

    int typeNumber() const { return static_cast<int>(payload_.index()); }

    Payload payload_;
};

}  // namespace tesk
