#pragma once
// What a control knows of its parent: the rectangle its fractions refer to, a positioning and
// 3-D placement for world-positioned drawing, three matrices and an event sink. Never owned by
// the child.
#include <cstdint>

#include "core/Matrix3f.h"
#include "core/Matrix4f.h"
#include "core/Rect.h"
#include "core/Vector3f.h"

namespace tesk::GUI {

class Control;

class ParentControl {
public:
    virtual ~ParentControl() = default;
    virtual void getRect(Rect& out) = 0;
    virtual int32_t getPositioning() { return 1; }
    virtual void getRotation(Matrix3f& out) { out = Matrix3f(); }
    virtual void getPosition(Vector3f& out) { out = Vector3f(); }
    virtual bool isWindow() { return false; }
    virtual const Matrix4f* getWorldMatrix() = 0;
    virtual const Matrix4f* getViewMatrix() = 0;
    virtual const Matrix4f* getProjectionMatrix() = 0;
    virtual void sendEvent(Control* /*control*/, int32_t /*event*/, int32_t /*a*/, int32_t /*b*/, int32_t /*c*/) {}
};

}  // namespace tesk::GUI
