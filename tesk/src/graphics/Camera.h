#pragma once
// The viewer of a 3-D scene: position, target, up vector, near and far planes, field of view
// (degrees) and the viewport size it was made for. Scenes own their cameras; the renderer
// only points at the current one and builds view and projection from it every frame.
// Setting a field never changes another one.
#include <cstdint>

#include "core/Vector3f.h"

namespace tesk {

class Camera {
public:
    Camera(int32_t width, int32_t height);
    virtual ~Camera() = default;
    Camera(const Camera&) = default;
    Camera& operator=(const Camera&) = default;

    virtual Vector3f getPosition() const { return position_; }
    virtual Vector3f getTarget() const { return target_; }
    virtual Vector3f getUp() const { return up_; }
    virtual void setPosition(const Vector3f& position) { position_ = position; }
    virtual void setPositionX(float value) { position_.x = value; }
    virtual void setPositionY(float value) { position_.y = value; }
    virtual void setPositionZ(float value) { position_.z = value; }
    virtual void addPositionX(float value) { position_.x += value; }
    virtual void addPositionY(float value) { position_.y += value; }
    virtual void addPositionZ(float value) { position_.z += value; }
    virtual void setTarget(const Vector3f& target) { target_ = target; }
    virtual void setTargetX(float value) { target_.x = value; }
    virtual void setTargetY(float value) { target_.y = value; }
    virtual void setTargetZ(float value) { target_.z = value; }
    virtual void addTargetX(float value) { target_.x += value; }
    virtual void addTargetY(float value) { target_.y += value; }
    virtual void addTargetZ(float value) { target_.z += value; }
    virtual void setUp(const Vector3f& up) { up_ = up; }
    virtual void setUpX(float value) { up_.x = value; }
    virtual void setUpY(float value) { up_.y = value; }
    virtual void setUpZ(float value) { up_.z = value; }
    virtual void addUpX(float value) { up_.x += value; }
    virtual void addUpY(float value) { up_.y += value; }
    virtual void addUpZ(float value) { up_.z += value; }
    virtual float getNear() const { return near_; }
    virtual float getFar() const { return far_; }
    virtual float getFov() const { return fov_; }
    virtual float getAspect() const { return aspect_; }
    virtual void setNear(float value) { near_ = value; }
    virtual void setFar(float value) { far_ = value; }
    virtual void setFov(float value) { fov_ = value; }
    virtual void setAspect(float value) { aspect_ = value; }
    virtual int32_t getWidth() const { return width_; }
    virtual int32_t getHeight() const { return height_; }

private:
    Vector3f position_;
    Vector3f target_;
    Vector3f up_{0.0f, 1.0f, 0.0f};
    float near_ = 0.1f;
    float far_ = 500.0f;
    float fov_ = 60.0f;
    int32_t width_;
    int32_t height_;
    float aspect_;
};

}  // namespace tesk
