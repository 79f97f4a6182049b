/*
 * Stores one value in a variant and hands it out through typed getters. The constructors fix the
 * type, getType() derives it from the variant's index, and each getter either returns the payload,
 * converts it, or falls back to an empty value. A variable of type None takes the logging fallback
 * in every getter. Getters return copies, so a result stays usable after the variable is cleared
 * or overwritten.
 */
#include "core/Variable.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "core/Log.h"

namespace tesk {

namespace {

// A float outside the int range has no int value; saturate rather than leave it undefined.
int32_t truncateToInt(float value) {
    // NaN fails both range comparisons below and would otherwise reach the cast, which is
    // undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    if (value <= static_cast<float>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    // The int maximum 2147483647 rounds up to 2147483648 as a float, so the test must include
    // equality. The next float below, 2147483520, still fits and is cast normally.
    if (value >= static_cast<float>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

}  // namespace

Variable::Variable(float value) : payload_(value) {}
Variable::Variable(int32_t value) : payload_(value) {}
Variable::Variable(uint32_t value) : payload_(value) {}
Variable::Variable(bool value) : payload_(value) {}
// The null check comes first because building a std::string from a null pointer is undefined.
Variable::Variable(const char* text) : payload_(std::string(text != nullptr ? text : "")) {}
Variable::Variable(const WChar* text) : payload_(WString(text != nullptr ? text : u"")) {}
Variable::Variable(const Rect& value) : payload_(value) {}
Variable::Variable(const Vector2f& value) : payload_(value) {}
Variable::Variable(const Vector3f& value) : payload_(value) {}
Variable::Variable(const Quaternionf& value) : payload_(value) {}

VariableType Variable::getType() const {
    // These checks tie the variant's order to the enum at compile time: the count, plus four
    // sampled positions. Swapping two alternatives that are not sampled, such as Rect and
    // Vector2f, would still compile and give wrong type numbers, so change both lists together.
    static_assert(std::variant_size_v<Payload> == 11);
    static_assert(
        std::is_same_v<std::variant_alternative_t<static_cast<size_t>(VariableType::Float), Payload>, float>);
    static_assert(std::is_same_v<std::variant_alternative_t<static_cast<size_t>(VariableType::UInt), Payload>,
                                 uint32_t>);
    static_assert(
        std::is_same_v<std::variant_alternative_t<static_cast<size_t>(VariableType::WideString), Payload>,
                       WString>);
    static_assert(
        std::is_same_v<std::variant_alternative_t<static_cast<size_t>(VariableType::Quaternion), Payload>,
                       Quaternionf>);
    return static_cast<VariableType>(payload_.index());
}

void Variable::copyTo(Variable& target) const {
    // Copying onto itself must stop here, because clear() would destroy the source before it is
    // read.
    if (&target == this) {
        return;
    }
    target.clear();
    target.payload_ = payload_;
}

void Variable::clear() {
    payload_.emplace<std::monostate>();
}

float Variable::getFloat() const {
    switch (getType()) {
        case VariableType::Float:
            return std::get<float>(payload_);
        case VariableType::Int:
            // Magnitudes above 2^24 may be rounded: 16777217 becomes 16777216.0f.
            return static_cast<float>(std::get<int32_t>(payload_));
        case VariableType::String:
        case VariableType::WideString:
            return 0.0f;
        // UInt and Bool also land here; they are not converted to float.
        default:
            Log::error("Variable::getFloat() Can not convert variable of type '%d' to float.\n",
                       typeNumber());
            return 0.0f;
    }
}

int32_t Variable::getInt() const {
    switch (getType()) {
        case VariableType::Int:
            return std::get<int32_t>(payload_);
        case VariableType::UInt:
            // Values above the int maximum wrap to negative numbers: 4294967295 becomes -1.
            return static_cast<int32_t>(std::get<uint32_t>(payload_));
        case VariableType::Float:
            // Drops the fraction, so 2.9 gives 2 and -2.9 gives -2.
            return truncateToInt(std::get<float>(payload_));
        case VariableType::String:
        case VariableType::WideString:
            return 0;
        default:
            Log::error("Variable::getInt() Can not convert variable of type '%d' to int.\n", typeNumber());
            return 0;
    }
}

uint32_t Variable::getUInt() const {
    // Accepts no other type; even a non-negative Int yields 0 here, although getInt() does read a
    // UInt.
    if (getType() == VariableType::UInt) {
        return std::get<uint32_t>(payload_);
    }
    Log::error("Variable::getInt() Can not convert variable of type '%d' to int.\n", typeNumber());
    return 0;
}

bool Variable::getBool() const {
    switch (getType()) {
        case VariableType::Bool:
            return std::get<bool>(payload_);
        case VariableType::Float:
            // Negative zero compares equal to zero and gives false, while NaN gives true.
            return std::get<float>(payload_) != 0.0f;
        case VariableType::Int:
            return std::get<int32_t>(payload_) != 0;
        case VariableType::String:
            return false;
        // A WideString is logged here, unlike a String, and so is a UInt.
        default:
            Log::error("Variable::getBool() Can not convert variable of type '%d' to bool.\n", typeNumber());
            return false;
    }
}

std::string Variable::getString() const {
    // Numbers are not formatted as text, and wide text is not narrowed; the type must match
    // exactly.
    if (getType() == VariableType::String) {
        return std::get<std::string>(payload_);
    }
    Log::error("Variable::getString() Can not convert variable of type '%d' to string.\n", typeNumber());
    return std::string();
}

WString Variable::getWString() const {
    if (getType() == VariableType::WideString) {
        return std::get<WString>(payload_);
    }
    Log::error("Variable::getWString() Can not convert variable of type '%d' to wide string.\n",
               typeNumber());
    return WString();
}

Rect Variable::getRect() const {
    if (getType() == VariableType::Rect) {
        return std::get<Rect>(payload_);
    }
    Log::error("Variable::getRect() Can not convert variable of type '%d' to rect.\n", typeNumber());
    return Rect();
}

Vector2f Variable::getVector2f() const {
    switch (getType()) {
        case VariableType::Vector2f:
            return std::get<Vector2f>(payload_);
        case VariableType::Vector3f: {
            const Vector3f& v = std::get<Vector3f>(payload_);
            // Drops z, so (1, 2, 3) gives (1, 2).
            return Vector2f(v.x, v.y);
        }
        default:
            Log::error("Variable::getVector2f() Can not convert variable of type '%d' to Vector2f.\n",
                       typeNumber());
            return Vector2f(0.0f, 0.0f);
    }
}

Vector3f Variable::getVector3f() const {
    // The reverse of getVector2f() is not offered: a Vector2f is not widened with a zero z.
    if (getType() == VariableType::Vector3f) {
        return std::get<Vector3f>(payload_);
    }
    Log::error("Variable::getVector3f() Can not convert variable of type '%d' to Vector3f.\n", typeNumber());
    return Vector3f(0.0f, 0.0f, 0.0f);
}

Quaternionf Variable::getQuaternion() const {
    if (getType() == VariableType::Quaternion) {
        return std::get<Quaternionf>(payload_);
    }
    Log::error("Variable::getQuaternion() Can not convert variable of type '%d' to Quaternion.\n",
               typeNumber());
    return Quaternionf(0.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace tesk
