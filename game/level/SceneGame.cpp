/*
 * Runs the frame of a 3-D scene and keeps its camera in motion. frame calls the derived scene's
 * update first; drawWorld then eases the zoom, lends camera and lights to the renderer, draws the
 * sky box and the derived scene's render, and casts the pointer onto the ground. That ground point
 * feeds the camera drift of the following frame. Wheel events set a zoom goal, which updateCamera
 * approaches over several frames. load has to run before setCamera has an effect.
 */
#include "level/SceneGame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/DeviceManager.h"
#include "core/Log.h"
#include "core/Timer.h"
#include "graphics/Camera.h"
#include "graphics/Light.h"
#include "graphics/Lights.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/VertexBatch.h"
#include "model/ProfileManager.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Types.h"
#include "resource/MOModel.h"
#include "sound/SoundBank.h"

namespace vek {

namespace {

constexpr float kNearPlane = 10.0f;
constexpr float kFarPlane = 10000.0f;
constexpr float kSkyHalfSize = 2800.0f;
constexpr float kSkyFront = -2730.0f;
constexpr float kSkyBack = 2870.0f;
constexpr int32_t kSceneKindWithFrontWall = 20;
constexpr float kDriftSeconds = 3.0f;
constexpr float kDriftMinDistance = 100.0f;
constexpr float kDriftSpeedDivisor = 300.0f;

float clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}

tesk::Vector3f lerp(const tesk::Vector3f& a, const tesk::Vector3f& b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)};
}

// Height of the box's middle for a scene kind; drawSkyBox reaches 2800 below and above it. Kind 0
// spans -180 - 2800 = -2980 to 2620.
float skyBaseHeight(int32_t kind) {
    switch (kind) {
        case 0: return -180.0f;
        case 2: return -120.0f;
        case 3:
        case 4: return -80.0f;
        case 6: return -10.0f;
        default: return 300.0f;
    }
}

// Position, normal and a three-part texture coordinate, nine floats in a row. The order has to
// match the vertex format and the stride given to drawTriangleStripUP in drawSkyBox.
struct SkyVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v, w;
};

}  // namespace

SceneGame::SceneGame(ISceneMessage* message) : message_(message), sounds_(std::make_unique<tesk::SoundBank>()) {}

SceneGame::~SceneGame() {
    // The emitters go before the location model because an emitter may be built on that model, as
    // the play scene's is. The camera is taken back while camera_ and lights_ still exist, since
    // takeCameraBack compares their addresses with what the renderer holds.
    emitters_.deleteAll();
    locationModel_.reset();
    takeCameraBack();
    camera_.reset();
    lights_.reset();
}

tesk::Renderer* SceneGame::renderer() const {
    return tesk::DeviceManager::getInstance()->getRenderer();
}

int32_t SceneGame::windowWidth() const {
    return tesk::DeviceManager::getInstance()->getWindowWidth();
}

int32_t SceneGame::windowHeight() const {
    return tesk::DeviceManager::getInstance()->getWindowHeight();
}

float SceneGame::frameTime() const {
    return clamp01(tesk::DeviceManager::getInstance()->getFrameTime());
}

void SceneGame::takeCameraBack() {
    if (cameraHolder_ == nullptr) {
        return;
    }
    // Another scene may have lent its own camera to the same renderer since then. Camera and
    // lights are compared separately, and what belongs to someone else stays in place.
    if (cameraHolder_->getCamera() == camera_.get()) {
        cameraHolder_->setCamera(nullptr);
    }
    if (cameraHolder_->getLights() == lights_.get()) {
        cameraHolder_->setLights(nullptr);
    }
    cameraHolder_ = nullptr;
}

void SceneGame::load() {
    // The renderer draws the loading frames in between: it must not keep the camera replaced here.
    takeCameraBack();
    camera_ = std::make_unique<tesk::Camera>(windowWidth(), windowHeight());
    camera_->setNear(kNearPlane);
    camera_->setFar(kFarPlane);
    camera_->setPosition({0.0f, -600.0f, 700.0f});
    camera_->setTarget({0.0f, 0.0f, 0.0f});
    camera_->setUp({0.0f, 1.0f, 0.0f});
    groundPoint_ = {};
    homePoint_ = {};
    lights_ = std::make_unique<tesk::Lights>();
    tesk::Light light;
    tesk::initLight(light, 0.0f, 0.0f, 10.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    light.enabled = true;
    lights_->AddLight("base", light);
    driftOffset_ = {};
}

void SceneGame::setLocationModel(std::unique_ptr<tesk::MOModel> model) {
    locationModel_ = std::move(model);
}

void SceneGame::setZoomPresets(const tesk::Vector3f& eyeFar, const tesk::Vector3f& targetFar,
                               const tesk::Vector3f& eyeNear, const tesk::Vector3f& targetNear) {
    eyeFar_ = eyeFar;
    targetFar_ = targetFar;
    eyeNear_ = eyeNear;
    targetNear_ = targetNear;
}

void SceneGame::setZoomState(float blend, int32_t mode, float blendTarget) {
    zoomBlend_ = blend;
    zoomMode_ = mode;
    zoomBlendTarget_ = blendTarget;
}

void SceneGame::setCamera(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
                          float fov) {
    if (!camera_) {
        return;
    }
    const tesk::Vector3f target(targetX, targetY, targetZ);
    camera_->setPosition({eyeX, eyeY, eyeZ});
    camera_->setTarget(target);
    camera_->setFov(fov);
    groundPoint_ = target;
    homePoint_ = target;
    driftOffset_ = {};
    // Progress 1 with blend and goal both at 0.25 means no zoom is pending. Unless the camera is
    // locked, the next updateCamera takes eye and target from the zoom presets at that blend; the
    // field of view stays as set here.
    zoomProgress_ = 1.0f;
    zoomMode_ = 1;
    zoomBlend_ = 0.25f;
    zoomBlendTarget_ = 0.25f;
    zoomLevel_ = 2;
}

void SceneGame::frame() {
    update();
    // The status is read after update because update may change it. While the scene is still to
    // open, nothing is drawn and lateUpdate does not run.
    if (getStatus() == GAME_STATUS_TO_OPEN) {
        return;
    }
    drawWorld();
    lateUpdate();
}

void SceneGame::onKeyUp(uint32_t keyWord, uint32_t modifiers, uint32_t character) {
    idleTime_ = 0.0f;
    if ((keyWord >> 16) == kKeyF1) {
        fog_ = fog_ != 0 ? 0 : 1;
    }
}

void SceneGame::onKeyDown(uint32_t keyWord, uint32_t modifiers, uint32_t character) {
    idleTime_ = 0.0f;
}

void SceneGame::onPointerMove(int32_t x, int32_t y) {
    pointerX_ = x;
    pointerY_ = y;
    idleTime_ = 0.0f;
}

void SceneGame::onPointerDown(int32_t x, int32_t y, int32_t button) {
    idleTime_ = 0.0f;
}

void SceneGame::onPointerUp(int32_t x, int32_t y, int32_t button) {
    idleTime_ = 0.0f;
    if (button == kWheelUp) {
        zoomLevel_ = std::min(zoomLevel_ + 1, 4);
        zoomBlendTarget_ = clamp01(static_cast<float>(zoomLevel_) * 0.25f);
        zoomLevel_ = std::min(zoomLevel_ + 1, 4);
        zoomMode_ = 1;
        // The ease starts anew from the present blend, so a wheel step during a running zoom
        // redirects it without a jump.
        zoomProgress_ = 0.0f;
    } else if (button == kWheelDown) {
        zoomLevel_ = std::max(zoomLevel_ - 1, 0);
        zoomBlendTarget_ = clamp01(static_cast<float>(zoomLevel_) * 0.25f);
        zoomLevel_ = std::max(zoomLevel_ - 1, 0);
        zoomMode_ = 0;
        zoomProgress_ = 0.0f;
    }
}

void SceneGame::lendCamera(tesk::Renderer& renderer) {
    renderer.setCamera(camera_.get());
    renderer.setLights(lights_.get());
    cameraHolder_ = &renderer;
}

void SceneGame::drawWorld() {
    tesk::Renderer* r = renderer();
    idleTime_ += static_cast<float>(tesk::Timer::getInstance()->clock(tesk::Timer::kWorldClock).delta);
    updateCamera();
    if (r == nullptr) {
        return;
    }
    lendCamera(*r);
    r->setRenderState(kStateDepthTest, 1);
    // The camera is lent even when drawing is off, but no frame is begun; the pointer's ground
    // point and cell then keep their last values.
    if (drawing_ == 0) {
        return;
    }
    r->setClearColour(kClearColour);
    r->beginFrame(0);
    r->setRenderState(kStateFog, fog_ != 0 ? 1 : 0);
    r->setFog(kFogStart, kFogEnd, kFogColour);
    if (skyBox_ != 0) {
        drawSkyBox();
    }
    render(true, true);
    // Both run after render and before the frame ends, and projectPointer works through the
    // matrices the renderer holds at that moment. A derived render that changes them must put them
    // back first.
    pick();
    projectPointer();
    r->endFrame();
}

void SceneGame::drawSkyBox() {
    tesk::Renderer* r = renderer();
    if (r == nullptr || skyTexture_ == nullptr) {
        return;
    }
    const float base = skyBaseHeight(sceneKind_);
    const float bottom = base - kSkyHalfSize;
    const float top = base + kSkyHalfSize;
    const float h = kSkyHalfSize;
    // Each wall: four corners (bottom-left, top-left, bottom-right, top-right) as a strip.
    auto wall = [&](float x0, float y0, float x1, float y1, const tesk::Vector3f& normal, float u0, float v0,
                    float u1, float v1) {
        const SkyVertex strip[4] = {
            {x0, y0, bottom, normal.x, normal.y, normal.z, u0, v0, -h},
            {x0, y0, top, normal.x, normal.y, normal.z, u0, v0, h},
            {x1, y1, bottom, normal.x, normal.y, normal.z, u1, v1, -h},
            {x1, y1, top, normal.x, normal.y, normal.z, u1, v1, h},
        };
        r->drawTriangleStripUP(tesk::gfx::Fvf::Xyz | tesk::gfx::Fvf::Normal | tesk::gfx::Fvf::tex(1) | tesk::gfx::Fvf::texCoordSize3(0),
                               strip, 2, sizeof(SkyVertex));
    };
    const uint32_t lighting = r->getRenderState(kStateLighting);
    const uint32_t texturing = r->getRenderState(kStateStageTexturing);
    // Culling is restored by switching the matching state on again, so two flags remember which
    // one was set. When neither was, no culling stays in force.
    const bool cullClockwise = r->getRenderState(kStateCullClockwise) == 1;
    const bool cullCounterClockwise = r->getRenderState(kStateCullCounterClockwise) == 1;
    r->pushMatrix();
    r->loadIdentity();
    r->setRenderState(kStateLighting, 0);
    r->setRenderState(kStateStageTexturing, 1);
    // The walls are seen from inside the box.
    r->setRenderState(kStateCullNone, 1);
    skyTexture_->bind(0);
    wall(-kSkyHalfSize, kSkyFront, -kSkyHalfSize, kSkyBack, {-1.0f, 0.0f, 0.0f}, -h, -h, -h, h);
    wall(kSkyHalfSize, kSkyBack, kSkyHalfSize, kSkyFront, {1.0f, 0.0f, 0.0f}, h, h, h, -h);
    wall(-kSkyHalfSize, kSkyBack, kSkyHalfSize, kSkyBack, {0.0f, 1.0f, 0.0f}, -h, h, h, h);
    if (sceneKind_ == kSceneKindWithFrontWall) {
        wall(kSkyHalfSize, kSkyFront, -kSkyHalfSize, kSkyFront, {0.0f, -1.0f, 0.0f}, h, -h, -h, -h);
    }
    r->setRenderState(kStateLighting, lighting);
    r->setRenderState(kStateStageTexturing, texturing);
    if (cullClockwise) {
        r->setRenderState(kStateCullClockwise, 1);
    } else if (cullCounterClockwise) {
        r->setRenderState(kStateCullCounterClockwise, 1);
    }
    r->popMatrix();
}

void SceneGame::projectPointer() {
    tesk::Renderer* r = renderer();
    if (r == nullptr) {
        return;
    }
    tesk::Vector3f nearPoint;
    tesk::Vector3f farPoint;
    r->unproject({static_cast<float>(pointerX_), static_cast<float>(pointerY_), 0.0f}, nearPoint);
    r->unproject({static_cast<float>(pointerX_), static_cast<float>(pointerY_), 1.0f}, farPoint);
    // Follows the line from the near to the far point until z is 0: near z 50 and far z -150 give
    // t = -50 / -200 = 0.25. A line parallel to the ground has no such point, and the last ground
    // point and cell stay.
    const float dz = farPoint.z - nearPoint.z;
    if (dz == 0.0f) {
        return;
    }
    const float t = -nearPoint.z / dz;
    pointerGround_ = nearPoint + (farPoint - nearPoint) * t;
    pointerGround_.z = 0.0f;
    // The grid origin shifts the field to positive numbers: x = -250 gives (600 - 250) / 100 =
    // 3.5, column 3.
    pointerColumn_ = static_cast<int32_t>((kGridOriginX + pointerGround_.x) / kCellWidth);
    pointerRow_ = static_cast<int32_t>((kGridOriginY + pointerGround_.y) / kCellHeight);
}

void SceneGame::updateCamera() {
    const float dt = frameTime();
    driftTimer_ += dt;
    if (cameraLock_ != 0 || !camera_) {
        return;
    }
    // Full progress takes two seconds. The blend starts from its present value in each frame, so
    // it closes a growing share of the remaining gap: from 1.0 toward 0.5 with progress 0.1 it
    // gets to 0.95.
    zoomProgress_ = clamp01(zoomProgress_ + dt * 0.5f);
    if (zoomMode_ == 1) {
        zoomBlend_ = lerp(zoomBlend_, zoomBlendTarget_, zoomProgress_);
    } else if (zoomBlend_ != 0.0f) {
        zoomBlend_ = lerp(zoomBlend_, zoomBlendTarget_, zoomProgress_);
        // A small rest is cut to exactly 0, which selects the near preset below and ends the
        // easing in this mode.
        if (zoomBlend_ < 0.001f) {
            zoomBlend_ = 0.0f;
        }
    }
    if (drift_ != 0) {
        camera_->setTarget(camera_->getTarget() - driftOffset_);
    }
    tesk::Vector3f eye;
    tesk::Vector3f target;
    if (zoomBlend_ == 0.0f) {
        eye = eyeNear_;
        target = targetNear_;
    } else if (zoomBlend_ == 1.0f) {
        eye = eyeFar_;
        target = targetFar_;
    } else {
        eye = lerp(eyeNear_, eyeFar_, zoomBlend_);
        target = lerp(targetNear_, targetFar_, zoomBlend_);
    }
    camera_->setPosition(eye);
    camera_->setTarget(target);
    // Kinds 0 to 3 store eye and target as they are before the drift is added, so a drift offset
    // is not carried into the saved camera.
    if (sceneKind_ >= 0 && sceneKind_ <= 3) {
        const float targetValues[3] = {target.x, target.y, target.z};
        const float eyeValues[3] = {eye.x, eye.y, eye.z};
        ProfileManager::getInstance()->saveCamera(targetValues, eyeValues, zoomBlend_,
                                                  static_cast<uint32_t>(zoomMode_), zoomBlendTarget_);
    }

    // Drift toward the pointer.
    groundPoint_ = pointerGround_;
    lastDriftDirection_.normalize();
    const tesk::Vector3f toGround = groundPoint_ - target;
    const tesk::Vector3f direction = toGround.normalized();
    // The wait starts over when the pointer lies at a right angle or more from the remembered
    // direction. Smaller turns keep both the timer and that direction.
    if (tesk::Vector3f::dot(direction, lastDriftDirection_) <= 0.0f) {
        driftTimer_ = 0.0f;
        lastDriftDirection_ = direction;
    }
    const float distance = std::clamp(toGround.length(), 0.0f, static_cast<float>(std::max(windowWidth(), 0)));
    // The speed grows with the distance to the pointer, capped at the window's width: 600 units
    // away and a 0.02 s frame give 0.02 * 600 / 300 = 0.04 units.
    const float step = dt * distance / kDriftSpeedDivisor;
    const float dx = groundPoint_.x - target.x;
    const float dy = groundPoint_.y - target.y;
    const float xFactor =
        (target.x > homePoint_.x + kDriftLimit && dx > 0.0f) || (target.x < homePoint_.x - kDriftLimit && dx < 0.0f)
            ? 0.0f
            : 1.0f;
    const float yFactor =
        (target.y > homePoint_.y + kDriftLimit && dy > 0.0f) || (target.y < homePoint_.y - kDriftLimit && dy < 0.0f)
            ? 0.0f
            : 1.0f;
    const float driftStep = step * xFactor * yFactor;
    if (driftStep != 0.0f && distance > kDriftMinDistance && driftTimer_ > kDriftSeconds) {
        // The absolute parts split the step between the axes, and the signs of dx and dy put the
        // direction back. With dx 30 and dy -40 the shares are 0.6 and 0.8, and y is lowered.
        tesk::Vector3f unit(std::fabs(dx), std::fabs(dy), 0.0f);
        unit.normalize();
        driftOffset_.x += dx > 0.0f ? driftStep * unit.x : -driftStep * unit.x;
        driftOffset_.y += dy > 0.0f ? driftStep * unit.y : -driftStep * unit.y;
    }
    driftOffset_.x = std::clamp(driftOffset_.x, -kDriftLimit, kDriftLimit);
    driftOffset_.y = std::clamp(driftOffset_.y, -kDriftLimit, kDriftLimit);
    if (drift_ != 0) {
        camera_->setTarget(camera_->getTarget() + driftOffset_);
    }
}

float raySphereDistance(const tesk::Vector3f& direction, const tesk::Vector3f& origin, const tesk::Vector3f& centre,
                        float radius) {
    // Solves the quadratic for the distance t, whose leading factor is 1 because direction has
    // unit length. Looking at the centre from 10 units away with radius 2: b = -20, k = 96, d =
    // 16, so the crossings are 8 and 12 and the nearer is returned. From inside the sphere t1 is
    // negative and the exit point t2 is returned.
    const tesk::Vector3f offset = origin - centre;
    const float b = 2.0f * tesk::Vector3f::dot(direction, offset);
    const float k = tesk::Vector3f::dot(offset, offset) - radius * radius;
    const float d = b * b - 4.0f * k;
    if (d < 0.0f) {
        return 0.0f;
    }
    const float root = std::sqrt(d);
    const float t1 = (-b - root) / 2.0f;
    const float t2 = (root - b) / 2.0f;
    return t1 > 0.0f && t2 > t1 ? t1 : t2;
}

tesk::Vector3f transformPoint(const tesk::Vector3f& p, const tesk::Matrix4f& m) {
    const float x = p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12];
    const float y = p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13];
    const float z = p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14];
    const float w = p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15];
    if (w == 0.0f) {
        return {};
    }
    return {x / w, y / w, z / w};
}

tesk::Vector3f transformPointByWorld(tesk::Renderer& renderer, const tesk::Vector3f& point) {
    tesk::Matrix4f world;
    renderer.getMatrix(tesk::Renderer::kWorld, world);
    return transformPoint(point, world);
}

float intersectRaySphere(tesk::Renderer& renderer, const tesk::Vector3f& direction, const tesk::Vector3f& origin,
                         const tesk::Vector3f& centre, float radius) {
    return raySphereDistance(direction, origin, transformPointByWorld(renderer, centre), radius);
}

void addBillboardQuad(const tesk::Vector3f& centre, tesk::VertexBatch& batch, const tesk::Matrix4f& matrix,
                      float halfSize) {
    // The vertices must come from malloc or realloc or be null, since realloc may move them. When
    // memory runs out, the old buffer and count stay and the quad is left out. Capacity 140 with
    // 134 used leaves six places, so the batch grows to 274 first.
    if (batch.capacity - batch.count <= kBillboardVertices) {
        const uint32_t capacity = batch.capacity + kBillboardGrowth;
        void* grown = std::realloc(batch.vertices, capacity * sizeof(tesk::VertexBatch::Vertex));
        if (grown == nullptr) {
            tesk::Log::error("SceneGame::addBillboardQuad() Out of memory for %u vertices\n", capacity);
            return;
        }
        batch.vertices = static_cast<tesk::VertexBatch::Vertex*>(grown);
        batch.capacity = capacity;
    }
    // In a view matrix these columns are the camera's right and up axes, so a quad built on them
    // faces the viewer.
    const tesk::Vector3f right = tesk::Vector3f(matrix[0], matrix[4], matrix[8]) * halfSize;
    const tesk::Vector3f up = tesk::Vector3f(matrix[1], matrix[5], matrix[9]) * halfSize;
    const tesk::Vector3f topLeft = centre - right + up;
    const tesk::Vector3f topRight = centre + right + up;
    const tesk::Vector3f bottomRight = centre + right - up;
    const tesk::Vector3f bottomLeft = centre - right - up;
    const tesk::VertexBatch::Vertex quad[kBillboardVertices] = {
        {bottomLeft.x, bottomLeft.y, bottomLeft.z, 0.0f, 1.0f},
        {topLeft.x, topLeft.y, topLeft.z, 0.0f, 0.0f},
        {topRight.x, topRight.y, topRight.z, 1.0f, 0.0f},
        {topRight.x, topRight.y, topRight.z, 1.0f, 0.0f},
        {bottomRight.x, bottomRight.y, bottomRight.z, 1.0f, 1.0f},
        {bottomLeft.x, bottomLeft.y, bottomLeft.z, 0.0f, 1.0f},
    };
    std::copy(std::begin(quad), std::end(quad), batch.vertices + batch.count);
    batch.count += kBillboardVertices;
}

void unbindTexture(tesk::Renderer& renderer) {
    if (tesk::gfx::Device* device = renderer.getDevice()) {
        device->setTexture(0, nullptr);
    }
}

}  // namespace vek
