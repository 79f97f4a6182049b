#pragma once
// The error of a value whose type is not the one an operation needs; it keeps both type
// names so callers can tell what was wanted and what came.
#include <string>

#include "script/LuaError.h"

namespace Diluculum {

class TypeMismatchError : public LuaError {
public:
    TypeMismatchError(const std::string& expectedType, const std::string& foundType);

    const std::string& expectedType() const { return expectedType_; }
    const std::string& foundType() const { return foundType_; }

private:
    std::string expectedType_;
    std::string foundType_;
};

}  // namespace Diluculum
