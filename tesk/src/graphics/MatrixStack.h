#pragma once
// The renderer's world-matrix stack; the top is the current world transform. translate and
// scale apply before the current transform (top = T x top), rotate after it (top = top x R):
// callers are written against exactly that. Every operation on the top first pushes an
// identity when the stack is empty.
#include <deque>

#include "core/Matrix4f.h"
#include "core/Vector3f.h"

namespace tesk {

class MatrixStack {
public:
    void pushIdentity();
    // A copy of the previous top (identity when the stack was empty).
    void push();
    // False when the stack is empty.
    bool pop();
    Matrix4f& top();
    bool loadIdentity();
    bool load(const Matrix4f& matrix);
    bool translate(float x, float y, float z);
    bool scale(float x, float y, float z);
    // angle in radians about the normalised axis (a zero axis leaves cos(angle) on the diagonal).
    bool rotate(float angle, const Vector3f& axis);
    bool empty() const { return stack_.empty(); }
    size_t size() const { return stack_.size(); }

private:
    void ensureTop();
    std::deque<Matrix4f> stack_;
};

}  // namespace tesk
