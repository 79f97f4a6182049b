/*
 * Builds translation, scale and rotation matrices and multiplies them into the top of a stack of
 * world matrices. Changes to the top go through top(), so they also work on an empty stack.
 */
#include "graphics/MatrixStack.h"

#include <cmath>

namespace tesk {

void MatrixStack::ensureTop() {
    if (stack_.empty()) {
        stack_.emplace_back();
    }
}

void MatrixStack::pushIdentity() { stack_.emplace_back(); }

// The top is duplicated, so changes made after a push are undone by the matching pop.
void MatrixStack::push() {
    if (stack_.empty()) {
        stack_.emplace_back();
    } else {
        stack_.push_back(stack_.back());
    }
}

bool MatrixStack::pop() {
    if (stack_.empty()) {
        return false;
    }
    stack_.pop_back();
    return true;
}

Matrix4f& MatrixStack::top() {
    ensureTop();
    return stack_.back();
}

bool MatrixStack::loadIdentity() {
    top().setIdentity();
    return true;
}

bool MatrixStack::load(const Matrix4f& matrix) {
    top() = matrix;
    return true;
}

bool MatrixStack::translate(float x, float y, float z) {
    Matrix4f t;
    t[12] = x;
    t[13] = y;
    t[14] = z;
    Matrix4f& current = top();
    current = t * current;
    return true;
}

bool MatrixStack::scale(float x, float y, float z) {
    Matrix4f& current = top();
    current = Matrix4f::scaling(x, y, z) * current;
    return true;
}

// Only the 3x3 part is written; the rest keeps the identity of a new matrix. A quarter turn about
// z has c = 0, s = 1 and t = 1, giving r[1] = 1 and r[4] = -1.
bool MatrixStack::rotate(float angle, const Vector3f& axis) {
    const Vector3f n = axis.normalized();
    const double c = std::cos(double(angle));
    const double s = std::sin(double(angle));
    const double t = 1.0 - c;
    const double x = n.x, y = n.y, z = n.z;
    Matrix4f r;
    r[0] = float(x * x * t + c);
    r[1] = float(x * y * t + z * s);
    r[2] = float(x * z * t - y * s);
    r[4] = float(x * y * t - z * s);
    r[5] = float(y * y * t + c);
    r[6] = float(y * z * t + x * s);
    r[8] = float(x * z * t + y * s);
    r[9] = float(y * z * t - x * s);
    r[10] = float(z * z * t + c);
    Matrix4f& current = top();
    current = current * r;
    return true;
}

}  // namespace tesk
