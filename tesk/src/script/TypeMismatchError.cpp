/*
 * Composes the readable message for the LuaError base, then keeps both type names separately for
 * the accessors.
 */
#include "script/TypeMismatchError.h"

namespace Diluculum {

TypeMismatchError::TypeMismatchError(const std::string& expectedType, const std::string& foundType)
    : LuaError("Type mismatch: '" + expectedType + "' was expected but '" + foundType + "' was found."),
      expectedType_(expectedType),
      foundType_(foundType) {}

}  // namespace Diluculum
